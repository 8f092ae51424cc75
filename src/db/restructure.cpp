// Table files brought in line with a template table. See restructure.h.
#include "db/restructure.h"

#include "db/internal/sqlite_values.h"
#include "db/internal/structure.h"

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace tarvo::db {

using namespace detail;

namespace {

// Every table, field and index name written into SQL here goes through this quoting.
std::string Q(std::string_view id) { return platform::QuoteSqlIdentifier(id); }

bool IsText(FieldType t) { return t == FieldType::Alpha || t == FieldType::Memo; }

// The value of source field `from` (qualified column) as field `to` stores it: the expression
// written, and the condition under which a value cannot be stored (empty: every value can).
struct Carry {
  // The SQL that converts the qualified source column into the target field's type.
  std::string expr;
  // A WHERE condition that is true for a source row whose value cannot be stored; CheckValues runs
  // it before anything is written.
  std::string bad;
};

// Only the target's type and the source's type and width decide the result. For example, a Short
// source going to an Alpha of width 3 gives CAST(col AS TEXT) with the condition length(...) > 3,
// so the value 1234 is refused.
Carry CarryField(const std::string& col, const FieldDef& from, const FieldDef& to) {
  // Non-text sources are compared as text so that the length, trim and GLOB checks below work on
  // every type.
  const std::string text = IsText(from.type) ? col : "CAST(" + col + " AS TEXT)";
  switch (to.type) {
    case FieldType::Alpha: {
      Carry c{text, {}};
      // Only an Alpha source no wider than the target is known to fit; any other source has its
      // text length checked.
      if (!(from.type == FieldType::Alpha && from.width <= to.width))
        c.bad = col + " IS NOT NULL AND length(" + text + ") > " + std::to_string(to.width);
      return c;
    }
    case FieldType::Memo:
      return {text, {}};
    case FieldType::Short:
      if (from.type == FieldType::Short) return {col, {}};
      // A value passes only if its integer cast, written back as text, equals the trimmed text and
      // it lies in 16-bit range. So "12 " passes, while "12a" (cast 12 ≠ "12a") and 40000 are
      // refused.
      return {"CAST(" + col + " AS INTEGER)", col + " IS NOT NULL AND (CAST(CAST(" + col +
                                                  " AS INTEGER) AS TEXT) <> trim(" + text + ") OR CAST(" + col +
                                                  " AS INTEGER) NOT BETWEEN -32768 AND 32767)"};
    case FieldType::Currency:
      // Numeric sources are cast straight to REAL. Text must be non-empty and hold only digits,
      // ".", "+" and "-", so "1,50" is refused by the GLOB.
      if (from.type == FieldType::Currency || from.type == FieldType::Short) return {"CAST(" + col + " AS REAL)", {}};
      return {"CAST(trim(" + col + ") AS REAL)",
              col + " IS NOT NULL AND (trim(" + text + ") = '' OR trim(" + text + ") GLOB '*[^0-9.+-]*')"};
    case FieldType::Date:
      if (from.type == FieldType::Date) return {col, {}};
      // A timestamp keeps its first 10 characters, which is the date part of the YYYY-MM-DD
      // hh:mm:ss.fff form checked below.
      if (from.type == FieldType::Timestamp) return {"substr(" + col + ", 1, 10)", {}};
      return {col, col + " IS NOT NULL AND " + text + " NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"};
    case FieldType::Timestamp:
      if (from.type == FieldType::Timestamp) return {col, {}};
      // A date becomes midnight of that day in the timestamp's text form.
      if (from.type == FieldType::Date) return {col + " || ' 00:00:00.000'", {}};
      return {col, col + " IS NOT NULL AND " + text +
                       " NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                       "[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'"};
  }
  return {col, {}};
}

// A connection of our own on one file, closed at the end.
struct Connection {
  // Closed by the destructor; sqlite3_close_v2 on null does nothing, so a failed open needs no
  // further care.
  sqlite3* db = nullptr;
  std::string label;
  Connection(const fs::path& file, int flags, std::string what) : label(std::move(what)) {
    // NOMUTEX drops SQLite's per-connection locking, so the object must stay on one thread.
    if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close_v2(db);
      db = nullptr;
      throw DbError(label + ": cannot open " + file.string() + ": " + msg);
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits for locks held by other connections instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, Database::kDefaultBusyTimeoutMs);
  }
  ~Connection() { sqlite3_close_v2(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : sqlite3_errmsg(db);
      sqlite3_free(err);
      throw DbError(label + ": " + msg);
    }
  }
  // Runs a statement with bound values; the number of rows it changed.
  std::int64_t Run(const std::string& sql, const std::vector<Value>& params = {}) {
    // The statement is finalized before rc is checked, so it is released on failure too; the error
    // text is still read from the connection.
    sqlite3_stmt* st = Prepare(sql, params);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw DbError(label + ": " + sqlite3_errmsg(db));
    // sqlite3_changes64 counts the rows of the last completed INSERT, UPDATE or DELETE.
    return sqlite3_changes64(db);
  }
  // The first column of the first row as text, or nullopt when there is no row.
  std::optional<std::string> First(const std::string& sql, const std::vector<Value>& params = {}) {
    sqlite3_stmt* st = Prepare(sql, params);
    const int rc = sqlite3_step(st);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // A SQL NULL in the first column gives an empty string, not nullopt.
      out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw DbError(label + ": " + sqlite3_errmsg(db));
    return out;
  }
  std::int64_t Count(const std::string& sql, const std::vector<Value>& params = {}) {
    // When there is no row, the count is 0.
    return std::stoll(First(sql, params).value_or("0"));
  }
  // Attaches a table file for reading under `schema` (a file that cannot be written, such as one
  // on a CD, is attached read-only by SQLite itself).
  void Attach(const fs::path& file, const std::string& schema) {
    // The path is bound as a parameter, so it needs no quoting; only the schema name is quoted.
    Run("ATTACH DATABASE ? AS " + Q(schema), {Value(fs::absolute(file).string())});
  }

private:
  sqlite3_stmt* Prepare(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw DbError(label + ": " + sqlite3_errmsg(db));
    // Values bind to placeholders 1, 2, ... in the vector's order.
    for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i + 1), params[i]);
    return st;
  }
};

// Fails when a value of a source field cannot be stored in the target field.
void CheckValues(Connection& c, const std::string& from, const std::string& table, const TableDef& source,
                 const TableDef& target) {
  // Only target fields that also exist in the source are checked. Fields whose Carry has no
  // condition cost no query.
  for (const FieldDef& to : target.fields) {
    const FieldDef* f = source.field(to.name);
    if (!f) continue;
    const Carry carry = CarryField(Q(f->name), *f, to);
    if (carry.bad.empty()) continue;
    // LIMIT 1 means only the first value that does not fit is reported. The throw comes before any
    // data is changed.
    if (const auto v =
            c.First("SELECT CAST(" + Q(f->name) + " AS TEXT) FROM " + from + " WHERE " + carry.bad + " LIMIT 1"))
      throw DbError("Table " + table + ", field " + to.name + ": the value \"" + *v + "\" does not fit " +
                    to.shortType() + " (" + f->shortType() + " before)");
  }
}

// "INSERT INTO into (fields) SELECT values FROM from ORDER BY rowid" over the fields both have.
std::string CarrySql(const std::string& into, const std::string& from, const TableDef& source, const TableDef& target) {
  // The columns follow the target's order. Target fields the source lacks are left out of the
  // INSERT and take the table's default.
  std::string cols, values;
  for (const FieldDef& to : target.fields) {
    const FieldDef* f = source.field(to.name);
    if (!f) continue;
    if (!cols.empty()) {
      cols += ", ";
      values += ", ";
    }
    cols += Q(to.name);
    values += CarryField(Q(f->name), *f, to).expr;
  }
  // When no field is shared there is no statement, and callers then copy no rows.
  if (cols.empty()) return {};
  return "INSERT INTO " + into + " (" + cols + ") SELECT " + values + " FROM " + from + " ORDER BY rowid";
}

// The temporary name of the table store's copies (so a killed run's file is found as a leftover),
// numbered apart from the copies' own.
std::string TempSuffix() {
  // The counter is atomic, so threads in one process get distinct names; with process 4242 the
  // first name is ".tmp4242-1000000".
  static std::atomic<unsigned> counter{1000000};
  return ".tmp" + std::to_string(platform::ProcessId()) + "-" + std::to_string(counter++);
}

// An empty filter gives "1", which matches every row. The parentheses keep an OR inside the filter
// from mixing with the text around it.
std::string WhereOf(const Filter& f) { return f.where.empty() ? "1" : "(" + f.where + ")"; }

}  // namespace

// A new file is built beside the old one with the layout's fields and indexes, and the old rows
// are carried over. The old file is only attached for reading and is left in place; the caller
// gets both paths in `staged`.
RebuildResult stageRebuiltTable(const fs::path& folder, std::string_view table, const TableDef& layout) {
  const std::string name = platform::UpperAscii(table);
  const auto oldFile = findTableFile(folder, name);
  if (!oldFile) throw DbError("Table " + name + " is missing in " + folder.string());
  const TableDef old = readStructure(*oldFile);
  TableDef def = layout;
  def.name = name;

  RebuildResult r;
  // Fields are compared by name only, so a field whose type changes is counted in neither list.
  for (const FieldDef& f : def.fields)
    if (!old.field(f.name)) r.newFields.push_back(f.name);
  for (const FieldDef& f : old.fields)
    if (!def.field(f.name)) r.lostFields.push_back(f.name);

  const fs::path temp = folder / (name + ".DB" + TempSuffix());
  std::error_code ec;
  try {
    Connection c(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "Table " + name);
    // A file no one reads before it is whole needs no journal: a failure removes it.
    c.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;");
    // The attach comes before BEGIN, because SQLite refuses ATTACH inside a transaction.
    c.Attach(*oldFile, "old");
    const std::string from = "\"old\"." + Q(old.name);
    // Runs before anything is created, so a value that does not fit leaves no half-built table.
    CheckValues(c, from, name, old, def);
    c.Exec("BEGIN");
    for (const std::string& s : def.createStatements()) c.Exec(s);
    // rowsCarried keeps its default when the two layouts share no field.
    if (const std::string sql = CarrySql("main." + Q(name), from, old, def); !sql.empty()) r.rowsCarried = c.Run(sql);
    c.Exec("COMMIT");
    c.Exec("DETACH DATABASE \"old\"");
  } catch (...) {
    // Any failure, including one while opening, removes the partial file before rethrowing.
    fs::remove(temp, ec);
    throw;
  }
  std::string error;
  // Runs after the connection's scope has ended, so every write has been closed out before the
  // file is synced.
  if (!platform::SyncFile(temp, &error)) {
    fs::remove(temp, ec);
    throw DbError("Table " + name + ": " + temp.string() + ": " + error);
  }
  r.staged = {name, temp, *oldFile};
  return r;
}

// The table's indexes are made to match the template's by name, fields and uniqueness. Indexes
// that differ or are unknown are dropped, and the template's missing ones are created.
IndexSyncResult syncTableIndexes(const fs::path& folder, std::string_view table, const TableDef& templateLayout,
                                 bool dryRun) {
  const std::string name = platform::UpperAscii(table);
  const auto file = findTableFile(folder, name);
  if (!file) throw DbError("Table " + name + " is missing in " + folder.string());
  Connection c(*file, SQLITE_OPEN_READWRITE, "Table " + name);
  // IMMEDIATE takes the write lock before the structure is read, so no other writer can change it
  // between the read and the drops.
  c.Exec("BEGIN IMMEDIATE");
  const TableDef local = loadStructure(c.db, "main", name, "Table " + name);
  IndexSyncResult r;
  std::vector<IndexDef> kept;
  for (auto it = local.indexes.rbegin(); it != local.indexes.rend(); ++it) {
    const IndexDef* t = templateLayout.index(it->name);
    // An index that matches in every part is kept as it is; any difference means it is dropped
    // and, if the template has it, created again.
    if (t && t->name == it->name && t->fields == it->fields && t->unique == it->unique) {
      kept.push_back(*it);
      continue;
    }
    r.dropped.push_back(it->name);
    c.Exec("DROP INDEX main." + Q(it->name));
  }
  TableDef created;
  created.name = local.name;
  // `created` holds only the template indexes that were not kept, so createStatements yields their
  // CREATE INDEX statements after the table's.
  for (const IndexDef& ix : templateLayout.indexes) {
    bool have = false;
    for (const IndexDef& k : kept) have = have || k.name == ix.name;
    if (have) continue;
    r.created.push_back(ix.name);
    created.indexes.push_back(ix);
  }
  const std::vector<std::string> statements = created.createStatements();
  for (std::size_t i = 1; i < statements.size(); ++i) c.Exec(statements[i]);  // [0] creates the table
  // In a dry run every drop and create is rolled back, but the lists in r still say what would
  // have been done.
  c.Exec(dryRun ? "ROLLBACK" : "COMMIT");
  return r;
}

// The steps run in a fixed order on the local table: check values, apply the change rule, apply
// the remove rule, delete local rows whose key a source row has, then append every source row. The
// change and remove rules therefore touch only rows that were already local.
MergeResult mergeTableRows(const fs::path& localFolder, std::string_view table, const fs::path& fromFolder,
                           const MergeRule& rule, bool dryRun) {
  const std::string name = platform::UpperAscii(table);
  const auto file = findTableFile(localFolder, name);
  if (!file) throw DbError("Table " + name + " is missing in " + localFolder.string());
  const auto sourceFile = findTableFile(fromFolder, name);
  if (!sourceFile) throw DbError("Table " + name + " is missing in " + fromFolder.string());
  const TableDef source = readStructure(*sourceFile);

  Connection c(*file, SQLITE_OPEN_READWRITE, "Table " + name);
  c.Exec("PRAGMA cache_size=-65536");
  c.Attach(*sourceFile, "src");
  // ATTACH has to come first, outside the transaction. IMMEDIATE then holds the write lock through
  // the structure read and every change.
  c.Exec("BEGIN IMMEDIATE");
  const TableDef local = loadStructure(c.db, "main", name, "Table " + name);
  const std::string into = "main." + Q(local.name), from = "\"src\"." + Q(source.name);
  MergeResult r;
  try {
    CheckValues(c, from, name, source, local);
    if (!rule.change.empty() && !rule.changeTo.empty()) {
      std::string set;
      std::vector<Value> params;
      for (const auto& [field, value] : rule.changeTo) {
        set += (set.empty() ? "" : ", ") + Q(field) + " = ?";
        params.push_back(value);
      }
      // The SET values come first and the filter's values after them, matching the order of the
      // "?" placeholders in the UPDATE.
      params.insert(params.end(), rule.change.params.begin(), rule.change.params.end());
      r.changed = c.Run("UPDATE " + into + " SET " + set + " WHERE " + WhereOf(rule.change), params);
    }
    if (!rule.remove.empty())
      r.removed = c.Run("DELETE FROM " + into + " WHERE " + WhereOf(rule.remove), rule.remove.params);
    // A local row with a source row's key gives way to it.
    if (const IndexDef* pk = local.primary(); pk && !pk->fields.empty()) {
      // IS is used rather than = so that NULL key parts match each other. For a key (A, B) the
      // condition is s."A" IS main."T"."A" AND s."B" IS main."T"."B".
      std::string same;
      bool all = true;
      for (const IndexField& f : pk->fields) {
        all = all && source.field(f.name);
        same += (same.empty() ? "" : " AND ") + std::string("s.") + Q(f.name) + " IS " + into + "." + Q(f.name);
      }
      // This runs only if the source has every key field; otherwise no local row is replaced, and
      // the append may add rows whose key is already local.
      if (all)
        r.replaced = c.Run("DELETE FROM " + into + " WHERE EXISTS (SELECT 1 FROM " + from + " s WHERE " + same + ")");
    }
    if (const std::string sql = CarrySql(into, from, source, local); !sql.empty()) r.appended = c.Run(sql);
    c.Exec(dryRun ? "ROLLBACK" : "COMMIT");
  } catch (...) {
    // The transaction is still open here; rolling it back leaves the local file unchanged before
    // the connection closes.
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return r;
}

}  // namespace tarvo::db
