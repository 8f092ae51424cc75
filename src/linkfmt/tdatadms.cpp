// TDataDMS: see tdatadms.h.
#include "linkfmt/tdatadms.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "common/messages.h"
#include "db/names.h"
#include "db/schema.h"
#include "platform/files.h"

namespace tarvo {

namespace {

using db::Value;
namespace tbl = db::tbl;
namespace fld = db::fld;

// Translation context of this module's messages and field captions; the instruction captions use
// "TFormSelInstr" instead.
constexpr const char* kContext = "TDataDMS";

// Messages of the checks: the caption of the field concerned stands in place of "%s".
constexpr const char* kPleaseInput = QT_TRANSLATE_NOOP("TDataDMS", "Please input '%s'");
constexpr const char* kPleaseSelect = QT_TRANSLATE_NOOP("TDataDMS", "Please select %s");
constexpr const char* kInvalidValue = QT_TRANSLATE_NOOP("TDataDMS", "%s is an invalid value.");
constexpr const char* kNoFormat = QT_TRANSLATE_NOOP("TDataDMS", "There is no linkage number %s.");
constexpr const char* kNoFolder = QT_TRANSLATE_NOOP("TDataDMS", "The local data folder %s cannot be used.");
constexpr const char* kNoMoreNumbers = QT_TRANSLATE_NOOP("TDataDMS", "No further linkage can be added.");
constexpr const char* kCannotExport =
    QT_TRANSLATE_NOOP("TDataDMS", "%s holds a TAB or a line break and cannot be exported.");
constexpr const char* kCannotRead = QT_TRANSLATE_NOOP("TDataDMS", "Cannot read %s");
constexpr const char* kCannotWrite = QT_TRANSLATE_NOOP("TDataDMS", "Cannot write %s");
constexpr const char* kBadLine = QT_TRANSLATE_NOOP("TDataDMS", "Line %s of the file is not a linkage definition.");
// Reported both when the first value line is not "11" and when a second "11" line appears.
constexpr const char* kOneHeader = QT_TRANSLATE_NOOP(
    "TDataDMS", "The file must hold exactly one linkage record (11) before its file and item records.");
constexpr const char* kBadNumber = QT_TRANSLATE_NOOP("TDataDMS", "Invalid numeric input %s");

// Captions of the fields the checks name.
constexpr const char* kCapName = QT_TRANSLATE_NOOP("TDataDMS", "Linkage Name");
constexpr const char* kCapType = QT_TRANSLATE_NOOP("TDataDMS", "Linkage Type");
constexpr const char* kCapLength = QT_TRANSLATE_NOOP("TDataDMS", "Fixed Length");
constexpr const char* kCapLines = QT_TRANSLATE_NOOP("TDataDMS", "Lines per Send");
constexpr const char* kCapDelimiter = QT_TRANSLATE_NOOP("TDataDMS", "Delimiter");
constexpr const char* kCapInstruction = QT_TRANSLATE_NOOP("TDataDMS", "Instruction");
constexpr const char* kCapStart = QT_TRANSLATE_NOOP("TDataDMS", "Start");
constexpr const char* kCapLen = QT_TRANSLATE_NOOP("TDataDMS", "Len");
constexpr const char* kCapFrom = QT_TRANSLATE_NOOP("TDataDMS", "from");
constexpr const char* kCapTo = QT_TRANSLATE_NOOP("TDataDMS", "to");
constexpr const char* kCapFile = QT_TRANSLATE_NOOP("TDataDMS", "File Name");
constexpr const char* kCapWindow = QT_TRANSLATE_NOOP("TDataDMS", "Window Name");

// Translates a message and puts arg where it holds "%s"; Caption translates a field caption alone.
std::string T(const char* source, std::string_view arg = {}) { return TranslatedText(kContext, source, arg); }
std::string Caption(const char* caption) { return TranslatedText(kContext, caption); }

// Index i of both arrays names the same interface kind in TypeName; index 0, "0" or "A", is the
// file interface of each family.
constexpr std::array<const char*, 4> kPartsTypes = {"0", "1", "2", "3"};
constexpr std::array<const char*, 4> kMenuTypes = {"A", "B", "C", "D"};

bool IsFileInterface(std::string_view type) { return type == "0" || type == "A"; }
// A keyboard format types into a window: it is enabled only once the window is named.
bool NeedsWindow(std::string_view type) { return type == "1" || type == "B"; }
// True when some "B" file has a path with a non-space character; a path of spaces alone does not
// name a window.
bool NamesWindow(const std::vector<TDmsFile>& files) {
  return std::any_of(files.begin(), files.end(), [](const TDmsFile& f) {
    return f.Kind == "B" && f.Path.find_first_not_of(' ') != std::string::npos;
  });
}

using D = TDmsInstructionData;

// Sets the IsColumn flag for codes 1-9, 20-29, 50-59, 160-191 and 208-239; the control and literal
// codes 60, 61, 70, 71, 90 and 91 fall outside all five ranges.
constexpr bool IsColumn(int code) {
  return (code >= 1 && code <= 9) || (code >= 20 && code <= 29) || (code >= 50 && code <= 59) ||
         (code >= 160 && code <= 191) || (code >= 208 && code <= 239);
}

// Each caption is marked where it stands, so that the translation tool finds it.
// clang-format off
constexpr TDmsInstruction kPartsInstructions[] = {
    {1, QT_TRANSLATE_NOOP("TFormSelInstr", "Job-ID"), D::None, IsColumn(1)},
    {2, QT_TRANSLATE_NOOP("TFormSelInstr", "Job-Name"), D::None, IsColumn(2)},
    {3, QT_TRANSLATE_NOOP("TFormSelInstr", "Customer First Name"), D::None, IsColumn(3)},
    {4, QT_TRANSLATE_NOOP("TFormSelInstr", "Customer Last Name"), D::None, IsColumn(4)},
    {5, QT_TRANSLATE_NOOP("TFormSelInstr", "License Plate No"), D::None, IsColumn(5)},
    {6, QT_TRANSLATE_NOOP("TFormSelInstr", "VIN"), D::None, IsColumn(6)},
    {7, QT_TRANSLATE_NOOP("TFormSelInstr", "Model Name"), D::None, IsColumn(7)},
    {8, QT_TRANSLATE_NOOP("TFormSelInstr", "Model Year"), D::None, IsColumn(8)},
    {9, QT_TRANSLATE_NOOP("TFormSelInstr", "Lineoff Date"), D::None, IsColumn(9)},
    {20, QT_TRANSLATE_NOOP("TFormSelInstr", "Parts No"), D::None, IsColumn(20)},
    {21, QT_TRANSLATE_NOOP("TFormSelInstr", "D-Code"), D::None, IsColumn(21)},
    {22, QT_TRANSLATE_NOOP("TFormSelInstr", "Parts Name"), D::None, IsColumn(22)},
    {23, QT_TRANSLATE_NOOP("TFormSelInstr", "Order Qty"), D::None, IsColumn(23)},
    {24, QT_TRANSLATE_NOOP("TFormSelInstr", "Price"), D::None, IsColumn(24)},
    {50, QT_TRANSLATE_NOOP("TFormSelInstr", "Date/Time"), D::DateTimeFormat, IsColumn(50)},
    {51, QT_TRANSLATE_NOOP("TFormSelInstr", "Body File Name"), D::None, IsColumn(51)},
    {60, QT_TRANSLATE_NOOP("TFormSelInstr", "Function Key"), D::FunctionKey, IsColumn(60)},
    {61, QT_TRANSLATE_NOOP("TFormSelInstr", "Ctrl +"), D::CtrlLetter, IsColumn(61)},
    {70, QT_TRANSLATE_NOOP("TFormSelInstr", "Tab"), D::None, IsColumn(70)},
    {71, QT_TRANSLATE_NOOP("TFormSelInstr", "Return"), D::None, IsColumn(71)},
    {90, QT_TRANSLATE_NOOP("TFormSelInstr", "ASCII"), D::Text, IsColumn(90)},
    {91, QT_TRANSLATE_NOOP("TFormSelInstr", "HEX"), D::Hex, IsColumn(91)},
};
// The shared control and literal codes are repeated with the same captions and data kinds, so
// lookups in the menu family find them too.
constexpr TDmsInstruction kMenuInstructions[] = {
    {160, QT_TRANSLATE_NOOP("TFormSelInstr", "QuoteNo"), D::None, IsColumn(160)},
    {161, QT_TRANSLATE_NOOP("TFormSelInstr", "Customer Name"), D::None, IsColumn(161)},
    {162, QT_TRANSLATE_NOOP("TFormSelInstr", "License Plate No"), D::None, IsColumn(162)},
    {163, QT_TRANSLATE_NOOP("TFormSelInstr", "Vin"), D::None, IsColumn(163)},
    {164, QT_TRANSLATE_NOOP("TFormSelInstr", "Model Name"), D::None, IsColumn(164)},
    {165, QT_TRANSLATE_NOOP("TFormSelInstr", "Quotation Date"), D::None, IsColumn(165)},
    {166, QT_TRANSLATE_NOOP("TFormSelInstr", "Adviser Name"), D::None, IsColumn(166)},
    {167, QT_TRANSLATE_NOOP("TFormSelInstr", "Comment"), D::None, IsColumn(167)},
    {176, QT_TRANSLATE_NOOP("TFormSelInstr", "CategoryLine"), D::None, IsColumn(176)},
    {177, QT_TRANSLATE_NOOP("TFormSelInstr", "OpeCode_PartsNo"), D::None, IsColumn(177)},
    {178, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsDescription"), D::None, IsColumn(178)},
    {179, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTime"), D::None, IsColumn(179)},
    {180, QT_TRANSLATE_NOOP("TFormSelInstr", "Rate"), D::None, IsColumn(180)},
    {181, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborCharge"), D::None, IsColumn(181)},
    {182, QT_TRANSLATE_NOOP("TFormSelInstr", "Qty"), D::None, IsColumn(182)},
    {183, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsPrice"), D::None, IsColumn(183)},
    {184, QT_TRANSLATE_NOOP("TFormSelInstr", "Tax1Rate"), D::None, IsColumn(184)},
    {185, QT_TRANSLATE_NOOP("TFormSelInstr", "Tax2Rate"), D::None, IsColumn(185)},
    {186, QT_TRANSLATE_NOOP("TFormSelInstr", "Tax1"), D::None, IsColumn(186)},
    {187, QT_TRANSLATE_NOOP("TFormSelInstr", "Tax2"), D::None, IsColumn(187)},
    {188, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborDisRate"), D::None, IsColumn(188)},
    {189, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsDisRate"), D::None, IsColumn(189)},
    {208, QT_TRANSLATE_NOOP("TFormSelInstr", "Address"), D::None, IsColumn(208)},
    {209, QT_TRANSLATE_NOOP("TFormSelInstr", "Tel1"), D::None, IsColumn(209)},
    {210, QT_TRANSLATE_NOOP("TFormSelInstr", "Tel2"), D::None, IsColumn(210)},
    {211, QT_TRANSLATE_NOOP("TFormSelInstr", "PostalCode"), D::None, IsColumn(211)},
    {212, QT_TRANSLATE_NOOP("TFormSelInstr", "TotalDisLabor"), D::None, IsColumn(212)},
    {213, QT_TRANSLATE_NOOP("TFormSelInstr", "TotalDisParts"), D::None, IsColumn(213)},
    {214, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTime"), D::None, IsColumn(214)},
    {215, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborPrice"), D::None, IsColumn(215)},
    {216, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborDiscountW"), D::None, IsColumn(216)},
    {217, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborDiscountS"), D::None, IsColumn(217)},
    {218, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborSubtotal"), D::None, IsColumn(218)},
    {219, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTax1Rate"), D::None, IsColumn(219)},
    {220, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTax1"), D::None, IsColumn(220)},
    {221, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTax2Rate"), D::None, IsColumn(221)},
    {222, QT_TRANSLATE_NOOP("TFormSelInstr", "LaborTax2"), D::None, IsColumn(222)},
    {223, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsTax1Rate"), D::None, IsColumn(223)},
    {224, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsTax1"), D::None, IsColumn(224)},
    {225, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsTax2Rate"), D::None, IsColumn(225)},
    {226, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsTax2"), D::None, IsColumn(226)},
    {227, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsPrice"), D::None, IsColumn(227)},
    {228, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsDiscountW"), D::None, IsColumn(228)},
    {229, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsDiscountS"), D::None, IsColumn(229)},
    {230, QT_TRANSLATE_NOOP("TFormSelInstr", "PartsSubtotal"), D::None, IsColumn(230)},
    {231, QT_TRANSLATE_NOOP("TFormSelInstr", "AdditionalItem"), D::None, IsColumn(231)},
    {232, QT_TRANSLATE_NOOP("TFormSelInstr", "AdditionalAmount"), D::None, IsColumn(232)},
    {233, QT_TRANSLATE_NOOP("TFormSelInstr", "TotalPrice"), D::None, IsColumn(233)},
    {234, QT_TRANSLATE_NOOP("TFormSelInstr", "Notes"), D::None, IsColumn(234)},
    {60, QT_TRANSLATE_NOOP("TFormSelInstr", "Function Key"), D::FunctionKey, IsColumn(60)},
    {61, QT_TRANSLATE_NOOP("TFormSelInstr", "Ctrl +"), D::CtrlLetter, IsColumn(61)},
    {70, QT_TRANSLATE_NOOP("TFormSelInstr", "Tab"), D::None, IsColumn(70)},
    {71, QT_TRANSLATE_NOOP("TFormSelInstr", "Return"), D::None, IsColumn(71)},
    {90, QT_TRANSLATE_NOOP("TFormSelInstr", "ASCII"), D::Text, IsColumn(90)},
    {91, QT_TRANSLATE_NOOP("TFormSelInstr", "HEX"), D::Hex, IsColumn(91)},
};
// clang-format on

const db::TableDef& Def(const char* table) { return db::tableDef(table, db::Market::Home); }

// An empty optional is written as a null value, and a null field reads back as an empty optional.
Value Opt(const std::optional<int>& n) { return n ? Value(*n) : Value(); }
std::optional<int> OptInt(const db::Record& r, const char* field) {
  if (r.isNull(field)) return std::nullopt;
  return static_cast<int>(r.integer(field));
}
// An empty text is written as null rather than as an empty string.
Value OptText(const std::string& s) { return s.empty() ? Value() : Value(s); }

// Enabled and LineFeed are true only for the exact text "1"; the nullable length and
// lines-per-send fields keep their null as an empty optional.
TDmsFormat ToFormat(const db::Record& r) {
  TDmsFormat f;
  f.No = static_cast<int>(r.integer(fld::XC26ERNO));
  f.Name = r.text(fld::XC26ERNM);
  f.Type = r.text(fld::XC26ERTY);
  f.Enabled = r.text(fld::XC26EYKB) == "1";
  f.Layout = r.text(fld::XC26EFMT);
  f.Delimiter = r.text(fld::XC26EDMC);
  f.RecordLength = OptInt(r, fld::XC26ERLN);
  f.LineFeed = r.text(fld::XC26LFYN) == "1";
  f.LinesPerSend = OptInt(r, fld::XC26ESND);
  f.Bsq = static_cast<int>(r.integer(fld::XC26EBSQ));
  return f;
}

// The values follow the member order of TDmsFile: kind, file number, path, class name.
TDmsFile ToFile(const db::Record& r) {
  return {r.text(fld::XC26EFKB), static_cast<int>(r.integer(fld::XC26EFNO)), r.text(fld::XC26EFPT),
          r.text(fld::XC26CLNM)};
}

TDmsItem ToItem(const db::Record& r) {
  TDmsItem i;
  i.Kind = r.text(fld::XC26EFKB);
  i.FileNo = static_cast<int>(r.integer(fld::XC26EFNO));
  i.Order = static_cast<int>(r.integer(fld::XC26ESNO));
  i.Code = r.text(fld::XC26EDTK);
  i.Data = r.text(fld::XC26EDTZ);
  i.Start = OptInt(r, fld::XC26ESPS);
  i.Count = OptInt(r, fld::XC26ECCN);
  i.Line = OptInt(r, fld::XC26ELIN);
  i.From = OptInt(r, fld::XC26EOSP);
  i.To = OptInt(r, fld::XC26EOEP);
  i.Alignment = r.text(fld::XC26ECHI);
  i.Delay = OptInt(r, fld::XC26EWTT);
  return i;
}

// The next free number inside a transaction over BTCEDRT: highest + 1, 1 for an empty table.
std::optional<int> NextNumber(db::Transaction& tx) {
  // MAX over the key column, read in the same transaction that then appends, so the number found
  // is the one written.
  const auto rows = tx.query(std::string("SELECT MAX(") + fld::XC26ERNO + ") AS N FROM " + tbl::BTCEDRT);
  // An empty table, or one whose MAX is null, counts as highest 0 and gives number 1.
  const std::int64_t highest = rows.empty() || rows[0].isNull("N") ? 0 : rows[0].integer("N");
  // Numbers stop at 32767: a highest of 32766 gives 32767, and a highest of 32767 gives no number.
  if (highest >= 32767) return std::nullopt;
  return static_cast<int>(highest + 1);
}

// Always returns at least one field: "" gives {""}, and "a\t\tb" gives {"a", "", "b"}; a trailing
// tab adds an empty last field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Two upper-case hex digits of one byte: a comma becomes "2C" and a tab "09".
std::string Hex2(unsigned char c) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", c);
  return buf;
}

// Exactly two characters, both taken by the base-16 parse; "4" and "4g" give no value.
std::optional<int> ParseHexByte(std::string_view s) {
  if (s.size() != 2) return std::nullopt;
  int v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
  if (ec != std::errc() || p != s.data() + 2) return std::nullopt;
  return v;
}

// One leading '+' is skipped; a text with trailing characters, an empty text or a number beyond
// the 64-bit range gives no value.
std::optional<std::int64_t> ParseDecimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  const char* b = s.data();
  if (*b == '+') ++b;
  const auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// A tab or line break would split the tab-separated export lines, so names and exported values
// must not hold one.
bool HoldsBreak(std::string_view s) { return s.find_first_of("\t\r\n") != std::string_view::npos; }

}  // namespace

// On any failure the message is kept in error_ and open_ stays false; every later operation first
// checks open_ and does nothing.
TDataDMS::TDataDMS(const std::filesystem::path& localPath, Family family) : db_("LocalDB"), family_(family) {
  try {
    if (localPath.empty() || !db_.setPath(localPath)) {
      Fail(T(kNoFolder, localPath.string()));
      return;
    }
    // Only missing tables are created, so existing format data is kept.
    for (const char* t : {tbl::BTCEDRT, tbl::BTCEDRF, tbl::BTCEDFM})
      if (!db_.tableExists(t)) db_.createTable(Def(t));
    open_ = true;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

// "M" or "m" as first argument selects the menu-pricing family; no argument or any other text
// selects the parts list.
TDataDMS::Family TDataDMS::FamilyOfArguments(std::span<const std::string> args) {
  if (!args.empty() && (args[0] == "M" || args[0] == "m")) return Family::MenuPricing;
  return Family::PartsList;
}

std::span<const char* const> TDataDMS::TypeCodes() const {
  return family_ == Family::MenuPricing ? std::span<const char* const>(kMenuTypes)
                                        : std::span<const char* const>(kPartsTypes);
}

// The i-th code of either family maps to the i-th name: "B" and "1" both give "Keyboard
// Interface". An unknown type gives an empty string, which ImportFormat tests.
const char* TDataDMS::TypeName(std::string_view type) {
  static constexpr const char* kNames[] = {QT_TRANSLATE_NOOP("TFormEditType", "File Interface"),
                                           QT_TRANSLATE_NOOP("TFormEditType", "Keyboard Interface"),
                                           QT_TRANSLATE_NOOP("TFormEditType", "Clipboard Interface"),
                                           QT_TRANSLATE_NOOP("TFormEditType", "Program Kick with Parameter")};
  for (std::size_t i = 0; i < 4; ++i)
    if (type == kPartsTypes[i] || type == kMenuTypes[i]) return kNames[i];
  return "";
}

std::span<const TDmsInstruction> TDataDMS::Instructions(Family family) {
  if (family == Family::MenuPricing) return kMenuInstructions;
  return kPartsInstructions;
}

// Parts codes are stored as two decimal digits and menu codes as upper-case hex: parts 5 gives
// "05", menu 160 gives "A0" and menu 60 gives "3C".
std::string TDataDMS::CodeText(Family family, int code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, family == Family::MenuPricing ? "%02X" : "%.2d", code);
  return buf;
}

// Matches on the stored text, so "50" is Date/Time in the parts family but names no menu
// instruction.
const TDmsInstruction* TDataDMS::FindInstruction(Family family, std::string_view storedCode) {
  for (const TDmsInstruction& i : Instructions(family))
    if (CodeText(family, i.Code) == storedCode) return &i;
  return nullptr;
}

// Only the last message is kept; returning false lets callers end with "return Fail(...)".
bool TDataDMS::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// An empty or all-space name asks for input; a name holding a tab or line break is refused, since
// it could not be exported.
bool TDataDMS::CheckName(const std::string& name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return Fail(T(kPleaseInput, Caption(kCapName)));
  if (HoldsBreak(name)) return Fail(T(kInvalidValue, Caption(kCapName)));
  return true;
}

// Only the current family's type codes pass: "A" is refused in the parts family.
bool TDataDMS::CheckType(const std::string& type) {
  for (const char* t : TypeCodes())
    if (type == t) return true;
  return Fail(T(kPleaseSelect, Caption(kCapType)));
}

// Formats whose type belongs to the other family are skipped, so each family sees only its own. On
// an error the list comes back empty.
std::vector<TDmsFormat> TDataDMS::ListFormats() {
  std::vector<TDmsFormat> out;
  if (!open_) return out;
  try {
    for (const db::Record& r : db_.table(tbl::BTCEDRT).read()) {
      TDmsFormat f = ToFormat(r);
      const auto types = TypeCodes();
      if (std::find_if(types.begin(), types.end(), [&](const char* t) { return f.Type == t; }) != types.end())
        out.push_back(std::move(f));
    }
  } catch (const std::exception& e) {
    Fail(e.what());
    out.clear();
  }
  return out;
}

// No value both for a missing number, with its message kept, and for a database error.
std::optional<TDmsFormat> TDataDMS::Format(int no) {
  if (!open_) return std::nullopt;
  try {
    if (auto r = db_.table(tbl::BTCEDRT).findKey("PK", {no})) return ToFormat(*r);
    Fail(T(kNoFormat, std::to_string(no)));
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return std::nullopt;
}

std::vector<TDmsFile> TDataDMS::Files(int no) {
  std::vector<TDmsFile> out;
  if (!open_) return out;
  try {
    for (const db::Record& r : db_.table(tbl::BTCEDRF).read(db::Select::on("PK", db::Range::equal({no}))))
      out.push_back(ToFile(r));
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return out;
}

std::vector<TDmsItem> TDataDMS::Items(int no) {
  std::vector<TDmsItem> out;
  if (!open_) return out;
  try {
    for (const db::Record& r : db_.table(tbl::BTCEDFM).read(db::Select::on("PK", db::Range::equal({no}))))
      out.push_back(ToItem(r));
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return out;
}

// A new format has no files yet, so an enabled keyboard format could name no window and is refused
// before a number is taken.
std::optional<int> TDataDMS::AddFormat(const std::string& name, const std::string& type, bool enabled) {
  if (!open_ || !CheckName(name) || !CheckType(type)) return std::nullopt;
  if (NeedsWindow(type) && enabled) {
    Fail(T(kPleaseInput, Caption(kCapWindow)));
    return std::nullopt;
  }
  try {
    // Taking the next number and appending happen in one transaction.
    db::Transaction tx(db_, {tbl::BTCEDRT});
    const std::optional<int> no = NextNumber(tx);
    if (!no) {
      Fail(T(kNoMoreNumbers));
      return std::nullopt;
    }
    // Defaults: a file interface gets a null layout and a comma delimiter, any other type gets
    // layout "0" and a tab; all get record length 80, line feed "1" and XC26EBSQ 0.
    const bool file = IsFileInterface(type);
    tx.table(tbl::BTCEDRT)
        .append({{fld::XC26ERNO, *no},
                 {fld::XC26ERNM, name},
                 {fld::XC26ERTY, type},
                 {fld::XC26EYKB, enabled ? "1" : "0"},
                 {fld::XC26EFMT, file ? Value() : Value("0")},
                 {fld::XC26EDMC, file ? "," : "\t"},
                 {fld::XC26ERLN, 80},
                 {fld::XC26LFYN, "1"},
                 {fld::XC26EBSQ, 0}});
    tx.commit();
    return no;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return std::nullopt;
}

// The name and type are checked before the transaction; the window rule needs the saved files and
// so is checked inside it.
bool TDataDMS::UpdateFormat(int no, const std::string& name, const std::string& type, bool enabled) {
  if (!open_ || !CheckName(name) || !CheckType(type)) return false;
  try {
    db::Transaction tx(db_, {tbl::BTCEDRT, tbl::BTCEDRF});
    db::Table t = tx.table(tbl::BTCEDRT);
    const auto r = t.findKey("PK", {no});
    if (!r) return Fail(T(kNoFormat, std::to_string(no)));
    if (NeedsWindow(type) && enabled) {
      std::vector<TDmsFile> files;
      for (const db::Record& f : tx.table(tbl::BTCEDRF).read(db::Select::on("PK", db::Range::equal({no}))))
        files.push_back(ToFile(f));
      if (!NamesWindow(files)) return Fail(T(kPleaseInput, Caption(kCapWindow)));
    }
    db::FieldValues changes = {{fld::XC26ERNM, name}, {fld::XC26ERTY, type}, {fld::XC26EYKB, enabled ? "1" : "0"}};
    // When a file-interface format changes to another type, its layout, delimiter and line feed
    // are set to the defaults AddFormat gives non-file types.
    if (IsFileInterface(r->text(fld::XC26ERTY)) && !IsFileInterface(type)) {
      changes.emplace_back(fld::XC26EFMT, "0");
      changes.emplace_back(fld::XC26EDMC, "\t");
      changes.emplace_back(fld::XC26LFYN, "1");
    }
    t.update(r->rowId(), changes);
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// The layout must be "0" or "1": layout "1" needs a record length of at least 1, and layout "0"
// needs a one-character delimiter. A lines-per-send value, when given, must be at least 1.
bool TDataDMS::SaveSetup(const TDmsFormat& format, const std::vector<TDmsFile>& files) {
  if (!open_) return false;
  if (format.Layout == "1" && (!format.RecordLength || *format.RecordLength < 1))
    return Fail(T(kBadNumber, Caption(kCapLength)));
  if (format.Layout != "1" && format.Layout != "0") return Fail(T(kInvalidValue, Caption(kCapDelimiter)));
  if (format.Layout == "0" && format.Delimiter.size() != 1) return Fail(T(kPleaseInput, Caption(kCapDelimiter)));
  if (format.LinesPerSend && *format.LinesPerSend < 1) return Fail(T(kBadNumber, Caption(kCapLines)));
  if (!CheckFiles(files)) return false;
  try {
    db::Transaction tx(db_, {tbl::BTCEDRT, tbl::BTCEDRF});
    db::Table t = tx.table(tbl::BTCEDRT);
    const auto r = t.findKey("PK", {format.No});
    if (!r) return Fail(T(kNoFormat, std::to_string(format.No)));
    // The window rule uses the stored type and enabled flag together with the new file list, since
    // this call changes only the setup.
    if (NeedsWindow(r->text(fld::XC26ERTY)) && r->text(fld::XC26EYKB) == "1" && !NamesWindow(files))
      return Fail(T(kPleaseInput, Caption(kCapWindow)));
    t.update(r->rowId(), {{fld::XC26EFMT, format.Layout},
                          {fld::XC26EDMC, OptText(format.Delimiter)},
                          {fld::XC26ERLN, Opt(format.RecordLength)},
                          {fld::XC26LFYN, format.LineFeed ? "1" : "0"},
                          {fld::XC26ESND, Opt(format.LinesPerSend)}});
    db::Table rf = tx.table(tbl::BTCEDRF);
    // The format's file rows are replaced as a whole: all are removed, then the given list is
    // appended in its order.
    rf.removeWhere({std::string(fld::XC26ERNO) + " = ?", {format.No}});
    for (const TDmsFile& f : files)
      rf.append({{fld::XC26ERNO, format.No},
                 {fld::XC26EFKB, f.Kind},
                 {fld::XC26EFNO, f.FileNo},
                 {fld::XC26EFPT, f.Path},
                 {fld::XC26CLNM, OptText(f.ClassName)}});
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// File kinds are limited to "H", "B", "T" and "P", and file numbers start at 1.
bool TDataDMS::CheckFiles(const std::vector<TDmsFile>& files) {
  for (const TDmsFile& f : files) {
    if (f.Kind != "H" && f.Kind != "B" && f.Kind != "T" && f.Kind != "P") return Fail(T(kInvalidValue, f.Kind));
    if (f.FileNo < 1) return Fail(T(kInvalidValue, Caption(kCapFile)));
  }
  return true;
}

bool TDataDMS::CheckItems(const TDmsFormat& format, const std::vector<TDmsItem>& items) {
  // The family comes from the format's type, not from family_: a type from "A" to "D" selects the
  // menu instructions.
  const Family family = (format.Type >= "A" && format.Type <= "D") ? Family::MenuPricing : Family::PartsList;
  // From and To are required only for a file interface with layout "1".
  const bool fixed = IsFileInterface(format.Type) && format.Layout == "1";
  for (const TDmsItem& i : items) {
    if (i.Kind != "H" && i.Kind != "B" && i.Kind != "T" && i.Kind != "P") return Fail(T(kInvalidValue, i.Kind));
    const TDmsInstruction* in = FindInstruction(family, i.Code);
    if (!in) return Fail(T(kPleaseSelect, Caption(kCapInstruction)));
    if (!CheckData(*in, i.Data)) return false;
    // Start and Len go together: one given without the other is refused.
    if (i.Start && !i.Count) return Fail(T(kPleaseInput, Caption(kCapLen)));
    if (i.Count && !i.Start) return Fail(T(kPleaseInput, Caption(kCapStart)));
    if (i.Start && *i.Start < 1) return Fail(T(kInvalidValue, Caption(kCapStart)));
    if (i.Count && *i.Count < 0) return Fail(T(kInvalidValue, Caption(kCapLen)));
    if (fixed && !i.From) return Fail(T(kPleaseInput, Caption(kCapFrom)));
    if (fixed && !i.To) return Fail(T(kPleaseInput, Caption(kCapTo)));
    if (i.From && *i.From < 1) return Fail(T(kInvalidValue, Caption(kCapFrom)));
    // To must be at least 1 and not below From: From 5 with To 3 is refused.
    if (i.To && (*i.To < 1 || (i.From && *i.To < *i.From))) return Fail(T(kInvalidValue, Caption(kCapTo)));
  }
  return true;
}

// The message names the instruction by its translated caption, or the refused data itself.
bool TDataDMS::CheckData(const TDmsInstruction& in, const std::string& data) {
  const std::string caption = TranslatedText("TFormSelInstr", in.Caption);
  switch (in.Data) {
    case TDmsInstructionData::None:
      return true;
    case TDmsInstructionData::DateTimeFormat:
    case TDmsInstructionData::Text:
      if (data.find_first_not_of(' ') == std::string::npos) return Fail(T(kPleaseInput, caption));
      return true;
    case TDmsInstructionData::FunctionKey: {
      const std::optional<std::int64_t> key = ParseDecimal(data);
      // ParseDecimal would take "+3", so a leading '+' is refused here; "12" passes, while "0" and
      // "13" are refused.
      if (!key || *key < 1 || *key > 12 || data[0] == '+') return Fail(T(kInvalidValue, data));
      return true;
    }
    case TDmsInstructionData::CtrlLetter:
      // Exactly one upper-case letter: "a" and "AB" are refused.
      if (data.size() != 1 || data[0] < 'A' || data[0] > 'Z') return Fail(T(kInvalidValue, data));
      return true;
    case TDmsInstructionData::Hex: {
      if (data.empty()) return Fail(T(kPleaseInput, caption));
      // A NUL cannot be typed into a window nor written into a text field.
      const std::optional<int> c = ParseHexByte(data);
      // "0a" gives 10 and passes; "00" gives 0 and is refused.
      if (!c || *c == 0) return Fail(T(kInvalidValue, data));
      return true;
    }
  }
  return true;
}

// Format both confirms the number exists and supplies the type and layout that CheckItems needs; a
// closed module also stops here.
bool TDataDMS::SaveItems(int no, const std::vector<TDmsItem>& items) {
  const std::optional<TDmsFormat> format = Format(no);
  if (!format || !CheckItems(*format, items)) return false;
  try {
    db::Transaction tx(db_, {tbl::BTCEDFM});
    db::Table fm = tx.table(tbl::BTCEDFM);
    fm.removeWhere({std::string(fld::XC26ERNO) + " = ?", {no}});
    // Order restarts at 1 for each kind and file number, in list order: items of (H,1), (B,1),
    // (H,1) get orders 1, 1 and 2.
    std::map<std::pair<std::string, int>, int> order;
    for (const TDmsItem& i : items)
      fm.append({{fld::XC26ERNO, no},
                 {fld::XC26EFKB, i.Kind},
                 {fld::XC26EFNO, i.FileNo},
                 {fld::XC26ESNO, ++order[{i.Kind, i.FileNo}]},
                 {fld::XC26EDTK, i.Code},
                 {fld::XC26EDTZ, i.Data},
                 {fld::XC26ESPS, Opt(i.Start)},
                 {fld::XC26ECCN, Opt(i.Count)},
                 {fld::XC26ELIN, Opt(i.Line)},
                 {fld::XC26EOSP, Opt(i.From)},
                 {fld::XC26EOEP, Opt(i.To)},
                 {fld::XC26ECHI, OptText(i.Alignment)},
                 {fld::XC26EWTT, Opt(i.Delay)}});
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

bool TDataDMS::DeleteFormat(int no) {
  if (!open_) return false;
  try {
    db::Transaction tx(db_, {tbl::BTCEDRT, tbl::BTCEDRF, tbl::BTCEDFM});
    const db::Filter same{std::string(fld::XC26ERNO) + " = ?", {no}};
    // Nothing removed from BTCEDRT means the number does not exist, and the file and item tables
    // are left untouched.
    if (tx.table(tbl::BTCEDRT).removeWhere(same) == 0) return Fail(T(kNoFormat, std::to_string(no)));
    tx.table(tbl::BTCEDRF).removeWhere(same);
    tx.table(tbl::BTCEDFM).removeWhere(same);
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// Writes, for each table, a names line ("01", "02", "03") of tab-separated field names followed by
// one values line ("11", "12", "13") per row, each ended by CR LF. The key field XC26ERNO is left
// out, so ImportFormat assigns a new number.
bool TDataDMS::ExportFormat(int no, const std::filesystem::path& file) {
  if (!open_) return false;
  std::string text;
  try {
    const std::optional<db::Record> head = db_.table(tbl::BTCEDRT).findKey("PK", {no});
    if (!head) return Fail(T(kNoFormat, std::to_string(no)));
    const db::Select mine = db::Select::on("PK", db::Range::equal({no}));
    const std::vector<db::Record> files = db_.table(tbl::BTCEDRF).read(mine);
    const std::vector<db::Record> items = db_.table(tbl::BTCEDFM).read(mine);

    struct Part {
      const char* table;
      const char* names;
      const char* values;
      const std::vector<db::Record>* rows;
    };
    // The single format record is wrapped in a vector so that all three parts loop over rows the
    // same way.
    const std::vector<db::Record> heads{*head};
    const Part parts[] = {
        {tbl::BTCEDRT, "01", "11", &heads}, {tbl::BTCEDRF, "02", "12", &files}, {tbl::BTCEDFM, "03", "13", &items}};
    for (const Part& p : parts) {
      const db::TableDef& def = Def(p.table);
      text += p.names;
      for (const db::FieldDef& f : def.fields)
        if (f.name != fld::XC26ERNO) text += "\t" + f.name;
      text += "\r\n";
      for (const db::Record& r : *p.rows) {
        text += p.values;
        for (const db::FieldDef& f : def.fields) {
          if (f.name == fld::XC26ERNO) continue;
          // A null field is written as an empty value, which ImportFormat reads back as null.
          std::string v = r.isNull(f.name) ? std::string() : r.value(f.name).toString();
          // The delimiter is written as two hex digits of its first byte, so a tab delimiter
          // becomes "09" and cannot split the line.
          if (f.name == fld::XC26EDMC && !v.empty()) {
            v = Hex2(static_cast<unsigned char>(v[0]));
          } else if (HoldsBreak(v)) {
            return Fail(T(kCannotExport, std::string(p.table) + "." + f.name + " \"" + v + "\""));
          }
          text += "\t" + v;
        }
        text += "\r\n";
      }
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // The whole text is built before writing, so a refused value leaves the target file untouched.
  std::string why;
  if (!platform::WriteFileReplacing(file, text, &why)) return Fail(T(kCannotWrite, file.string()) + ": " + why);
  return true;
}

std::optional<int> TDataDMS::ImportFormat(const std::filesystem::path& file) {
  if (!open_) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(T(kCannotRead, file.string()));
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  // bad() marks a read error; end of file alone ends the loop without one.
  if (in.bad()) {
    Fail(T(kCannotRead, file.string()));
    return std::nullopt;
  }

  // Every line is read and checked before anything is written: a refused file posts nothing.
  struct Row {
    const char* table;
    db::FieldValues values;
  };
  std::vector<Row> rows;
  std::vector<std::string> names;
  // Counts the "11" lines; exactly one is required.
  int heads = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string lineNo = std::to_string(n + 1);
    // Empty lines are skipped but still counted, so reported line numbers match the file.
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitTabs(line);
    // SplitTabs always returns a first field, so the kind can be taken even from a line without
    // tabs.
    const std::string kind = fields[0];
    fields.erase(fields.begin());
    // A names line sets the column names for the value lines after it, until the next names line.
    if (kind == "01" || kind == "02" || kind == "03") {
      names = std::move(fields);
      continue;
    }
    const char* table = kind == "11"   ? tbl::BTCEDRT
                        : kind == "12" ? tbl::BTCEDRF
                        : kind == "13" ? tbl::BTCEDFM
                                       : nullptr;
    if (!table) {
      Fail(T(kBadLine, lineNo));
      return std::nullopt;
    }
    // Order rule: "11", "12", "13" passes; a first value line "12" or a second "11" is refused.
    if ((kind == "11") != (heads == 0)) {  // the one "11" comes first, then only "12" and "13"
      Fail(T(kOneHeader));
      return std::nullopt;
    }
    if (kind == "11") ++heads;
    const db::TableDef& def = Def(table);
    Row row{table, {}};
    // Values are matched to names by position; extra values are ignored, and missing ones stay
    // absent and read as null.
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i) {
      const db::FieldDef* f = def.field(names[i]);
      // Unknown names, the key field and empty values are skipped, so the stored key is never
      // taken from the file.
      if (!f || f->name == fld::XC26ERNO || fields[i].empty()) continue;
      const std::string& v = fields[i];
      // The delimiter comes back from two hex digits and must lie from 01 to 7F: "09" gives a tab,
      // and "00" or "80" is refused.
      if (f->name == fld::XC26EDMC) {
        const std::optional<int> c = ParseHexByte(v);
        if (!c || *c < 1 || *c > 0x7F) {
          Fail(T(kInvalidValue, v) + " (" + f->name + ", " + lineNo + ")");
          return std::nullopt;
        }
        row.values.emplace_back(f->name, std::string(1, static_cast<char>(*c)));
      } else if (f->type == db::FieldType::Short) {
        const std::optional<std::int64_t> number = ParseDecimal(v);
        if (!number || *number < -32768 || *number > 32767) {
          Fail(T(kBadNumber, v) + " (" + f->name + ", " + lineNo + ")");
          return std::nullopt;
        }
        row.values.emplace_back(f->name, *number);
      } else {
        row.values.emplace_back(f->name, v);
      }
    }
    rows.push_back(std::move(row));
  }
  // Also catches a file with no value lines at all, where the loop's order test never ran.
  if (heads != 1) {
    Fail(T(kOneHeader));
    return std::nullopt;
  }

  // The rows as the checks of the editor see them.
  TDmsFormat format;
  std::vector<TDmsFile> files;
  std::vector<TDmsItem> items;
  // Each row is rebuilt as a record over all fields of its table so that ToFormat, ToFile and
  // ToItem, and then the editor's checks, can read it.
  for (const Row& row : rows) {
    std::vector<std::string> fieldNames;
    std::vector<Value> values;
    for (const auto& [n, v] : row.values) {
      fieldNames.push_back(n);
      values.push_back(v);
    }
    // A record over the row's own fields; absent fields read as null.
    const db::TableDef& def = Def(row.table);
    std::vector<std::string> all;
    std::vector<Value> allValues;
    for (const db::FieldDef& f : def.fields) {
      all.push_back(f.name);
      const auto it = std::find(fieldNames.begin(), fieldNames.end(), f.name);
      allValues.push_back(it == fieldNames.end() ? Value() : values[static_cast<std::size_t>(it - fieldNames.begin())]);
    }
    const db::Record r(std::make_shared<const std::vector<std::string>>(all), allValues, 0);
    if (std::string_view(row.table) == tbl::BTCEDRT) {
      format = ToFormat(r);
    } else if (std::string_view(row.table) == tbl::BTCEDRF) {
      files.push_back(ToFile(r));
    } else {
      items.push_back(ToItem(r));
    }
  }
  // The imported format must meet the editor's rules before anything is written.
  if (!CheckName(format.Name)) return std::nullopt;
  // TypeName accepts the codes of either family, so a menu-pricing format can be imported while
  // editing the parts list.
  if (!TypeName(format.Type)[0]) {
    Fail(T(kPleaseSelect, Caption(kCapType)));
    return std::nullopt;
  }
  // The record length counts only for layout "1"; the message names lines per send when that is
  // the failing value.
  if ((format.RecordLength && *format.RecordLength < 1 && format.Layout == "1") ||
      (format.LinesPerSend && *format.LinesPerSend < 1)) {
    Fail(T(kBadNumber, Caption(format.LinesPerSend && *format.LinesPerSend < 1 ? kCapLines : kCapLength)));
    return std::nullopt;
  }
  if (!CheckFiles(files) || !CheckItems(format, items)) return std::nullopt;
  if (NeedsWindow(format.Type) && format.Enabled && !NamesWindow(files)) {
    Fail(T(kPleaseInput, Caption(kCapWindow)));
    return std::nullopt;
  }

  try {
    db::Transaction tx(db_, {tbl::BTCEDRT, tbl::BTCEDRF, tbl::BTCEDFM});
    // The new number is taken inside the transaction that writes all three tables.
    const std::optional<int> no = NextNumber(tx);
    if (!no) {
      Fail(T(kNoMoreNumbers));
      return std::nullopt;
    }
    for (Row& row : rows) {
      // Every row receives the new number, tying the imported files and items to the new format.
      row.values.emplace_back(fld::XC26ERNO, *no);
      tx.table(row.table).append(row.values);
    }
    tx.commit();
    return no;
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return std::nullopt;
}

}  // namespace tarvo
