// The state behind a Database: the folder it is bound to and the handles of the table files it
// used, most recent first (at most Database::kHandleCacheSize). Handles it lets go of go to the
// idle pool of the thread (internal/caches.h).
#pragma once

#include "db/internal/handle.h"
#include "db/table.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tarvo::db::detail {

struct DatabaseState {
  std::string name;
  Access access = Access::ReadWrite;
  std::filesystem::path folder;
  bool open = false;
  int busyMs = Database::kDefaultBusyTimeoutMs;
  std::list<std::pair<std::string, std::shared_ptr<Handle>>> handles;  // most recent first
  std::unordered_map<std::string, std::filesystem::path> files;        // upper name -> file

  // The idle pool key of a file: access and path.
  std::string poolKey(const std::string& file) const;
  // Hands every handle to the idle pool (unless a transaction still holds it) and forgets
  // the files found.
  void dropHandles();
  // "Table <table>", for messages.
  std::string label(std::string_view table) const;

  // The file of a table, with its current identity. DbError when the connection is not bound
  // or the table has no file in the folder.
  std::pair<std::filesystem::path, platform::FileIdentity> resolve(std::string_view table);
  // The handle of a table's file: the cached one while the file keeps its identity, else one
  // from the idle pool, else a newly opened one; it becomes the most recent.
  std::shared_ptr<Handle> handleFor(std::string_view table);
  // Drops h from the cached handles (it no longer fits its file).
  void forget(const std::shared_ptr<Handle>& h);
};

}  // namespace tarvo::db::detail
