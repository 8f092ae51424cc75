// Scratch folders below the system's temporary folder ($TMPDIR, else /tmp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo::test {

// A new empty folder of its own, removed with everything in it when the object goes (files the
// test made read-only included), or at the latest when the process ends normally.
class ScratchDir {
public:
  explicit ScratchDir(std::string_view label = "test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
  std::filesystem::path path_;
};

// An empty folder <name> inside this process's scratch folder: an earlier folder of the name is
// removed first. Every such folder lives until the process ends. (ctest runs each test as a
// process of its own, so processes never share these folders.)
std::filesystem::path FreshDir(const std::string& name);

// Removes a folder and everything in it, read-only files and folders included. No error when it
// is missing.
void RemoveTree(const std::filesystem::path& folder);

}  // namespace tarvo::test
