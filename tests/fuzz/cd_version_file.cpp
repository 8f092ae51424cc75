// The CD identification file "BTCEVER.DAT" (name=value lines) on any text, and the CD identifier
// the viewer makes from it.
#include "fuzz_support.h"

#include "viewer/core/vehiclecodes.h"
#include "viewer/core/namevaluefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarvo::TNameValues pairs = tarvo::ParseNameValues(text);
  // Each pair needs at least one byte besides its name and value to part them, so the sum may
  // never pass the input's size; a larger sum means the parser made up text.
  std::size_t bytes = 0;
  for (const auto& [name, value] : pairs) {
    FUZZ_CHECK(name.find('=') == std::string::npos);
    FUZZ_CHECK(name.find('\n') == std::string::npos && value.find('\n') == std::string::npos);
    bytes += name.size() + value.size() + 1;
  }
  FUZZ_CHECK(bytes <= text.size());
  const std::string side = tarvo::Trim(tarvo::ValueOf(pairs, "XC26RLKB"));
  const std::string kind = tarvo::Trim(tarvo::ValueOf(pairs, "XC26GHKB"));
  const std::string number = tarvo::Trim(tarvo::ValueOf(pairs, "xc26ecdv"));
  // An empty side falls back to "R", so the expected length counts 1 for it: side "", kind "AB"
  // and number "123" must give 6 characters.
  const std::string id = tarvo::MakeCdId(side.empty() ? "R" : side, kind, number, true);
  FUZZ_CHECK(id.size() == (side.empty() ? 1 : side.size()) + kind.size() + number.size());
  // The result is dropped; this only runs the lookup and trim on whatever that value holds.
  tarvo::Trim(tarvo::ValueOf(pairs, "XC26CVER"));
  return 0;
}
