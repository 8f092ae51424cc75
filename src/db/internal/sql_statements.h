// Caller-written SQL over the table files of a folder (Database::query/execute and the
// statements of a Transaction): one connection with several table files attached.
#pragma once

#include "db/internal/handle.h"
#include "db/table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db::detail {

struct DatabaseState;

// A connection with the table files of `tables` (names, any case, resolved in db's folder): the
// first is main, the others attached under their upper-case table names; LIKE is case-sensitive.
// No tables: an in-memory connection. DbError when a table has no file or cannot be attached.
std::shared_ptr<Handle> openMulti(DatabaseState& db, const std::vector<std::string>& tables, bool readOnly,
                                  const std::string& label);

// Runs one statement (a second one behind it is refused) with exactly one value per "?".
// runQuery returns the rows: columns of a declared table-format type read as that field type,
// others by their SQLite storage class (real -> Money). runExecute returns the changed rows.
// DbError with the handle's label on any failure.
// keepStatement: the statement stays prepared on the handle for the next run of the same text.
std::vector<Record> runQuery(Handle& h, std::string_view sql, const std::vector<Value>& params,
                             bool keepStatement = false);
std::int64_t runExecute(Handle& h, std::string_view sql, const std::vector<Value>& params);

// The tables of db's folder whose names appear as identifiers in sql (outside string literals
// and comments), in upper case and sorted. DbError when db is not bound to a folder.
std::vector<std::string> tablesNamedIn(const DatabaseState& db, std::string_view sql);

}  // namespace tarvo::db::detail
