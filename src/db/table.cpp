// Table: reads, look-ups and writes of one table. See table.h.
#include "db/table.h"

#include "db/internal/connection.h"
#include "db/internal/field_values.h"
#include "db/internal/handle.h"
#include "db/internal/select_sql.h"
#include "db/internal/sqlite_values.h"
#include "db/internal/structure.h"
#include "platform/text.h"

#include <sqlite3.h>

namespace fs = std::filesystem;

namespace tarvo::db {

using namespace detail;

// A null tx means that every call borrows the Database's own handle for the table; a Transaction
// passes its handle, which is then used for every call.
Table::Table(std::shared_ptr<detail::DatabaseState> db, std::shared_ptr<detail::Handle> tx, std::string name)
    : db_(std::move(db)), tx_(std::move(tx)), name_(std::move(name)) {}

namespace {

// Resets a statement of a cached handle however its reading ends: a statement left stepping
// (after a value that does not fit its field, or a visitor that throws) would hold its read lock
// on the file for as long as the handle stays cached, and every writer would wait for it.
struct ResetOnExit {
  sqlite3_stmt* st;
  ~ResetOnExit() { sqlite3_reset(st); }
};

// Runs a prepared statement to completion (writes); returns sqlite3_changes.
std::int64_t runWrite(detail::Handle& h, sqlite3_stmt* st, const std::string& table) {
  // The error text is copied before the reset, so it describes the failed step.
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(h.db);
    sqlite3_reset(st);
    // Masking with 0xFF reduces an extended result code to its primary code, so every constraint
    // variant, such as a duplicate primary key, is reported as a key violation.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) throw DbError("Table " + table + ": key violation (" + msg + ")");
    if ((rc & 0xFF) == SQLITE_READONLY) throw DbError("Table " + table + " is read-only (" + msg + ")");
    throw DbError("Table " + table + ": " + msg);
  }
  sqlite3_reset(st);
  // This counts the rows changed by this statement on this handle; runWrite's callers return it as
  // the number of records written or removed.
  return sqlite3_changes64(h.db);
}

// Runs op(handle, fileTable) on the handle of a table; a cached handle whose prepared
// statements no longer fit the file is reopened once.
template <typename Op>
auto withTable(detail::DatabaseState& db, const std::shared_ptr<detail::Handle>& tx, const std::string& name, Op&& op) {
  if (tx) {
    // Commit or rollback clears inTransaction, so a Table kept from an ended Transaction fails
    // here instead of writing on its handle.
    if (!tx->inTransaction) throw DbError("Table " + name + ": the transaction has ended");
    auto ft = detail::fileTable(*tx, name);
    return op(*tx, *ft);
  }
  auto h = db.handleFor(name);
  try {
    // The handle comes from the Database's cache, or is opened for the table's file.
    auto ft = detail::fileTable(*h, name);
    return op(*h, *ft);
  } catch (const DbError&) {
    // Only a failure flagged as a prepare failure is retried; key violations, unknown fields and
    // every other DbError propagate unchanged. The retry happens once, and a second failure
    // propagates.
    if (!h->prepareFailed) throw;
    h->prepareFailed = false;
    // the file may have been restructured in place: retry on a fresh handle
    db.forget(h);
    h = db.handleFor(name);
    auto ft = detail::fileTable(*h, name);
    return op(*h, *ft);
  }
}

void needWritable(const detail::DatabaseState& db, const detail::Handle& h, const std::string& table) {
  // Checked before any write statement is prepared, whether the whole connection is read-only or
  // only this file's handle is.
  if (db.access == Access::ReadOnly || h.readOnly) throw DbError("Table " + table + " is read-only (" + db.name + ")");
}

// Runs a built one-record select and reads its record, if any.
std::optional<Record> fetchOne(detail::Handle& h, const detail::FileTable& ft, const Built& b,
                               const std::string& table) {
  // Parameters are bound 1-based, in the order of b.params.
  sqlite3_stmt* st = h.prepare(b.sql);
  const ResetOnExit reset{st};
  for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
  std::optional<Record> out;
  // Only the first step is taken: a first step returning SQLITE_DONE means no record and yields
  // nullopt.
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW)
    out = readRecord(ft, st);
  else if (rc != SQLITE_DONE)
    throw DbError("Table " + table + ": " + sqlite3_errmsg(h.db));
  return out;
}

}  // namespace

fs::path Table::file() const { return db_->resolve(name_).first; }

bool Table::exists() const { return db_->open && findTableFile(db_->folder, name_).has_value(); }

TableDef Table::structure() const {
  return withTable(*db_, tx_, name_, [](detail::Handle&, const detail::FileTable& ft) { return ft.def; });
}

std::size_t Table::forEach(const Select& select, const std::function<bool(const Record&)>& visit) const {
  // The count n includes the record whose visit returned false.
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    Built b = buildSelect(ft, select, {}, {}, 0);
    sqlite3_stmt* st = h.prepare(b.sql);
    const ResetOnExit reset{st};
    for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
    std::size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      ++n;
      Record r = readRecord(ft, st);
      if (!visit(r)) {
        // Marks an early stop as a normal end, so the check below does not report it as an error.
        rc = SQLITE_DONE;
        break;
      }
    }
    if (rc != SQLITE_DONE) throw DbError("Table " + name_ + ": " + sqlite3_errmsg(h.db));
    return n;
  });
}

std::vector<Record> Table::read(const Select& select) const {
  std::vector<Record> out;
  // Every record is copied into memory; use forEach for large tables.
  forEach(select, [&](const Record& r) {
    out.push_back(r);
    return true;
  });
  return out;
}

std::optional<Record> Table::first(const Select& select) const {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) -> std::optional<Record> {
    // The final argument 1 limits the select to one record.
    Built b = buildSelect(ft, select, {}, {}, 1);
    return fetchOne(h, ft, b, name_);
  });
}

std::int64_t Table::count(const Select& select) const {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    Built b = buildSelect(ft, select, {}, {}, 0, true);
    sqlite3_stmt* st = h.prepare(b.sql);
    for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
    std::int64_t n = 0;
    // The single result row holds the count in column 0; no row leaves 0.
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    // Resetting ends the read, so the cached handle keeps no read lock on the file.
    sqlite3_reset(st);
    return n;
  });
}

std::optional<Record> Table::findKey(std::string_view index, std::vector<Value> key) const {
  Select s;
  s.index = std::string(index);
  // from and to are both the key, so with fewer values than index fields the remaining fields
  // match anything, and the first such record in index order is returned.
  s.range = Range::equal(std::move(key));
  return first(s);
}

std::optional<Record> Table::nearest(std::string_view index, std::vector<Value> key) const {
  Select s;
  s.index = std::string(index);
  // `to` stays open. Key {"AB"} finds "AB" if present, otherwise the next larger key; it yields
  // nullopt when every key is smaller.
  s.range = Range::atLeast(std::move(key));
  return first(s);
}

std::optional<Record> Table::locate(const FieldValues& fields, LocateOptions options, const Select& within) const {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) -> std::optional<Record> {
    std::string where;
    std::vector<Value> params;
    for (const auto& [name, value] : fields) {
      const FieldDef& f = needField(ft, name);
      // Each given value is converted to the field's stored form, and the conditions are joined
      // with AND.
      Value v = keyValue(ft, f, value);
      if (!where.empty()) where += " AND ";
      const std::string k = platform::QuoteSqlIdentifier(f.name);
      const bool text = f.type == FieldType::Alpha || f.type == FieldType::Memo;
      // "IS" is used for null values, non-text fields and exact matches, so a null value finds
      // null fields, which "=" would never match.
      if (v.isNull() || !text || (!options.partialKey && !options.caseInsensitive)) {
        where += k + " IS ?";
        params.push_back(v);
      } else if (options.partialKey) {
        where += "substr(" + k + ", 1, ?) = ?" + (options.caseInsensitive ? " COLLATE NOCASE" : "");
        params.emplace_back(utf8Length(v.text()));
        params.push_back(v);
      } else {
        where += k + " = ? COLLATE NOCASE";
        params.push_back(v);
      }
    }
    // The conditions are parenthesised so that they stay one group beside the conditions of
    // `within`. With no fields there is no condition, and the first record of `within` is
    // returned.
    Built b = buildSelect(ft, within, where.empty() ? std::string() : "(" + where + ")", params, 1);
    return fetchOne(h, ft, b, name_);
  });
}

std::int64_t Table::append(const FieldValues& values, WriteOptions options) {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    needWritable(*db_, h, name_);
    std::string cols, qs;
    std::vector<Value> params;
    for (const auto& [name, value] : values) {
      const FieldDef& f = needField(ft, name);
      if (!cols.empty()) {
        cols += ", ";
        qs += ", ";
      }
      cols += platform::QuoteSqlIdentifier(f.name);
      qs += "?";
      // Each value is checked and converted for its field; options.cutLongText decides whether an
      // over-long Alpha value is cut or throws.
      params.push_back(storedValue(ft.def.name, f, value, options, false));
    }
    // With no values given, DEFAULT VALUES inserts a record whose fields are all null.
    const std::string sql = cols.empty() ? "INSERT INTO " + ft.from + " DEFAULT VALUES"
                                         : "INSERT INTO " + ft.from + " (" + cols + ") VALUES (" + qs + ")";
    sqlite3_stmt* st = h.prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
    runWrite(h, st, ft.def.name);
    // Read on the same handle directly after the insert, so it is this record's rowId, which is
    // what update() and remove() take.
    return static_cast<std::int64_t>(sqlite3_last_insert_rowid(h.db));
  });
}

namespace {

std::int64_t doUpdate(const detail::DatabaseState& db, detail::Handle& h, const detail::FileTable& ft,
                      const std::string& where, const std::vector<Value>& whereParams, const FieldValues& changes,
                      const WriteOptions& options) {
  // Checked before the empty-changes shortcut, so a read-only table throws even for no changes.
  needWritable(db, h, ft.def.name);
  if (changes.empty()) return 0;
  std::string set;
  std::vector<Value> params;
  for (const auto& [name, value] : changes) {
    const FieldDef& f = needField(ft, name);
    if (!set.empty()) set += ", ";
    set += platform::QuoteSqlIdentifier(f.name) + " = ?";
    params.push_back(storedValue(ft.def.name, f, value, options, false));
  }
  // The SET placeholders come before the WHERE placeholders in the SQL text, so the parameters are
  // bound in that order. An empty `where` updates every record.
  params.insert(params.end(), whereParams.begin(), whereParams.end());
  std::string sql = "UPDATE " + ft.from + " SET " + set;
  if (!where.empty()) sql += " WHERE " + where;
  sqlite3_stmt* st = h.prepare(sql);
  for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
  return runWrite(h, st, ft.def.name);
}

}  // namespace

void Table::update(std::int64_t rowId, const FieldValues& changes, WriteOptions options) {
  withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    // No changed row for a non-empty change means that no record has this rowId any more.
    if (doUpdate(*db_, h, ft, "rowid = ?", {Value(rowId)}, changes, options) == 0 && !changes.empty())
      throw DbError("Table " + name_ + ": the record was deleted by another user");
    return 0;
  });
}

std::int64_t Table::updateWhere(const Filter& where, const FieldValues& changes, WriteOptions options) {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    // The caller's filter is parenthesised so that an OR inside it stays grouped.
    return doUpdate(*db_, h, ft, where.empty() ? std::string() : "(" + where.where + ")", where.params, changes,
                    options);
  });
}

void Table::remove(std::int64_t rowId) {
  withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    needWritable(*db_, h, name_);
    sqlite3_stmt* st = h.prepare("DELETE FROM " + ft.from + " WHERE rowid = ?");
    // A rowId without a record deletes nothing and does not throw, unlike update.
    sqlite3_bind_int64(st, 1, rowId);
    runWrite(h, st, ft.def.name);
    return 0;
  });
}

std::int64_t Table::removeWhere(const Filter& where) {
  return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
    needWritable(*db_, h, name_);
    std::string sql = "DELETE FROM " + ft.from;
    // An empty filter adds no WHERE, so every record is deleted; the filter's values are bound in
    // order.
    if (!where.empty()) sql += " WHERE (" + where.where + ")";
    sqlite3_stmt* st = h.prepare(sql);
    for (std::size_t i = 0; i < where.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, where.params[i]);
    return runWrite(h, st, ft.def.name);
  });
}

}  // namespace tarvo::db
