// The delimited lines of the master-data files, on any bytes: the values read from a line are
// written back as a line that reads as the same values, with either separator.
#include "fuzz_support.h"

#include "maint/maintlines.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char separator : {',', ';'}) {
    for (std::string_view line : tarvo::maint::TextLines(text)) {
      const std::vector<std::string> values = tarvo::maint::SplitDelimited(line, separator);
      const std::string written = tarvo::maint::JoinDelimited(values, separator);
      FUZZ_CHECK(tarvo::maint::SplitDelimited(written, separator) == values);
    }
  }
  return 0;
}
