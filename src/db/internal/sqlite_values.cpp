// Values into and out of SQLite statements. See internal/sqlite_values.h.
#include "db/internal/sqlite_values.h"

#include "db/internal/field_values.h"

namespace tarvo::db::detail {

// The caller's context comes first in the message, as "<context>: <SQLite text>". A null db stands
// for a connection that could not even be allocated.
[[noreturn]] void sqlError(sqlite3* db, const std::string& context) {
  throw DbError(context + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void bindValue(sqlite3_stmt* st, int i, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      sqlite3_bind_null(st, i);
      break;
    case Value::Kind::Text:
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Value may go away before the
      // statement runs. The explicit length keeps embedded NUL bytes.
      sqlite3_bind_text(st, i, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
      break;
    case Value::Kind::Integer:
      sqlite3_bind_int64(st, i, v.integer());
      break;
    case Value::Kind::Currency:
      // An amount is bound as units, raw / 10000.0, the same REAL form that readField reads back
      // through Money::fromStored.
      sqlite3_bind_double(st, i, v.money().toStored());
      break;
  }
}

std::string columnText(sqlite3_stmt* st, int i) {
  // sqlite3_column_bytes is asked after sqlite3_column_text so it counts the UTF-8 text just
  // produced. A null pointer, for SQL null, gives "".
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

// A column of a table read by its field type.
Value readField(std::string_view table, const FieldDef& f, sqlite3_stmt* st, int i) {
  const int t = sqlite3_column_type(st, i);
  if (t == SQLITE_NULL) return Value();
  switch (f.type) {
    case FieldType::Short: {
      // Another tool may have stored any number here: a value beyond 16 bits would wrap when the
      // caller keeps it in its 16-bit field.
      const std::optional<std::int64_t> n = t == SQLITE_INTEGER
                                                ? std::optional<std::int64_t>(sqlite3_column_int64(st, i))
                                                : parseInteger(columnText(st, i));
      if (!n) fieldError(table, f.name, "stored value is not a whole number");
      if (*n < -32768 || *n > 32767)
        fieldError(table, f.name, "stored value " + std::to_string(*n) + " is outside the 16-bit range -32768..32767");
      return Value(*n);
    }
    case FieldType::Currency: {
      if (t == SQLITE_INTEGER) {
        const std::int64_t n = sqlite3_column_int64(st, i);
        // 922337203685477 is the int64 maximum divided by 10000, so fromUnits can multiply by
        // 10000 without leaving 64 bits.
        if (n > 922337203685477 || n < -922337203685477) fieldError(table, f.name, "stored amount out of range");
        return Value(Money::fromUnits(n));
      }
      if (t == SQLITE_FLOAT) {
        if (auto m = Money::fromStored(sqlite3_column_double(st, i))) return Value(*m);
        fieldError(table, f.name, "stored amount out of range");
      }
      // Any other storage class, such as text, must read as a decimal amount, and decimals beyond
      // four are rounded half up.
      if (auto m = Money::parseRounded(columnText(st, i), Rounding::HalfUp)) return Value(*m);
      fieldError(table, f.name, "stored value is not an amount");
    }
    default:
      return Value(columnText(st, i));
  }
}

}  // namespace tarvo::db::detail
