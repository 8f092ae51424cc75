// Caller-written SQL over the table files of a folder. See internal/sql_statements.h.
#include "db/internal/sql_statements.h"

#include "db/internal/caches.h"
#include "db/internal/connection.h"
#include "db/internal/sqlite_values.h"
#include "db/internal/table_files.h"
#include "platform/text.h"

#include <cctype>
#include <optional>
#include <set>

namespace tarvo::db::detail {

namespace {

// Identifiers of an SQL statement (outside string literals and comments), upper case.
std::set<std::string> sqlIdentifiers(std::string_view sql) {
  // Scans the text once, skipping literals and comments, and collects quoted and bare words in
  // upper case, keywords included. "SELECT \"Cust\" FROM orders -- x" gives {CUST, FROM, ORDERS,
  // SELECT}.
  std::set<std::string> ids;
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'') {
      for (++i; i < sql.size(); ++i)
        if (sql[i] == '\'') {
          // A doubled quote inside a literal is an escaped quote, so 'it''s' stays one literal.
          if (i + 1 < sql.size() && sql[i + 1] == '\'')
            ++i;
          else
            break;
        }
      // Steps past the closing quote, or past the end when the literal is unterminated.
      ++i;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      auto e = sql.find("*/", i + 2);
      // An unclosed block comment runs to the end of the statement.
      i = e == std::string_view::npos ? sql.size() : e + 2;
    } else if (c == '"' || c == '[' || c == '`') {
      const char close = c == '[' ? ']' : c;
      auto e = sql.find(close, i + 1);
      if (e == std::string_view::npos) e = sql.size();
      // The text between the delimiters counts as one identifier, spaces included, so [Order
      // Lines] adds "ORDER LINES".
      ids.insert(platform::UpperAscii(sql.substr(i + 1, e - i - 1)));
      i = e + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
      ids.insert(platform::UpperAscii(sql.substr(i, j - i)));
      i = j;
    } else
      ++i;
  }
  return ids;
}

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Binds every value (exactly one per "?").
void bindAll(Handle& h, sqlite3_stmt* st, const std::vector<Value>& params) {
  // The counts must match exactly, so two "?" with three values is an error and no value is
  // silently dropped.
  if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size()))
    throw DbError(h.label + ": the statement has " + std::to_string(sqlite3_bind_parameter_count(st)) +
                  " parameters, " + std::to_string(params.size()) + " values given");
  for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
}

// Prepares one caller-written statement (refusing a second one behind it).
StatementPtr prepareOne(Handle& h, std::string_view sql, unsigned flags) {
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  // tail is set to the text after the first statement, since sqlite3_prepare_v3 compiles only one.
  if (sqlite3_prepare_v3(h.db, sql.data(), static_cast<int>(sql.size()), flags, &st, &tail) != SQLITE_OK) {
    h.prepareFailed = true;
    sqlError(h.db, h.label);
  }
  // The guard finalizes the statement if the tail check or a later binding throws.
  StatementPtr guard(st, sqlite3_finalize);
  // Only blanks and semicolons may follow. "SELECT 1;" passes, but "SELECT 1; DELETE FROM t"
  // throws.
  if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
    throw DbError(h.label + ": one statement at a time");
  return guard;
}

// Prepares one caller-written statement and binds every value.
StatementPtr prepareStatement(Handle& h, std::string_view sql, const std::vector<Value>& params) {
  StatementPtr guard = prepareOne(h, sql, 0);
  bindAll(h, guard.get(), params);
  return guard;
}

// The statement kept on the handle for sql (prepared and kept at its first use), reset, its
// values bound.
sqlite3_stmt* keptStatement(Handle& h, std::string_view sql, const std::vector<Value>& params) {
  // Kept statements are looked up by the exact SQL text, so the same query spelled differently is
  // prepared and kept again.
  const std::string text(sql);
  auto it = h.stmts.find(text);
  sqlite3_stmt* st = nullptr;
  if (it != h.stmts.end()) {
    st = it->second;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  } else {
    // The statement is prepared as PERSISTENT, as in Handle::prepare. The guard is released only
    // after keep has stored the statement, so a throw before that still finalizes it.
    StatementPtr guard = prepareOne(h, sql, SQLITE_PREPARE_PERSISTENT);
    h.keep(text, guard.get());
    st = guard.release();
  }
  // Binding happens after the statement is stored, so a count mismatch throws but the statement
  // stays kept.
  bindAll(h, st, params);
  return st;
}

// Resets a kept statement however its reading ends, so that it holds no read lock.
struct ResetOnExit {
  sqlite3_stmt* st;
  ~ResetOnExit() {
    if (st) sqlite3_reset(st);
  }
};

}  // namespace

std::shared_ptr<Handle> openMulti(DatabaseState& db, const std::vector<std::string>& tables, bool readOnly,
                                  const std::string& label) {
  std::shared_ptr<Handle> h;
  // With no tables, the statement runs on an empty in-memory database, as for a SELECT of
  // expressions only.
  if (tables.empty()) {
    h = std::make_shared<Handle>();
    h->label = label;
    if (sqlite3_open_v2(":memory:", &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
      sqlError(h->db, label);
    return h;
  }
  auto [first, id] = db.resolve(tables[0]);
  h = openHandle(first, readOnly, db.busyMs, label);
  // The identity from resolve replaces the one openHandle read when it opened the file.
  h->id = id;
  // The first table uses the main schema, and each further table is attached with its upper-case
  // name as its schema; schemaOf records the schema for each table.
  h->schemaOf[platform::UpperAscii(tables[0])] = "main";
  for (std::size_t i = 1; i < tables.size(); ++i) {
    const std::string key = platform::UpperAscii(tables[i]);
    // A table named twice, in any letter case, is attached only once.
    if (h->schemaOf.count(key)) continue;
    auto [file, fid] = db.resolve(tables[i]);
    sqlite3_stmt* st = h->prepare("ATTACH DATABASE ? AS " + platform::QuoteSqlIdentifier(key));
    // The path is bound as a parameter, so the file name needs no quoting in the SQL text.
    sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
      std::string msg = sqlite3_errmsg(h->db);
      sqlite3_reset(st);
      throw DbError(label + ": cannot attach table " + tables[i] + ": " + msg);
    }
    sqlite3_reset(st);
    h->schemaOf[key] = key;
    // In a writable handle, each attached file gets the same journal mode as the main file.
    if (!readOnly) h->exec("PRAGMA " + platform::QuoteSqlIdentifier(key) + ".journal_mode=DELETE");
  }
  // Makes LIKE case-sensitive on the file handle. The in-memory handle returns before this point.
  h->exec("PRAGMA case_sensitive_like=ON");
  return h;
}

std::vector<Record> runQuery(Handle& h, std::string_view sql, const std::vector<Value>& params, bool keepStatement) {
  StatementPtr guard(nullptr, sqlite3_finalize);
  sqlite3_stmt* st = nullptr;
  if (keepStatement) {
    st = keptStatement(h, sql, params);
  } else {
    guard = prepareStatement(h, sql, params);
    st = guard.get();
  }
  // Declared after guard, so on exit a kept statement is reset. A statement prepared for this call
  // alone is finalized by guard instead.
  const ResetOnExit reset{keepStatement ? st : nullptr};
  const int n = sqlite3_column_count(st);
  // The column names are shared by every record of the result.
  auto names = std::make_shared<std::vector<std::string>>();
  std::vector<std::optional<FieldDef>> types;
  for (int i = 0; i < n; ++i) {
    names->push_back(sqlite3_column_name(st, i));
    const char* decl = sqlite3_column_decltype(st, i);
    // A column with a declared type is read as that field type. A column without one, such as an
    // expression, is read by its storage class below.
    types.push_back(decl ? parseDeclaredType(names->back(), decl) : std::nullopt);
  }
  std::vector<Record> rows;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (types[static_cast<std::size_t>(i)]) {
        values.push_back(readField(h.label, *types[static_cast<std::size_t>(i)], st, i));
        continue;
      }
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
          values.emplace_back();
          break;
        case SQLITE_INTEGER:
          values.emplace_back(sqlite3_column_int64(st, i));
          break;
        case SQLITE_FLOAT: {
          auto m = Money::fromStored(sqlite3_column_double(st, i));
          // A REAL is read as a money amount, and one that Money::fromStored cannot represent
          // becomes null.
          values.push_back(m ? Value(*m) : Value());
          break;
        }
        default:
          values.emplace_back(columnText(st, i));
          break;
      }
    }
    rows.emplace_back(names, std::move(values), 0);
  }
  // A step that ends with anything other than DONE is reported as an SQL error.
  if (rc != SQLITE_DONE) sqlError(h.db, h.label);
  return rows;
}

std::int64_t runExecute(Handle& h, std::string_view sql, const std::vector<Value>& params) {
  StatementPtr guard = prepareStatement(h, sql, params);
  sqlite3_stmt* st = guard.get();
  int rc;
  // Any rows the statement returns are stepped through and discarded.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) sqlError(h.db, h.label);
  // sqlite3_changes64 counts the rows changed by the most recent INSERT, UPDATE or DELETE on this
  // connection.
  return sqlite3_changes64(h.db);
}

std::vector<std::string> tablesNamedIn(const DatabaseState& db, std::string_view sql) {
  // An unbound connection has no folder to list, so it fails before any lookup.
  if (!db.open) throw DbError("The connection " + db.name + " is not bound to a folder");
  // the folder's table files as last listed (listed again only when the folder changed), the
  // tables of a statement remembered with them
  return folderListings().namedIn(db.folder, sql, sqlIdentifiers);
}

}  // namespace tarvo::db::detail
