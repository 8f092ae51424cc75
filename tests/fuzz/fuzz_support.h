// What the fuzz targets share: a check that stops the run (a finding for libFuzzer, a failed
// replay under ctest), and a reader that cuts the input into fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace tarvo::fuzz {

// The input as fields separated by NUL bytes; the last field takes the rest.
class Fields {
public:
  Fields(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  // The next field (empty when the input has ended).
  std::string_view Next() {
    const std::size_t nul = rest_.find('\0');
    const std::string_view field = rest_.substr(0, nul);
    rest_ = nul == std::string_view::npos ? std::string_view() : rest_.substr(nul + 1);
    return field;
  }
  // Everything not taken yet.
  std::string_view Rest() const { return rest_; }
  // The first byte of the rest (0 when empty), taken.
  unsigned char Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

private:
  std::string_view rest_;
};

}  // namespace tarvo::fuzz
