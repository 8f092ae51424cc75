// Code-page conversions on any bytes. Input: one byte choosing the code page, then the text.
// Whatever comes out as UTF-8 is valid UTF-8; UTF-8 going in is converted only when valid; where
// the code page maps one to one, a conversion from UTF-8 comes back unchanged.
#include "fuzz_support.h"

#include "platform/codepage.h"

#include <QString>

#include <iterator>

namespace {

struct Page {
  const char* name;
  bool oneToOne;  // every character it converts from UTF-8 converts back to the same
};
constexpr Page kPages[] = {
    {"CP932", false},  {"932", false},      {"CP1252", true},     {"1252", true},   {"UTF-8", true},
    {"65001", true},   {"utf8", true},      {"CP1250", true},     {"CP1251", true}, {"CP1253", false},
    {"CP1257", false}, {"CP936", false},    {"CP949", false},     {"CP950", false}, {"SHIFT_JIS", false},
    {"EUC-JP", false}, {"UTF-16LE", false}, {"ISO-8859-1", true}, {"", false},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo::platform;
  tarvo::fuzz::Fields in(data, size);
  const Page& page = kPages[in.Byte() % std::size(kPages)];
  const std::string_view text = in.Rest();

  // The check itself agrees with Qt's UTF-8 decoder: valid text comes back unchanged from it.
  const bool valid = !FirstInvalidUtf8(text).has_value();
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  FUZZ_CHECK(valid == (QString::fromUtf8(bytes).toUtf8() == bytes));

  const ConvertResult to = TryToUtf8(text, page.name);
  if (to.ok)
    FUZZ_CHECK(!FirstInvalidUtf8(to.text).has_value());
  else
    FUZZ_CHECK(to.errorOffset <= text.size() && !to.error.empty());

  const ConvertResult from = TryFromUtf8(text, page.name);
  if (from.ok) {
    FUZZ_CHECK(valid);
    if (page.oneToOne) {
      const ConvertResult back = TryToUtf8(from.text, page.name);
      FUZZ_CHECK(back.ok);
      FUZZ_CHECK(back.text == text);
    }
  } else {
    FUZZ_CHECK(from.errorOffset <= text.size() && !from.error.empty());
  }
  return 0;
}
