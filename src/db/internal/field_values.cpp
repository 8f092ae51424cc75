// Checking and converting values for the fields of a table file. See internal/field_values.h.
#include "db/internal/field_values.h"

#include "platform/text.h"

#include <algorithm>
#include <optional>

namespace tarvo::db::detail {

// Number of code points of valid UTF-8; -1 when the text is not valid UTF-8.
long utf8Length(std::string_view s) {
  // Decodes one sequence per step. The lead byte gives the length and its payload bits, and each
  // continuation byte must be 10xxxxxx and adds six bits. For "é" (C3 A9) the lead gives len 2 and
  // cp 0x03, and the continuation makes cp 0xE9, so the count is 1.
  long n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else
      return -1;
    // A sequence cut off by the end of the text counts as invalid, so the loop never reads past
    // the view.
    if (i + len > s.size()) return -1;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0 with len 2, below 0x80), values above U+10FFFF
    // and the UTF-16 surrogate range, so each code point has exactly one accepted encoding.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return -1;
    i += len;
    ++n;
  }
  return n;
}

namespace {

// The first `count` code points of valid UTF-8.
std::string utf8Cut(std::string_view s, long count) {
  // Steps by the length the lead byte announces without checking continuation bytes, so the input
  // must already have passed utf8Length. The final min keeps a count that runs past the end at the
  // whole text.
  std::size_t i = 0;
  for (long n = 0; n < count && i < s.size(); ++n) {
    const auto c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  }
  return std::string(s.substr(0, std::min(i, s.size())));
}

void dropTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Returns false as soon as the run reaches past the end of s, so callers may check positions
// before they know the length is right.
bool isDigits(std::string_view s, std::size_t pos, std::size_t n) {
  for (std::size_t i = pos; i < pos + n; ++i)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Does no checks of its own; each caller uses it only on runs that isDigits accepted.
int num(std::string_view s, std::size_t pos, std::size_t n) {
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

bool validDate(std::string_view s) {
  // Checks the shape and the ranges month 1..12 and day 1..31. "2024-1-05" fails on length, and
  // "2024-13-01" fails on the month.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !isDigits(s, 0, 4) || !isDigits(s, 5, 2) || !isDigits(s, 8, 2))
    return false;
  const int m = num(s, 5, 2), d = num(s, 8, 2);
  return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// "YYYY-MM-DD HH:MM:SS.mmm"; "YYYY-MM-DD HH:MM:SS" is completed with ".000".
std::optional<std::string> normalTimestamp(std::string_view s) {
  std::string t(s);
  // "2024-03-05 10:20:30" (19 characters) becomes "2024-03-05 10:20:30.000". Any other length must
  // already be 23 to pass.
  if (t.size() == 19) t += ".000";
  if (t.size() != 23 || !validDate(std::string_view(t).substr(0, 10)) || t[10] != ' ' || t[13] != ':' || t[16] != ':' ||
      t[19] != '.' || !isDigits(t, 11, 2) || !isDigits(t, 14, 2) || !isDigits(t, 17, 2) || !isDigits(t, 20, 3))
    return std::nullopt;
  // Hours must be 00..23, and minutes and seconds 00..59. The milliseconds may be any three
  // digits.
  if (num(t, 11, 2) > 23 || num(t, 14, 2) > 59 || num(t, 17, 2) > 59) return std::nullopt;
  return t;
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view s) {
  // For " -42 ", the trim gives "-42", the sign is removed, 42 is accumulated and -42 is returned.
  s = platform::Trim(s, " ");
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // At most eighteen digits keep v below 10^18, so the accumulation cannot overflow int64. A
  // nineteen-digit text is refused even when it would fit.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

std::string kindName(Value::Kind k) {
  switch (k) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Text:
      return "text";
    case Value::Kind::Integer:
      return "integer";
    case Value::Kind::Currency:
      return "money";
  }
  // Reached only for a kind value outside the listed enumerators.
  return "?";
}

[[noreturn]] void fieldError(std::string_view table, std::string_view field, const std::string& what) {
  throw DbError("Table " + std::string(table) + ", field " + std::string(field) + ": " + what);
}

// The value as it is stored in a field of the given type: checked and converted.
// `forKey`: a look-up value (no width check, since a longer key simply matches nothing).
Value storedValue(std::string_view table, const FieldDef& f, const Value& v, const WriteOptions& opt, bool forKey) {
  // A null passes unchanged for every field type, including a look-up with forKey.
  if (v.isNull()) return v;
  switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
      if (v.kind() != Value::Kind::Text)
        fieldError(table, f.name, "a " + kindName(v.kind()) + " value cannot be stored in a text field");
      std::string s = v.text();
      const long len = utf8Length(s);
      if (len < 0) fieldError(table, f.name, "the text is not valid UTF-8");
      if (f.type == FieldType::Alpha) {
        // The width is measured in code points after the trailing blanks go, so "abc  " fits a
        // width of 3.
        dropTrailingBlanks(s);
        const long n = utf8Length(s);
        if (!forKey && n > f.width) {
          if (!opt.cutLongText)
            fieldError(table, f.name,
                       "the value \"" + s + "\" has " + std::to_string(n) + " characters, at most " +
                           std::to_string(f.width) + " are allowed");
          // Cutting can leave new trailing blanks: "ab cd" cut to 3 is "ab ", which is trimmed to
          // "ab".
          s = utf8Cut(s, f.width);
          dropTrailingBlanks(s);
        }
      }
      // Applies to Memo too: an empty text, or an Alpha text of only blanks, is stored as null.
      if (s.empty()) return Value();  // an empty text is a blank (null) field
      return Value(std::move(s));
    }
    case FieldType::Short: {
      std::int64_t n;
      // Text is accepted through parseInteger, so " 12 " stores 12. The 16-bit range check below
      // applies to both sources.
      if (v.kind() == Value::Kind::Integer)
        n = v.integer();
      else if (v.kind() == Value::Kind::Text) {
        auto p = parseInteger(v.text());
        if (!p) fieldError(table, f.name, "\"" + v.text() + "\" is not a whole number");
        n = *p;
      } else
        fieldError(table, f.name, "a money value cannot be stored in a 16-bit integer field");
      if (n < -32768 || n > 32767)
        fieldError(table, f.name, std::to_string(n) + " is outside the 16-bit range -32768..32767");
      return Value(n);
    }
    case FieldType::Currency: {
      std::optional<Money> m;
      if (v.kind() == Value::Kind::Currency)
        m = v.money();
      else if (v.kind() == Value::Kind::Integer) {
        // Whole units are bounded before Money::fromUnits is called. A text goes through
        // Money::parse, and its nullopt result is reported as not an amount.
        if (v.integer() > 922337203685477 || v.integer() < -922337203685477)
          fieldError(table, f.name, "amount out of range");
        m = Money::fromUnits(v.integer());
      } else {
        m = Money::parse(v.text());
        if (!m) fieldError(table, f.name, "\"" + v.text() + "\" is not an amount with at most four decimals");
      }
      // A REAL keeps every 1/10000 apart only up to this size (see money.h).
      if (!forKey && !m->fitsStorage())
        fieldError(table, f.name,
                   "amount out of range: " + m->toString() + " is beyond " +
                       Money::fromRaw(Money::kMaxStoredRaw).toString() + " either way");
      return Value(*m);
    }
    case FieldType::Timestamp: {
      if (v.kind() != Value::Kind::Text) fieldError(table, f.name, "a timestamp must be text");
      // The completed form is what gets stored, so "…:30" and "…:30.000" store the same text.
      auto t = normalTimestamp(v.text());
      if (!t) fieldError(table, f.name, "\"" + v.text() + "\" is not a timestamp YYYY-MM-DD HH:MM:SS.mmm");
      return Value(*t);
    }
    case FieldType::Date: {
      if (v.kind() != Value::Kind::Text) fieldError(table, f.name, "a date must be text");
      if (!validDate(v.text())) fieldError(table, f.name, "\"" + v.text() + "\" is not a date YYYY-MM-DD");
      // A date is returned as given, because validDate accepts only the exact stored shape.
      return v;
    }
  }
  // Reached only for a field type outside the handled cases.
  return v;
}

}  // namespace tarvo::db::detail
