/*
 * Reads and writes whole files as raw bytes.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tarvo::test {

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  // A failure here is ignored on purpose; it then shows up in the write check below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so an error while flushing also fails the test.
  EXPECT_TRUE(out) << "cannot write " << file;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tarvo::test
