/*
 * Text rules for vehicle identifiers and catalogue codes: fixed-width keys, six-character code
 * tables, model/category normalisation, the applicability test and display forms. CharBytes
 * decides what one character is. BytesOfFirst, FirstChars and LastChars build on it, and Mid,
 * MakeVinKey and the key accessors use those in turn, so cuts fall between characters. The key
 * accessors read the 17-character layout that MakeVinKey builds outside VIN-field mode.
 */
#include "viewer/core/vehiclecodes.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace tarvo {
namespace {

// Positions and lengths in these rules count characters: a UTF-8 sequence is one character, a
// byte that begins no complete sequence counts alone. So a key or a part of one is never cut
// inside a character.
std::size_t CharBytes(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xC2-0xDF start 2-byte sequences, 0xE0-0xEF 3-byte and 0xF0-0xF4 4-byte; any other
  // byte, including a stray continuation byte, is one character.
  const std::size_t n = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 1;
  // A sequence cut off by the end of the text counts as one byte, so callers never step past
  // size().
  if (n > s.size() - i) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++n;
  return n;
}

// The byte offset after the first `count` characters (the whole text when it has fewer).
std::size_t BytesOfFirst(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  // Stops at the end of the text, so a count beyond the character count returns s.size().
  for (; i < s.size() && count > 0; --count) i += CharBytes(s, i);
  return i;
}

std::string_view FirstChars(std::string_view s, std::size_t count) { return s.substr(0, BytesOfFirst(s, count)); }

std::string_view LastChars(std::string_view s, std::size_t count) {
  const std::size_t n = CharCount(s);
  // Skips the first n - count characters; for "abcdef" and count 2, BytesOfFirst(s, 4) is 4,
  // leaving "ef".
  return n <= count ? s : s.substr(BytesOfFirst(s, n - count));
}

}  // namespace

std::string Trim(std::string_view s) {
  // The explicit length 5 keeps the NUL in the set; the literal alone would end before it.
  static constexpr std::string_view kPadding(" \t\r\n\0", 5);
  return std::string(platform::Trim(s, kPadding));
}

std::string Mid(std::string_view s, std::size_t from, std::size_t count) {
  // Position 0 is treated as 1, so Mid(s, 0, n) equals Mid(s, 1, n).
  if (from == 0) from = 1;
  const std::size_t begin = BytesOfFirst(s, from - 1);
  // A start past the last character gives an empty result instead of reaching substr out of range.
  if (begin >= s.size()) return {};
  return std::string(FirstChars(s.substr(begin), count));
}

std::string CodeAt(std::string_view table, int index) {
  if (index < 0) return {};
  // Code i starts at byte 6i, so index 2 reads bytes 12-17; these offsets count bytes, not
  // characters.
  const std::size_t at = static_cast<std::size_t>(index) * 6;
  if (at >= table.size()) return {};
  return Trim(table.substr(at, 6));
}

CodeSet ReadCodeTable(std::string_view table, int count) {
  CodeSet codes;
  // Stops after count codes or once the next code would start past the end; a final short code is
  // still read and trimmed.
  for (int i = 0; i < count && static_cast<std::size_t>(i) * 6 < table.size(); ++i) codes.push_back(CodeAt(table, i));
  return codes;
}

std::string MakeVinKey(std::string_view modelPart, std::string_view serial, bool vinFieldMode) {
  if (vinFieldMode) return std::string(modelPart);
  std::string model = Trim(modelPart);
  // A model part of at most six characters gets three leading blanks: "ABC12" becomes "   ABC12",
  // then is padded to nine.
  if (CharCount(model) <= 6) model = "   " + model;
  model = std::string(FirstChars(model, 9));
  model.append(9 - CharCount(model), ' ');
  // The serial keeps its last eight characters, right-justified in eight, giving a 17-character
  // key.
  const std::string ser(LastChars(Trim(serial), 8));
  return model + std::string(8 - CharCount(ser), ' ') + ser;
}

std::string ModelPartOfKey(std::string_view key) { return Trim(FirstChars(key, 9)); }

std::string SerialOfKey(std::string_view key) { return Trim(LastChars(key, 8)); }

std::string VdsOfKey(std::string_view key) { return Trim(Mid(key, 4, 7)); }

std::string RangeSerialOfKey(std::string_view key) { return std::string(LastChars(key, 6)); }

std::optional<std::string> NormaliseCategory(std::string_view category) {
  std::string c;
  // Every '-' is dropped before the length is checked, so "12345-678" counts as 8.
  for (char ch : Trim(category))
    if (ch != '-') c += ch;
  switch (CharCount(c)) {
    case 7:
      // "1234567" becomes "0" + "1234" + "0" + "567" = "012340567".
      return "0" + Mid(c, 1, 4) + "0" + Mid(c, 5, 3);
    case 8:
      // "12345678" becomes "12345" + "0" + "678" = "123450678".
      return Mid(c, 1, 5) + "0" + Mid(c, 6, 3);
    case 9:
      return c;
    default:
      return std::nullopt;
  }
}

std::string NormaliseStoredCategory(std::string_view category) {
  const std::string c = Trim(category);
  // Only 7 or 8 characters go through NormaliseCategory, so a 9-character "1234-5678" is kept with
  // its '-'.
  if (CharCount(c) != 7 && CharCount(c) != 8) return c;
  // Catalogue data may hold a category that the rule refuses ("1234-56" is 6 characters
  // without its "-"): it is kept as it is.
  return NormaliseCategory(c).value_or(c);
}

std::string MakeCdId(std::string_view side, std::string_view kind, std::string_view number, bool bothSides) {
  std::string id;
  if (bothSides) id += Trim(side);
  id += Trim(kind);
  id += Trim(number);
  return id;
}

std::string CatalogueFolderName(std::string_view catalogNo) {
  std::string r(catalogNo);
  // A catalogue number is stored blank-padded to 6; only its inner blanks are part of the name.
  while (!r.empty() && r.back() == ' ') r.pop_back();
  // Only trailing blanks are cut first; leading blanks also become '_'.
  std::replace(r.begin(), r.end(), ' ', '_');
  return r;
}

bool IsApplicable(std::string_view baseCode, std::string_view codeTable, int modelVariationCount, int optionCount,
                  const std::vector<CodeSet>& optionSets, const std::vector<CodeSet>& modelVariationSets) {
  const std::string base = Trim(baseCode);
  bool result = true;
  for (const CodeSet& set : optionSets) {
    // The first entry of each option set is its base code; an empty set has none.
    const std::string first = set.empty() ? std::string() : Trim(set.front());
    // A differing base code rejects this set, but later sets are still tried; an empty base on
    // either side passes.
    if (!base.empty() && !first.empty() && base != first) {
      result = false;
      continue;
    }
    // With no option codes to check, a set that passes the base check leaves result as it was.
    if (optionCount <= 0) continue;
    bool all = true;
    for (int i = 0; i < optionCount && all; ++i) {
      const std::string code = CodeAt(codeTable, i);
      // Each of the record's first optionCount codes must be among the set's entries after its
      // base code; a set holding only a base code fails.
      all = set.size() > 1 && std::find(set.begin() + 1, set.end(), code) != set.end();
    }
    // The loop stops at the first full match; otherwise result keeps the outcome of the last set
    // checked.
    result = all;
    if (all) break;
  }
  if (!result || modelVariationCount <= 0 || modelVariationSets.empty()) return result;

  // Model-variation codes follow the option codes in the table: with 2 options and 3 variations,
  // codes 2, 3 and 4 are read.
  const int from = std::max(optionCount, 0);
  for (const CodeSet& set : modelVariationSets) {
    bool all = true;
    for (int i = from; i < from + modelVariationCount && all; ++i)
      all = std::find(set.begin(), set.end(), CodeAt(codeTable, i)) != set.end();
    // One model-variation set holding all the record's variation codes is enough.
    if (all) return true;
  }
  return false;
}

std::string VinDisplay(std::string_view key, bool vinFieldMode) {
  if (key.empty()) return {};
  if (vinFieldMode) return std::string(key);
  // Characters 10-17 of the key are the serial field, shown trimmed after the model part.
  return ModelPartOfKey(key) + "-" + Trim(Mid(key, 10, 8));
}

std::string CategoryDisplay(std::string_view category) {
  if (category.empty()) return {};
  // "123450678" shows as "12345-0678".
  return Mid(category, 1, 5) + "-" + Mid(category, 6, 4);
}

std::string HistoryCategoryDisplay(std::string_view c) {
  switch (CharCount(c)) {
    case 7:
      // Unlike NormaliseCategory, a '-' goes before the inserted zero: "1234567" shows as
      // "01234-0567".
      return "0" + Mid(c, 1, 4) + "-0" + Mid(c, 5, 3);
    case 8:
      return Mid(c, 1, 5) + "-0" + Mid(c, 6, 3);
    case 9:
      return Mid(c, 1, 5) + "-" + Mid(c, 6, 4);
    default:
      return {};
  }
}

std::string YearMonthFormat(std::string_view shortDateFormat, char sep) {
  std::string f;
  for (char c : shortDateFormat)
    if (c != 'd' && c != 'D') f += c;
  // A leading separator is dropped and nothing else changes: "dd/MM/yyyy" loses its d's to
  // "/MM/yyyy", then becomes "MM/yyyy".
  if (!f.empty() && f.front() == sep) return f.substr(1);
  if (!f.empty() && f.back() == sep) {
    f.pop_back();
    return f;
  }
  const std::string twice{sep, sep};
  // Reached only with no separator at either end: "MM/dd/yyyy" becomes "MM//yyyy", then "MM/yyyy".
  for (std::size_t at; (at = f.find(twice)) != std::string::npos;) f.erase(at, 1);
  return f;
}

std::string YearMonthDisplay(std::string_view yyyymm, std::string_view format, char sep) {
  if (yyyymm.size() != 6) return {};
  static const char* const kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const kLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  const std::string year(yyyymm.substr(0, 4));
  int month = 0;
  // A non-digit counts as 0, so a bad month fails monthOk and its name is left out.
  for (char c : yyyymm.substr(4, 2)) month = month * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  const bool monthOk = month >= 1 && month <= 12;
  std::string out;
  std::size_t i = 0;
  const auto run = [&](char ch) {
    std::size_t n = 0;
    while (i + n < format.size() && (format[i + n] | 0x20) == ch) ++n;
    return n;
  };
  while (i < format.size()) {
    // Setting bit 0x20 lowercases ASCII letters, so "YYYY" and "yyyy" behave alike.
    const char c = static_cast<char>(format[i] | 0x20);
    if (c == 'y') {
      const std::size_t n = run('y');
      // One or two y's give the last two digits of the year; three or more give all four.
      out += n <= 2 ? year.substr(2) : year;
      i += n;
    } else if (c == 'm') {
      const std::size_t n = run('m');
      // Four or more m's give the full name, three the short name, two the stored digits, and one
      // the number without a leading zero.
      if (n >= 4)
        out += monthOk ? kLong[month - 1] : "";
      else if (n == 3)
        out += monthOk ? kShort[month - 1] : "";
      else if (n == 2)
        out += std::string(yyyymm.substr(4, 2));
      else
        out += std::to_string(month);
      i += n;
    } else if (format[i] == '/') {
      out += sep;
      ++i;
    } else {
      out += format[i];
      ++i;
    }
  }
  // The "-" is appended to every result, even for an empty format.
  return out + "-";
}

std::string FormatDisplayName(std::string_view carNames, std::string_view modelYear, std::string_view catalogNo) {
  return std::string(carNames) + " " + std::string(modelYear) + "- " + std::string(catalogNo);
}

std::string VehicleCaption(const TJobRec& job, bool vinFieldMode) {
  // The words before the colon are in the interface language.
  const auto word = [](const char* source) {
    // The translation is looked up on each call, so the caption follows the current interface
    // language.
    return QCoreApplication::translate("VehicleCaption", source).toStdString();
  };
  std::string prefix;
  // Only the first of plate, customer, VIN and category that is present is shown; with none, the
  // caption is just the names and the year.
  if (!job.LicensePlate.empty())
    prefix = word(QT_TRANSLATE_NOOP("VehicleCaption", "License Plate")) + ":" + job.LicensePlate + " - ";
  else if (!job.CustomerNo.empty())
    prefix = word(QT_TRANSLATE_NOOP("VehicleCaption", "Customer")) + ":" + job.LastName + " - ";
  else if (!job.Vin.empty())
    prefix = "VIN:" + VinDisplay(job.Vin, vinFieldMode) + " - ";
  else if (!job.Category.empty())
    prefix = word(QT_TRANSLATE_NOOP("VehicleCaption", "model/category")) + ":" + CategoryDisplay(job.Category) + " - ";
  return prefix + job.CarNames + " / " + job.ModelYear;
}

std::string CdDateDisplay(std::string_view d, bool homeMarket) {
  if (d.empty()) return {};
  // Up to four leading and the last two characters: "123456" gives "1234/56" in the home market
  // and "56/1234" elsewhere.
  const std::string_view first4 = d.substr(0, std::min<std::size_t>(4, d.size()));
  const std::string_view last2 = d.size() >= 2 ? d.substr(d.size() - 2) : d;
  return homeMarket ? std::string(first4) + "/" + std::string(last2) : std::string(last2) + "/" + std::string(first4);
}

std::string LineOffDateDisplay(std::string_view d) {
  char buf[32];
  // Each part is right-justified with blanks to its width, so a 6-character value shows its day as
  // two blanks.
  std::snprintf(buf, sizeof buf, "%4s.%2s.%2s", Mid(d, 1, 4).c_str(), Mid(d, 5, 2).c_str(), Mid(d, 7, 2).c_str());
  return buf;
}

}  // namespace tarvo
