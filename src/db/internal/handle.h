// One SQLite connection of the table store: a table file opened (or several attached), its
// prepared statements and the structures of its tables.
#pragma once

#include "platform/system.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace tarvo::db::detail {

struct FileTable;

struct Handle {
  sqlite3* db = nullptr;
  platform::FileIdentity id;  // of the file when it was opened
  std::string path;           // the table file of a one-file handle
  std::string label;          // for messages
  bool readOnly = false;
  std::unordered_map<std::string, sqlite3_stmt*> stmts;
  std::map<std::string, std::shared_ptr<FileTable>> tables;  // by upper table name
  std::map<std::string, std::string> schemaOf;               // upper table name -> schema
  bool inTransaction = false;
  bool prepareFailed = false;                         // the last prepare failed (a restructured file, for instance)
  int busyMs = 0;                                     // how long a lock is waited for (setBusyWait)
  std::chrono::steady_clock::time_point busySince{};  // when the current wait began

  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle();  // finalizes the statements and closes the connection

  // A prepared statement for sql, reset and unbound, kept for the next call (at most 65 are
  // kept; more start the set over). A failed prepare sets prepareFailed and throws DbError.
  sqlite3_stmt* prepare(const std::string& sql);
  // Keeps a statement prepared elsewhere under sql, as prepare does (the handle finalizes it).
  void keep(const std::string& sql, sqlite3_stmt* st);
  // Runs statements without results; DbError "<label>: <message>" on failure.
  void exec(const std::string& sql);
};

// How long the handle waits for a lock that another connection holds before its statement fails
// with "database is locked". It polls the lock in short sleeps of random length, so that a
// waiting writer takes the lock as soon as it is free instead of sleeping through the gaps
// between another writer's transactions (SQLite's own timeout sleeps ever longer).
void setBusyWait(Handle& h, int milliseconds);

// Opens a table file (read-only or read-write, no shared cache mutex) with extended result
// codes and the busy wait; a writable handle uses journal mode DELETE. Its id is the file's
// identity at opening. DbError "<label>: cannot open <file>: <message>" on failure.
std::shared_ptr<Handle> openHandle(const std::filesystem::path& file, bool readOnly, int busyMs,
                                   const std::string& label);

}  // namespace tarvo::db::detail
