// Database: a named connection bound to a folder. See table.h.
#include "db/table.h"

#include "db/internal/connection.h"
#include "db/internal/sql_statements.h"
#include "db/internal/table_files.h"

namespace fs = std::filesystem;

namespace tarvo::db {

// The state is held by shared_ptr and also passed to each Table made by table(), so the connection
// and its tables share one state.
Database::Database(std::string name, Access access) : state_(std::make_shared<detail::DatabaseState>()) {
  state_->name = std::move(name);
  state_->access = access;
}

Database::~Database() = default;

const std::string& Database::name() const { return state_->name; }
Access Database::access() const { return state_->access; }

bool Database::setPath(const fs::path& folder) {
  // Closing first means a failed bind leaves the connection unbound, with its handles already
  // handed to the kept tables.
  close();
  if (folder.empty()) return false;
  const auto stamp = detail::folderStampOf(folder);
  if (!stamp) return false;
  // the tables kept open from this folder are closed when it changed since (a CD imported again)
  if (detail::KeptTables* kept = detail::keptTables()) kept->checkFolder(folder.string(), *stamp);
  state_->folder = folder;
  state_->stamp = *stamp;
  state_->open = true;
  return true;
}

void Database::close() {
  state_->dropHandles();
  state_->folder.clear();
  state_->open = false;
}

bool Database::isOpen() const { return state_->open; }
const fs::path& Database::folder() const { return state_->folder; }
void Database::setBusyTimeout(int milliseconds) {
  state_->busyMs = milliseconds;
  // Open handles are dropped, not kept, so each handle fetched next gets the new wait: a kept one
  // through setBusyWait, a new one through openHandle.
  state_->handles.clear();
}

std::optional<fs::path> Database::tableFile(std::string_view table) const {
  // An unbound connection has no table files.
  if (!state_->open) return std::nullopt;
  return findTableFile(state_->folder, table);
}

bool Database::tableExists(std::string_view table) const { return tableFile(table).has_value(); }

std::vector<std::string> Database::tableNames() const {
  if (!state_->open) return {};
  return detail::tableNamesIn(state_->folder);
}

Table Database::table(std::string_view name) const { return Table(state_, nullptr, std::string(name)); }

TableDef Database::structure(std::string_view table) const { return this->table(table).structure(); }

void Database::createTable(const TableDef& def) {
  if (!state_->open)
    throw DbError("Table " + def.name + ": the connection " + state_->name + " is not bound to a folder");
  if (state_->access == Access::ReadOnly)
    throw DbError("Table " + def.name + " cannot be created: " + state_->name + " is read-only");
  createTableFile(state_->folder, def);
}

std::vector<Record> Database::query(std::string_view sql, const std::vector<Value>& params) const {
  auto tables = detail::tablesNamedIn(*state_, sql);
  // A statement naming exactly one table uses the cached handle. Zero or several tables go to
  // openMulti.
  if (tables.size() == 1) {
    // a statement on one table runs on that table's kept handle, its statement kept prepared
    auto h = state_->handleFor(tables.front(), true);
    try {
      return detail::runQuery(*h, sql, params, true);
    } catch (const DbError&) {
      // Only a failed prepare is retried, and only once; any other error reaches the caller.
      if (!h->prepareFailed) throw;
      // the file may have been restructured in place: once more on a fresh handle
      state_->forget(h);
      h = state_->handleFor(tables.front(), true);
      return detail::runQuery(*h, sql, params, true);
    }
  }
  // Opened read-only when the connection is read-only.
  auto h = detail::openMulti(*state_, tables, state_->access == Access::ReadOnly, state_->name);
  return detail::runQuery(*h, sql, params);
}

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params) {
  if (state_->access == Access::ReadOnly) throw DbError(state_->name + " is read-only");
  auto tables = detail::tablesNamedIn(*state_, sql);
  // Every write uses openMulti with write access, even when the statement names a single table.
  auto h = detail::openMulti(*state_, tables, false, state_->name);
  return detail::runExecute(*h, sql, params);
}

bool SetDatabasePath(Database& db, const fs::path& folder) { return db.setPath(folder); }

}  // namespace tarvo::db
