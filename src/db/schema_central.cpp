/*
 * Builds the central table layouts once from compact column strings and renders them as PostgreSQL
 * statements. Table() turns each layout string into a CentralColumn through Column(), and Build()
 * lists the tables. centralTableDefs() keeps that list in a function-local static, so every lookup
 * returns pointers into the same vector. The column and table lookups upper-case the requested
 * name and compare it exactly with the stored names, which are all written in upper case.
 * columnList and createStatement both walk the columns in declared order, so a select list and the
 * created table agree column for column.
 */
#include "db/schema_central.h"

#include "platform/text.h"

namespace tarvo::db {

namespace {

// "NAME Wn" Unicode text of n characters, "NAME I" integer, "NAME Dp.s" decimal.
CentralColumn Column(std::string_view layout) {
  // The name is everything before the first blank and the type code is the rest: "XC26PN12 W12"
  // gives name "XC26PN12" and t "W12".
  const auto blank = layout.find(' ');
  CentralColumn c;
  c.name = std::string(layout.substr(0, blank));
  const std::string_view t = layout.substr(blank + 1);
  // "W12" gives a text of width 12, from the digits after the code letter.
  if (t[0] == 'W') {
    c.type = CentralType::Text;
    c.width = std::stoi(std::string(t.substr(1)));
  } else if (t[0] == 'I') {
    c.type = CentralType::Integer;
  } else {
    c.type = CentralType::Decimal;
    const auto dot = t.find('.');
    c.width = std::stoi(std::string(t.substr(1, dot - 1)));
    c.scale = std::stoi(std::string(t.substr(dot + 1)));
  }
  return c;
}

// The columns are parsed in the order given, and that order is the table's column order. The key
// names are stored as given and are not checked against the columns.
CentralTableDef Table(const char* name, bool prefixed, bool readOnly, const char* description,
                      std::vector<std::string_view> columns, std::vector<std::string> key) {
  CentralTableDef t{name, prefixed, readOnly, description, {}, std::move(key)};
  for (auto c : columns) t.columns.push_back(Column(c));
  return t;
}

std::vector<CentralTableDef> Build() {
  // clang-format off
  return {
      Table("BTCEPCR", true, false, "part-number conversions per destination and language",
            {"XC26EDST W2", "XC26ALAA W1", "XC26PN12 W12", "XC26PN30 W30", "XC26DISP W1", "XC26PNF1 W1",
             "XC26DS50 W150", "XC26DS51 W150"},
            {"XC26EDST", "XC26ALAA", "XC26PN12", "XC26PN30"}),
      Table("BTCEBRT", true, false, "service and parts bulletins per destination and language",
            {"XC26EDST W2", "XC26ALAA W1", "XC26GPCG W6", "XC26PSNO W6", "XC26APRT W10", "PCGBLTNO W8",
             "XC26BTNM W150", "XC26BTN1 W150", "XC26BTFL W50"},
            {"XC26EDST", "XC26ALAA", "XC26GPCG", "XC26PSNO", "XC26APRT", "PCGBLTNO"}),
      Table("BTCEMEM", false, false, "memo heads per destination group and group code",
            {"XC26SIMK W3", "XC26EUGR W10", "XC26GPCG W6", "XC26MKCD W5", "XC26PSNO W6", "XC20DCOD W6",
             "XC26PN12 W12", "XC26QTYK W1", "XC26QTY2 I", "XC26EHIK W1", "XC26DEYM W6"},
            {"XC26SIMK", "XC26EUGR", "XC26GPCG", "XC26MKCD"}),
      Table("BTCEMEC", false, false, "memo texts per language",
            {"XC26SIMK W3", "XC26EUGR W10", "XC26GPCG W6", "XC26MKCD W5", "XC26ALAA W1", "XC26MKNM W300"},
            {"XC26SIMK", "XC26EUGR", "XC26GPCG", "XC26MKCD", "XC26ALAA"}),
      Table("BTCEPRC", true, false, "list prices",
            {"XC26PN12 W12", "XC26HNKK I", "XC26ACSF W1", "XC26ACHF W1"},
            {"XC26PN12"}),
      Table("BTCEUSR", false, false, "users of the catalogue",
            {"XC26EUSR W20", "XC26ESSQ W1", "XC26EUSN W90", "XC26ECSD W8", "XC26ECED W8", "XC26BIKO W150",
             "XC26TPCD W2", "XC26EUGR W10", "XC26EDST W2", "XC26ALAA W1", "XC26ALAB W1", "XC26EUCN W1",
             "XC26EUHS W1", "XC26MAIL W50", "XC26TAX1 D3.1"},
            {"XC26EUSR"}),
      Table("BTCEALA", false, false, "languages with their character sets and fonts",
            {"XC26ALAA W1", "XC26ALNM W90", "XC26CSET W50", "XC26FONT W50", "XC26FCST W50", "XC26FSIZ I"},
            {"XC26ALAA"}),
      Table("BTCEDST", false, true, "destinations",
            {"XC26EDST W2", "XC26EDSM W90", "XC26SIMK W3"},
            {"XC26EDST"}),
      Table("BTCECAT", false, true, "catalogues",
            {"XC26GPCG W6", "XC26CRNM W50"},
            {"XC26GPCG"}),
  };
  // clang-format on
}

}  // namespace

// Text widths count characters, because the central texts are Unicode varchar.
std::string CentralColumn::sqlType() const {
  switch (type) {
    case CentralType::Text:
      return "varchar(" + std::to_string(width) + ")";
    case CentralType::Integer:
      return "integer";
    case CentralType::Decimal:
      return "numeric(" + std::to_string(width) + "," + std::to_string(scale) + ")";
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

const CentralColumn* CentralTableDef::column(std::string_view columnName) const {
  for (const auto& c : columns)
    if (platform::UpperAscii(std::string(columnName)) == c.name) return &c;
  return nullptr;
}

std::string CentralTableDef::columnList() const {
  std::string s;
  // A separator goes only before the second and later names, giving "A, B, C". A table without
  // columns gives "".
  for (const auto& c : columns) s += (s.empty() ? "" : ", ") + c.name;
  return s;
}

// For BTCECAT with schema "tarvo" this gives "create table tarvo.BTCECAT (XC26GPCG varchar(6),
// XC26CRNM varchar(50), constraint BTCECAT_PK primary key (XC26GPCG))". Each column ends with ",
// ", so the constraint follows directly, and the schema is inserted unquoted.
std::string CentralTableDef::createStatement(const std::string& schema) const {
  std::string s = "create table " + schema + "." + name + " (";
  for (const auto& c : columns) s += c.name + " " + c.sqlType() + ", ";
  s += "constraint " + name + "_PK primary key (";
  for (std::size_t i = 0; i < key.size(); ++i) s += (i ? ", " : "") + key[i];
  return s + "))";
}

const std::vector<CentralTableDef>& centralTableDefs() {
  // Built on the first call; a function-local static is initialised once, even with concurrent
  // first calls. Pointers into it stay valid to the end of the program.
  static const std::vector<CentralTableDef> defs = Build();
  return defs;
}

const CentralTableDef* findCentralTableDef(std::string_view name) {
  // Upper-cases the name once, then scans linearly; an unknown name yields nullptr.
  const std::string upper = platform::UpperAscii(std::string(name));
  for (const auto& t : centralTableDefs())
    if (t.name == upper) return &t;
  return nullptr;
}

}  // namespace tarvo::db
