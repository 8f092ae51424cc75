// The structure of a table as found in its file, ready for building SQL and reading records.
#pragma once

#include "db/schema.h"
#include "db/table.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo::db::detail {

struct Handle;

// The structure of one table in an open handle.
struct FileTable {
  std::string schema;  // "main" or the attach name
  TableDef def;
  std::shared_ptr<const std::vector<std::string>> names;  // field names, shared by the records read
  std::string selectList;                                 // rowid, "f1", "f2", ...
  std::string from;                                       // "schema"."TABLE"
  // SQL of the common reads (equal range / lower bound on an index, no filter), by shape
  mutable std::unordered_map<std::string, std::string> sqlCache;
};

// Reads the structure of the table `name` (without regard to case) in `schema` of an open
// connection: fields with their types, indexes with their fields, direction and uniqueness,
// the primary index "PK" first. An empty name takes the only table of the file. DbError when
// the table is missing or a column type is not one of the table format.
TableDef loadStructure(sqlite3* db, const std::string& schema, const std::string& name, const std::string& label);

// The structure of a table of the handle: known to the handle, else (for a one-file handle)
// from the per-thread structure cache, else read from the file and remembered in both.
std::shared_ptr<FileTable> fileTable(Handle& h, std::string_view tableName);

// The current row of a statement over ft.selectList as a record (rowid first, then the fields).
Record readRecord(const FileTable& ft, sqlite3_stmt* st);

}  // namespace tarvo::db::detail
