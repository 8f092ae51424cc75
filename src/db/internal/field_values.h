// Checking and converting values for the fields of a table file (the rules of table.h "Writes"
// and docs/table-format.md): what a field of each type accepts and how it is stored.
#pragma once

#include "db/schema.h"
#include "db/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::db::detail {

// Number of code points of valid UTF-8; -1 when the text is not valid UTF-8.
long utf8Length(std::string_view s);

// A whole number: optional blanks around, optional sign, at most 18 digits. nullopt otherwise.
std::optional<std::int64_t> parseInteger(std::string_view s);

// "null", "text", "integer" or "money", for messages.
std::string kindName(Value::Kind k);

// Throws DbError "Table <table>, field <field>: <what>".
[[noreturn]] void fieldError(std::string_view table, std::string_view field, const std::string& what);

// The value as it is stored in field `f` of `table`: checked and converted by the field type.
// Alpha and Memo take valid UTF-8 text; Alpha loses trailing blanks and is checked against
// the width (or cut to it with opt.cutLongText); an empty text becomes null. Short takes an
// integer or its text in the 16-bit range; Currency takes Money, whole units or an amount text;
// Timestamp "YYYY-MM-DD HH:MM:SS[.mmm]" (completed to milliseconds); Date "YYYY-MM-DD".
// Null stays null. `forKey`: a look-up value, so no width check (a longer key matches nothing).
// A value that does not fit throws DbError naming table and field.
Value storedValue(std::string_view table, const FieldDef& f, const Value& v, const WriteOptions& opt, bool forKey);

}  // namespace tarvo::db::detail
