// Whole files as bytes, for tests that prepare inputs or check outputs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo::test {

// Writes the bytes as the whole file, creating the folders above it. Fails the running test when
// the file cannot be written.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// A string literal with embedded NUL bytes, all of it.
template <std::size_t N>
std::string Bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

}  // namespace tarvo::test
