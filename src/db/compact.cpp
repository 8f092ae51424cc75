// Compacting a table file (see table.h).
#include "db/table.h"

#include <sqlite3.h>

namespace tarvo::db {

// Rebuilds the table's file with VACUUM and throws DbError when the file is missing or SQLite
// fails.
void compactTableFile(const std::filesystem::path& folder, std::string_view table) {
  const std::optional<std::filesystem::path> file = findTableFile(folder, table);
  if (!file) throw DbError("Table " + std::string(table) + ": no table file in " + folder.string());
  sqlite3* db = nullptr;
  // Read-write without the create flag, so only the file just found is opened.
  int rc = sqlite3_open_v2(file->c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    // Waits for locks held by other connections instead of failing at once.
    sqlite3_busy_timeout(db, Database::kDefaultBusyTimeoutMs);
    rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
  }
  // The message is read before the handle is closed, because sqlite3_errmsg reads it from the
  // handle.
  const std::string error = rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db));
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) throw DbError("Table " + std::string(table) + ": " + error);
}

}  // namespace tarvo::db
