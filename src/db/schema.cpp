// The registry of every table layout, and the structure helpers.
//
// Layouts are written in a compact notation, parsed once:
//   fields  "VIN A17, XC26MVCT S, XC26HNKK $, XC26MKTM T, XC26UPTM D, XC26MVT1 M66"
//           "{PN}" in a width is the part-number width of the market (12 home, 30 other)
//   indexes "PK!=VIN; UPTM=XC26UPTM DESC" - name, "!" for unique, "=", fields; "PK" first.
#include "db/schema.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace tarvo::db {

namespace {

// One registry row: the table's name, folder, which editions exist, the markets it belongs to, and
// its layouts written in the field and index notation. Each fields string is read together with
// the indexes string that follows it, and build picks one such pair per market and edition.
struct Entry {
  const char* name;
  // Copied unchanged into TableInfo by registeredTables; nothing else in this code reads it.
  Home home;
  // False makes findTableDef refuse Edition::Cd for this table.
  bool cd;
  // False makes findTableDef refuse Edition::Local, and localTableDefs leaves the table out.
  bool local;
  // Read only by localTableDefs, which skips HomeOnly tables unless the market is Home and
  // OtherOnly tables unless it is Other.
  Markets markets;
  const char* description;
  const char* fields;  // the (only or CD) edition
  const char* indexes;
  const char* localFields;  // nullptr: the local edition is the same layout
  const char* localIndexes;
  const char* homeLocalFields;  // home market local edition, when it differs from localFields
  const char* homeLocalIndexes;
};

// clang-format off
const Entry kEntries[] = {
    // ---- catalogue folder (CatalogDB) ----
    {"BTCENVI", Home::CatalogDB, true, false, Markets::All, "vehicles by VIN; several records may share a VIN",
     "VIN A17, XC26EDST A2, MDLCD A4, MSCSPCCD A3, EXTCOLCD A3, ITRCOLCD A3, VALOFRDT A8",
     "PK=VIN", nullptr, nullptr, nullptr, nullptr},
    {"BTCEMDV", Home::CatalogDB, true, false, Markets::All, "model variation codes per model",
     "MDLCD A4, XC26MVCT S, XC26MVT1 M66",
     "PK!=MDLCD", nullptr, nullptr, nullptr, nullptr},
    {"BTCENOS", Home::CatalogDB, true, false, Markets::All, "option codes per model and MSC by production period",
     "MDLCD A4, MSCSPCCD A3, XC26ECSD A8, XC26ECED A8, XC26SYCD A5, XC26EOMX S, XC26OPT1 M90",
     "PK=MDLCD,MSCSPCCD,XC26ECSD; MDLMSC=MDLCD,MSCSPCCD", nullptr, nullptr, nullptr, nullptr},
    {"BTCEKAR", Home::CatalogDB, true, false, Markets::All, "model/category to model and MSC",
     "XC26AKAR A9, MDLCD A4, MSCSPCCD A3",
     "PK=XC26AKAR,MDLCD,MSCSPCCD; XC26AKAR=XC26AKAR", nullptr, nullptr, nullptr, nullptr},
    {"BTCENTX", Home::CatalogDB, true, false, Markets::All, "part lines of the catalogue text",
     "XC26PSNO A6, XC20DCOD A6, XC26APRT A10, XC26QTYK A1, XC26QTY2 S, XC26ESQ3 S, XC26ECSD A8, XC26ECED A8, "
     "CPRID A1, XC26KJCD A6, XC26SLSU S, XC26SKSU S, XC26SYCD A5, XC26TKT1 M6, XC26HPNK A1",
     "PK=XC26PSNO,XC26ESQ3; SECTION=XC26PSNO,XC26ESQ3; XC26APRT=XC26APRT; XC20DCOD=XC20DCOD,XC26PSNO,XC26APRT",
     nullptr, nullptr, nullptr, nullptr},
    {"BTCESES", Home::CatalogDB, true, false, Markets::All, "section pages: illustration file per section and period",
     "XC26PSNO A6, XC26ESQ3 S, XC26ILFL A7, XC26ECSD A8, XC26ECED A8, XC26SLSU S, XC26SKSU S, XC26SYCD A5, XC26TKT1 M6",
     "PK=XC26PSNO,XC26ESQ3", nullptr, nullptr, nullptr, nullptr},
    {"BTCESNM", Home::CatalogDB, true, false, Markets::All, "section names",
     "XC26ALAA A1, PCGPCONO A2, XC26PSNO A6, XC26ESEN A120",
     "PK=XC26ALAA,PCGPCONO,XC26PSNO; SECTION=XC26ALAA,XC26PSNO; PICINDEX=XC26ALAA,PCGPCONO,XC26PSNO",
     nullptr, nullptr, nullptr, nullptr},
    {"BTCEILB", Home::CatalogDB, true, false, Markets::All, "illustrations (figures) per section",
     "XC26ALAA A1, XC26PSNO A6, PCGIDINO A5, XC26ESQ3 S, XC26ILFL A7, XC26ECSD A8, XC26ECED A8, "
     "XC26SLSU S, XC26SKSU S, XC26SYCD A5, XC26TKT1 M6, XC26IDNM M1",
     "PK=XC26ALAA,XC26PSNO,PCGIDINO,XC26ESQ3; SECTION=XC26ALAA,XC26PSNO,XC26ESQ3", nullptr, nullptr, nullptr, nullptr},
    {"BTCECLR", Home::CatalogDB, true, false, Markets::All, "colour variants of parts",
     "XC26PSNO A6, XC20DCOD A6, XC26APRT A10, XC26AIRO A2, XC26ECSD A8, XC26ECED A8, XC26SYCD A5, "
     "XC26EIEC A3, XC26EIEI A1, XC26CLHM A6",
     "PK=XC26PSNO,XC20DCOD,XC26APRT,XC26AIRO; PARTS=XC26PSNO,XC20DCOD,XC26APRT", nullptr, nullptr, nullptr, nullptr},
    {"BTCEKIJ", Home::CatalogDB, true, false, Markets::All, "notes",
     "XC26ALAA A1, XC26KJCD A6, XC26ESQ2 S, XC26KJIF M10",
     "PK=XC26ALAA,XC26KJCD,XC26ESQ2", nullptr, nullptr, nullptr, nullptr},
    {"BTCEMPI", Home::CatalogDB, true, false, Markets::All, "pictorial-index groups by model variation",
     "PCGPCONO A2, XC26MV01 A6, XC26MV02 A6",
     "PK=PCGPCONO,XC26MV01,XC26MV02; PCGPCONO=PCGPCONO", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPIN", Home::CatalogDB, true, false, Markets::All, "pictorial-index names",
     "XC26ALAA A1, PCGPCONO A2, XC26PINM A50",
     "PK=XC26ALAA,PCGPCONO", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPII", Home::CatalogDB, true, false, Markets::All, "pictorial-index pictures",
     "PCGPCONO A2, XC26EIBN A2, XC26ILFL A7",
     "PK=PCGPCONO,XC26EIBN; PCGPCONO=PCGPCONO,XC26EIBN", nullptr, nullptr, nullptr, nullptr},
    {"BTCEAI2", Home::CatalogDB, true, false, Markets::All, "names of model-variation codes",
     "XC26ALAA A1, XC26MVCD A6, XC26MVKJ A40",
     "PK=XC26ALAA,XC26MVCD", nullptr, nullptr, nullptr, nullptr},

    // ---- CD folder (RootDB) ----
    {"BTCEVCC", Home::RootDB, true, false, Markets::All, "VDS to catalogue",
     "VDS A7, XC26AFRA A6, XC26ATOA A6, XC26GPCG A6",
     "PK=VDS,XC26AFRA,XC26GPCG; VDS=VDS,XC26AFRA", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPNM", Home::RootDB, true, false, Markets::All, "part names by D-code",
     "XC26ALAA A1, XC20DCOD A6, XC26PRNM A30",
     "PK=XC26ALAA,XC20DCOD", nullptr, nullptr, nullptr, nullptr},
    {"BTCECHR", Home::RootDB, true, false, Markets::All, "hot spots on illustrations",
     "XC26ILFL A7, XC26ECHK A1, XC26ECHR A12, XC26ECXS S, XC26ECYS S, XC26ECXE S, XC26ECYE S",
     "PK=XC26ILFL,XC26ECHK,XC26ECHR; FLCHR=XC26ILFL,XC26ECHK,XC26ECHR", nullptr, nullptr, nullptr, nullptr},
    {"BTCEAI1", Home::RootDB, true, false, Markets::All, "seat, door trim and grade by model, MSC and period",
     "XC26ALAA A1, MDLCD A4, MSCSPCCD A3, XC26ECSD A8, XC26ECED A8, XC26ESTD A3, XC26EDTD A3, XC26GRDD A20",
     "PK=XC26ALAA,MDLCD,MSCSPCCD,XC26ECSD; MDLMSC=XC26ALAA,MDLCD,MSCSPCCD", nullptr, nullptr, nullptr, nullptr},
    {"BTCESCR", Home::RootDB, true, false, Markets::All, "per-catalogue code list of the illustration screen",
     "XC26GPCG A6, XC26TKCL A3",
     "PK=XC26GPCG,XC26TKCL", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPCR", Home::RootDB, true, true, Markets::OtherOnly, "part-number cross references",
     "XC26EDST A2, XC26ALAA A1, XC26PN12 A12, XC26PN30 A30, XC26DISP A1, XC26PNF1 A1, XC26DS50 A50",
     "PK=XC26EDST,XC26ALAA,XC26PN12,XC26PN30",
     "XC26EDST A2, XC26ALAA A1, XC26PN12 A{PN}, XC26PN30 A30, XC26DISP A1, XC26PNF1 A1, XC26DS50 A50, XC26EUGR A1",
     "PK!=XC26EDST,XC26ALAA,XC26PN12,XC26PN30; PNEUGR=XC26PN12,XC26EUGR", nullptr, nullptr},
    {"BTCEPPC", Home::RootDB, true, true, Markets::All, "part prices",
     "XC26PN12 A12, XC26HNKK $, XC26ACSF A1, XC26ACHF A1",
     "PK!=XC26PN12",
     "XC26PN12 A30, XC26HNKK $, XC26DLPR $, XC26DNPR $",
     "PK!=XC26PN12",
     // home market: the supersession-CD edition is copied into the local folder
     "XC26PN12 A12, XC26HNKK $, XC26ACSF A1, XC26ACHF A1",
     "PK!=XC26PN12"},
    {"BTCEBRT", Home::RootDB, true, true, Markets::OtherOnly, "bulletin index",
     "XC26EDST A2, XC26ALAA A1, XC26GPCG A6, XC26PSNO A6, XC26APRT A10, PCGBLTNO A8, XC26BTNM A50, XC26BTFL A50",
     "PK=XC26EDST,XC26ALAA,XC26GPCG,XC26PSNO,XC26APRT,PCGBLTNO; "
     "SECTION=XC26EDST,XC26ALAA,XC26PSNO,XC26GPCG,XC26APRT,PCGBLTNO",
     "XC26EDST A2, XC26ALAA A1, XC26GPCG A6, XC26PSNO A6, XC26APRT A30, PCGBLTNO A8, XC26BTNM A50, XC26BTFL A50, "
     "XC26EUGR A1",
     "PK!=XC26EDST,XC26ALAA,XC26GPCG,XC26PSNO,XC26APRT,PCGBLTNO; "
     "SECTION=XC26EDST,XC26ALAA,XC26PSNO,XC26GPCG,XC26APRT,PCGBLTNO", nullptr, nullptr},
    {"BTCEHIS", Home::RootDB, true, true, Markets::All, "supersession history",
     "XC26HPNO A12, XC26ESQ2 S, XC26DPNO A12, XC26QTY2 S, PRTCMBID A2, XC26ZKKB A1, XC20DCOD A6",
     "PK!=XC26HPNO,XC26ESQ2",
     "XC26HPNO A{PN}, XC26ESQ2 S, XC26DPNO A{PN}, XC26QTY2 S, PRTCMBID A2, XC26ZKKB A1, XC20DCOD A6",
     "PK!=XC26HPNO,XC26ESQ2", nullptr, nullptr},
    {"BTCEMKD", Home::LocalDB, true, true, Markets::All, "folders of each CD with their update times",
     "XC26RLKB A1, XC26GHKB A1, XC26ECDV A1, XC26HDSF A1, XC26HDSK A64, XC26UPTM T",
     "PK!=XC26RLKB,XC26GHKB,XC26ECDV,XC26HDSF,XC26HDSK", nullptr, nullptr, nullptr, nullptr},

    // ---- local database (LocalDB) ----
    {"BTCECAT", Home::LocalDB, false, true, Markets::All, "catalogue register",
     "XC26GPCG A6, XC26ALAA A1, XC26CRNM A50, XC26CYYF A4, XC26CYMF A6, VIN A17, XC26RLKB A1, XC26GHKB A1, XC26ECDV A1",
     "PK=XC26GPCG,XC26ALAA,XC26CRNM; BTCECAT_2ND=XC26GPCG,XC26ALAA,XC26RLKB,XC26GHKB,XC26ECDV",
     nullptr, nullptr, nullptr, nullptr},
    {"BTCEKCT", Home::LocalDB, false, true, Markets::All, "model/category to catalogue",
     "XC26AKAR A9, XC26GPCG A6, XC26RLKB A1, XC26GHKB A1, XC26ECDV A1",
     "PK=XC26AKAR,XC26RLKB,XC26GHKB,XC26ECDV; XC26AKAR=XC26AKAR", nullptr, nullptr, nullptr, nullptr},
    {"BTCEVCT", Home::LocalDB, false, true, Markets::All, "VDS to CD",
     "VDS A7, XC26AFRA A6, XC26ATOA A6, XC26RLKB A1, XC26GHKB A1, XC26ECDV A1",
     "PK=XC26RLKB,VDS,XC26AFRA; VDS=VDS,XC26AFRA", nullptr, nullptr, nullptr, nullptr},
    {"BTCEVER", Home::LocalDB, false, true, Markets::All, "imported CDs",
     "XC26RLKB A1, XC26GHKB A1, XC26ECDV A1, XC26CVER A2, XC26CDDT A6",
     "PK!=XC26RLKB,XC26GHKB,XC26ECDV", nullptr, nullptr, nullptr, nullptr},
    {"BTCEU00", Home::LocalDB, false, true, Markets::HomeOnly, "parts companies",
     "XC26TPCD A2, XCMBHNNM A30",
     "PK!=XC26TPCD", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPIG", Home::LocalDB, false, true, Markets::All, "pictorial-index groups",
     "XC26ALAA A1, PCGPCON1 A1, XC26EPGR A1, XC26PGNM A20",
     "PK!=XC26ALAA,PCGPCON1,XC26EPGR", nullptr, nullptr, nullptr, nullptr},
    {"BTCEU04", Home::LocalDB, false, true, Markets::All, "names of supersession kinds",
     "XC26ALAA A1, PRTCMBID A2, XC26EUGN A20, XC26EUGM A50",
     "PK!=XC26ALAA,PRTCMBID", nullptr, nullptr, nullptr, nullptr},
    {"BTCEPRV", Home::LocalDB, false, true, Markets::All, "vehicle history",
     "XC26MKTM T, VIN A17, XC26KAR A9, XC26GPCG A6, XC26LCNO A20, XC26CTNO A8",
     "PK!=XC26MKTM; AIC=VIN,XC26GPCG", nullptr, nullptr,
     "XC26MKTM T, VIN A17, XC26KAR A9, XC26GPCG A6, XC26LCNO A20, XC26CTNO A8",
     "PK!=XC26MKTM; AIC=VIN,XC26KAR,XC26GPCG"},
    {"BTCEBMK", Home::LocalDB, false, true, Markets::All, "bookmarks on figures",
     "XC26GPCG A6, XC26PSNO A6, PCGIDINO A5, XC26KJ20 A60, XC26UPTM T",
     "PK!=XC26GPCG,XC26PSNO,PCGIDINO; UPTM=XC26UPTM DESC", nullptr, nullptr, nullptr, nullptr},
    {"BTCEJB1", Home::LocalDB, false, true, Markets::All, "job headers",
     "XC26JBNO A8, XTOKUICD A8, XC26ETAN A6, XC26KJ20 A40, VIN A17, XC26AKAR A9, XC26GPCG A6, XC26CVER A2, "
     "XC26LCNO A20, XC26CTNO A8, XC26UPTM D, XC26MKTM D",
     "PK!=XC26JBNO; UPTM=XC26UPTM DESC", nullptr, nullptr, nullptr, nullptr},
    {"BTCEJB2", Home::LocalDB, false, true, Markets::All, "job lines",
     "XC26JBNO A8, XC26ESQ4 S, XC26PSNO A6, XC20DCOD A6, XC26PRNM A30, XC26PN30 A30, XC26QTYK A1, XC26QTY2 S, "
     "XC26EQT2 S, XC26HPNK A1, XC26ACSF A1, XC26ACHF A1, XC26HNKK $",
     "PK!=XC26JBNO,XC26ESQ4", nullptr, nullptr, nullptr, nullptr},
    {"BTCEMEM", Home::LocalDB, false, true, Markets::All, "memo attachments",
     "XC26GPCG A6, XC26EUGR A1, XC26MKCD A5, XC26PSNO A6, XC20DCOD A6, XC26PN12 A{PN}, XC26QTYK A1, XC26QTY2 S, "
     "XC26EHIK A1, XC26DEYM A6",
     "PK!=XC26GPCG,XC26EUGR,XC26MKCD; "
     "GENERAL=XC26EHIK,XC26GPCG,XC26PSNO,XC20DCOD,XC26PN12,XC26QTYK,XC26QTY2; CATALL=XC26GPCG,XC26EHIK,XC26PN12",
     nullptr, nullptr, nullptr, nullptr},
    {"BTCEMEC", Home::LocalDB, false, true, Markets::All, "memo texts",
     "XC26ALAA A1, XC26GPCG A6, XC26EUGR A1, XC26MKCD A5, XC26MKNM M1",
     "PK!=XC26ALAA,XC26GPCG,XC26EUGR,XC26MKCD", nullptr, nullptr, nullptr, nullptr},
    {"BTCENLI", Home::LocalDB, false, true, Markets::OtherOnly, "licence plates",
     "XC26LCNO A20, XC26EDST A2, VIN A17, XC26EUGR A1",
     "PK!=XC26LCNO,XC26EDST; VINEDST=VIN,XC26EDST", nullptr, nullptr, nullptr, nullptr},
    {"BTCECST", Home::LocalDB, false, true, Markets::OtherOnly, "customers",
     "XC26CTNO A8, XC26LTNM A50, XC26FTNM A30, XC26EDST A2, VIN A17, XC26ADDR A150, XC26TEL1 A15, XC26TEL2 A15, "
     "XC26POST A8, XC26EUGR A1",
     "PK!=XC26CTNO; VINEDST=VIN,XC26EDST", nullptr, nullptr, nullptr, nullptr},

    // ---- DMS transfer formats (LocalDB) ----
    {"BTCEDRT", Home::LocalDB, false, true, Markets::All, "DMS transfer format headers",
     "XC26ERNO S, XC26ERNM A10, XC26ERTY A1, XC26EYKB A1, XC26EFMT A1, XC26EDMC A1, XC26ERLN S, XC26LFYN A1, "
     "XC26ESND S, XC26EBSQ S",
     "PK!=XC26ERNO", nullptr, nullptr, nullptr, nullptr},
    {"BTCEDRF", Home::LocalDB, false, true, Markets::All, "files, window or program of a DMS transfer format",
     "XC26ERNO S, XC26EFKB A1, XC26EFNO S, XC26EFPT M1, XC26CLNM A100",
     "PK!=XC26ERNO,XC26EFKB,XC26EFNO", nullptr, nullptr, nullptr, nullptr},
    {"BTCEDFM", Home::LocalDB, false, true, Markets::All, "items of a DMS transfer format file",
     "XC26ERNO S, XC26EFKB A1, XC26EFNO S, XC26ESNO S, XC26EDTK A2, XC26EDTZ M1, XC26ESPS S, XC26ECCN S, "
     "XC26ELIN S, XC26EOSP S, XC26EOEP S, XC26ECHI A1, XC26EWTT S",
     "PK!=XC26ERNO,XC26EFKB,XC26EFNO,XC26ESNO", nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

std::vector<std::string> split(std::string_view s, char sep) {
  // Splits at every separator, trims each piece and drops the empty ones. For example "A, ,B,"
  // gives {"A","B"}, and an empty or all-blank string gives an empty vector.
  std::vector<std::string> out;
  std::size_t start = 0;
  // The <= lets the piece after the last separator be read. When start equals the size, find
  // returns npos, end becomes the size and the piece is empty, so nothing is added.
  while (start <= s.size()) {
    std::size_t end = s.find(sep, start);
    if (end == std::string_view::npos) end = s.size();
    std::string part(platform::Trim(s.substr(start, end - start), platform::kWhitespace));
    if (!part.empty()) out.push_back(part);
    // After the final piece, end is the size, so start becomes size + 1 and the loop stops.
    start = end + 1;
  }
  return out;
}

// Turns "NAME TW" items into fields. The name runs up to the first space, T is the type letter and
// W the width digits. For example "XC26PN12 A{PN}" with Market::Home gives an Alpha field of width
// 12, and "XC26HNKK $" gives a Currency field. The width is read only for A and M; for the other
// letters anything after the letter is ignored.
std::vector<FieldDef> parseFields(const std::string& table, std::string_view layout, Market market) {
  std::vector<FieldDef> fields;
  for (const std::string& item : split(layout, ',')) {
    auto sp = item.find(' ');
    if (sp == std::string::npos) throw DbError("registry: bad field '" + item + "' in " + table);
    FieldDef f;
    f.name = item.substr(0, sp);
    // split already trimmed the item, so a space found inside it always has a non-blank character
    // after it, and type[0] below always exists.
    std::string type(platform::Trim(item.substr(sp + 1), platform::kWhitespace));
    // Everything after the type letter. It is empty for the one-letter types S, $, T and D.
    std::string width = type.size() > 1 ? type.substr(1) : std::string();
    // Market-dependent part-number width: 12 for the home market, 30 for any other. This is why a
    // table such as BTCEMEM parses differently per market and why the cache key carries the
    // market.
    if (width == "{PN}") width = market == Market::Home ? "12" : "30";
    switch (type[0]) {
      case 'A':
        f.type = FieldType::Alpha;
        f.width = std::stoi(width);
        break;
      case 'M':
        f.type = FieldType::Memo;
        f.width = std::stoi(width);
        break;
      case 'S':
        f.type = FieldType::Short;
        break;
      case '$':
        f.type = FieldType::Currency;
        break;
      case 'T':
        f.type = FieldType::Timestamp;
        break;
      case 'D':
        f.type = FieldType::Date;
        break;
      default:
        throw DbError("registry: bad type '" + type + "' in " + table);
    }
    fields.push_back(std::move(f));
  }
  return fields;
}

// Turns "NAME!=F1,F2 DESC; ..." into index definitions. For example "PK!=XC26PN12" gives a unique
// index PK on one ascending field, and "UPTM=XC26UPTM DESC" gives a non-unique index with one
// descending field. The index order in the string is kept, and so is the field order inside each
// index.
std::vector<IndexDef> parseIndexes(const std::string& table, std::string_view layout) {
  std::vector<IndexDef> indexes;
  for (const std::string& item : split(layout, ';')) {
    auto eq = item.find('=');
    if (eq == std::string::npos) throw DbError("registry: bad index '" + item + "' in " + table);
    IndexDef ix;
    ix.name = std::string(platform::Trim(item.substr(0, eq), platform::kWhitespace));
    // A trailing "!" on the name marks the index unique and is removed from the name, so "PK!" and
    // "PK" name the same index.
    if (!ix.name.empty() && ix.name.back() == '!') {
      ix.unique = true;
      ix.name.pop_back();
    }
    for (const std::string& f : split(item.substr(eq + 1), ',')) {
      IndexField field;
      auto sp = f.find(' ');
      // With no space, substr(0, npos) takes the whole item as the field name.
      field.name = f.substr(0, sp);
      // Only a word matching "DESC" in any case makes the field descending; any other text after
      // the space leaves it ascending.
      field.descending =
          sp != std::string::npos &&
          platform::EqualNoCase(platform::Trim(std::string_view(f).substr(sp), platform::kWhitespace), "DESC");
      ix.fields.push_back(field);
    }
    indexes.push_back(std::move(ix));
  }
  return indexes;
}

// The query is upper-cased before the comparison, so "btcejb1" finds BTCEJB1; registry names are
// all upper-case. The search is linear and returns nullptr for an unknown name.
const Entry* findEntry(std::string_view name) {
  const std::string u = platform::UpperAscii(name);
  for (const Entry& e : kEntries)
    if (u == e.name) return &e;
  return nullptr;
}

// Parsed layouts, built on first use: key = name + market + edition.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<TableDef>> defs;
};
// A function-local static, so construction on first call is thread-safe under C++11 rules.
Cache& cache() {
  static Cache c;
  return c;
}

// Chooses the layout strings, then parses them or returns the cached result. For BTCEPPC, the Cd
// edition and the home Local edition both read "XC26PN12 A12 ...", while the other-market Local
// edition reads "XC26PN12 A30 ...". For BTCEPRV, which has no localFields, the home Local edition
// gets index AIC=VIN,XC26KAR,XC26GPCG and the other markets get AIC=VIN,XC26GPCG.
const TableDef* build(const Entry& e, Market market, Edition edition) {
  const char* fields = e.fields;
  const char* indexes = e.indexes;
  if (edition == Edition::Local) {
    // The home-market local strings take precedence over localFields, and only for Edition::Local.
    if (market == Market::Home && e.homeLocalFields) {
      fields = e.homeLocalFields;
      indexes = e.homeLocalIndexes;
    } else if (e.localFields) {
      fields = e.localFields;
      indexes = e.localIndexes;
    }
  }
  // For example "BTCEMEM/H/L". The key is built from the requested market and edition, not from
  // the strings chosen.
  const std::string key =
      std::string(e.name) + (market == Market::Home ? "/H/" : "/O/") + (edition == Edition::Local ? "L" : "C");
  Cache& c = cache();
  // The lock is held through parsing, so two threads cannot build the same key twice. A parse that
  // throws leaves the map unchanged, and the next call parses again.
  std::lock_guard lock(c.mutex);
  auto it = c.defs.find(key);
  if (it != c.defs.end()) return it->second.get();
  auto def = std::make_unique<TableDef>();
  def->name = e.name;
  def->fields = parseFields(e.name, fields, market);
  def->indexes = parseIndexes(e.name, indexes);
  const TableDef* raw = def.get();
  c.defs.emplace(key, std::move(def));
  return raw;
}

// Gives the one-character type code of the notation, for shortType. The "?" is reached only for a
// value outside the enum.
std::string typeName(FieldType t) {
  switch (t) {
    case FieldType::Alpha:
      return "A";
    case FieldType::Short:
      return "S";
    case FieldType::Currency:
      return "$";
    case FieldType::Timestamp:
      return "T";
    case FieldType::Date:
      return "D";
    case FieldType::Memo:
      return "M";
  }
  return "?";
}

std::string describeIndex(const IndexDef& ix) {
  std::string s = "(";
  for (std::size_t i = 0; i < ix.fields.size(); ++i) {
    if (i) s += ", ";
    s += ix.fields[i].name;
    if (ix.fields[i].descending) s += " DESC";
  }
  s += ")";
  if (ix.unique) s += " unique";
  return s;
}

}  // namespace

// Gives the SQL type written into CREATE TABLE; parseDeclaredType reads it back. For example Alpha
// 17 gives "VARCHAR(17)" and Memo 66 gives "MEMO TEXT(66)". Short, Currency, Timestamp and Date
// carry no width.
std::string FieldDef::declaredType() const {
  switch (type) {
    case FieldType::Alpha:
      return "VARCHAR(" + std::to_string(width) + ")";
    case FieldType::Short:
      return "SMALLINT";
    case FieldType::Currency:
      return "MONEY";
    case FieldType::Timestamp:
      return "TIMESTAMP";
    case FieldType::Date:
      return "DATE";
    // "MEMO TEXT": the word TEXT gives the column text affinity, so memo text such as a code
    // table "000012" is never turned into a number by SQLite.
    case FieldType::Memo:
      return "MEMO TEXT(" + std::to_string(width) + ")";
  }
  return {};
}

// A short form for messages: "A 17" or "M 66" for sized types, and a single code such as "S"
// otherwise.
std::string FieldDef::shortType() const {
  if (type == FieldType::Alpha || type == FieldType::Memo) return typeName(type) + " " + std::to_string(width);
  return typeName(type);
}

// The inverse of declaredType, used to read a stored column type. Case and outer blanks are
// ignored. For example "memo text(66)" gives Memo 66, and a plain "MEMO(10)" is also accepted. A
// width is required for VARCHAR and MEMO and refused for the other types, so "VARCHAR" or
// "SMALLINT(5)" give nullopt, as does any other type name.
std::optional<FieldDef> parseDeclaredType(std::string_view name, std::string_view declared) {
  std::string d = platform::UpperAscii(platform::Trim(declared, platform::kWhitespace));
  std::string base = d;
  std::optional<int> width;
  auto lp = d.find('(');
  if (lp != std::string::npos) {
    auto rp = d.find(')', lp);
    // The closing parenthesis must be the last character. "VARCHAR(10) X" is refused rather than
    // read as width 10.
    if (rp == std::string::npos || rp != d.size() - 1) return std::nullopt;
    std::string num(platform::Trim(d.substr(lp + 1, rp - lp - 1), platform::kWhitespace));
    // At most six plain digits, so std::stoi below cannot run out of int range or meet a sign.
    if (num.empty() || num.size() > 6 ||
        !std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    width = std::stoi(num);
    base = std::string(platform::Trim(d.substr(0, lp), platform::kWhitespace));
  }
  FieldDef f;
  f.name = std::string(name);
  if (base == "VARCHAR" && width) {
    f.type = FieldType::Alpha;
    f.width = *width;
  } else if ((base == "MEMO TEXT" || base == "MEMO") && width) {
    f.type = FieldType::Memo;
    f.width = *width;
  } else if (base == "SMALLINT" && !width)
    f.type = FieldType::Short;
  else if (base == "MONEY" && !width)
    f.type = FieldType::Currency;
  else if (base == "TIMESTAMP" && !width)
    f.type = FieldType::Timestamp;
  else if (base == "DATE" && !width)
    f.type = FieldType::Date;
  else
    return std::nullopt;
  return f;
}

// Matches names exactly, case included, and returns the first match or nullptr.
const FieldDef* TableDef::field(std::string_view fieldName) const {
  for (const FieldDef& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// Gives the position in layout order, or -1 when the layout has no such field.
int TableDef::fieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == fieldName) return static_cast<int>(i);
  return -1;
}

// An empty name stands for the primary index; otherwise this is an exact name match.
const IndexDef* TableDef::index(std::string_view indexName) const {
  if (indexName.empty()) return primary();
  for (const IndexDef& ix : indexes)
    if (ix.name == indexName) return &ix;
  return nullptr;
}

// The primary index is the one named idx::PK. This returns nullptr when the layout has none.
const IndexDef* TableDef::primary() const {
  for (const IndexDef& ix : indexes)
    if (ix.name == idx::PK) return &ix;
  return nullptr;
}

// Returns CREATE TABLE first, then one CREATE [UNIQUE] INDEX per index in layout order; the table
// statement must run before the index statements. For BTCEBMK this is the table with its five
// columns, a unique index PK on three fields, and index UPTM on XC26UPTM DESC. Every identifier
// goes through QuoteSqlIdentifier.
std::vector<std::string> TableDef::createStatements() const {
  std::vector<std::string> out;
  std::string sql = "CREATE TABLE " + platform::QuoteSqlIdentifier(name) + " (";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) sql += ", ";
    sql += platform::QuoteSqlIdentifier(fields[i].name) + " " + fields[i].declaredType();
  }
  sql += ")";
  out.push_back(sql);
  for (const IndexDef& ix : indexes) {
    std::string s = std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX " +
                    platform::QuoteSqlIdentifier(ix.name) + " ON " + platform::QuoteSqlIdentifier(name) + " (";
    for (std::size_t i = 0; i < ix.fields.size(); ++i) {
      if (i) s += ", ";
      s += platform::QuoteSqlIdentifier(ix.fields[i].name) + (ix.fields[i].descending ? " DESC" : "");
    }
    s += ")";
    out.push_back(s);
  }
  return out;
}

// Lists how `actual` departs from `expected` in this order: missing fields or fields of another
// type or width, extra fields, then field order, then missing or differing indexes, then extra
// indexes. An empty result means the structures agree.
std::vector<StructureDifference> compareStructures(const TableDef& expected, const TableDef& actual) {
  using K = StructureDifference::Kind;
  std::vector<StructureDifference> out;
  for (const FieldDef& f : expected.fields) {
    const FieldDef* a = actual.field(f.name);
    if (!a)
      out.push_back({K::MissingField, f.name, "field " + f.name + " (" + f.shortType() + ") is missing"});
    else if (a->type != f.type || a->width != f.width)
      out.push_back({K::FieldType, f.name, "field " + f.name + ": " + a->shortType() + " instead of " + f.shortType()});
  }
  for (const FieldDef& f : actual.fields)
    if (!expected.field(f.name))
      out.push_back({K::ExtraField, f.name, "field " + f.name + " (" + f.shortType() + ") is not expected"});
  // order of the fields both have
  std::vector<std::string> e, a;
  for (const FieldDef& f : expected.fields)
    if (actual.field(f.name)) e.push_back(f.name);
  for (const FieldDef& f : actual.fields)
    if (expected.field(f.name)) a.push_back(f.name);
  for (std::size_t i = 0; i < e.size(); ++i)
    if (e[i] != a[i]) {
      out.push_back({K::FieldOrder, e[i], "field " + e[i] + " is out of order"});
      break;
    }
  // Indexes are matched by name. With several actual indexes of one name, the last one found is
  // the one compared. Only fields and uniqueness are compared.
  for (const IndexDef& ix : expected.indexes) {
    const IndexDef* b = nullptr;
    for (const IndexDef& c : actual.indexes)
      if (c.name == ix.name) b = &c;
    if (!b)
      out.push_back({K::MissingIndex, ix.name, "index " + ix.name + " " + describeIndex(ix) + " is missing"});
    else if (!(b->fields == ix.fields && b->unique == ix.unique))
      out.push_back({K::IndexDiffers, ix.name,
                     "index " + ix.name + ": " + describeIndex(*b) + " instead of " + describeIndex(ix)});
  }
  for (const IndexDef& ix : actual.indexes) {
    bool found = false;
    for (const IndexDef& c : expected.indexes)
      if (c.name == ix.name) found = true;
    if (!found)
      out.push_back({K::ExtraIndex, ix.name, "index " + ix.name + " " + describeIndex(ix) + " is not expected"});
  }
  return out;
}

// Only a setting equal to kHomeMarket after trimming gives Market::Home. Anything else, empty
// included, gives Market::Other.
Market marketFromSetting(std::string_view simuke) {
  return platform::Trim(simuke, platform::kWhitespace) == kHomeMarket ? Market::Home : Market::Other;
}

// Built once, thread-safely, in registry order. It copies only the descriptive columns, so no
// layout is parsed here.
const std::vector<TableInfo>& registeredTables() {
  static const std::vector<TableInfo> list = [] {
    std::vector<TableInfo> v;
    for (const Entry& e : kEntries) v.push_back({e.name, e.home, e.cd, e.local, e.markets, e.description});
    return v;
  }();
  return list;
}

// The query is upper-cased like findEntry's, so lookups ignore case. Returns nullptr for an
// unknown name.
const TableInfo* findTableInfo(std::string_view name) {
  const std::string u = platform::UpperAscii(name);
  for (const TableInfo& t : registeredTables())
    if (t.name == u) return &t;
  return nullptr;
}

// Returns nullptr rather than throwing; tableDef gives the reason. Edition::Default is answered
// only when the table has a single layout: BTCENVI gives its Cd layout and BTCEMKD its Local one,
// while BTCEPPC, with distinct CD and local layouts, gives nullptr. BTCEPRV has no CD edition, so
// Default resolves to Local and build still applies its home-market strings.
const TableDef* findTableDef(std::string_view name, Market market, Edition edition) {
  const Entry* e = findEntry(name);
  if (!e) return nullptr;
  // A table is ambiguous only when it has both editions and a separate local layout.
  const bool differs = e->cd && e->local && (e->localFields || e->homeLocalFields);
  switch (edition) {
    case Edition::Default:
      if (differs) return nullptr;
      edition = e->local ? Edition::Local : Edition::Cd;
      break;
    case Edition::Cd:
      if (!e->cd) return nullptr;
      break;
    case Edition::Local:
      if (!e->local) return nullptr;
      break;
  }
  return build(*e, market, edition);
}

// Repeats the lookup to work out why it failed. The checks run in order: an unknown name, then an
// ambiguous Default, then a missing CD or local edition.
const TableDef& tableDef(std::string_view name, Market market, Edition edition) {
  if (const TableDef* d = findTableDef(name, market, edition)) return *d;
  const Entry* e = findEntry(name);
  if (!e) throw DbError("Table " + std::string(name) + " is not a known table");
  if (edition == Edition::Default)
    throw DbError("Table " + std::string(name) + " has a CD and a local edition; say which one");
  throw DbError("Table " + std::string(name) + " has no " + (edition == Edition::Cd ? "CD" : "local") + " edition");
}

// Returns the local layout of every local table the market may hold, in registry order. For
// Market::Other it leaves out BTCEU00 but includes BTCEPCR, BTCEBRT, BTCENLI and BTCECST. Each
// layout comes from the cache or is parsed here, so a bad registry entry throws DbError or
// std::invalid_argument.
std::vector<const TableDef*> localTableDefs(Market market) {
  std::vector<const TableDef*> out;
  for (const Entry& e : kEntries) {
    if (!e.local) continue;
    if (e.markets == Markets::HomeOnly && market != Market::Home) continue;
    if (e.markets == Markets::OtherOnly && market != Market::Other) continue;
    out.push_back(build(e, market, Edition::Local));
  }
  return out;
}

}  // namespace tarvo::db
