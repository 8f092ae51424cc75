// Table structures read from table files. See internal/structure.h.
#include "db/internal/structure.h"

#include "db/internal/caches.h"
#include "db/internal/handle.h"
#include "db/internal/sqlite_values.h"
#include "db/names.h"
#include "platform/text.h"

#include <optional>
#include <set>

namespace tarvo::db::detail {

TableDef loadStructure(sqlite3* db, const std::string& schema, const std::string& name, const std::string& label) {
  TableDef def;
  sqlite3_stmt* st = nullptr;
  // the real spelling of the table name
  std::string q = "SELECT name FROM " + platform::QuoteSqlIdentifier(schema) +
                  ".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
  // Lists every table of the schema except SQLite's own "sqlite_" tables (the escape keeps "_"
  // literal in LIKE). The name is then matched without regard to ASCII case, so "customer" finds
  // "CUSTOMER".
  if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
  std::vector<std::string> tables;
  while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(columnText(st, 0));
  sqlite3_finalize(st);
  for (const std::string& t : tables)
    if (platform::UpperAscii(t) == platform::UpperAscii(name)) def.name = t;
  if (def.name.empty()) {
    // With no match, an empty name is accepted only when the file holds exactly one table.
    // Otherwise the error names the table asked for.
    if (tables.size() == 1 && name.empty())
      def.name = tables[0];
    else
      throw DbError(label + ": the file holds no table " + name);
  }

  q = "PRAGMA " + platform::QuoteSqlIdentifier(schema) + ".table_info(" + platform::QuoteSqlIdentifier(def.name) + ")";
  if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
  // table_info gives one row per column in column order. Column 1 is the field name and column 2
  // the declared type text that parseDeclaredType maps to a field type.
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string field = columnText(st, 1), type = columnText(st, 2);
    auto f = parseDeclaredType(field, type);
    if (!f) {
      // The statement is finalized before throwing so the connection keeps no open statement.
      sqlite3_finalize(st);
      throw DbError("Table " + def.name + ", field " + field + ": \"" + type + "\" is not a type of the table format");
    }
    def.fields.push_back(*f);
  }
  sqlite3_finalize(st);

  // Indexes with NULL sql are the ones SQLite creates on its own for UNIQUE or PRIMARY KEY
  // constraints. Only created indexes are taken, in rowid order of sqlite_master.
  q = "SELECT name FROM " + platform::QuoteSqlIdentifier(schema) +
      ".sqlite_master WHERE type='index' AND sql IS NOT NULL AND tbl_name=? ORDER BY rowid";
  if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
  sqlite3_bind_text(st, 1, def.name.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> indexNames;
  while (sqlite3_step(st) == SQLITE_ROW) indexNames.push_back(columnText(st, 0));
  sqlite3_finalize(st);
  std::set<std::string> uniques;
  q = "PRAGMA " + platform::QuoteSqlIdentifier(schema) + ".index_list(" + platform::QuoteSqlIdentifier(def.name) + ")";
  if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
  // In index_list, column 2 is the unique flag and column 1 the index name.
  while (sqlite3_step(st) == SQLITE_ROW)
    if (sqlite3_column_int(st, 2)) uniques.insert(columnText(st, 1));
  sqlite3_finalize(st);
  for (const std::string& ixName : indexNames) {
    IndexDef ix;
    ix.name = ixName;
    ix.unique = uniques.count(ixName) > 0;
    q = "PRAGMA " + platform::QuoteSqlIdentifier(schema) + ".index_xinfo(" + platform::QuoteSqlIdentifier(ixName) + ")";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
    // Columns 2 and 3 of index_xinfo are the field name and its descending flag.
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (!sqlite3_column_int(st, 5)) continue;  // not a key column
      ix.fields.push_back({columnText(st, 2), sqlite3_column_int(st, 3) != 0});
    }
    sqlite3_finalize(st);
    if (ix.name == idx::PK)
      def.indexes.insert(def.indexes.begin(), std::move(ix));
    else
      def.indexes.push_back(std::move(ix));
  }
  return def;
}

std::shared_ptr<FileTable> fileTable(Handle& h, std::string_view tableName) {
  // Table names are keyed in upper case, so any spelling of a name hits the same entry of h.tables
  // and h.schemaOf.
  const std::string key = platform::UpperAscii(tableName);
  auto it = h.tables.find(key);
  if (it != h.tables.end()) return it->second;
  auto sc = h.schemaOf.find(key);
  // A name missing from schemaOf is looked up in main.
  const std::string schema = sc == h.schemaOf.end() ? "main" : sc->second;
  std::optional<std::string> cacheKey;
  // The shared structure cache is used only for a handle with no attached schemas. When keyOf
  // gives no key, the structure is read and kept on the handle alone.
  if (schema == "main" && h.schemaOf.empty()) {
    cacheKey = StructureCache::keyOf(h, key);
    if (cacheKey) {
      if (auto known = structureCache().find(*cacheKey)) {
        h.tables.emplace(key, known);
        return known;
      }
    }
  }
  auto ft = std::make_shared<FileTable>();
  ft->schema = schema;
  ft->def = loadStructure(h.db, schema, std::string(tableName), h.label);
  auto names = std::make_shared<std::vector<std::string>>();
  // rowid comes first in the select list, so readRecord takes it from column 0 and field i from
  // column i + 1.
  ft->selectList = "rowid";
  for (const FieldDef& f : ft->def.fields) {
    names->push_back(f.name);
    ft->selectList += ", " + platform::QuoteSqlIdentifier(f.name);
  }
  ft->names = std::move(names);
  ft->from = platform::QuoteSqlIdentifier(schema) + "." + platform::QuoteSqlIdentifier(ft->def.name);
  h.tables.emplace(key, ft);
  if (cacheKey) structureCache().put(*cacheKey, ft);
  return ft;
}

Record readRecord(const FileTable& ft, sqlite3_stmt* st) {
  std::vector<Value> values;
  values.reserve(ft.def.fields.size());
  for (std::size_t i = 0; i < ft.def.fields.size(); ++i)
    values.push_back(readField(ft.def.name, ft.def.fields[i], st, static_cast<int>(i) + 1));
  // Every record of this table receives the same shared names vector.
  return Record(ft.names, std::move(values), sqlite3_column_int64(st, 0));
}

}  // namespace tarvo::db::detail
