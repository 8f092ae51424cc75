// Values into and out of SQLite statements, and SQLite errors as DbError.
#pragma once

#include "db/schema.h"
#include "db/table.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace tarvo::db::detail {

// Throws DbError "<context>: <SQLite's message of db>" ("out of memory" without a db).
[[noreturn]] void sqlError(sqlite3* db, const std::string& context);

// Binds parameter i (1-based): null, text (UTF-8), integer, or money as its stored real number.
void bindValue(sqlite3_stmt* st, int i, const Value& v);

// Column i (0-based) of the current row as text; "" for null.
std::string columnText(sqlite3_stmt* st, int i);

// Column i (0-based) of the current row read as field `f`: Short -> integer, Currency -> Money,
// every other type -> text; SQL null -> null. A stored value that does not fit the field type
// (also a Short beyond -32768..32767) throws DbError naming table and field.
Value readField(std::string_view table, const FieldDef& f, sqlite3_stmt* st, int i);

}  // namespace tarvo::db::detail
