// The language list "BTCEALA.DAT" on any text.
#include "fuzz_support.h"

#include "common/applocale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarvo::LanguageListParse parsed = tarvo::ParseLanguageList(text);
  for (const tarvo::LanguageEntry& e : parsed.Entries) {
    // Each entry read must carry a number, all on one line.
    FUZZ_CHECK(!e.Number.empty());
    FUZZ_CHECK(e.Number.find('\n') == std::string::npos);
  }
  // Starting from 0, the bad line numbers must rise strictly: a 0, a negative, a repeat or a step
  // back fails.
  int previous = 0;
  for (int line : parsed.BadLocaleLines) {
    FUZZ_CHECK(line > previous);
    previous = line;
  }
  return 0;
}
