#include "support/scratch.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

// The scratch folders that exist. Those whose object is never destroyed (a suite fixture made
// with new and kept to the end, say) go when the process ends normally.
struct Living {
  std::mutex mutex;
  std::set<fs::path> folders;
  ~Living() {
    for (const fs::path& f : folders) RemoveTree(f);
  }
};

Living& Folders() {
  static Living living;
  return living;
}

}  // namespace

ScratchDir::ScratchDir(std::string_view label) {
  std::string pattern = (fs::temp_directory_path() / ("tarvo-" + std::string(label) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder " << pattern;
  path_ = pattern;
  Living& living = Folders();
  std::lock_guard<std::mutex> hold(living.mutex);
  living.folders.insert(path_);
}

ScratchDir::~ScratchDir() {
  RemoveTree(path_);
  Living& living = Folders();
  std::lock_guard<std::mutex> hold(living.mutex);
  living.folders.erase(path_);
}

fs::path FreshDir(const std::string& name) {
  static const ScratchDir process("process");
  const fs::path folder = process / name;
  RemoveTree(folder);
  fs::create_directories(folder);
  return folder;
}

void RemoveTree(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return;
  // Writable again first, so that no read-only file or folder stops the removal.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder, ec);
}

}  // namespace tarvo::test
