// The settings-file reader on any text. Input: section NUL key NUL the file's text.
#include "fuzz_support.h"

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvo::fuzz::Fields in(data, size);
  const std::string_view section = in.Next();
  const std::string_view key = in.Next();
  const std::string_view text = in.Rest();
  if (const auto value = tarvo::platform::ProfileTextValue(text, section, key)) {
    // A value is the rest of one line.
    FUZZ_CHECK(value->find('\n') == std::string::npos);
    FUZZ_CHECK(value->size() <= text.size());
  }
  return 0;
}
