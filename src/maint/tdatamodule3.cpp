/*
 * Moves rows of the local maintenance tables between the database and delimited CSV files, and
 * handles the backup, restore, pack and document copying around an import. A TableSpec for each
 * table drives both directions: which condition slots filter an export, the sort order of each
 * file, the natural key for the language-1 fallback, and the key and update columns of an import.
 * Export builds a filter from the conditions in the shared TDataModule1, collects rows for each
 * language file and writes files only after every text is built. Import reads and checks every
 * file first, then deletes and writes inside one transaction. ImportItem wraps an import in
 * backup, restore-on-failure and pack, and RunImports and RunLogged run a list of items, the
 * unattended path taking its items from a drop folder.
 */
#include "maint/tdatamodule3.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <system_error>
#include <utility>

#include "common/appenv.h"
#include "common/applocale.h"
#include "db/money.h"
#include "db/names.h"
#include "maint/maintlines.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tarvo::maint {

namespace fs = std::filesystem;

namespace {

// Value of XC26PSNO that marks a service bulletin; a row with any other value, or with null, is a
// parts bulletin, both in AddKind's SQL and in the import's line check.
constexpr char kServiceKind[] = "SVCBLT";

// One export condition: the TDataModule1 condition slot it reads, the column it filters, and
// whether the value is matched as a prefix with LIKE and written to the conditions file with a
// trailing %.
struct SlotSpec {
  int slot;
  const char* column;
  bool prefix;
};

// Everything Export and Import need for one maintenance table. perLanguage splits files by
// XC26ALAA, and owner means rows carry their group in XC26EUGR and are limited to it.
struct TableSpec {
  MaintTable which;
  const char* code;
  const char* table;
  bool perLanguage;
  bool owner;
  std::vector<SlotSpec> slots;           // in writing order; slot 2 is the language
  std::vector<std::string> order;        // export order
  std::vector<std::string> fallbackKey;  // natural key of the language-1 fallback
  std::vector<std::string> key;          // row key of the import
  std::vector<std::string> update;       // columns set on a key match; empty: every column
};

// Service and parts bulletins share the table and everything but the kind.
TableSpec BulletinSpec(MaintTable which, const char* code) {
  // Both bulletin kinds use BTCEBRT and differ only in their code; AddKind separates their rows by
  // XC26PSNO.
  return {which,
          code,
          db::tbl::BTCEBRT,
          true,
          true,
          {{1, "XC26EDST", false},
           {2, "XC26ALAA", false},
           {7, "XC26GPCG", false},
           {8, "XC26APRT", true},
           {6, "XC26EUGR", false}},
          {"XC26GPCG", "XC26APRT", "PCGBLTNO", "XC26ALAA"},
          {"XC26EDST", "XC26GPCG", "XC26PSNO", "XC26APRT", "PCGBLTNO"},
          {"XC26EDST", "XC26ALAA", "XC26GPCG", "XC26PSNO", "XC26APRT", "PCGBLTNO"},
          {"XC26BTNM", "XC26BTFL", "XC26EUGR"}};
}

// SpecOf indexes this list by the MaintTable value, so the entries must stay in enum order. The
// function-local static is built once, on first use.
const std::vector<TableSpec>& Specs() {
  static const std::vector<TableSpec> specs = {
      {MaintTable::Conversions,
       "PCR",
       db::tbl::BTCEPCR,
       true,
       true,
       {{1, "XC26EDST", false},
        {2, "XC26ALAA", false},
        {3, "XC26PN12", true},
        {4, "XC26PN30", true},
        {5, "XC26PNF1", false},
        {6, "XC26EUGR", false}},
       {"XC26PN12", "XC26PN30", "XC26ALAA"},
       {"XC26EDST", "XC26PN12", "XC26PN30"},
       {"XC26EDST", "XC26ALAA", "XC26PN12", "XC26PN30"},
       {"XC26DISP", "XC26PNF1", "XC26DS50", "XC26EUGR"}},
      BulletinSpec(MaintTable::ServiceBulletins, "BRT_S"),
      BulletinSpec(MaintTable::PartsBulletins, "BRT_P"),
      {MaintTable::Memos,
       "MEM",
       db::tbl::BTCEMEM,
       true,
       true,
       {{7, "XC26GPCG", false}, {8, "XC26PN12", true}, {2, "XC26ALAA", false}},
       {"XC26GPCG", "XC26MKCD", "XC26ALAA"},
       {"XC26GPCG", "XC26EUGR", "XC26MKCD"},
       {"XC26GPCG", "XC26EUGR", "XC26MKCD"},
       {"XC26PSNO", "XC20DCOD", "XC26PN12", "XC26QTYK", "XC26QTY2", "XC26EHIK", "XC26DEYM"}},
      {MaintTable::LicencePlates,
       "NLI",
       db::tbl::BTCENLI,
       false,
       true,
       {{1, "XC26EDST", false}, {14, "XC26LCNO", true}, {15, "VIN", true}, {6, "XC26EUGR", false}},
       {"XC26LCNO"},
       {},
       {"XC26LCNO", "XC26EDST"},
       {}},
      {MaintTable::Prices,
       "PPC",
       db::tbl::BTCEPPC,
       false,
       false,
       {{8, "XC26PN12", true}},
       {"XC26PN12"},
       {},
       {"XC26PN12"},
       {}},
      {MaintTable::Customers,
       "CST",
       db::tbl::BTCECST,
       false,
       true,
       {{1, "XC26EDST", false}, {6, "XC26EUGR", false}, {15, "VIN", true}, {16, "XC26LTNM", true}},
       {"XC26CTNO"},
       {},
       {"XC26CTNO"},
       {}},
      {MaintTable::Supersessions,
       "HIS",
       db::tbl::BTCEHIS,
       false,
       false,
       {{8, "XC26HPNO", true}},
       {"XC26HPNO", "XC26ESQ2"},
       {},
       {"XC26HPNO", "XC26ESQ2"},
       {}},
  };
  return specs;
}

// at() throws std::out_of_range for an enum value beyond the list.
const TableSpec& SpecOf(MaintTable t) { return Specs().at(static_cast<std::size_t>(t)); }

// The memo file: the head's columns, then the text's language and text.
const std::vector<std::string>& MemoHeadColumns() {
  // Export and Import both take the head part of the memo file from here, so a change here alters
  // the written layout and the header Import expects.
  static const std::vector<std::string> c = {"XC26EUGR", "XC26GPCG", "XC26MKCD", "XC26PSNO", "XC20DCOD",
                                             "XC26PN12", "XC26QTYK", "XC26QTY2", "XC26EHIK", "XC26DEYM"};
  return c;
}

bool IsBulletin(MaintTable t) { return t == MaintTable::ServiceBulletins || t == MaintTable::PartsBulletins; }

// ---- values

std::string MoneyText(const Money& m) {
  // Trailing zeros are trimmed only when there is a decimal point: "12.50" becomes "12.5" and
  // "12.00" becomes "12", while "1200" stays as it is.
  std::string s = m.toString();
  if (const auto dot = s.find('.'); dot != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

// Null gives the empty text. Export writes it as an empty field, and ToValue reads it back as
// null.
std::string ValueText(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Null:
      return {};
    case db::Value::Kind::Text:
      return v.text();
    case db::Value::Kind::Integer:
      return std::to_string(v.integer());
    case db::Value::Kind::Currency:
      return MoneyText(v.money());
  }
  // Reached only if kind() returns a value outside the listed cases.
  return {};
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx); "Ä1" is three bytes and two
// characters. Alpha widths are checked in characters, not bytes.
long Utf8Length(std::string_view s) {
  long n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The value of a file's text for a field; an error text when it does not fit.
std::optional<std::string> ToValue(const db::FieldDef& f, const std::string& text, db::Value& out) {
  // An empty field is always null, whatever its type, so it never meets the number, amount or
  // width checks below.
  if (text.empty()) {
    out = db::Value();
    return std::nullopt;
  }
  switch (f.type) {
    case db::FieldType::Short: {
      // The text is trimmed before parsing. A failed parse or a value outside 16-bit signed range,
      // such as "40000", returns the message and leaves out unchanged.
      const auto n = ParseInt32(platform::Trim(text));
      if (!n || *n < -32768 || *n > 32767)
        return f.name + ": \"" + text + "\" is not a whole number from -32768 to 32767";
      out = db::Value(*n);
      return std::nullopt;
    }
    case db::FieldType::Currency: {
      const auto m = Money::parse(platform::Trim(text));
      // Trimmed text that Money::parse rejects gives the message; out is left unchanged.
      if (!m) return f.name + ": \"" + text + "\" is not an amount";
      out = db::Value(*m);
      return std::nullopt;
    }
    case db::FieldType::Alpha: {
      // Only trailing spaces are removed, so leading spaces count toward the width. A field
      // holding only spaces becomes null.
      std::string s = text;
      while (!s.empty() && s.back() == ' ') s.pop_back();
      if (Utf8Length(s) > f.width)
        return f.name + ": \"" + s + "\" has " + std::to_string(Utf8Length(s)) + " characters, at most " +
               std::to_string(f.width) + " are allowed";
      out = s.empty() ? db::Value() : db::Value(s);
      return std::nullopt;
    }
    // Any other field type stores the raw text unchanged.
    default:
      out = db::Value(text);
      return std::nullopt;
  }
}

// Three-way comparison for SortRows. Nulls sort first, two texts compare bytewise and two amounts
// by value; any other pair compares integer() values, with a text side counted as 0.
int CompareValues(const db::Value& a, const db::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  if (a.kind() == db::Value::Kind::Text && b.kind() == db::Value::Kind::Text) return a.text().compare(b.text());
  if (a.kind() == db::Value::Kind::Currency && b.kind() == db::Value::Kind::Currency)
    return a.money() < b.money() ? -1 : (b.money() < a.money() ? 1 : 0);
  const auto x = a.kind() == db::Value::Kind::Text ? 0 : a.integer();
  const auto y = b.kind() == db::Value::Kind::Text ? 0 : b.integer();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// ---- filters

struct Condition {
  // A condition as read from a .CND line: column name and raw value.
  std::string column;
  std::string value;  // as the conditions file holds it ("1000%")
  // Any % makes the condition a prefix match. The stem is the text before the first %, or the
  // whole value when there is none, so "1000%" gives the stem "1000".
  bool prefix() const { return value.find('%') != std::string::npos; }
  std::string stem() const { return value.substr(0, value.find('%')); }
};

// Appends one term, joined by AND. A prefix becomes LIKE, escaped by db::likePrefix with backslash
// as the escape character. An empty exact value becomes IS NULL, matching how ToValue stores empty
// fields. Any other value becomes an equality with a bound parameter.
void AddCondition(db::Filter& f, const std::string& column, const std::string& value, bool prefix) {
  if (!f.where.empty()) f.where += " AND ";
  if (prefix) {
    f.where += column + " LIKE ? ESCAPE '\\'";
    f.params.emplace_back(db::likePrefix(value));
  } else if (value.empty()) {
    f.where += column + " IS NULL";
  } else {
    f.where += column + " = ?";
    f.params.emplace_back(value);
  }
}

// Wraps the raw text in parentheses so an OR inside it, as in AddKind's parts test, cannot bind
// with the surrounding ANDs. Parameters are appended in order after the existing ones.
void AddRaw(db::Filter& f, const std::string& where, std::vector<db::Value> params = {}) {
  if (!f.where.empty()) f.where += " AND ";
  f.where += "(" + where + ")";
  for (auto& p : params) f.params.push_back(std::move(p));
}

void AddKind(db::Filter& f, MaintTable t) {
  if (t == MaintTable::ServiceBulletins) AddRaw(f, "XC26PSNO = ?", {kServiceKind});
  // Parts bulletins also take rows whose XC26PSNO is null, because a SQL <> comparison is never
  // true for null.
  if (t == MaintTable::PartsBulletins) AddRaw(f, "XC26PSNO IS NULL OR XC26PSNO <> ?", {kServiceKind});
}

// out starts as a copy of a; b's text and parameters are then appended as one parenthesised term,
// so the parameters stay in placeholder order.
std::string JoinFilter(const db::Filter& a, const db::Filter& b, db::Filter& out) {
  out = a;
  if (!b.where.empty()) AddRaw(out, b.where, b.params);
  return out.where;
}

}  // namespace

// Case-insensitive. "PRC" is accepted for Prices as well as the table's own code "PPC".
std::optional<MaintTable> MaintTableOfCode(std::string_view code) {
  const std::string c = platform::UpperAscii(code);
  if (c == "PRC") return MaintTable::Prices;
  for (const TableSpec& s : Specs())
    if (c == s.code) return s.which;
  return std::nullopt;
}
const char* MaintTableCode(MaintTable table) { return SpecOf(table).code; }
// BTCEBRT maps to service bulletins. Any other name must be BTCE plus a three-letter code, so
// "btcenli" gives "NLI" and LicencePlates.
std::optional<MaintTable> MaintTableOfName(std::string_view name) {
  const std::string n = platform::UpperAscii(name);
  if (n == db::tbl::BTCEBRT) return MaintTable::ServiceBulletins;
  if (n.size() != 7 || !n.starts_with("BTCE")) return std::nullopt;
  return MaintTableOfCode(n.substr(4));
}
const char* MaintTableName(MaintTable table) { return SpecOf(table).table; }
// Memos span two tables, the head BTCEMEM and the text BTCEMEC. Keeps, backup, restore, pack and
// the import transaction all act on this list.
std::vector<std::string> MaintTableFiles(MaintTable table) {
  if (table == MaintTable::Memos) return {db::tbl::BTCEMEM, db::tbl::BTCEMEC};
  return {SpecOf(table).table};
}
bool PerLanguage(MaintTable table) { return SpecOf(table).perLanguage; }

// The market comes from the SIMUKE setting. An empty or unusable local path is reported, but the
// object is still built; Export and Import check IsOpen before any work.
TDataModule3::TDataModule3(TDataModule1& common)
    : common_(common), market_(db::marketFromSetting(common.Env().SIMUKE)), db_("EPCDB") {
  localPath_ = common.Env().LocalPath;
  if (localPath_.empty() || !db_.setPath(localPath_)) common_.ReportError(MaintText(msg::kLocal, msg::kNoDbPath));
}

// A table is kept locally only if each of its files has a local edition whose market restriction
// fits the current market. A file name with no table info counts as not kept.
bool TDataModule3::Keeps(MaintTable table) const {
  for (const std::string& name : MaintTableFiles(table)) {
    const db::TableInfo* info = db::findTableInfo(name);
    if (!info || !info->localEdition) return false;
    if (info->localMarkets == db::Markets::OtherOnly && market_ == db::Market::Home) return false;
    if (info->localMarkets == db::Markets::HomeOnly && market_ != db::Market::Home) return false;
  }
  return true;
}

// Language numbers in the order BTCEALA.DAT lists them, the file being found case-insensitively
// under the install path. An empty install path or a missing file gives an empty list, not an
// error.
std::vector<std::string> TDataModule3::LanguageNumbers() const {
  std::vector<std::string> numbers;
  const std::string& install = common_.Env().InstallPath;
  if (install.empty()) return numbers;
  const auto file = platform::FindNoCase(install, "BTCEALA.DAT");
  if (!file) return numbers;
  const platform::FileText text = platform::ReadFileText(*file);
  for (const LanguageName& n : ParseLanguageNames(text.text)) numbers.push_back(n.Number);
  return numbers;
}

// ---------------------------------------------------------------------------------------------
// Export

namespace {

// The rows of one file: each a vector of texts in file order.
using Rows = std::vector<std::vector<db::Value>>;

// A stable sort by each order column in turn, so rows equal on all of them keep the order they
// were read in. orderIdx holds indexes into each row.
void SortRows(Rows& rows, const std::vector<int>& orderIdx) {
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    for (int i : orderIdx) {
      const int c = CompareValues(a[i], b[i]);
      if (c != 0) return c < 0;
    }
    return false;
  });
}

// Appends the unit separator 0x1F after each value, so ("12","3") and ("1","23") give different
// keys. Null and empty text both give an empty part.
std::string KeyOf(const db::Record& r, const std::vector<std::string>& cols) {
  std::string k;
  for (const auto& c : cols) {
    k += ValueText(r.value(c));
    k += '\x1f';
  }
  return k;
}

}  // namespace

// Returns 1 when at least one CSV was written, 9 when no file had rows, 0 on cancel, and -1 after
// reporting an error. written_ lists every file this call wrote, the .CND included.
int TDataModule3::Export(MaintTable t) {
  written_.clear();
  const TableSpec& layout = SpecOf(t);
  const std::string group = common_.CurrentGroup;
  const fs::path base = common_.TargetFile;
  const std::string codePage = platform::SystemCodePage(common_.Env().SIMUKE);
  const char sep = common_.Settings().Separator;
  try {
    if (!IsOpen()) throw db::DbError(MaintText(msg::kLocal, msg::kNoDbPath));
    if (!Keeps(t)) throw db::DbError(MaintText(msg::kLocal, msg::kNotKept, {layout.table}));
    // Without AllData the condition slots apply. With AllData there is no conditions file and no
    // language restriction, and owner tables are limited to the current group.
    const bool selected = !common_.AllData;
    const std::string language = selected ? common_.Condition(2) : std::string();

    // The filter and the conditions file.
    db::Filter filter;
    std::string cnd;
    db::Filter memoText;  // memos: the text rows' filter beyond the join
    // Each non-empty slot adds a NAME=value line ending in CRLF, with % after prefix slots; slot 3
    // holding "ABC" gives "XC26PN12=ABC%". The language slot goes into the file but not into the
    // SQL filter, because it chooses which language files are made.
    if (selected) {
      for (const SlotSpec& s : layout.slots) {
        const std::string& v = common_.Condition(s.slot);
        if (v.empty()) continue;
        cnd += std::string(s.column) + "=" + v + (s.prefix ? "%" : "") + "\r\n";
        if (s.slot == 2) continue;  // the language picks the files
        AddCondition(filter, s.column, v, s.prefix);
      }
      // Memo exports always record the group in the conditions file, since memos are always
      // limited to it.
      if (t == MaintTable::Memos) cnd += "XC26EUGR=" + group + "\r\n";
    }
    // Owner tables get the group condition when nothing was selected. With conditions, only memos
    // add it here; for other tables, a filled XC26EUGR slot is the only owner filter.
    if (layout.owner && (!selected || t == MaintTable::Memos)) AddCondition(filter, "XC26EUGR", group, false);
    AddKind(filter, t);
    const db::TableDef def = db_.structure(layout.table);
    // Prices are exported only where the group's price is non-zero. Group A uses the two dealer
    // columns when both exist; every other case uses XC26HNKK. IFNULL counts a null price as zero.
    if (t == MaintTable::Prices) {
      const bool dealerColumns = def.field("XC26DLPR") && def.field("XC26DNPR");
      if (group == "A" && dealerColumns)
        AddRaw(filter, "IFNULL(XC26DLPR, 0) <> 0 OR IFNULL(XC26DNPR, 0) <> 0");
      else
        AddRaw(filter, "IFNULL(XC26HNKK, 0) <> 0");
    }

    // The columns of the file.
    std::vector<std::string> columns;
    // Memo files have the fixed head columns plus the text's language and text. Other tables
    // export every field in table order, so their header follows the table structure.
    if (t == MaintTable::Memos) {
      columns = MemoHeadColumns();
      columns.push_back("XC26ALAA");
      columns.push_back("XC26MKNM");
    } else {
      for (const auto& f : def.fields) columns.push_back(f.name);
    }
    // Positions of the order columns within the file columns; SortRows uses them as row indexes.
    std::vector<int> orderIdx;
    for (const auto& o : layout.order)
      orderIdx.push_back(static_cast<int>(std::find(columns.begin(), columns.end(), o) - columns.begin()));

    std::vector<std::pair<fs::path, Rows>> files;
    // One file row: the record's values in file-column order.
    auto rowOf = [&](const db::Record& r) {
      std::vector<db::Value> row;
      for (const auto& c : columns) row.push_back(r.value(c));
      return row;
    };

    // Tables not split by language get a single file, base.CSV; no file is added when no row
    // passes.
    if (!layout.perLanguage) {
      db::Select s;
      s.filter = filter;
      Rows rows;
      db_.table(layout.table).forEach(s, [&](const db::Record& r) {
        rows.push_back(rowOf(r));
        return true;
      });
      SortRows(rows, orderIdx);
      if (!rows.empty()) files.emplace_back(fs::path(base.string() + ".CSV"), std::move(rows));
    } else {
      // The languages: the one asked for, else the list's and then any other the table holds.
      std::vector<std::string> languages;
      // For memos the distinct languages are read from the text table BTCEMEC.
      const char* textTable = t == MaintTable::Memos ? db::tbl::BTCEMEC : layout.table;
      if (!language.empty()) {
        languages.push_back(language);
      } else {
        // The language list comes first, then any language the table holds but the list lacks, in
        // set order. Duplicates are skipped, so each language gets at most one file.
        languages = LanguageNumbers();
        std::set<std::string> inTable;
        for (const db::Record& r : db_.query(std::string("SELECT DISTINCT XC26ALAA FROM ") + textTable))
          inTable.insert(ValueText(r.at(0)));
        for (const auto& l : inTable)
          if (std::find(languages.begin(), languages.end(), l) == languages.end()) languages.push_back(l);
      }
      if (t == MaintTable::Memos) {
        // Heads that pass, by key; then the texts of each language joined to them.
        std::map<std::string, db::Record> heads;
        db::Select hs;
        hs.filter = filter;
        db_.table(db::tbl::BTCEMEM).forEach(hs, [&](const db::Record& r) {
          heads.emplace(KeyOf(r, layout.key), r);
          return true;
        });
        for (const std::string& lang : languages) {
          Rows rows;
          std::set<std::string> own;
          // Builds a file row from the matching head's columns plus the text's language and text;
          // a text with no passing head is ignored.
          auto add = [&](const db::Record& text) {
            const auto h = heads.find(KeyOf(text, layout.key));
            if (h == heads.end()) return;
            std::vector<db::Value> row;
            for (const auto& c : MemoHeadColumns()) row.push_back(h->second.value(c));
            row.push_back(text.value("XC26ALAA"));
            row.push_back(text.value("XC26MKNM"));
            rows.push_back(std::move(row));
          };
          db::Select ts;
          // Texts are selected by language alone; the head map applies the conditions.
          ts.filter = {"XC26ALAA = ?", {lang}};
          db_.table(db::tbl::BTCEMEC).forEach(ts, [&](const db::Record& r) {
            own.insert(KeyOf(r, layout.fallbackKey));
            add(r);
            return true;
          });
          // Only when one language was asked for and it is not 1, language-1 texts whose fallback
          // key has no text in that language are added. If head X has texts in 1 and 3 and head Y
          // only in 1, asking for 3 gives X's language-3 text and Y's language-1 text.
          if (!language.empty() && lang != "1") {
            db::Select fs1;
            fs1.filter = {"XC26ALAA = ?", {"1"}};
            db_.table(db::tbl::BTCEMEC).forEach(fs1, [&](const db::Record& r) {
              if (!own.contains(KeyOf(r, layout.fallbackKey))) add(r);
              return true;
            });
          }
          SortRows(rows, orderIdx);
          // Language files are named base_<language>.CSV and are skipped when empty.
          if (!rows.empty()) files.emplace_back(fs::path(base.string() + "_" + lang + ".CSV"), std::move(rows));
        }
      } else {
        for (const std::string& lang : languages) {
          Rows rows;
          db::Select s;
          // Each language's rows must pass both the common filter and the language.
          db::Filter langFilter{"XC26ALAA = ?", {lang}};
          JoinFilter(filter, langFilter, s.filter);
          db_.table(layout.table).forEach(s, [&](const db::Record& r) {
            rows.push_back(rowOf(r));
            return true;
          });
          if (!language.empty() && lang != "1") {
            // Language-1 rows without a row of the language for the same natural key.
            std::set<std::string> own;
            // The key set covers every row of the language and kind, not only rows that pass the
            // filter. A language row excluded by a condition therefore still hides its language-1
            // counterpart.
            db::Select all;
            all.filter = langFilter;
            AddKind(all.filter, t);
            db_.table(layout.table).forEach(all, [&](const db::Record& r) {
              own.insert(KeyOf(r, layout.fallbackKey));
              return true;
            });
            db::Select fb;
            // Language-1 rows must also pass the common filter before they fill a gap.
            JoinFilter(filter, db::Filter{"XC26ALAA = ?", {"1"}}, fb.filter);
            db_.table(layout.table).forEach(fb, [&](const db::Record& r) {
              if (!own.contains(KeyOf(r, layout.fallbackKey))) rows.push_back(rowOf(r));
              return true;
            });
          }
          SortRows(rows, orderIdx);
          if (!rows.empty()) files.emplace_back(fs::path(base.string() + "_" + lang + ".CSV"), std::move(rows));
        }
      }
    }

    // The texts, in the system code page; nothing is in place until every file is complete.
    std::vector<std::pair<fs::path, std::string>> texts;
    // n counts rows across all files. Cancelled is polled every 256 rows, when the low eight bits
    // reach zero, and after each file; a cancel returns 0 before any file is written.
    std::size_t n = 0;
    for (auto& [file, rows] : files) {
      // Each file starts with a header of the column names joined by the separator.
      std::string text = JoinDelimited(columns, sep) + "\r\n";
      for (const auto& row : rows) {
        if ((++n & 0xFF) == 0 && common_.Cancelled()) return 0;
        std::vector<std::string> values;
        values.reserve(row.size());
        for (const auto& v : row) values.push_back(ValueText(v));
        text += JoinDelimited(values, sep);
        text += "\r\n";
      }
      if (common_.Cancelled()) return 0;
      try {
        // A character the system code page cannot hold stops the export with the file's name,
        // before any file is written.
        texts.emplace_back(file, platform::FromUtf8(text, codePage));
      } catch (const platform::CodePageError& e) {
        throw db::DbError(MaintText(msg::kLocal, msg::kWriteFailed, {file.string(), e.what()}));
      }
    }
    // The conditions file is written together with the CSVs, and only for a selected export.
    if (selected) texts.emplace_back(fs::path(base.string() + ".CND"), platform::FromUtf8(cnd, codePage));
    std::vector<std::pair<fs::path, std::string_view>> views;
    for (const auto& [f, s] : texts) views.emplace_back(f, s);
    std::string error;
    // Every file is handed to WriteFilesReplacing in one call; if it fails, nothing is added to
    // written_.
    if (!views.empty() && !platform::WriteFilesReplacing(views, &error))
      throw db::DbError(MaintText(msg::kLocal, msg::kWriteFailed, {base.string(), error}));
    // An all-data export removes any .CND of the same base, so a replace-mode import of this set
    // does not pick up conditions that do not belong to it. An error from remove is ignored.
    if (!selected) {
      std::error_code ec;
      fs::remove(base.string() + ".CND", ec);
    }
    for (const auto& [f, s] : texts) written_.push_back(f);
    return files.empty() ? 9 : 1;
  } catch (const std::exception& e) {
    // Any exception, including the DbErrors thrown above, is reported and gives -1.
    common_.ReportError(e.what());
    return -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Import

namespace {

// One data line: its 1-based line number, and its converted values and split texts, both indexed
// like the file columns.
struct LineData {
  int number = 0;
  std::vector<db::Value> values;  // in file column order
  std::vector<std::string> texts;
  std::string error;  // a line the user chose to skip
};

// All checked lines of one file, kept in memory until the write phase.
struct FileData {
  fs::path file;
  std::vector<LineData> lines;
};

}  // namespace

// Returns 1 after commit, 0 on cancel, and -1 on an error, a missing file set, a layout mismatch
// or a refused bad line. counts_ sums the per-file counts of this call.
int TDataModule3::Import(MaintTable t) {
  counts_ = {};
  const TableSpec& layout = SpecOf(t);
  const std::string group = common_.CurrentGroup;
  const fs::path base = common_.TargetFile;
  const char sep = common_.Settings().Separator;
  const std::string codePage = platform::SystemCodePage(common_.Env().SIMUKE);
  const std::string tableLog = t == MaintTable::Memos ? "BTCEMEM/BTCEMEC" : layout.table;
  auto stamp = [] { return LogStamp(); };
  try {
    if (!IsOpen()) throw db::DbError(MaintText(msg::kLocal, msg::kNoDbPath));
    if (!Keeps(t)) throw db::DbError(MaintText(msg::kLocal, msg::kNotKept, {layout.table}));
    // The local database and any missing file of this table are created before reading, so the
    // structure calls below always have a table to describe.
    db::bootstrapLocalDatabase(localPath_, market_);
    for (const auto& name : MaintTableFiles(t))
      if (!db_.tableExists(name)) db_.createTable(db::tableDef(name, market_, db::Edition::Local));

    // Field layouts and file columns.
    const db::TableDef def = db_.structure(layout.table);
    std::optional<db::TableDef> textDef;
    std::vector<std::string> columns;
    std::vector<const db::FieldDef*> fields;
    if (t == MaintTable::Memos) {
      textDef = db_.structure(db::tbl::BTCEMEC);
      columns = MemoHeadColumns();
      columns.push_back("XC26ALAA");
      columns.push_back("XC26MKNM");
      // A memo column comes from the head table when it has one, otherwise from the text table. A
      // column in neither gives a null, which the next loop turns into an error.
      for (const auto& c : columns) fields.push_back(def.field(c) ? def.field(c) : textDef->field(c));
    } else {
      for (const auto& f : def.fields) {
        columns.push_back(f.name);
        fields.push_back(def.field(f.name));
      }
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!fields[i]) throw db::DbError("Table " + std::string(layout.table) + ": no field " + columns[i]);
    // Returns columns.size() for a name that is not a file column; the condition check treats that
    // as unknown.
    auto columnIndex = [&](std::string_view c) {
      return static_cast<int>(std::find(columns.begin(), columns.end(), c) - columns.begin());
    };

    // The conditions file (replace mode): every name must be a column of the table.
    std::vector<Condition> conds;
    // Only replace mode reads conditions. They decide both which stored rows are deleted and which
    // file lines are imported. The file is looked up case-insensitively next to base.
    if (common_.ReplaceMode) {
      const fs::path cndName = fs::path(base.string() + ".CND");
      const auto cnd = platform::FindNoCase(cndName.parent_path().empty() ? fs::path(".") : cndName.parent_path(),
                                            cndName.filename());
      if (cnd) {
        const platform::FileText text = platform::ReadFileText(*cnd);
        if (!text.error.empty()) throw db::DbError(cnd->string() + ": " + text.error);
        const std::string utf8 = platform::ToUtf8(text.text, codePage);
        for (std::string_view line : TextLines(utf8)) {
          if (platform::Trim(line).empty()) continue;
          const auto eq = line.find('=');
          // Each non-blank line must be NAME=value with NAME a file column, or the import stops.
          // The value keeps its spaces and any %, so "XC26PN12=ABC%" gives a prefix condition with
          // stem "ABC".
          const std::string name(platform::Trim(line.substr(0, eq == std::string_view::npos ? line.size() : eq)));
          if (eq == std::string_view::npos || columnIndex(name) >= static_cast<int>(columns.size()))
            throw db::DbError(MaintText(msg::kLocal, msg::kBadCondition, {cnd->string(), name}));
          conds.push_back({name, std::string(line.substr(eq + 1))});
        }
      }
    }
    // The row conditions: the file's, and the group's rows only (memos: always the group's).
    std::vector<Condition> rowConds;
    const bool condOwner =
        std::any_of(conds.begin(), conds.end(), [](const Condition& c) { return c.column == "XC26EUGR"; });
    // Memo lines are always limited to the current group, and any XC26EUGR condition from the file
    // is dropped. Other owner tables use the file's XC26EUGR condition when there is one, else the
    // group.
    if (t == MaintTable::Memos) {
      rowConds.push_back({"XC26EUGR", group});
      for (const auto& c : conds)
        if (c.column != "XC26EUGR") rowConds.push_back(c);
    } else {
      rowConds = conds;
      if (layout.owner && !condOwner) rowConds.push_back({"XC26EUGR", group});
    }

    // The files of the set.
    const std::vector<fs::path> files = FileSetMembers(base, layout.perLanguage);
    // An empty set is logged with the pattern that was looked for and ends the import with -1
    // before any change.
    if (files.empty()) {
      common_.LogLine(
          MaintText(msg::kLocal, msg::kImportFile, {LogTime(), base.string() + (layout.perLanguage ? "*.CSV" : ".CSV")}));
      common_.LogLine(MaintText(msg::kLocal, msg::kFileNotFound, {LogTime()}));
      return -1;
    }
    common_.LogLine(
        MaintText(msg::kLocal, msg::kStart, {LogTime(), tableLog, common_.ReplaceMode ? "ConvertReplace" : "Update"}));
    // The conditions in force are logged; bulletins always log their kind condition as well.
    if (!rowConds.empty() || IsBulletin(t)) {
      common_.LogLine(MaintText(msg::kLocal, msg::kConditionsBelow, {LogTime()}));
      for (const auto& c : rowConds) {
        common_.LogLine(stamp() + " " + c.column + "='" + c.value + "'");
      }
      if (IsBulletin(t))
        common_.LogLine(stamp() + (t == MaintTable::ServiceBulletins ? " XC26PSNO='" : " XC26PSNO!='") + kServiceKind +
                        "'");
    }

    // First every file read and checked, every line converted; nothing is changed yet.
    std::vector<FileData> data;
    for (const fs::path& file : files) {
      FileData fd{file, {}};
      const platform::FileText raw = platform::ReadFileText(file);
      if (!raw.error.empty()) throw db::DbError(file.string() + ": " + raw.error);
      const std::string text = platform::ToUtf8(raw.text, codePage);
      const std::vector<std::string_view> lines = TextLines(text);
      // The header must begin with the expected columns in order, each compared after trimming
      // trailing spaces and tabs; extra header columns after them are allowed. A mismatch in any
      // file ends the import before any change.
      const std::vector<std::string> header =
          lines.empty() ? std::vector<std::string>{} : SplitDelimited(lines[0], sep);
      bool match = header.size() >= columns.size();
      for (std::size_t i = 0; match && i < columns.size(); ++i) {
        std::string v = header[i];
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        match = v == columns[i];
      }
      if (!match) {
        common_.LogLine(MaintText(msg::kLocal, msg::kImportFile, {LogTime(), file.string()}));
        common_.LogLine(stamp() + " ERROR:" + MaintText(msg::kLocal, msg::kLayoutMismatch) +
                        " DATA:" + std::string(lines.empty() ? std::string_view() : lines[0]));
        return -1;
      }
      // n starts at 1 to skip the header, and ld.number is n+1, the 1-based line in the file.
      // Empty lines are skipped silently.
      for (std::size_t n = 1; n < lines.size(); ++n) {
        // Cancel is polled every 256 lines while reading.
        if ((n & 0xFF) == 0 && common_.Cancelled()) {
          common_.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
          return 0;
        }
        if (lines[n].empty()) continue;
        LineData ld;
        ld.number = static_cast<int>(n + 1);
        ld.texts = SplitDelimited(lines[n], sep);
        std::string error;
        // A line with too few values is an error, while extra values are cut off. Conversion stops
        // at the first field that fails, such as a Short field holding "x".
        if (ld.texts.size() < columns.size()) {
          error = "the line has " + std::to_string(ld.texts.size()) + " values, " + std::to_string(columns.size()) +
                  " are expected";
        } else {
          ld.texts.resize(columns.size());
          ld.values.resize(columns.size());
          for (std::size_t i = 0; i < columns.size() && error.empty(); ++i)
            if (auto e = ToValue(*fields[i], ld.texts[i], ld.values[i])) error = *e;
        }
        // Each bad line is put to the user with No as the default. Yes keeps the line with its
        // error, so the write phase logs and skips it; any other answer logs the error and ends
        // the whole import with -1.
        if (!error.empty()) {
          const std::string lineNo = std::to_string(ld.number);
          const MsgResult answer = common_.Ask(MaintText(msg::kLocal, msg::kLineQuestion, {lineNo, error}),
                                               MsgButtons::YesNo, MsgResult::No);
          if (answer != MsgResult::Yes) {
            common_.LogLine(MaintText(msg::kLocal, msg::kImportFile, {LogTime(), file.string()}));
            common_.LogLine(stamp() + " ERROR:" + MaintText(msg::kLocal, msg::kLineError, {lineNo}) + "[" + error +
                            "]");
            common_.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {file.filename().string()}));
            return -1;
          }
          ld.error = error;
        }
        fd.lines.push_back(std::move(ld));
      }
      data.push_back(std::move(fd));
    }

    // Then the delete and the writes, in one transaction.
    db::Transaction tx(db_, MaintTableFiles(t));
    db::Table table = tx.table(layout.table);
    // Replace mode first removes the stored rows the conditions cover, so rows in that range that
    // are missing from the files do not survive.
    if (common_.ReplaceMode) {
      db::Filter del;
      AddKind(del, t);
      if (t == MaintTable::Memos) {
        // Texts of the heads that pass (the language condition for the texts only), then the
        // heads left without a text.
        db::Filter head, text;
        // Memo conditions are split between the tables. XC26PN12 is always a prefix on the head,
        // XC26ALAA an exact match on the text, and any other column goes to whichever table has
        // it. Both sides get the group, and an XC26EUGR condition from the file is skipped.
        AddCondition(head, "XC26EUGR", group, false);
        AddCondition(text, "XC26EUGR", group, false);
        for (const auto& c : conds) {
          if (c.column == "XC26EUGR") continue;
          if (c.column == "XC26PN12") {
            AddCondition(head, c.column, c.stem(), true);
          } else if (c.column == "XC26ALAA") {
            AddCondition(text, c.column, c.value, false);
          } else if (def.field(c.column)) {
            AddCondition(head, c.column, c.stem(), c.prefix());
          } else {
            AddCondition(text, c.column, c.stem(), c.prefix());
          }
        }
        // Parameters follow placeholder order in the statement: the text terms come first, then
        // the head terms inside EXISTS.
        std::vector<db::Value> params = text.params;
        params.insert(params.end(), head.params.begin(), head.params.end());
        tx.execute("DELETE FROM BTCEMEC WHERE " + text.where +
                       " AND EXISTS (SELECT 1 FROM BTCEMEM WHERE BTCEMEM.XC26GPCG = BTCEMEC.XC26GPCG AND "
                       "BTCEMEM.XC26EUGR = BTCEMEC.XC26EUGR AND BTCEMEM.XC26MKCD = BTCEMEC.XC26MKCD AND " +
                       head.where + ")",
                   params);
        // After the texts go, passing heads of the group with no text left are removed. A
        // language-3 replace therefore keeps a head that still has a language-1 text.
        tx.execute("DELETE FROM BTCEMEM WHERE " + head.where +
                       " AND NOT EXISTS (SELECT 1 FROM BTCEMEC WHERE BTCEMEM.XC26GPCG = BTCEMEC.XC26GPCG AND "
                       "BTCEMEM.XC26EUGR = BTCEMEC.XC26EUGR AND BTCEMEM.XC26MKCD = BTCEMEC.XC26MKCD)",
                   head.params);
      } else {
        // Other tables delete every row matching the file's conditions, the bulletin kind, and the
        // group when the file names no owner.
        for (const auto& c : conds) AddCondition(del, c.column, c.stem(), c.prefix());
        if (layout.owner && !condOwner) AddCondition(del, "XC26EUGR", group, false);
        // Prices are cleared, not deleted. Only the group's price columns become null: A's dealer
        // columns or XC26HNKK, or every column after the first when the dealer columns are
        // missing.
        if (t == MaintTable::Prices) {
          // Only the importing group's prices go; a row left without any price goes with them.
          std::vector<std::string> priceCols;
          const bool dealerColumns = def.field("XC26DLPR") && def.field("XC26DNPR");
          if (dealerColumns)
            priceCols =
                group == "A" ? std::vector<std::string>{"XC26DLPR", "XC26DNPR"} : std::vector<std::string>{"XC26HNKK"};
          else
            for (std::size_t i = 1; i < def.fields.size(); ++i) priceCols.push_back(def.fields[i].name);
          db::FieldValues cleared;
          for (const auto& c : priceCols) cleared.emplace_back(c, db::Value());
          table.updateWhere(del, cleared);
          // Then rows whose every column after the first is null are removed, such as a part whose
          // dealer prices were just cleared while XC26HNKK was already null.
          db::Filter empty = del;
          std::string allNull;
          for (std::size_t i = 1; i < def.fields.size(); ++i)
            allNull += std::string(allNull.empty() ? "" : " AND ") + def.fields[i].name + " IS NULL";
          AddRaw(empty, allNull);
          table.removeWhere(empty);
        } else {
          table.removeWhere(del);
        }
      }
    }

    // The columns set on a key match.
    std::vector<std::string> updateCols = layout.update;
    // Prices update only the group's price columns, chosen as in the delete; other tables with an
    // empty update list set every file column.
    if (t == MaintTable::Prices) {
      updateCols.clear();
      const bool dealerColumns = def.field("XC26DLPR") && def.field("XC26DNPR");
      if (dealerColumns)
        updateCols =
            group == "A" ? std::vector<std::string>{"XC26DLPR", "XC26DNPR"} : std::vector<std::string>{"XC26HNKK"};
      else
        for (std::size_t i = 1; i < def.fields.size(); ++i) updateCols.push_back(def.fields[i].name);
    } else if (updateCols.empty()) {
      updateCols = columns;
    }
    // Indexes into the file columns; each key and update column must be a file column.
    std::vector<int> keyIdx, updateIdx;
    for (const auto& k : layout.key) keyIdx.push_back(columnIndex(k));
    for (const auto& u : updateCols) updateIdx.push_back(columnIndex(u));
    const int ownerIdx = layout.owner ? columnIndex("XC26EUGR") : -1;
    const int psnoIdx = IsBulletin(t) ? columnIndex("XC26PSNO") : -1;
    std::vector<std::pair<int, Condition>> condIdx;
    for (const auto& c : rowConds) condIdx.emplace_back(columnIndex(c.column), c);
    // For tables other than memos this is the same table, and the memo text step below never runs.
    db::Table textTable = t == MaintTable::Memos ? tx.table(db::tbl::BTCEMEC) : table;
    // The rows left after the delete, by key (one read instead of a look-up per line).
    struct StoredRow {
      std::int64_t rowId;
      std::string owner;
    };
    // stored maps a key text to its row id and owner; storedTexts is keyed by language and then
    // the head key.
    std::unordered_map<std::string, StoredRow> stored, storedTexts;
    std::size_t lineCount = 0;
    for (const FileData& fd : data) lineCount += fd.lines.size();
    stored.reserve(lineCount);  // every line may add a key: no rehash of a large map midway
    // Same layout as KeyOf with an optional leading part. The line keys below are built the same
    // way from ValueText of the converted values; any difference would make lookups miss and add
    // duplicates.
    auto keyOfRecord = [](const db::Record& r, const std::vector<std::string>& cols, std::string prefix) {
      for (const auto& c : cols) prefix += ValueText(r.value(c)) + '\x1f';
      return prefix;
    };
    // On duplicate keys in the table, emplace keeps the first row read.
    table.forEach({}, [&](const db::Record& r) {
      stored.emplace(keyOfRecord(r, layout.key, {}),
                     StoredRow{r.rowId(), layout.owner ? r.text("XC26EUGR") : std::string()});
      return true;
    });
    if (t == MaintTable::Memos)
      textTable.forEach({}, [&](const db::Record& r) {
        storedTexts.emplace(keyOfRecord(r, layout.key, ValueText(r.value("XC26ALAA")) + '\x1f'),
                            StoredRow{r.rowId(), {}});
        return true;
      });
    // An update can change a row's owner only when XC26EUGR is an update column, so only then is
    // the cached owner refreshed.
    const bool ownerUpdated =
        ownerIdx >= 0 && std::find(updateCols.begin(), updateCols.end(), "XC26EUGR") != updateCols.end();

    for (const FileData& fd : data) {
      common_.LogLine(MaintText(msg::kLocal, msg::kImportFile, {LogTime(), fd.file.string()}));
      TImportCounts c;
      for (const LineData& ld : fd.lines) {
        ++c.lines;
        // Cancel is checked before every line during writing.
        if (common_.Cancelled()) {
          common_.LogLine(MaintText(msg::kLocal, msg::kImportCancelled, {fd.file.filename().string()}));
          return 0;  // the transaction is rolled back
        }
        // A line the user chose to keep despite its error is logged and counted as skipped.
        if (!ld.error.empty()) {
          common_.LogLine(stamp() + " SKIP:" + MaintText(msg::kLocal, msg::kLineError, {std::to_string(ld.number)}) +
                          "[" + ld.error + "]");
          ++c.skipped;
          continue;
        }
        // Bulletin lines of the other kind are skipped without a log line. A service import takes
        // only lines whose XC26PSNO text is the service value; a parts import takes every other
        // line.
        if (psnoIdx >= 0 && (ld.texts[psnoIdx] == kServiceKind) != (t == MaintTable::ServiceBulletins)) {
          ++c.skipped;
          continue;
        }
        // Conditions compare the raw field text. A prefix condition needs the text to start with
        // the stem, so stem "AB" passes "ABC" and fails "A"; an exact condition needs equality, so
        // an empty value matches only an empty field.
        bool pass = true;
        for (const auto& [i, cond] : condIdx) {
          const std::string& v = ld.texts[i];
          const bool ok = cond.prefix()
                              ? v.compare(0, cond.stem().size(), cond.stem()) == 0 && v.size() >= cond.stem().size()
                              : v == cond.value;
          if (!ok) {
            common_.LogLine(stamp() + " SKIP:" + MaintText(msg::kLocal, msg::kNoMatchingConditions) + " DATA(" +
                            std::to_string(ld.number) + ") " + cond.column + ":'" + v + "'");
            pass = false;
            break;
          }
        }
        if (!pass) {
          ++c.skipped;
          continue;
        }
        std::string key;
        for (int i : keyIdx) key += ValueText(ld.values[i]) + '\x1f';
        const auto found = stored.find(key);
        // A new key appends a row: prices write the first column and the group's price columns,
        // memos the head columns only (the text follows below), and other tables every column. The
        // key is cached, so a later line with the same key updates this new row.
        if (found == stored.end()) {
          db::FieldValues row;
          if (t == MaintTable::Prices) {
            row.emplace_back(columns[0], ld.values[0]);
            for (int i : updateIdx) row.emplace_back(columns[i], ld.values[i]);
          } else if (t == MaintTable::Memos) {
            for (std::size_t i = 0; i < MemoHeadColumns().size(); ++i) row.emplace_back(columns[i], ld.values[i]);
          } else {
            for (std::size_t i = 0; i < columns.size(); ++i) row.emplace_back(columns[i], ld.values[i]);
          }
          stored.emplace(key, StoredRow{table.append(row), ownerIdx >= 0 ? ld.texts[ownerIdx] : std::string()});
          ++c.added;
        } else {
          // Updating an owned row depends on its owner. Group A may change any row, D any row not
          // owned by A, M only rows owned by M, and any other group none. A line skipped here
          // writes no memo text either.
          if (ownerIdx >= 0) {
            const std::string& owner = found->second.owner;
            const bool allowed = group == "A" || (group == "D" && owner != "A") || (group == "M" && owner == "M");
            if (!allowed) {
              common_.LogLine(stamp() +
                              " SKIP:" + MaintText(msg::kLocal, msg::kNoOwnerData, {common_.AuthorityName(owner)}) +
                              " DATA(" + std::to_string(ld.number) + ")");
              ++c.skipped;
              continue;
            }
          }
          // Only the update columns are written, and the row keeps its key values.
          db::FieldValues changes;
          for (int i : updateIdx) changes.emplace_back(columns[i], ld.values[i]);
          table.update(found->second.rowId, changes);
          if (ownerUpdated) found->second.owner = ld.texts[ownerIdx];
          ++c.updated;
        }
        // Each memo line that reaches this point also writes its text. An existing text for the
        // same language and head gets the new XC26MKNM; otherwise a text row with the language,
        // the key columns and the text is appended and cached.
        if (t == MaintTable::Memos) {
          const int lang = columnIndex("XC26ALAA"), text = columnIndex("XC26MKNM");
          db::FieldValues tkey{{"XC26ALAA", ld.values[lang]}};
          for (int i : keyIdx) tkey.emplace_back(columns[i], ld.values[i]);
          std::string textKey = ValueText(ld.values[lang]) + '\x1f' + key;
          if (const auto tr = storedTexts.find(textKey); tr != storedTexts.end()) {
            textTable.update(tr->second.rowId, {{"XC26MKNM", ld.values[text]}});
          } else {
            tkey.emplace_back("XC26MKNM", ld.values[text]);
            storedTexts.emplace(std::move(textKey), StoredRow{textTable.append(tkey), {}});
          }
        }
      }
      // Totals are logged for each file and added to the call's counts.
      common_.LogLine(MaintText(msg::kLocal, msg::kTotals,
                                {LogTime(), std::to_string(c.lines), std::to_string(c.added), std::to_string(c.updated),
                                 std::to_string(c.skipped)}));
      counts_.lines += c.lines;
      counts_.added += c.added;
      counts_.updated += c.updated;
      counts_.skipped += c.skipped;
    }
    // Nothing is committed until every file is written, so a failure in any file leaves the tables
    // unchanged.
    tx.commit();
    common_.LogLine(MaintText(msg::kLocal, msg::kEnd, {LogTime(), tableLog}));
    return 1;
  } catch (const std::exception& e) {
    // Errors are logged when running unattended or when a log is open, and shown in a message box
    // unless unattended.
    const std::string text = MaintText(msg::kLocal, msg::kImportError, {tableLog, e.what()});
    if (common_.Unattended || common_.LogOpen()) common_.LogError(text);
    if (!common_.Unattended) ShowMessage(MsgKind::Error, "", text);
    return -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Backup, restore, pack, documents

int TDataModule3::BackupTable(MaintTable t) {
  // With no backup folder, unattended runs log it and go on with 0. Interactively the user
  // decides: Yes goes on with 0, No gives -1.
  const fs::path folder = common_.BackupFolder;
  if (folder.empty()) {
    if (common_.Unattended) {
      common_.LogError(MaintText(msg::kLocal, msg::kBackupNotSpecifiedGoOn));
      return 0;
    }
    return ShowMessage(MsgKind::Question, "", MaintText(msg::kLocal, msg::kBackupNotSpecifiedAsk), MsgButtons::YesNo) ==
                   MsgResult::Yes
               ? 0
               : -1;
  }
  std::error_code ec;
  // A missing folder is created and the creation logged; failure gives -1.
  if (!fs::is_directory(folder, ec)) {
    if (!fs::create_directories(folder, ec) || ec) {
      common_.ReportError(MaintText(msg::kCommon, msg::kCreateFailed, {folder.string()}));
      return -1;
    }
    common_.LogLine(MaintText(msg::kLocal, msg::kCreated, {LogTime(), folder.string()}));
  }
  common_.LogLine(MaintText(msg::kLocal, msg::kStartingBackup, {LogTime()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kBackupFrom, {LogTime(), localPath_.string()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kBackupTo, {LogTime(), folder.string()}));
  // backedUp_ records for each file whether a local copy existed. RestoreTable uses it to copy the
  // file back, or to delete a file the import created.
  for (const std::string& name : MaintTableFiles(t)) {
    const auto source = db::findTableFile(localPath_, name);
    backedUp_[name] = Backup{source.has_value()};
    if (!source) continue;
    const bool existed = db::findTableFile(folder, name).has_value();
    try {
      const fs::path copy = db::copyTableFile(localPath_, name, folder);
      common_.LogLine(MaintText(msg::kLocal, existed ? msg::kOverwritten : msg::kCopied, {LogTime(), copy.string()}));
    } catch (const std::exception& e) {
      // A failed copy drops its record, so a later RestoreTable finds the set incomplete and
      // changes nothing.
      backedUp_.erase(name);
      common_.LogLine(MaintText(msg::kLocal, msg::kFailed, {LogTime(), source->string()}) + " [" + e.what() + "]");
      return -1;
    }
  }
  common_.LogLine(MaintText(msg::kLocal, msg::kBackupDone, {LogTime()}));
  return 1;
}

int TDataModule3::RestoreTable(MaintTable t) {
  const fs::path folder = common_.BackupFolder;
  const std::vector<std::string> names = MaintTableFiles(t);
  // Restores only when every file of the table has a record from BackupTable or
  // RestoreEarlierBackup; otherwise it logs and returns 0.
  if (!std::all_of(names.begin(), names.end(), [&](const std::string& n) { return backedUp_.contains(n); })) {
    common_.LogLine(MaintText(msg::kLocal, msg::kFileNotFound, {LogTime()}));
    return 0;
  }
  common_.LogLine(MaintText(msg::kLocal, msg::kStartingRestore, {LogTime()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kRestoreFrom, {LogTime(), folder.string()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kRestoreTo, {LogTime(), localPath_.string()}));
  for (const std::string& name : names) {
    try {
      // A file that existed is copied back. One that did not is deleted, and logged only when
      // deleteTableFile reports a deletion.
      if (backedUp_[name].existed) {
        const fs::path copy = db::copyTableFile(folder, name, localPath_);
        common_.LogLine(MaintText(msg::kLocal, msg::kOverwritten, {LogTime(), copy.string()}));
      } else if (db::deleteTableFile(localPath_, name)) {
        common_.LogLine(MaintText(msg::kLocal, msg::kRemoved, {LogTime(), (localPath_ / (name + ".DB")).string()}));
      }
    } catch (const std::exception& e) {
      common_.LogLine(MaintText(msg::kLocal, msg::kFailed, {LogTime(), name}) + " [" + e.what() + "]");
      return -1;
    }
  }
  // Records are dropped only after every file is back, so a failed restore keeps them and can be
  // run again.
  for (const std::string& name : names) backedUp_.erase(name);
  common_.LogLine(MaintText(msg::kLocal, msg::kRestoreDone, {LogTime()}));
  return 1;
}

// Marks each file as existing if the backup folder holds it, then restores. A missing folder or
// file gives 0 without restoring.
int TDataModule3::RestoreEarlierBackup(MaintTable t) {
  const fs::path folder = common_.BackupFolder;
  for (const std::string& name : MaintTableFiles(t)) {
    if (folder.empty() || !db::findTableFile(folder, name)) {
      common_.LogLine(MaintText(msg::kLocal, msg::kFileNotFound, {LogTime()}));
      return 0;
    }
    backedUp_[name] = Backup{true};
  }
  return RestoreTable(t);
}

// Pack failures are logged, not thrown, so an import that succeeded still counts as done.
void TDataModule3::PackAndLog(MaintTable t) {
  try {
    PackTable(t);
    common_.LogLine(MaintText(msg::kLocal, msg::kPacked, {LogTime(), MaintTableName(t)}));
  } catch (const std::exception& e) {
    common_.LogLine(MaintText(msg::kLocal, msg::kPackFailed, {LogTime(), MaintTableName(t)}) + "[" + e.what() + "]");
  }
}

// Compacts each file of the table that exists; exceptions from compactTableFile reach the caller.
void TDataModule3::PackTable(MaintTable t) {
  for (const std::string& name : MaintTableFiles(t)) {
    if (!db_.tableExists(name)) continue;
    db::compactTableFile(localPath_, name);
  }
}

namespace {

// Copies the tree with upper-case names, logging each file. false at the first failed copy.
bool CopyDocuments(TDataModule1& common, const fs::path& from, const fs::path& to) {
  // Recursive. Iteration ends quietly on a directory read error; only create and copy failures
  // return false.
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    // Target names are the ASCII upper case of the source names, at every level.
    const fs::path target = to / platform::UpperAscii(it->path().filename().string());
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
      if (ec) {
        common.LogLine(MaintText(msg::kLocal, msg::kFailed, {LogTime(), target.string()}));
        return false;
      }
      if (!CopyDocuments(common, it->path(), target)) return false;
      continue;
    }
    // Entries that are neither directories nor regular files are skipped.
    if (!it->is_regular_file(ec)) continue;
    const bool existed = fs::exists(target, ec);
    std::string error;
    if (!platform::CopyFileOverwrite(it->path(), target, &error)) {
      common.LogLine(MaintText(msg::kLocal, msg::kFailed, {LogTime(), target.string()}) + " [" + error + "]");
      return false;
    }
    common.LogLine(MaintText(msg::kLocal, existed ? msg::kOverwritten : msg::kCopied, {LogTime(), target.string()}));
  }
  return true;
}

}  // namespace

// Copies the Bulletin folder next to the target file, found case-insensitively, into BulletinDir
// when BulletinFlg is Y and a directory is set, else into Bulletin under the local path. A missing
// source is logged and still gives 1; only create or copy failures give -1.
int TDataModule3::CopyBulletinDocuments() {
  const TAppEnv& env = common_.Env();
  const fs::path parent = common_.TargetFile.parent_path().empty() ? fs::path(".") : common_.TargetFile.parent_path();
  const std::optional<fs::path> source = platform::FindNoCase(parent, "Bulletin");
  const fs::path target =
      env.BulletinFlg == "Y" && !env.BulletinDir.empty() ? fs::path(env.BulletinDir) : localPath_ / "Bulletin";
  common_.LogLine(MaintText(msg::kLocal, msg::kStartingCopy, {LogTime()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kCopyFrom, {LogTime(), (parent / "Bulletin").string()}));
  common_.LogLine(MaintText(msg::kLocal, msg::kCopyTo, {LogTime(), target.string()}));
  std::error_code ec;
  if (!source || !fs::is_directory(*source, ec)) {
    common_.LogLine(MaintText(msg::kLocal, msg::kFileNotFound, {LogTime()}));
    return 1;
  }
  if (!fs::is_directory(target, ec)) {
    if (!fs::create_directories(target, ec) || ec) {
      common_.LogLine(LogStamp() + " " + MaintText(msg::kCommon, msg::kCreateFailed, {target.string()}));
      return -1;
    }
    common_.LogLine(MaintText(msg::kLocal, msg::kCreated, {LogTime(), target.string()}));
  }
  return CopyDocuments(common_, *source, target) ? 1 : -1;
}

// Copies the rights file from folder into the local path by reading and rewriting its text.
// Returns false when the file is missing or the read or write fails.
bool TDataModule3::CopyRightsFile(const fs::path& folder) {
  const auto source = platform::FindNoCase(folder.empty() ? fs::path(".") : folder, kRightsFileName);
  if (!source) return false;
  const fs::path target = localPath_ / kRightsFileName;
  const platform::FileText text = platform::ReadFileText(*source);
  std::error_code ec;
  const bool existed = fs::exists(target, ec);
  std::string error = text.error;
  if (!error.empty() || !platform::WriteFileReplacing(target, text.text, &error)) {
    common_.LogLine(MaintText(msg::kLocal, msg::kFailed, {LogTime(), target.string()}) + " [" + error + "]");
    return false;
  }
  common_.LogLine(MaintText(msg::kLocal, existed ? msg::kOverwritten : msg::kCopied, {LogTime(), target.string()}));
  common_.LogLine("");
  return true;
}

// ---------------------------------------------------------------------------------------------
// The set-up run and the unattended import

int TDataModule3::ImportItem(const TWorkItem& item, bool& abort) {
  // The code is the three characters after BTCE in the item's table name, so "BTCEMEM" gives
  // "MEM". BRT stands for both bulletin kinds, and service is imported first.
  abort = false;
  const std::string code = item.table.size() >= 7 ? item.table.substr(4, 3) : std::string();
  std::vector<MaintTable> steps;
  if (code == "BRT")
    steps = {MaintTable::ServiceBulletins, MaintTable::PartsBulletins};
  else if (auto t = MaintTableOfCode(code))
    steps = {*t};
  // An unknown code gives -1 without abort, so RunImports may go on to the next item.
  if (steps.empty()) return -1;
  // The first step stands for the item in backup, restore and pack; both bulletin steps share one
  // table file, so one backup covers them.
  const MaintTable table = steps.front();
  common_.TargetFile = item.base;
  const bool backups = common_.BackupFlag == "Y";
  // With backups on, a failed backup aborts the whole run before this item is imported.
  if (backups) {
    common_.BackupFolder = common_.BackupDir;
    if (BackupTable(table) < 0) {
      abort = true;
      return -1;
    }
  }
  // Work items always run in replace mode, so their .CND files apply.
  common_.ReplaceMode = true;
  int result = 1;
  for (MaintTable step : steps) {
    result = Import(step);
    // Stops at the first step that does not return 1.
    if (result != 1) break;
  }
  // Bulletin documents are copied only after both bulletin imports succeed.
  if (result == 1 && code == "BRT") result = CopyBulletinDocuments();
  if (result == 1) {
    PackAndLog(table);
  } else if (backups && RestoreTable(table) < 0) {
    abort = true;
  }
  return result;
}

// Returns the lowest item result, so results 1, 0, 1 give 0. The run stops on an abort, or when
// askContinue is set and the user declines to go on after a failure.
int TDataModule3::RunImports(const std::vector<TWorkItem>& items, const RunHooks& hooks) {
  int overall = 1;
  bool rightsDone = false;
  for (const TWorkItem& item : items) {
    common_.LogLine("[" + item.table + "]");
    if (hooks.progress) hooks.progress(item);
    bool abort = false;
    const int result = ImportItem(item, abort);
    overall = std::min(overall, result);
    if (abort) break;
    if (result != 1 && hooks.askContinue &&
        ShowMessage(MsgKind::Question, "", MaintText(msg::kLocal, msg::kImportFailedContinue, {item.table}),
                    MsgButtons::YesNo) != MsgResult::Yes) {
      common_.LogLine("");
      break;
    }
    common_.LogLine("");
    // The rights file is copied once, from the folder of the first item that succeeds; a failed
    // copy is tried again after the next success.
    if (result == 1 && !rightsDone) rightsDone = CopyRightsFile(item.base.parent_path());
  }
  return overall;
}

// For each table in the fixed pattern order, which is also the import order, picks the first file
// in sorted path order whose name matches BTCExxx*.CSV. Tables not kept in this market are
// skipped.
std::vector<TWorkItem> TDataModule3::DropFolderItems(const fs::path& folder) const {
  struct Pattern {
    const char* table;
    bool keep;
  };
  constexpr Pattern patterns[] = {{"BTCEHIS", true},  {"BTCEPCR", false}, {"BTCEPPC", true}, {"BTCEBRT", false},
                                  {"BTCEMEM", false}, {"BTCENLI", true},  {"BTCECST", true}};
  std::vector<TWorkItem> items;
  std::vector<fs::path> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path());
  std::sort(names.begin(), names.end());
  for (const Pattern& p : patterns) {
    const auto t = MaintTableOfName(p.table);
    if (!t || !Keeps(*t)) continue;
    const std::string pattern = std::string(p.table) + "*.CSV";
    for (const fs::path& n : names) {
      if (!platform::WildcardMatch(pattern, n.filename().string())) continue;
      items.push_back({p.table, MakeImportBase(n, p.keep)});
      break;
    }
  }
  return items;
}

// Sets the group and unattended replace mode in the shared state, then opens BTCE_<group>.log in
// the log folder. A missing log folder, or a failure to prepare or open the log, gives -1 without
// importing.
int TDataModule3::RunLogged(const std::string& group, const std::vector<TWorkItem>& items, const RunHooks& hooks) {
  common_.Env().Group = group;
  common_.CurrentGroup = group;
  common_.Unattended = true;
  common_.ReplaceMode = true;
  common_.CancelRequested = false;
  if (common_.LogFolder.empty()) return -1;
  common_.LogFileName = common_.LogFolder / ("BTCE_" + group + ".log");
  if (common_.PrepareLogFolder() < 0) return -1;
  if (!common_.OpenLog()) return -1;
  const int result = RunImports(items, hooks);
  common_.CloseLog();
  return result;
}

int TDataModule3::UnattendedImport(const std::string& group) {
  // With empty hooks there is no progress callback and no question after a failed item.
  return RunLogged(group, DropFolderItems(common_.ImportFolder), {});
}

}  // namespace tarvo::maint
