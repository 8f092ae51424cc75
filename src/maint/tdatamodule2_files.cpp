// The central module's exports and imports of the central tables to and from delimited files.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/appenv.h"
#include "db/schema_central.h"
#include "maint/maintlines.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tarvo::maint {

namespace fs = std::filesystem;

namespace {

// The XC26PSNO value that sets the service bulletins apart: kind 'S' keeps only rows with this
// value and kind 'P' keeps only rows without it, in export, import and delete alike.
constexpr char kServiceKind[] = "SVCBLT";
constexpr int kFetchRows = 5000;  // rows per cursor fetch
constexpr int kLoadRows = 20000;  // lines per load into the temporary table

// The name must be one the central schema defines, since the lookup's result is dereferenced with
// no check.
const db::CentralTableDef& Def(const char* name) { return *db::findCentralTableDef(name); }

// The table's name in the files of the log and the error file's code.
const char* TableName(CentralTable t) {
  // Each code is also the table name used in the SQL and in the start and end lines of the import
  // log.
  switch (t) {
    case CentralTable::Conversions:
      return "BTCEPCR";
    case CentralTable::Bulletins:
      return "BTCEBRT";
    case CentralTable::Memos:
      return "BTCEMEM";
    case CentralTable::Prices:
      return "BTCEPRC";
    case CentralTable::Users:
      return "BTCEUSR";
  }
  return "";
}
// Drops the first four characters of the code, so Conversions gives "ExportPCR_Err.log" and Users
// gives "ExportUSR_Err.log".
std::string ErrorFileName(CentralTable t) { return std::string("Export") + (TableName(t) + 4) + "_Err.log"; }

// Whether a line's conversion cannot change it: ASCII text in a character set that holds ASCII as is.
bool AsciiOnly(std::string_view s) {
  // Any byte at or above 0x80, which includes every byte of a multi-byte UTF-8 character, makes
  // the text non-ASCII.
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
bool AsciiCompatible(const std::string& charset) {
  // Compared upper-cased, so "utf-16le" counts as "UTF-16LE" and is not compatible; any name not
  // in this list is taken to store ASCII byte for byte.
  const std::string u = platform::UpperAscii(charset);
  return !u.starts_with("UTF-16") && !u.starts_with("UTF-32") && !u.starts_with("UCS") && !u.starts_with("UTF16") &&
         !u.starts_with("UNICODE");
}

// "abc" -> "abc%" for a LIKE with escape '\\': the value's own "%", "_" and "\\" match themselves.
std::string LikePrefix(std::string_view v) {
  // Example: "a_b" gives "a\_b%", so the underscore matches only itself and the pattern matches
  // every value that starts with "a_b".
  std::string s;
  for (char c : v) {
    if (c == '%' || c == '_' || c == '\\') s += '\\';
    s += c;
  }
  return s + '%';
}

// The characters of a UTF-8 text.
std::size_t Characters(std::string_view s) {
  // Counts every byte that is not a continuation byte (10xxxxxx), so "é" (two bytes) counts as
  // one; the widths checked against this are in characters, not bytes.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A statement under construction with its bound parameters.
struct Query {
  std::string sql;
  std::vector<std::string> params;
  // Numbers placeholders from 1 in the order of the calls, so a value bound once can be used at
  // several places in the text, as the unions below do with the destination and language.
  std::string Param(std::string value) {
    params.push_back(std::move(value));
    return "$" + std::to_string(params.size());
  }
};

// The lines of a file as bytes: a line ends at CR (an LF after it is skipped), at LF or at NUL.
std::vector<std::string_view> RawLines(std::string_view text) {
  // Example: "a\r\nb\n\nc" gives "a", "b", "" and "c"; a final terminator adds no empty line, and
  // empty lines are kept for the caller to skip.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n' && c != '\0') continue;
    lines.push_back(text.substr(start, i - start));
    // CRLF is one terminator; without this skip every Windows line would be followed by an empty
    // line.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a terminator is still returned.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One element of a PostgreSQL array literal; nullopt is NULL.
void AppendArrayElement(std::string& out, const std::optional<std::string>& v) {
  // The text starts as "{", so a size above one means an element is already there and needs a
  // comma before the next, e.g. {"a",NULL}.
  if (out.size() > 1) out += ',';
  if (!v) {
    out += "NULL";
    return;
  }
  // Each value is quoted and its quotes and backslashes escaped, so separators, braces and the
  // word NULL inside a value stay text.
  out += '"';
  for (char c : *v) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

std::string ArrayType(const db::CentralColumn& c) {
  // Text and any other column type travel as text[]; the insert then converts each element to the
  // temporary table's column type.
  switch (c.type) {
    case db::CentralType::Integer:
      return "integer[]";
    case db::CentralType::Decimal:
      return "numeric[]";
    default:
      return "text[]";
  }
}

// A checked line: its values as they go to the database (nullopt: NULL).
using RowValues = std::vector<std::optional<std::string>>;

// The value of a column as read, checked against the column's type and width; the error text when
// it does not fit.
std::optional<std::string> CheckValue(const db::CentralColumn& c, const std::string& v) {
  // Returns no error both for a value that fits and for an empty value; an empty value becomes
  // NULL in the caller.
  if (v.empty()) return std::nullopt;
  switch (c.type) {
    case db::CentralType::Text:
      // Example: width 10 allows "Müllerstraß" only if it has at most ten characters, whatever its
      // UTF-8 byte count.
      if (Characters(v) > static_cast<std::size_t>(c.width))
        return MaintText(msg::kCentral, msg::kTooLong, {c.name, v, std::to_string(c.width)});
      return std::nullopt;
    case db::CentralType::Integer: {
      // One leading sign is allowed; the rest must be 1 to 10 digits whose value is at most
      // 2147483647, so "+123" and "-42" pass and "12a" or "99999999999" fail.
      std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
      const std::string digits = v.substr(i);
      // The length test runs before std::stoll, so stoll only ever sees at most ten digits and
      // cannot overflow.
      const bool ok = !digits.empty() && digits.size() <= 10 &&
                      std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
                      std::stoll(digits) <= 2147483647LL;
      if (!ok) return MaintText(msg::kCentral, msg::kNotWhole, {c.name, v});
      return std::nullopt;
    }
    case db::CentralType::Decimal: {
      std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
      const std::size_t dot = v.find('.', i);
      const std::string whole = v.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
      const std::string frac = dot == std::string::npos ? "" : v.substr(dot + 1);
      const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char d) { return d >= '0' && d <= '9'; });
      };
      // Example with width 7 and scale 2: "12345.67" passes (5 whole, 2 fraction digits), "123456"
      // fails (6 whole digits over 5), ".5" passes and "." fails because both parts are empty.
      const bool ok = (!whole.empty() || !frac.empty()) && digits(whole) && digits(frac) &&
                      frac.size() <= static_cast<std::size_t>(c.scale) &&
                      whole.size() <= static_cast<std::size_t>(c.width - c.scale);
      if (!ok)
        return MaintText(msg::kCentral, msg::kNotDecimal,
                         {c.name, v, std::to_string(c.width), std::to_string(c.scale)});
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The current date as "yyyymmdd".
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // Local time, not UTC, so near midnight the date follows the machine's time zone.
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return buf;
}

}  // namespace

std::optional<CentralTableChoice> CentralTableOfCode(std::string_view code) {
  // Codes are matched case-insensitively; BRT_S and BRT_P pick the bulletin table with kind 'S' or
  // 'P', plain BRT leaves the kind unset.
  const std::string u = platform::UpperAscii(code);
  if (u == "PCR") return CentralTableChoice{CentralTable::Conversions};
  if (u == "BRT") return CentralTableChoice{CentralTable::Bulletins};
  if (u == "BRT_S") return CentralTableChoice{CentralTable::Bulletins, 'S'};
  if (u == "BRT_P") return CentralTableChoice{CentralTable::Bulletins, 'P'};
  if (u == "MEM") return CentralTableChoice{CentralTable::Memos};
  if (u == "PRC") return CentralTableChoice{CentralTable::Prices};
  if (u == "USR") return CentralTableChoice{CentralTable::Users};
  return std::nullopt;
}

// ---- export -----------------------------------------------------------------------------------

int TDataModule2::Export(CentralTable table, char kind) {
  // Reset first so that a later failure does not report the previous run's count or error file.
  conversionErrors_ = 0;
  errorFile_.clear();
  if (!Open()) return -1;
  TDataModule1& c = common_;
  // The numbered conditions of the common module; which number feeds which column is set by each
  // table's case below.
  const auto slot = [&](int n) -> const std::string& { return c.Condition(n); };
  // AllData drops only the optional filters; the destination and language conditions always apply.
  const bool all = c.AllData;
  const std::string& p = prefix_;

  // The selection, with the union of the base-language rows that the chosen language lacks.
  Query q;
  std::vector<std::string> header;
  // For memos this is the index just past the memo columns, where the joined T.XC26ALAA is
  // selected.
  int languageColumn = -1;  // the column whose language gives the line's character set; -1: system code page
  switch (table) {
    case CentralTable::Conversions: {
      const auto& d = Def("BTCEPCR");
      for (const auto& col : d.columns) header.push_back(col.name);
      languageColumn = 1;
      // Both are bound once and used in both halves of the union below.
      const std::string dest = q.Param(slot(1)), lang = q.Param(slot(2));
      std::string cond;
      if (!all) {
        if (!slot(3).empty()) cond += " and XC26PN12 like " + q.Param(LikePrefix(slot(3))) + " escape '\\'";
        if (!slot(4).empty()) cond += " and XC26PN30 like " + q.Param(LikePrefix(slot(4))) + " escape '\\'";
        if (!slot(5).empty()) cond += " and XC26PNF1 = " + q.Param(slot(5));
      }
      // The first half selects the chosen language's rows; the second adds rows of language '1'
      // whose key has no row in the chosen language, so each key appears once, with the base text
      // as fallback.
      q.sql = "select " + d.columnList() + " from " + p + "BTCEPCR where XC26EDST = " + dest +
              " and XC26ALAA = " + lang + cond + " union all select " + d.columnList() + " from " + p +
              "BTCEPCR A where XC26EDST = " + dest + " and XC26ALAA = '1'" + cond + " and not exists(select * from " +
              p + "BTCEPCR B where B.XC26EDST = A.XC26EDST and B.XC26ALAA = " + lang +
              " and B.XC26PN12 = A.XC26PN12 and B.XC26PN30 = A.XC26PN30) order by XC26PN12, XC26PN30, XC26ALAA";
      break;
    }
    case CentralTable::Bulletins: {
      const auto& d = Def("BTCEBRT");
      for (const auto& col : d.columns) header.push_back(col.name);
      languageColumn = 1;
      const std::string dest = q.Param(slot(1)), lang = q.Param(slot(2));
      std::string cond;
      // The kind filter is part of cond, so both halves of the union and the not-exists key match
      // see it.
      if (kind == 'S') cond += " and XC26PSNO = '" + std::string(kServiceKind) + "'";
      if (kind == 'P') cond += " and XC26PSNO <> '" + std::string(kServiceKind) + "'";
      if (!all) {
        if (!slot(7).empty()) cond += " and XC26GPCG like " + q.Param(LikePrefix(slot(7))) + " escape '\\'";
        if (!slot(8).empty()) cond += " and XC26APRT like " + q.Param(LikePrefix(slot(8))) + " escape '\\'";
      }
      q.sql = "select " + d.columnList() + " from " + p + "BTCEBRT where XC26EDST = " + dest +
              " and XC26ALAA = " + lang + cond + " union all select " + d.columnList() + " from " + p +
              "BTCEBRT A where XC26EDST = " + dest + " and XC26ALAA = '1'" + cond + " and not exists(select * from " +
              p + "BTCEBRT B where B.XC26EDST = A.XC26EDST and B.XC26ALAA = " + lang +
              " and B.XC26GPCG = A.XC26GPCG and B.XC26PSNO = A.XC26PSNO and B.XC26APRT = A.XC26APRT"
              " and B.PCGBLTNO = A.PCGBLTNO) order by XC26GPCG, XC26APRT, PCGBLTNO, XC26ALAA";
      break;
    }
    case CentralTable::Memos: {
      const auto& d = Def("BTCEMEM");
      std::string cols;
      for (const auto& col : d.columns) {
        header.push_back(col.name);
        // The memo columns are qualified with M. because the joined text table has columns of the
        // same names.
        cols += "M." + col.name + ", ";
      }
      header.push_back("XC26ALAA");
      header.push_back("XC26MKNM");
      cols += "T.XC26ALAA, T.XC26MKNM";
      // The header gets the memo columns, then XC26ALAA and XC26MKNM, matching the select list
      // built in cols.
      languageColumn = static_cast<int>(d.columns.size());
      const std::string head =
          " from BTCEMEM M join BTCEMEC T on T.XC26SIMK = M.XC26SIMK and T.XC26EUGR = "
          "M.XC26EUGR and T.XC26GPCG = M.XC26GPCG and T.XC26MKCD = M.XC26MKCD where M.XC26SIMK = " +
          q.Param(slot(1)) + " and M.XC26EUGR = " + q.Param(slot(6)) + " and M.XC26GPCG = " + q.Param(slot(7));
      std::string cond;
      if (!all && !slot(8).empty()) cond += " and M.XC26PN12 like " + q.Param(LikePrefix(slot(8))) + " escape '\\'";
      const std::string lang = q.Param(slot(2));
      // The base-language half adds a text row only when the same memo has no text in the chosen
      // language.
      q.sql = "select " + cols + head + cond + " and T.XC26ALAA = " + lang + " union all select " + cols + head + cond +
              " and T.XC26ALAA = '1' and not exists(select * from BTCEMEC B where B.XC26SIMK = T.XC26SIMK and "
              "B.XC26EUGR = T.XC26EUGR and B.XC26GPCG = T.XC26GPCG and B.XC26MKCD = T.XC26MKCD and B.XC26ALAA = " +
              lang + ") order by 5, 6, 7, 4, 12";  // XC26PSNO, XC20DCOD, XC26PN12, XC26MKCD, XC26ALAA
      break;
    }
    case CentralTable::Prices: {
      const auto& d = Def("BTCEPRC");
      for (const auto& col : d.columns) header.push_back(col.name);
      // Prices are not split by language, so every line is converted to the system code page.
      q.sql = "select " + d.columnList() + " from " + p + "BTCEPRC";
      if (!all && !slot(8).empty()) q.sql += " where XC26PN12 like " + q.Param(LikePrefix(slot(8))) + " escape '\\'";
      q.sql += " order by XC26PN12";
      break;
    }
    case CentralTable::Users: {
      const auto& d = Def("BTCEUSR");
      for (const auto& col : d.columns) header.push_back(col.name);
      std::vector<std::string> conds;
      const std::string today = Today();
      if (!slot(9).empty()) conds.push_back("XC26EUSR = " + q.Param(slot(9)));
      if (!slot(10).empty()) conds.push_back("XC26EUSN like " + q.Param(LikePrefix(slot(10))) + " escape '\\'");
      // Condition 11 "1" keeps users whose period XC26ECSD to XC26ECED holds today (start
      // inclusive, end exclusive); "0" keeps those outside it; any other value adds no condition.
      if (slot(11) == "1") {
        const std::string t = q.Param(today);
        conds.push_back("XC26ECSD <= " + t + " and " + t + " < XC26ECED");
      } else if (slot(11) == "0") {
        const std::string t = q.Param(today);
        conds.push_back("(" + t + " < XC26ECSD or XC26ECED <= " + t + ")");
      }
      if (!slot(12).empty()) conds.push_back("XC26ECED <= " + q.Param(slot(12)));
      if (!slot(13).empty()) conds.push_back("XC26TPCD = " + q.Param(slot(13)));
      if (!slot(6).empty()) conds.push_back("XC26EUGR = " + q.Param(slot(6)));
      if (!slot(1).empty()) conds.push_back("XC26EDST = " + q.Param(slot(1)));
      if (!slot(2).empty()) conds.push_back("XC26ALAA = " + q.Param(slot(2)));
      q.sql = "select " + d.columnList() + " from BTCEUSR";
      // The first condition opens the where clause and the others are joined with "and"; with none
      // the whole table is selected.
      for (std::size_t i = 0; i < conds.size(); ++i) q.sql += (i ? " and " : " where ") + conds[i];
      q.sql += " order by XC26EUSR";
      break;
    }
  }

  // The error file anew, the target by a temporary file.
  const fs::path target = c.TargetFile;
  // The error file is recreated on each run, so it only ever holds the lines of this export.
  errorFile_ = c.LogFolder / ErrorFileName(table);
  std::error_code ec;
  fs::create_directories(c.LogFolder, ec);
  std::FILE* err = std::fopen(errorFile_.c_str(), "wb");
  if (!err) return Fail(MaintText(msg::kCentral, msg::kFileError, {errorFile_.string(), std::strerror(errno)})), -1;
  // UTF-16LE byte order mark; lines written to this file below are converted to UTF-16LE to match
  // it.
  std::fwrite("\xFF\xFE", 1, 2, err);
  // Writing to a temporary file first leaves an existing target untouched until the export has
  // fully succeeded; the process id keeps concurrent runs apart.
  const fs::path temp = target.string() + ".tmp" + std::to_string(getpid());
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) {
    std::fclose(err);
    return Fail(MaintText(msg::kCentral, msg::kFileError, {target.string(), std::strerror(errno)})), -1;
  }
  const char sep = c.Settings().Separator;
  const std::string systemCodePage = platform::SystemCodePage(c.Env().SIMUKE);
  int result = 1;
  {
    std::string h;
    // The header is the column names joined by the separator, written as is with no code page
    // conversion.
    for (std::size_t i = 0; i < header.size(); ++i) h += (i ? std::string(1, sep) : "") + header[i];
    h += "\r\n";
    std::fwrite(h.data(), 1, h.size(), out);
  }
  std::string error;
  // A repeatable-read read-only transaction gives every fetch of the cursor the same snapshot; the
  // cursor lives only inside this transaction.
  bool ok = connection_.Exec("begin isolation level repeatable read read only", error) &&
            connection_.Exec("declare tarvo_export no scroll cursor for " + q.sql, q.params, nullptr, error);
  std::map<std::string, std::string> charsets;  // language -> character set, as looked up
  // Fetching in slices of kFetchRows keeps memory bounded; an empty slice means the cursor is
  // exhausted.
  while (ok && result == 1) {
    db::pg::Rows rows;
    ok = connection_.Exec("fetch " + std::to_string(kFetchRows) + " from tarvo_export", {}, &rows, error);
    if (!ok || rows.empty()) break;
    for (const auto& row : rows) {
      // A cancel sets result 0 and stops both loops; the temporary file is removed below.
      if (c.Cancelled()) {
        result = 0;
        break;
      }
      std::string line = JoinDelimited(row, sep);
      std::string charset = systemCodePage;
      if (languageColumn >= 0) {
        const std::string& lang = row[languageColumn];
        // The character set is looked up per row from its own language, so one file can hold lines
        // of different languages; an unknown language ends the export with -1.
        charset = CharsetOf(lang);
        if (charset.empty()) {
          Fail(MaintText(msg::kCentral, msg::kNoCharset, {lang}));
          result = -1;
          break;
        }
      }
      // Conversion is skipped only when it cannot change the bytes: ASCII text in a character set
      // that holds ASCII as is.
      if (!AsciiOnly(line) || !AsciiCompatible(charset)) {
        platform::ConvertResult r = platform::TryFromUtf8(line, charset);
        if (!r.ok) {
          // A line that cannot be converted is left out of the target and written to the error
          // file in UTF-16LE instead; the export continues and its result becomes -1 at the end.
          ++conversionErrors_;
          const platform::ConvertResult wide = platform::TryFromUtf8(line + "\r\n", "UTF-16LE");
          if (wide.ok) std::fwrite(wide.text.data(), 1, wide.text.size(), err);
          continue;
        }
        line = std::move(r.text);
      }
      line += "\r\n";
      // A short write stores the errno text; clearing ok stops further fetches and makes the
      // export fail.
      if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
        ok = false;
        error = std::strerror(errno);
      }
    }
  }
  std::string ignored;
  // Ending the read-only transaction also drops the cursor, whether the loop finished, failed or
  // was cancelled.
  connection_.Exec("rollback", ignored);  // closes the cursor; nothing was changed
  // fclose can fail when buffered data is flushed, so its result is folded into ok.
  const bool written = std::fclose(out) == 0;
  std::fclose(err);
  if (ok && !written) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) {
    Fail(MaintText(msg::kCentral, msg::kCentralError, {error}));
    result = -1;
  }
  // On cancel (0) or failure (-1) the temporary file is removed and the target keeps its old
  // content.
  if (result != 1) {
    fs::remove(temp, ec);
    return result;
  }
  // The rename replaces the target in one step; if it fails the temporary file is removed and -1
  // returned.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Fail(MaintText(msg::kCentral, msg::kFileError, {target.string(), ec.message()})), -1;
  }
  // The target is already written at this point; the conversion errors only make the result -1 and
  // name the error file.
  if (conversionErrors_ > 0) {
    Fail(MaintText(msg::kCentral, msg::kConversionErrors, {std::to_string(conversionErrors_), errorFile_.string()}));
    return -1;
  }
  return 1;
}

// ---- import -----------------------------------------------------------------------------------

namespace {

// What an import writes into one table: its layout, the columns set on a key match, and the rows
// (one per key, the last line of a key winning for the columns it sets).
struct MergeTarget {
  // The layout of the target table; Add uses its key columns and merge uses its column order.
  const db::CentralTableDef* def = nullptr;
  std::string name;  // as addressed (with the prefix for a prefixed table)
  // Columns overwritten both when a later line meets a key already read and in the database's
  // on-conflict update; the other columns keep the first or existing value.
  std::vector<std::string> update;
  std::vector<RowValues> rows;
  // The joined key values mapped to the row's index in rows.
  std::unordered_map<std::string, std::size_t> byKey;
  int duplicates = 0;  // lines that met a key read before

  void Add(const RowValues& values) {
    // Key values are joined with the 0x1F unit separator so ("ab","c") and ("a","bc") stay
    // distinct; a NULL key value counts as an empty string.
    std::string key;
    for (const auto& k : def->key) {
      const auto i = static_cast<std::size_t>(
          std::find_if(def->columns.begin(), def->columns.end(), [&](const auto& col) { return col.name == k; }) -
          def->columns.begin());
      key += values[i].value_or("") + '\x1f';
    }
    // The first line of a key keeps its place in rows; a later one overwrites only the update
    // columns of that row and counts as a duplicate.
    const auto [it, added] = byKey.emplace(std::move(key), rows.size());
    if (added) {
      rows.push_back(values);
      return;
    }
    ++duplicates;
    RowValues& row = rows[it->second];
    for (std::size_t i = 0; i < def->columns.size(); ++i)
      if (std::find(update.begin(), update.end(), def->columns[i].name) != update.end()) row[i] = values[i];
  }
};

}  // namespace

int TDataModule2::Import(CentralTable table, char kind) {
  // Reset first so that an early return reports no counts from a previous run.
  counts_ = {};
  if (!Open()) return -1;
  TDataModule1& c = common_;
  const auto slot = [&](int n) -> const std::string& { return c.Condition(n); };
  // Memo imports write two tables, so both names go into the log's start and end lines.
  const std::string stampTable = table == CentralTable::Memos ? "BTCEMEM, BTCEMEC" : TableName(table);
  const auto stamp = [] { return "[" + LogTime() + "]"; };

  // The tables written, the file's columns, the row conditions.
  MergeTarget head, text;
  std::vector<const db::CentralColumn*> columns;  // in file order
  int languageColumn = -1;
  std::string fallbackCharset = platform::SystemCodePage(c.Env().SIMUKE);
  switch (table) {
    case CentralTable::Conversions:
      head.def = &Def("BTCEPCR");
      // On a key match only these columns change; the key and every other column keep the
      // database's values.
      head.update = {"XC26DISP", "XC26PNF1", "XC26DS50", "XC26DS51"};
      languageColumn = 1;
      break;
    case CentralTable::Bulletins:
      head.def = &Def("BTCEBRT");
      head.update = {"XC26BTNM", "XC26BTN1", "XC26BTFL"};
      languageColumn = 1;
      break;
    case CentralTable::Memos:
      head.def = &Def("BTCEMEM");
      head.update = {"XC26PSNO", "XC20DCOD", "XC26PN12", "XC26QTYK", "XC26QTY2", "XC26EHIK", "XC26DEYM"};
      text.def = &Def("BTCEMEC");
      text.name = "BTCEMEC";
      text.update = {"XC26MKNM"};
      // The memo file holds the memo columns followed by XC26ALAA and XC26MKNM of the text table,
      // so the language is the first column past the memo layout.
      languageColumn = static_cast<int>(head.def->columns.size());
      break;
    case CentralTable::Prices:
      head.def = &Def("BTCEPRC");
      head.update = {"XC26HNKK", "XC26ACSF", "XC26ACHF"};
      break;
    case CentralTable::Users:
      head.def = &Def("BTCEUSR");
      // Every user column except the first is updated on a match.
      for (std::size_t i = 1; i < head.def->columns.size(); ++i) head.update.push_back(head.def->columns[i].name);
      break;
  }
  // Only tables marked as prefixed are addressed with prefix_.
  head.name = (head.def->prefixed ? prefix_ : std::string()) + head.def->name;
  for (const auto& col : head.def->columns) columns.push_back(&col);
  if (text.def) {
    columns.push_back(text.def->column("XC26ALAA"));
    columns.push_back(text.def->column("XC26MKNM"));
  }
  if (languageColumn >= 0) {
    // The chosen language's character set is the fallback for lines whose own language is missing
    // or unknown; if even that language has none, the import stops before reading the file.
    fallbackCharset = CharsetOf(slot(2));
    if (fallbackCharset.empty()) return Fail(MaintText(msg::kCentral, msg::kNoCharset, {slot(2)})), -1;
  }

  // The file, read whole.
  const fs::path file = c.TargetFile;
  // The whole file is read into memory; nothing is written to the database until every line has
  // been checked.
  const platform::FileText raw = platform::ReadFileText(file);
  if (!raw.opened || !raw.error.empty())
    return Fail(MaintText(msg::kCentral, msg::kFileError, {file.string(), raw.error})), -1;
  const std::vector<std::string_view> lines = RawLines(raw.text);
  const char sep = c.Settings().Separator;

  // From here on every exit goes through end, so each start line in the log gets its end line.
  c.LogLine(MaintText(msg::kLocal, msg::kStart, {LogTime(), stampTable, c.ReplaceMode ? "ConvertReplace" : "Update"}));
  c.LogLine(MaintText(msg::kLocal, msg::kImportFile, {LogTime(), file.string()}));
  const auto end = [&](int result) {
    c.LogLine(MaintText(msg::kLocal, msg::kEnd, {LogTime(), stampTable}));
    return result;
  };

  // The header: the column names in their places.
  {
    // ISO-8859-1 maps every byte to a character, so decoding the header cannot fail whatever the
    // file's encoding.
    std::vector<std::string> names =
        lines.empty() ? std::vector<std::string>{} : SplitDelimited(platform::ToUtf8(lines[0], "ISO-8859-1"), sep);
    // Trimmed names must equal the expected columns in order; extra names after them are allowed,
    // fewer are a layout mismatch.
    bool match = names.size() >= columns.size();
    for (std::size_t i = 0; match && i < columns.size(); ++i) match = platform::Trim(names[i]) == columns[i]->name;
    if (!match) {
      c.LogLine(stamp() + " ERROR:" + MaintText(msg::kLocal, msg::kLayoutMismatch) +
                " DATA:" + std::string(lines.empty() ? std::string_view() : lines[0]));
      return end(-1);
    }
  }

  // Every line decoded, split, checked; a bad line asked about. Nothing is changed yet.
  std::map<std::string, std::string> charsets;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    // Cancellation is checked every 256 lines (whenever the low eight bits of n are zero) to keep
    // the check cheap.
    if ((n & 0xFF) == 0 && c.Cancelled()) {
      c.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
      return end(0);
    }
    const std::string_view bytes = lines[n];
    // Blank or whitespace-only lines are ignored and not counted.
    if (platform::Trim(bytes).empty()) continue;
    ++counts_.lines;
    const std::string lineNo = std::to_string(n + 1);
    std::string error;
    std::string utf8;
    // The line in the character set of its own row's language (the separators and quotes are
    // single bytes in every character set used, so the language is found in the bytes).
    std::string charset = fallbackCharset;
    if (languageColumn >= 0) {
      // The raw bytes are split first only to find the row's language; this relies on the
      // separators being single bytes, as the comment above says.
      const std::vector<std::string> rawValues = SplitDelimited(std::string(bytes), sep);
      if (static_cast<std::size_t>(languageColumn) < rawValues.size()) {
        const std::string lang(platform::Trim(rawValues[languageColumn]));
        auto found = charsets.find(lang);
        // Each language's character set is looked up once and cached, including an empty result
        // for an unknown language.
        if (found == charsets.end()) found = charsets.emplace(lang, CharsetOf(lang)).first;
        if (!found->second.empty()) charset = found->second;
      }
    }
    // Same shortcut as in the export: ASCII bytes in an ASCII-compatible character set are already
    // UTF-8.
    if (AsciiOnly(bytes) && AsciiCompatible(charset)) {
      utf8 = bytes;
    } else {
      platform::ConvertResult r = platform::TryToUtf8(bytes, charset);
      if (r.ok)
        utf8 = std::move(r.text);
      else
        error = MaintText(msg::kCentral, msg::kBadText, {charset});
    }
    std::vector<std::string> values;
    if (error.empty()) {
      values = SplitDelimited(utf8, sep);
      if (values.size() < columns.size())
        error =
            MaintText(msg::kCentral, msg::kFewValues, {std::to_string(values.size()), std::to_string(columns.size())});
    }
    RowValues row;
    if (error.empty()) {
      // Values past the expected columns are dropped.
      values.resize(columns.size());
      // Checking stops at the first bad value; the line is then handled as a whole below, so a
      // partly built row is never added.
      for (std::size_t i = 0; i < columns.size() && error.empty(); ++i) {
        values[i] = std::string(platform::Trim(values[i]));
        if (auto e = CheckValue(*columns[i], values[i])) error = *e;
        // An empty value becomes NULL in the database.
        row.push_back(values[i].empty() ? std::nullopt : std::optional<std::string>(values[i]));
      }
    }
    if (!error.empty()) {
      // The user is asked per bad line, with No as the default; No ends the import with -1 before
      // anything is changed, Yes skips the line and goes on.
      const MsgResult answer =
          c.Ask(MaintText(msg::kLocal, msg::kLineQuestion, {lineNo, error}), MsgButtons::YesNo, MsgResult::No);
      if (answer != MsgResult::Yes) {
        c.LogLine(stamp() + " ERROR:" + MaintText(msg::kLocal, msg::kLineError, {lineNo}) + "[" + error + "]");
        c.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
        return end(-1);
      }
      c.LogLine(stamp() + " SKIP:" + MaintText(msg::kLocal, msg::kLineError, {lineNo}) + "[" + error + "]");
      ++counts_.skipped;
      continue;
    }
    // The row conditions.
    const auto skip = [&](const std::string& why) {
      c.LogLine(stamp() + " SKIP:" + why + " DATA(" + lineNo + ")");
      ++counts_.skipped;
    };
    const std::string noMatch = MaintText(msg::kLocal, msg::kNoMatchingConditions);
    if (table == CentralTable::Conversions || table == CentralTable::Bulletins) {
      // Conversions and bulletins must carry the chosen destination and language in their first
      // two columns; other lines are skipped, not written.
      if (values[0] != slot(1) || values[1] != slot(2)) {
        skip(noMatch);
        continue;
      }
      // With a kind set, a line passes only when it is a service bulletin for 'S' or not one for
      // 'P'.
      if (kind && (values[3] == kServiceKind) != (kind == 'S')) {
        skip(noMatch);
        continue;
      }
    } else if (table == CentralTable::Memos) {
      // A memo line must match conditions 1 and 7 and the chosen language; a mismatch in the
      // second column (condition 6) is skipped with its own message.
      if (values[0] != slot(1) || values[2] != slot(7) || values[languageColumn] != slot(2)) {
        skip(noMatch);
        continue;
      }
      if (values[1] != slot(6)) {
        skip(MaintText(msg::kCentral, msg::kNoChangeClass));
        continue;
      }
    }
    if (text.def) {
      // A memo line feeds both tables: the memo columns go to BTCEMEM, and the first four memo
      // values with the language and text go to BTCEMEC by position.
      head.Add(RowValues(row.begin(), row.begin() + static_cast<long>(head.def->columns.size())));
      text.Add({row[0], row[1], row[2], row[3], row[languageColumn], row[languageColumn + 1]});
    } else {
      head.Add(row);
    }
  }

  // A replace of a whole table is asked for first, with the rows it removes (no transaction is
  // held while the user answers).
  std::string error;
  // Only prices and users are replaced as a whole; the other tables replace just the selected
  // destination, language or group below.
  const bool wholeTable = table == CentralTable::Prices || table == CentralTable::Users;
  if (c.ReplaceMode && wholeTable) {
    db::pg::Rows n;
    if (!connection_.Exec("select count(*) from " + head.name, {}, &n, error)) {
      Fail(MaintText(msg::kCentral, msg::kCentralError, {error}));
      return end(-1);
    }
    // Asked only when the table has rows, with Yes as the default; the count is read outside any
    // transaction so the user's answer holds no lock.
    if (n[0][0] != "0" && c.Ask(MaintText(msg::kCentral, msg::kReplaceWhole, {head.def->name, n[0][0]}),
                                MsgButtons::YesNo, MsgResult::Yes) != MsgResult::Yes) {
      c.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
      return end(0);
    }
  }
  if (c.Cancelled()) {
    c.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
    return end(0);
  }

  // One transaction of its own: the delete, the loads and the merges.
  const auto exec = [&](const std::string& sql, const std::vector<std::string>& params = {},
                        db::pg::Rows* rows = nullptr) { return connection_.Exec(sql, params, rows, error); };
  // The delete, the loads and the merges run in one transaction, so a failure or cancel leaves the
  // tables as they were.
  bool ok = exec("begin");
  bool busy = false;
  if (ok) {
    db::pg::Rows got;
    // One lock per table, whatever case the settings spell the schema in (it folds to lower case).
    ok = exec("select pg_try_advisory_xact_lock(hashtext($1))",
              {"tarvo import " + platform::LowerAscii(schema_ + "." + head.def->name)}, &got);
    // A "t" result means the lock was taken; any other result marks the table as busy.
    busy = ok && got[0][0] != "t";
  }
  if (ok && !busy && c.ReplaceMode) {
    switch (table) {
      case CentralTable::Conversions:
        ok = exec("delete from " + head.name + " where XC26EDST = $1 and XC26ALAA = $2", {slot(1), slot(2)});
        break;
      case CentralTable::Bulletins:
        // The same kind filter as in the export, so a replace of one kind leaves the other kind's
        // rows.
        ok = exec("delete from " + head.name + " where XC26EDST = $1 and XC26ALAA = $2" +
                      (kind == 'S'   ? " and XC26PSNO = 'SVCBLT'"
                       : kind == 'P' ? " and XC26PSNO <> 'SVCBLT'"
                                     : ""),
                  {slot(1), slot(2)});
        break;
      case CentralTable::Memos:
        // The text rows of the chosen language go first; then memo rows that have no text left in
        // any language are removed.
        ok = exec("delete from BTCEMEC where XC26SIMK = $1 and XC26EUGR = $2 and XC26GPCG = $3 and XC26ALAA = $4",
                  {slot(1), slot(6), slot(7), slot(2)}) &&
             exec(
                 "delete from BTCEMEM M where XC26SIMK = $1 and XC26EUGR = $2 and XC26GPCG = $3 and not exists("
                 "select * from BTCEMEC T where T.XC26SIMK = M.XC26SIMK and T.XC26EUGR = M.XC26EUGR and "
                 "T.XC26GPCG = M.XC26GPCG and T.XC26MKCD = M.XC26MKCD)",
                 {slot(1), slot(6), slot(7)});
        break;
      case CentralTable::Prices:
      case CentralTable::Users:
        ok = exec("delete from " + head.name);
        break;
    }
  }
  // Each target: loaded into a temporary table in slices, then merged by its key.
  const auto merge = [&](MergeTarget& t, bool count) {
    // The temporary table copies the target's columns and is dropped at commit or rollback, so no
    // clean-up is needed.
    const std::string temp = "tarvo_load_" + platform::LowerAscii(t.def->name);
    if (!exec("create temp table " + temp + " (like " + t.name + ") on commit drop")) return false;
    std::string select = "select ";
    for (std::size_t i = 0; i < t.def->columns.size(); ++i)
      select +=
          (i ? ", " : "") + std::string("unnest($") + std::to_string(i + 1) + "::" + ArrayType(t.def->columns[i]) + ")";
    // Rows are sent in slices of kLoadRows: 45000 rows go in three inserts of 20000, 20000 and
    // 5000.
    for (std::size_t from = 0; from < t.rows.size(); from += kLoadRows) {
      if (c.Cancelled()) return false;
      const std::size_t to = std::min(t.rows.size(), from + kLoadRows);
      std::vector<std::string> arrays(t.def->columns.size(), "{");
      for (std::size_t r = from; r < to; ++r)
        for (std::size_t i = 0; i < arrays.size(); ++i) AppendArrayElement(arrays[i], t.rows[r][i]);
      for (auto& a : arrays) a += '}';
      if (!exec("insert into " + temp + " " + select, arrays)) return false;
    }
    std::string set;
    for (const auto& u : t.update) set += (set.empty() ? "" : ", ") + u + " = excluded." + u;
    std::string key;
    for (const auto& k : t.def->key) key += (key.empty() ? "" : ", ") + k;
    db::pg::Rows n;
    // Rows with a new key are inserted; rows whose key exists get only the update columns from
    // excluded. xmax is 0 for a freshly inserted row, which splits the count into added and
    // updated.
    if (!exec("with m as (insert into " + t.name + " select * from " + temp + " on conflict (" + key +
                  ") do update set " + set +
                  " returning (xmax = 0) as added) "
                  "select count(*) filter (where added), count(*) filter (where not added) from m",
              {}, &n))
      return false;
    // Only the head table's counts are reported; lines merged in memory for a repeated key count
    // as updates too.
    if (count) {
      counts_.added = std::stoi(n[0][0]);
      counts_.updated = std::stoi(n[0][1]) + t.duplicates;
    }
    return true;
  };
  // The text table is merged only after the memo rows it refers to.
  if (ok && !busy) ok = merge(head, true) && (!text.def || merge(text, false));
  // A cancel that arrives after the merges still rolls the whole import back.
  const bool cancelled = ok && !busy && c.Cancelled();
  if (ok && !busy && !cancelled) ok = exec("commit");
  // Rollback releases the advisory lock and drops the temporary tables as well.
  if (!ok || busy || cancelled) {
    std::string ignored;
    connection_.Exec("rollback", ignored);
  }
  if (busy) {
    counts_.added = counts_.updated = 0;
    Fail(MaintText(msg::kCentral, msg::kImportBusy, {head.def->name}));
    c.LogLine(stamp() + " ERROR:" + error_);
    return end(-1);
  }
  // A failure while a cancel was requested is reported as a cancel, since merge stops with false
  // when it sees the cancel.
  if (cancelled || (!ok && c.CancelRequested)) {
    counts_.added = counts_.updated = 0;
    c.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
    return end(0);
  }
  if (!ok) {
    counts_.added = counts_.updated = 0;
    Fail(MaintText(msg::kCentral, msg::kCentralError, {error}));
    c.LogLine(stamp() + " ERROR:" + error_);
    return end(-1);
  }
  // Totals are logged only after a successful commit.
  c.LogLine(MaintText(msg::kLocal, msg::kTotals,
                      {LogTime(), std::to_string(counts_.lines), std::to_string(counts_.added),
                       std::to_string(counts_.updated), std::to_string(counts_.skipped)}));
  return end(1);
}

// ---- the dealers' file sets ---------------------------------------------------------------------

int TDataModule2::Publish(const std::string& country, const fs::path& folder, std::string codePage) {
  // Cleared first so that the list only names files written by this run.
  published_.clear();
  if (!Open()) return -1;
  TDataModule1& c = common_;
  const char sep = c.Settings().Separator;
  // With no code page given, the system code page is used for every file.
  if (codePage.empty()) codePage = platform::SystemCodePage(c.Env().SIMUKE);
  std::string error;

  // Reads a selection through a cursor, a slice at a time; false (error set) on failure or when
  // `row` says so.
  const auto scan = [&](const std::string& sql, const std::vector<std::string>& params,
                        const std::function<bool(const std::vector<std::string>&)>& row) {
    // The cursor name is reused by each selection, so each one is closed before the next is
    // declared; a callback that returns false leaves its cursor to the final rollback.
    bool ok = connection_.Exec("declare tarvo_publish no scroll cursor for " + sql, params, nullptr, error);
    while (ok) {
      db::pg::Rows rows;
      ok = connection_.Exec("fetch " + std::to_string(kFetchRows) + " from tarvo_publish", {}, &rows, error);
      if (!ok || rows.empty()) break;
      for (const auto& r : rows)
        if (!row(r)) return false;
    }
    std::string ignored;
    if (ok) ok = connection_.Exec("close tarvo_publish", error);
    return ok;
  };
  // The files in memory, by name; a line in the code page.
  std::map<std::string, std::string> files;
  const auto header = [&](const std::string& name, const std::vector<std::string>& columns) {
    std::string h;
    for (std::size_t i = 0; i < columns.size(); ++i) h += (i ? std::string(1, sep) : "") + columns[i];
    // Creating the file's entry with its header means a language with no rows still gets a file
    // holding only the header.
    files[name] = h + "\r\n";
  };
  const auto add = [&](const std::string& name, const std::string& table, const std::vector<std::string>& values,
                       const std::string& key) {
    const std::string line = JoinDelimited(values, sep);
    // Any line that cannot be written in the code page stops the whole publish with an error
    // naming the table, key and line.
    if (AsciiOnly(line) && AsciiCompatible(codePage)) {
      files[name] += line + "\r\n";
      return true;
    }
    const platform::ConvertResult r = platform::TryFromUtf8(line, codePage);
    if (!r.ok) {
      error = MaintText(msg::kCentral, msg::kPublishCodePage, {table, key, codePage, line});
      return false;
    }
    files[name] += r.text + "\r\n";
    return true;
  };
  const auto fits = [&](const std::string& table, const std::string& key, const char* column, const std::string& v,
                        int width) {
    // The limit is in characters; a longer text stops the publish instead of being cut.
    if (Characters(v) <= static_cast<std::size_t>(width)) return true;
    error = MaintText(msg::kCentral, msg::kPublishTooLong, {table, key, column, std::to_string(width)});
    return false;
  };

  // One read-only snapshot for every selection, so the files agree with each other.
  bool ok = connection_.Exec("begin isolation level repeatable read read only", error);
  db::pg::Rows dest;
  if (ok) ok = connection_.Exec("select XC26SIMK from BTCEDST where XC26EDST = $1", {country}, &dest, error);
  // An unknown country is remembered and reported after the rollback with its own message.
  bool noDestination = ok && dest.empty();
  ok = ok && !noDestination;
  const std::string group = ok ? dest[0][0] : std::string();
  const std::vector<std::string> pcrColumns = {"XC26EDST", "XC26ALAA", "XC26PN12", "XC26PN30",
                                               "XC26DISP", "XC26PNF1", "XC26DS50", "XC26EUGR"};
  const std::vector<std::string> brtColumns = {"XC26EDST", "XC26ALAA", "XC26GPCG", "XC26PSNO", "XC26APRT",
                                               "PCGBLTNO", "XC26BTNM", "XC26BTFL", "XC26EUGR"};
  const std::vector<std::string> memColumns = {"XC26EUGR", "XC26GPCG", "XC26MKCD", "XC26PSNO", "XC20DCOD", "XC26PN12",
                                               "XC26QTYK", "XC26QTY2", "XC26EHIK", "XC26DEYM", "XC26ALAA", "XC26MKNM"};
  // One file per table and language listed in languages_; rows of other languages are dropped by
  // fileOf.
  for (const auto& l : languages_) {
    if (!ok) break;
    header("BTCEPCR_" + l.code + ".CSV", pcrColumns);
    header("BTCEBRT_" + l.code + ".CSV", brtColumns);
    header("BTCEMEM_" + l.code + ".CSV", memColumns);
  }
  // The price file is not split by language.
  header("BTCEPPC.CSV", {"XC26PN12", "XC26HNKK", "XC26DLPR", "XC26DNPR"});
  const auto fileOf = [&](const char* table, const std::string& language) -> std::optional<std::string> {
    std::string name = std::string(table) + "_" + language + ".CSV";
    if (files.contains(name)) return name;
    return std::nullopt;  // a language the language table does not list: not for the dealers
  };
  if (ok)
    ok = scan("select XC26EDST, XC26ALAA, XC26PN12, XC26PN30, XC26DISP, XC26PNF1, XC26DS50 from " + prefix_ +
                  "BTCEPCR where XC26EDST = $1 order by XC26ALAA, XC26PN12, XC26PN30",
              {country}, [&](const std::vector<std::string>& r) {
                const auto name = fileOf("BTCEPCR", r[1]);
                if (!name) return true;
                const std::string key = r[1] + " " + r[2] + " " + r[3];
                if (!fits("BTCEPCR", key, "XC26DS50", r[6], 50)) return false;
                std::vector<std::string> v(r.begin(), r.end());
                // The constant "D" fills the last header column, XC26EUGR, which is not selected.
                v.push_back("D");
                return add(*name, "BTCEPCR", v, key);
              });
  if (ok)
    ok = scan("select XC26EDST, XC26ALAA, XC26GPCG, XC26PSNO, XC26APRT, PCGBLTNO, XC26BTNM, XC26BTFL from " + prefix_ +
                  "BTCEBRT where XC26EDST = $1 order by XC26ALAA, XC26GPCG, XC26APRT, PCGBLTNO",
              {country}, [&](const std::vector<std::string>& r) {
                const auto name = fileOf("BTCEBRT", r[1]);
                if (!name) return true;
                const std::string key = r[1] + " " + r[2] + " " + r[3] + " " + r[4] + " " + r[5];
                // Both bulletin texts must fit 50 characters.
                if (!fits("BTCEBRT", key, "XC26BTNM", r[6], 50) || !fits("BTCEBRT", key, "XC26BTFL", r[7], 50))
                  return false;
                std::vector<std::string> v(r.begin(), r.end());
                v.push_back("D");
                return add(*name, "BTCEBRT", v, key);
              });
  if (ok)
    ok = scan(
        "select M.XC26GPCG, M.XC26MKCD, M.XC26PSNO, M.XC20DCOD, M.XC26PN12, M.XC26QTYK, M.XC26QTY2, "
        "M.XC26EHIK, M.XC26DEYM, T.XC26ALAA, T.XC26MKNM from BTCEMEM M join BTCEMEC T on T.XC26SIMK = "
        "M.XC26SIMK and T.XC26EUGR = M.XC26EUGR and T.XC26GPCG = M.XC26GPCG and T.XC26MKCD = M.XC26MKCD "
        "where M.XC26SIMK = $1 order by T.XC26ALAA, M.XC26GPCG, M.XC26MKCD, M.XC26EUGR",
        {group}, [&](const std::vector<std::string>& r) {
          const auto name = fileOf("BTCEMEM", r[9]);
          if (!name) return true;
          // For memos "D" comes first, filling the leading XC26EUGR column, before the eleven
          // selected values.
          std::vector<std::string> v{"D"};
          v.insert(v.end(), r.begin(), r.end());
          return add(*name, "BTCEMEM", v, r[9] + " " + r[0] + " " + r[1]);
        });
  if (ok)
    ok = scan("select XC26PN12, XC26HNKK from " + prefix_ + "BTCEPRC order by XC26PN12", {},
              [&](const std::vector<std::string>& r) {
                // The last two price columns are written empty.
                return add("BTCEPPC.CSV", "BTCEPRC", {r[0], r[1], "", ""}, r[0]);
              });
  std::string ignored;
  // Ends the read-only transaction in every case; nothing was changed.
  connection_.Exec("rollback", ignored);
  if (noDestination) return Fail(MaintText(msg::kCentral, msg::kCountryNotInDestinations, {country})), -1;
  // An error text beginning with "BTCE" is reported as it stands; any other text is wrapped as a
  // database error.
  if (!ok) return Fail(error.starts_with("BTCE") ? error : MaintText(msg::kCentral, msg::kCentralError, {error})), -1;

  std::error_code ec;
  fs::create_directories(folder, ec);
  std::vector<std::pair<fs::path, std::string_view>> out;
  // Files are written only after every selection has succeeded; on any earlier failure no file is
  // touched.
  for (const auto& [name, bytes] : files) out.emplace_back(folder / name, bytes);
  if (!platform::WriteFilesReplacing(out, &error))
    return Fail(MaintText(msg::kCentral, msg::kFileError, {folder.string(), error})), -1;
  // The paths are recorded only once the write of all files has succeeded.
  for (const auto& [file, bytes] : out) published_.push_back(file);
  return 1;
}

}  // namespace tarvo::maint
