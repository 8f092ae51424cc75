// The state behind a Database: the folder it is bound to and the handles of the table files it
// used, most recent first (at most Database::kHandleCacheSize). Handles it lets go of go to the
// kept tables of the thread (internal/caches.h).
#pragma once

#include "db/internal/caches.h"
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
  FolderStamp stamp;  // of the folder when it was bound
  bool open = false;
  int busyMs = Database::kDefaultBusyTimeoutMs;
  // by handle key: "q:" for the handles of caller-written statements, then the file
  std::list<std::pair<std::string, std::shared_ptr<Handle>>> handles;  // most recent first
  std::unordered_map<std::string, std::filesystem::path> files;        // upper name -> file

  DatabaseState() = default;
  DatabaseState(const DatabaseState&) = delete;
  DatabaseState& operator=(const DatabaseState&) = delete;
  ~DatabaseState();  // hands its handles to the kept tables

  // The kept-tables key of a handle key: access and handle key.
  std::string poolKey(const std::string& handleKey) const;
  // Hands every handle to the kept tables (unless a transaction still holds it) and forgets
  // the files found.
  void dropHandles();
  // "Table <table>", for messages.
  std::string label(std::string_view table) const;

  // The file of a table, with its current identity. DbError when the connection is not bound
  // or the table has no file in the folder.
  std::pair<std::filesystem::path, platform::FileIdentity> resolve(std::string_view table);
  // The handle of a table's file: the cached one while the file keeps its identity, else one
  // from the kept tables, else a newly opened one; it becomes the most recent. forStatements:
  // the handle on which caller-written statements run (LIKE case-sensitive, labelled with the
  // connection's name), kept apart from the one of table reads.
  std::shared_ptr<Handle> handleFor(std::string_view table, bool forStatements = false);
  // Drops h from the cached handles (it no longer fits its file).
  void forget(const std::shared_ptr<Handle>& h);
};

}  // namespace tarvo::db::detail
