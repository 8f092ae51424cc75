/*
 * Implements the delimited line format that the header describes, plus line splitting and the
 * lookup of import file sets. JoinDelimited quotes only the values that need it, and
 * SplitDelimited reads such lines back into values. TextLines returns views into the text it is
 * given, so that text must outlive the result. MakeImportBase turns a chosen file name into the
 * base that the set-up screen stores, and FileSetMembers lists the CSV files that belong to such a
 * base.
 */
#include "maint/maintlines.h"

#include <algorithm>
#include <system_error>

#include "platform/files.h"

namespace tarvo::maint {

namespace {

constexpr char kQuote = '"';

// Bytes are compared unsigned, so the bytes of a UTF-8 character of several bytes are above 32 and
// never force quotes. "A B" is quoted because of the blank, but "ÄB" is not.
bool NeedsQuotes(std::string_view value, char separator) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || c == kQuote || c == separator) return true;
  }
  return false;
}

// NUL (0) and the blank (32) are not control characters here, so blanks before an unquoted value
// stay part of it.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 31;
}

}  // namespace

std::string JoinDelimited(const std::vector<std::string>& values, char separator) {
  // A line holding one empty value would otherwise be empty, and SplitDelimited reads an empty
  // line as no values at all.
  if (values.size() == 1 && values[0].empty()) return std::string(2, kQuote);
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += separator;
    const std::string& v = values[i];
    if (!NeedsQuotes(v, separator)) {
      line += v;
      continue;
    }
    line += kQuote;
    for (char c : v) {
      // Each inner quote is doubled, so the value a"b is written as "a""b".
      if (c == kQuote) line += kQuote;
      line += c;
    }
    line += kQuote;
  }
  return line;
}

// The loop reads one value per pass. It then either consumes a separator and goes on, or stops at
// the end of the line.
std::vector<std::string> SplitDelimited(std::string_view line, char separator) {
  std::vector<std::string> values;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && IsControl(line[i])) ++i;
  // An empty line, or one made only of control characters, gives an empty vector, not one empty
  // value.
  if (i >= n) return values;
  while (true) {
    std::string value;
    // A quoted value keeps blanks, control characters and separators. If the closing quote is
    // missing, the value runs to the end of the line.
    if (i < n && line[i] == kQuote) {
      ++i;
      while (i < n) {
        if (line[i] == kQuote) {
          // A doubled quote inside quotes adds one quote and stays in the value.
          if (i + 1 < n && line[i + 1] == kQuote) {
            value += kQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
    } else {
      while (i < n && line[i] != separator && static_cast<unsigned char>(line[i]) >= 32) value += line[i++];
    }
    values.push_back(std::move(value));
    while (i < n && IsControl(line[i])) ++i;
    // After a separator, trailing control characters are skipped. If nothing follows, one more
    // empty value is added, so "a," gives "a" and "".
    if (i < n && line[i] == separator) {
      ++i;
      while (i < n && IsControl(line[i])) ++i;
      if (i >= n) {
        values.emplace_back();
        break;
      }
      continue;
    }
    // This point is reached only when something other than a separator follows a value. For
    // example, "ab\tc,d" gives "ab" and then "d": the "c" after the tab is dropped.
    if (i >= n) break;
    // Text after a closing quote that is not a separator: the rest up to the next separator
    // belongs to no value and is skipped.
    while (i < n && line[i] != separator) ++i;
    // After the skipped text, a separator that ends the line still gives an empty last value:
    // "a"x, gives "a" and "".
    if (i >= n) break;
    ++i;
    if (i >= n) {
      values.emplace_back();
      break;
    }
  }
  return values;
}

// A text that ends in a line end gives no extra empty line, because the loop stops when start
// reaches the size. "a\r\nb\n" gives "a" and "b", while "\n" alone gives one empty line.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Only one CR directly before the LF is removed. A CR anywhere else stays in the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The cuts apply to the file name only, so dots and underscores in folder names are kept. With
// keepSuffix false, "in/PRICE_EN.CSV" becomes "in/PRICE"; with keepSuffix true it becomes
// "in/PRICE_EN". A name with no "." or "_" is left as it is.
std::filesystem::path MakeImportBase(const std::filesystem::path& file, bool keepSuffix) {
  std::string name = file.filename().string();
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  if (!keepSuffix) {
    if (const auto us = name.rfind('_'); us != std::string::npos) name.erase(us);
  }
  return file.parent_path() / name;
}

std::vector<std::filesystem::path> FileSetMembers(const std::filesystem::path& base, bool perLanguage) {
  namespace fs = std::filesystem;
  std::vector<fs::path> found;
  // A base with no folder is searched in the current directory, but the returned paths are then
  // bare file names.
  const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
  // For the base "in/PRICE" the pattern is "PRICE*.CSV" per language, or "PRICE.CSV" otherwise.
  const std::string pattern = base.filename().string() + (perLanguage ? "*.CSV" : ".CSV");
  std::error_code ec;
  // Directory errors end the scan without an exception, and the files found so far are returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (platform::WildcardMatch(pattern, name) && name.size() >= 4) found.push_back(base.parent_path() / name);
  }
  std::sort(found.begin(), found.end());
  // Several entries can match one exact name only when they differ in case. Only one of them is
  // kept: the exact spelling if it is present, otherwise the first in sorted order.
  if (!perLanguage && found.size() > 1) {
    // An exact name wins over names that differ in case only.
    const auto exact = std::find(found.begin(), found.end(), base.parent_path() / (base.filename().string() + ".CSV"));
    found = {exact != found.end() ? *exact : found.front()};
  }
  return found;
}

}  // namespace tarvo::maint
