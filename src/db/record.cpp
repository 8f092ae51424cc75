// Value and Record of the table store. See table.h.
#include "db/table.h"

#include "db/internal/field_values.h"

#include <algorithm>

namespace tarvo::db {

// A null reads as an empty text, while any other kind that is not text throws with the kind's
// name. The empty string is a function-local static so that the returned reference stays valid
// after the call.
const std::string& Value::text() const {
  static const std::string empty;
  if (kind_ == Kind::Null) return empty;
  if (kind_ != Kind::Text) throw DbError("value is " + detail::kindName(kind_) + ", not text");
  return text_;
}

// A null reads as 0, and text or currency throws rather than being converted.
std::int64_t Value::integer() const {
  if (kind_ == Kind::Null) return 0;
  if (kind_ != Kind::Integer) throw DbError("value is " + detail::kindName(kind_) + ", not an integer");
  return int_;
}

// Two kinds are accepted: an Integer is taken as whole units through Money::fromUnits, and a
// Currency's stored int_ goes through Money::fromRaw.
Money Value::money() const {
  if (kind_ == Kind::Null) return Money();
  if (kind_ == Kind::Integer) return Money::fromUnits(int_);
  if (kind_ != Kind::Currency) throw DbError("value is " + detail::kindName(kind_) + ", not money");
  return Money::fromRaw(int_);
}

// This never throws, because every kind has a text form; null gives an empty string.
std::string Value::toString() const {
  switch (kind_) {
    case Kind::Null:
      return {};
    case Kind::Text:
      return text_;
    case Kind::Integer:
      return std::to_string(int_);
    case Kind::Currency:
      return Money::fromRaw(int_).toString();
  }
  return {};
}

Record::Record(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values, std::int64_t rowId)
    : names_(std::move(names)), values_(std::move(values)), rowId_(rowId) {}

bool Record::has(std::string_view field) const {
  if (!names_) return false;
  return std::find(names_->begin(), names_->end(), field) != names_->end();
}

// The search is linear by name and returns the value at the same position, so values_ must line up
// with names_. A record without names throws like one that lacks the field.
const Value& Record::value(std::string_view field) const {
  if (names_)
    for (std::size_t i = 0; i < names_->size(); ++i)
      if ((*names_)[i] == field) return values_[i];
  throw DbError("the record has no field " + std::string(field));
}

// Uses toString, so any kind reads as text here, unlike value(field).text(), which throws for
// non-text kinds.
std::string Record::text(std::string_view field) const { return value(field).toString(); }
std::int64_t Record::integer(std::string_view field) const { return value(field).integer(); }
Money Record::money(std::string_view field) const { return value(field).money(); }

}  // namespace tarvo::db
