// The identifier key, category rules, code tables, the applicability test and the display forms
// on any input. Input: model NUL serial NUL category NUL base code NUL code table NUL counts and
// code sets. Text that is valid UTF-8 stays valid UTF-8 in every part cut from it.
#include "fuzz_support.h"

#include "platform/codepage.h"
#include "viewer/core/vehiclecodes.h"

#include <algorithm>

namespace {

bool Valid(std::string_view s) { return !tarvo::platform::FirstInvalidUtf8(s).has_value(); }

std::size_t Characters(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  fuzz::Fields in(data, size);
  const std::string_view model = in.Next();
  const std::string_view serial = in.Next();
  const std::string_view category = in.Next();
  const std::string_view base = in.Next();
  const std::string_view table = in.Next();
  const int mvCount = static_cast<int>(in.Byte() % 8) - 1;
  const int optCount = static_cast<int>(in.Byte() % 8) - 1;

  const bool validInput = Valid(model) && Valid(serial);
  const std::string key = MakeVinKey(model, serial, false);
  for (const std::string& part :
       {key, ModelPartOfKey(key), SerialOfKey(key), VdsOfKey(key), RangeSerialOfKey(key), VinDisplay(key, false)})
    if (validInput) FUZZ_CHECK(Valid(part));
  if (validInput) FUZZ_CHECK(Characters(key) == 17);
  FUZZ_CHECK(MakeVinKey(model, serial, true) == model);

  const bool validCategory = Valid(category);
  if (const auto normal = NormaliseCategory(category)) {
    FUZZ_CHECK(!validCategory || (Valid(*normal) && Characters(*normal) == 9));
    if (validCategory) FUZZ_CHECK(Valid(CategoryDisplay(*normal)) && Valid(HistoryCategoryDisplay(*normal)));
  }
  const std::string stored = NormaliseStoredCategory(category);
  if (validCategory)
    FUZZ_CHECK(Valid(stored) && Valid(HistoryCategoryDisplay(category)) && Valid(CategoryDisplay(category)));

  // Code sets from the rest: 6-character codes, a new set at each NUL.
  std::vector<CodeSet> sets(1);
  for (std::string_view rest = in.Rest(); !rest.empty();) {
    if (rest.front() == '\0') {
      sets.emplace_back();
      rest.remove_prefix(1);
      continue;
    }
    const std::size_t n = std::min<std::size_t>({6, rest.size(), rest.find('\0')});
    sets.back().push_back(std::string(rest.substr(0, n)));
    rest.remove_prefix(n);
  }
  const CodeSet codes = ReadCodeTable(table, 20);
  FUZZ_CHECK(codes.size() <= 20);
  IsApplicable(base, table, mvCount, optCount, sets, sets);
  IsApplicable(base, table, mvCount, optCount, {}, {});
  YearMonthDisplay(serial, model, '/');
  YearMonthFormat(model, '.');
  LineOffDateDisplay(serial);
  CdDateDisplay(serial, true);
  CatalogueFolderName(model);
  return 0;
}
