// A small installation for the illustration data module, written table by table: one CD folder
// (RootDB), one catalogue folder in it (CatalogDB) and a local folder (LocalDB), each holding
// only the rows a test adds, in a test::ViewerInstallation. The start-up data module is bound to
// them directly (ViewerInstallation::Bind).
#pragma once

#include "common/appenv.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/installation.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/startup/tdatatop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

namespace fs = std::filesystem;
namespace tbl = db::tbl;
namespace fld = db::fld;

// Catalogue folder created under the CD folder; the constructor binds the start-up module to it,
// and it is written into every BTCESCR row.
inline constexpr const char* kCatalogue = "KS2101";
inline constexpr const char* kOpenFrom = "00000000";
inline constexpr const char* kOpenTo = "99999999";

// Applicability fields of a row.
struct App {
  // The defaults span every eight-digit value; AddApp writes from and to into XC26ECSD and
  // XC26ECED, and base into XC26SYCD.
  std::string from = kOpenFrom, to = kOpenTo, base;
  // AddApp pads or cuts each code to six characters and joins them into one field, options before
  // variations; the two list sizes are stored as separate counts.
  std::vector<std::string> options, variations;
};

// AddLine turns this into one row; a default line has quantity 1 with quantity key "1", colour
// flag "0", kind "0", no note and the open applicability range.
struct Line {  // BTCENTX
  std::string dcode, part;
  int qty = 1;
  std::string qtyKey = "1";
  App app;
  std::string colourFlag = "0";
  std::string note;
  std::string kind = "0";
};

// The constructor's input: market also picks the Locale country ("JP" only for "TJB", "GB"
// otherwise), hiseibi and group go into the Option settings, and supersessionTable set to false
// removes the local BTCEHIS file after bootstrapping.
struct Settings {
  std::string market = "TJB";
  std::string hiseibi = "Y";
  bool supersessionTable = true;  // BTCEHIS in the local folder
  std::string group = "A";
};

class Installation {
public:
  // inst_ is declared before market_, so it is built first and market_ can read inst_.Market()
  // here; the table definitions below depend on that market.
  explicit Installation(const Settings& s = {})
      : inst_({.market = s.market,
               .settings = {{"Option", {{"Hiseibi", s.hiseibi}, {"Group", s.group}}},
                            {"Locale", {{"Country", s.market == "TJB" ? "JP" : "GB"}}}},
               .label = "browse"}),
        market_(inst_.Market()) {
    cd_ = inst_.Cd();
    cat_ = cd_ / kCatalogue;
    local_ = inst_.Local();
    // cd_ comes from the installation, but the catalogue subfolder does not; it must exist before
    // catW_ is pointed at it and its tables are created.
    fs::create_directories(cat_);
    catW_.setPath(cat_);
    rootW_.setPath(cd_);
    // Catalogue tables go into the catalogue folder, each with the definition for this market.
    for (const char* t : {tbl::BTCENTX, tbl::BTCECLR, tbl::BTCEKIJ, tbl::BTCESES, tbl::BTCEILB, tbl::BTCESNM})
      catW_.createTable(db::tableDef(t, market_));
    // CD-root tables with the default definition for the market.
    for (const char* t : {tbl::BTCEPNM, tbl::BTCECHR, tbl::BTCESCR}) rootW_.createTable(db::tableDef(t, market_));
    // These three CD-root tables are created with the db::Edition::Cd definition instead.
    for (const char* t : {tbl::BTCEPCR, tbl::BTCEPPC, tbl::BTCEBRT})
      rootW_.createTable(db::tableDef(t, market_, db::Edition::Cd));
    // The local tables the Add* helpers write (BTCEPPC, BTCEHIS, BTCEU04, BTCEMEM, BTCEMEC) are
    // not created in this constructor, so they have to exist after this call.
    db::bootstrapLocalDatabase(local_, market_);
    // Once the file is deleted, AddStep has no table to write to.
    if (!s.supersessionTable) db::deleteTableFile(local_, tbl::BTCEHIS);
    localW_.setPath(local_);
    // Bind runs last, after every folder and table above exists; top_ points into inst_ and stays
    // valid only as long as this object lives.
    top_ = &inst_.Bind(kCatalogue);
  }

  TDataTop& Top() { return *top_; }
  const fs::path& Local() const { return local_; }

  // A vehicle: identified, one model, the option sets (base code first) and variation sets.
  void Vehicle(std::string lineOff, std::vector<CodeSet> options, std::vector<CodeSet> variations = {},
               std::string extColour = "A3F", std::string intColour = "K11") {
    // Every vehicle set here is marked identified and gets the same single model code "BK5P" and
    // MSC code "FA1"; only the dates, colours, option sets and variation sets vary.
    top_->Vehicle().Job().Identified = true;
    top_->Vehicle().Job().LineOffDate = std::move(lineOff);
    top_->Vehicle().Job().ExtColour = std::move(extColour);
    top_->Vehicle().Job().IntColour = std::move(intColour);
    top_->Vehicle().ModelCodes() = {"BK5P"};
    top_->Vehicle().MscCodes() = {"FA1"};
    top_->Vehicle().OptionSets() = std::move(options);
    top_->Vehicle().ModelVariationSets() = std::move(variations);
  }

  // ---- catalogue rows ------------------------------------------------------------------------
  void AddLine(const std::string& section, const Line& l) {
    // sequence_ is shared by AddLine, AddSection and AddFigure, so XC26ESQ3 follows the order of
    // the calls across all three tables: the first row added gets 1, the next 2, and so on.
    db::FieldValues v = {{fld::XC26PSNO, section},   {fld::XC20DCOD, l.dcode}, {fld::XC26APRT, l.part},
                         {fld::XC26QTYK, l.qtyKey},  {fld::XC26QTY2, l.qty},   {fld::XC26ESQ3, ++sequence_},
                         {fld::CPRID, l.colourFlag}, {fld::XC26KJCD, l.note},  {fld::XC26HPNK, l.kind}};
    // The applicability fields are appended after the line's own fields.
    AddApp(v, l.app);
    catW_.table(tbl::BTCENTX).append(v);
  }
  void AddSection(const std::string& section, const std::string& file, const App& app = {}) {
    // A section row holds only its illustration file and the applicability; the section's name
    // goes into a separate BTCESNM row written by AddSectionName.
    db::FieldValues v = {{fld::XC26PSNO, section}, {fld::XC26ESQ3, ++sequence_}, {fld::XC26ILFL, file}};
    AddApp(v, app);
    catW_.table(tbl::BTCESES).append(v);
  }
  void AddFigure(const std::string& section, const std::string& number, const std::string& file,
                 const std::string& name, const App& app = {}) {
    // number is the figure number within the section (such as "00010"); file and name are the
    // illustration file and the figure's own name.
    db::FieldValues v = {{fld::XC26ALAA, "1"},         {fld::XC26PSNO, section}, {fld::PCGIDINO, number},
                         {fld::XC26ESQ3, ++sequence_}, {fld::XC26ILFL, file},    {fld::XC26IDNM, name}};
    AddApp(v, app);
    catW_.table(tbl::BTCEILB).append(v);
  }
  void AddSectionName(const std::string& section, const std::string& name) {
    catW_.table(tbl::BTCESNM)
        .append({{fld::XC26ALAA, "1"}, {fld::PCGPCONO, "11"}, {fld::XC26PSNO, section}, {fld::XC26ESEN, name}});
  }
  void AddColour(const std::string& section, const std::string& dcode, const std::string& part,
                 const std::string& suffix, const std::string& from, const std::string& to, const std::string& colour,
                 const std::string& interior = "0", const std::string& base = {},
                 const std::string& colourDcode = "ZCA3F0") {
    // Unlike the other catalogue rows, this one takes its date range and base code directly,
    // without an App; XC26SYCD is the same field AddApp fills with the base code.
    catW_.table(tbl::BTCECLR)
        .append({{fld::XC26PSNO, section},
                 {fld::XC20DCOD, dcode},
                 {fld::XC26APRT, part},
                 {fld::XC26AIRO, suffix},
                 {fld::XC26ECSD, from},
                 {fld::XC26ECED, to},
                 {fld::XC26SYCD, base},
                 {fld::XC26EIEC, colour},
                 {fld::XC26EIEI, interior},
                 {fld::XC26CLHM, colourDcode}});
  }
  void AddNote(const std::string& code, int line, const std::string& text) {
    catW_.table(tbl::BTCEKIJ)
        .append({{fld::XC26ALAA, "1"}, {fld::XC26KJCD, code}, {fld::XC26ESQ2, line}, {fld::XC26KJIF, text}});
  }

  // ---- CD rows ---------------------------------------------------------------------------------
  void AddName(const std::string& dcode, const std::string& name) {
    rootW_.table(tbl::BTCEPNM).append({{fld::XC26ALAA, "1"}, {fld::XC20DCOD, dcode}, {fld::XC26PRNM, name}});
  }
  // The rectangle runs from x to x + 50 horizontally and from 20 to 46 vertically, so callouts
  // with different x do not overlap; for example, x = 70 gives StartX 70 and EndX 120.
  void AddCallout(const std::string& file, const std::string& kind, const std::string& text, int x = 10) {
    rootW_.table(tbl::BTCECHR)
        .append({{fld::XC26ILFL, file},
                 {fld::XC26ECHK, kind},
                 {fld::XC26ECHR, text},
                 {fld::XC26ECXS, x},
                 {fld::XC26ECYS, 20},
                 {fld::XC26ECXE, x + 50},
                 {fld::XC26ECYE, 46}});
  }
  void AddConversion(const std::string& part, const std::string& converted, const std::string& display,
                     const std::string& kind = "0", const std::string& description = {}) {
    // Every conversion row gets the distribution value "JP", whatever the installation's market.
    rootW_.table(tbl::BTCEPCR)
        .append({{fld::XC26EDST, "JP"},
                 {fld::XC26ALAA, "1"},
                 {fld::XC26PN12, part},
                 {fld::XC26PN30, converted},
                 {fld::XC26DISP, display},
                 {fld::XC26PNF1, kind},
                 {fld::XC26DS50, description}});
  }
  // amount is decimal text such as "12345.5"; unlike AddLocalPrice, root rows also get two fixed
  // flags.
  void AddRootPrice(const std::string& part, const char* amount) {
    rootW_.table(tbl::BTCEPPC)
        .append({{fld::XC26PN12, part},
                 {fld::XC26HNKK, Money::parse(amount).value()},
                 {fld::XC26ACSF, "1"},
                 {fld::XC26ACHF, "2"}});
  }
  // Every relation row gets distribution "JP" and bulletin "PB01"; the tests also pass "ALL" as
  // catalogue, section or part.
  void AddRelation(const std::string& catalogue, const std::string& section, const std::string& part) {
    rootW_.table(tbl::BTCEBRT)
        .append({{fld::XC26EDST, "JP"},
                 {fld::XC26ALAA, "1"},
                 {fld::XC26GPCG, catalogue},
                 {fld::XC26PSNO, section},
                 {fld::XC26APRT, part},
                 {fld::PCGBLTNO, "PB01"}});
  }
  void AddSpecialColour(const std::string& colour) {
    // The catalogue is always kCatalogue; only the colour code varies.
    rootW_.table(tbl::BTCESCR).append({{fld::XC26GPCG, kCatalogue}, {fld::XC26TKCL, colour}});
  }

  // ---- local rows ------------------------------------------------------------------------------
  void AddLocalPrice(const std::string& part, const char* amount) {
    // A local price row holds only the part number and the list amount; rows with other price
    // fields are appended through LocalTable.
    db::FieldValues v = {{fld::XC26PN12, part}, {fld::XC26HNKK, Money::parse(amount).value()}};
    localW_.table(tbl::BTCEPPC).append(v);
  }
  // One step from part from to part to; step goes into XC26ESQ2, and by default the step is the
  // first, with ratio 1 and stop flag "0".
  void AddStep(const std::string& from, const std::string& to, const std::string& type, int ratio = 1,
               const std::string& stop = "0", int step = 1) {
    localW_.table(tbl::BTCEHIS)
        .append({{fld::XC26HPNO, from},
                 {fld::XC26ESQ2, step},
                 {fld::XC26DPNO, to},
                 {fld::XC26QTY2, ratio},
                 {fld::PRTCMBID, type},
                 {fld::XC26ZKKB, stop}});
  }
  void AddType(const std::string& type, const std::string& name, const std::string& message) {
    localW_.table(tbl::BTCEU04)
        .append({{fld::XC26ALAA, "1"}, {fld::PRTCMBID, type}, {fld::XC26EUGN, name}, {fld::XC26EUGM, message}});
  }
  // Writes two rows that share the catalogue, group and code: the memo's detail in BTCEMEM and its
  // text in BTCEMEC.
  void AddMemo(const std::string& catalogue, const std::string& group, const std::string& code,
               const std::string& section, const std::string& dcode, const std::string& part, const std::string& qtyKey,
               int qty, const std::string& kind, const std::string& month, const std::string& text) {
    localW_.table(tbl::BTCEMEM)
        .append({{fld::XC26GPCG, catalogue},
                 {fld::XC26EUGR, group},
                 {fld::XC26MKCD, code},
                 {fld::XC26PSNO, section},
                 {fld::XC20DCOD, dcode},
                 {fld::XC26PN12, part},
                 {fld::XC26QTYK, qtyKey},
                 {fld::XC26QTY2, qty},
                 {fld::XC26EHIK, kind},
                 {fld::XC26DEYM, month}});
    localW_.table(tbl::BTCEMEC)
        .append({{fld::XC26ALAA, "1"},
                 {fld::XC26GPCG, catalogue},
                 {fld::XC26EUGR, group},
                 {fld::XC26MKCD, code},
                 {fld::XC26MKNM, text}});
  }
  // Gives direct access to a local table, for rows with fields the helpers do not set (such as
  // dealer and net prices) or for counting rows.
  db::Table LocalTable(const char* table) { return localW_.table(table); }

private:
  // Example: options {"SUNRF1"} with no variations gives table "SUNRF1" with counts 1 and 0; a
  // code "AB" would be stored as "AB" followed by four spaces.
  static void AddApp(db::FieldValues& v, const App& a) {
    std::string table;
    for (const auto& codes : {a.options, a.variations})
      for (std::string c : codes) {
        c.resize(6, ' ');
        table += c;
      }
    // Appended at the end, after the row's own fields.
    v.insert(v.end(), {{fld::XC26ECSD, a.from},
                       {fld::XC26ECED, a.to},
                       {fld::XC26SLSU, static_cast<int>(a.options.size())},
                       {fld::XC26SKSU, static_cast<int>(a.variations.size())},
                       {fld::XC26SYCD, a.base},
                       {fld::XC26TKT1, table}});
  }

  ViewerInstallation inst_;
  db::Market market_;
  fs::path cd_, cat_, local_;
  // All three writers are read-write and share their folders with the start-up module bound to
  // inst_.
  db::Database catW_{"CatW", db::Access::ReadWrite};
  db::Database rootW_{"RootW", db::Access::ReadWrite};
  db::Database localW_{"LocalW", db::Access::ReadWrite};
  TDataTop* top_ = nullptr;  // inst_'s session
  // Last value of XC26ESQ3 given out; starts at 0, so the first row gets 1.
  int sequence_ = 0;
};

// The rows as short texts, for comparing a whole grid at once:
//   "H EA-1001 CYLINDER HEAD (2)"  a header (with its part count)
//   "P KS1234 1"   a part line with its number and shown quantity ("S" for kind 2, "x" when it
//                  does not apply)
//   "D text"  a description line, "N code" a note line
inline std::vector<std::string> Describe(const std::vector<TPartsRowRec>& rows) {
  // Each row becomes one text in the same order. Headers use r.Qty for the count in brackets. Part
  // and super-part lines print r.Key rather than a cell, so in the tests a part line shows the
  // number without separators.
  std::vector<std::string> out;
  for (const TPartsRowRec& r : rows) {
    switch (r.Kind) {
      case TPartsRowKind::Header:
        out.push_back("H " + r.Cells[ColDcode] + " " + r.Cells[ColText] + " (" + std::to_string(r.Qty) + ")");
        break;
      case TPartsRowKind::Part:
      case TPartsRowKind::SuperPart:
        out.push_back(std::string(r.Kind == TPartsRowKind::SuperPart ? "S " : "P ") + r.Key + " " + r.Cells[ColQty] +
                      (r.Applicable ? "" : " x"));
        break;
      case TPartsRowKind::Description:
        out.push_back("D " + r.Cells[ColText]);
        break;
      case TPartsRowKind::Note:
        out.push_back("N " + r.Cells[ColText]);
        break;
    }
  }
  return out;
}

}  // namespace tarvo::test
