// A small installation for the parts-list data module: a CD folder (RootDB) and a local folder
// (LocalDB), holding only the rows a test adds, in a test::ViewerInstallation, and the start-up data
// module bound to them with a catalogue open. Tests change the settings in Env(); WriteSettings
// writes them as they are to a settings file for the command line.
#pragma once

#include "common/appenv.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/files.h"
#include "support/installation.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarvo::test {

namespace fs = std::filesystem;
namespace tbl = db::tbl;
namespace fld = db::fld;

// The catalogue that the constructor binds the session to.
inline constexpr const char* kCatalogue = "KS2101";

// Defaults describe a market other than home, with Hiseibi off. The constructor feeds the market
// and the two settings to ViewerInstallation.
struct Settings {
  std::string market = "EUR";
  std::string country = "US";
  std::string hiseibi = "N";
};

class Installation {
public:
  // inst_, settings_ and market_ are declared in that order, so inst_ is already built when
  // market_ is read from inst_.Market().
  explicit Installation(const Settings& s = {})
      : inst_({.market = s.market,
               .settings = {{"Option", {{"Hiseibi", s.hiseibi}}}, {"Locale", {{"Country", s.country}}}},
               .label = "partslist"}),
        settings_(s),
        market_(inst_.Market()) {
    cd_ = inst_.Cd();
    local_ = inst_.Local();
    rootW_.setPath(cd_);
    // BTCEPNM uses the market's table definition, while the price and relation tables use the Cd
    // edition. The local folder gets its tables from bootstrapLocalDatabase.
    rootW_.createTable(db::tableDef(tbl::BTCEPNM, market_));
    for (const char* t : {tbl::BTCEPPC, tbl::BTCEBRT}) rootW_.createTable(db::tableDef(t, market_, db::Edition::Cd));
    db::bootstrapLocalDatabase(local_, market_);
    localW_.setPath(local_);
    // Binding comes last, so the session opens over tables that already exist. top_ points into
    // inst_ and is valid only while this Installation lives.
    top_ = &inst_.Bind(kCatalogue);
  }

  TDataTop& Top() { return *top_; }
  TAppEnv& Env() { return top_->Env(); }
  const fs::path& Dir() const { return inst_.Dir(); }
  const fs::path& Local() const { return local_; }
  const fs::path& Cd() const { return cd_; }
  // Decides which folder AddRelation writes to.
  bool Home() const { return market_ == db::Market::Home; }

  // The taxes of the settings file.
  void Taxes(const std::string& tax1, const std::string& tax2, const std::string& onTax1, const std::string& rounding,
             int figures) {
    // An empty rate string gives flag "0" and rate 0; any other string gives flag "1" and the
    // value from std::stof. For example, Taxes("10", "5", "1", "2", 2) sets Tax1Rate 10 and
    // Tax2Rate 5.
    TAppEnv& e = Env();
    e.Tax1Flag = tax1.empty() ? "0" : "1";
    e.Tax1Rate = tax1.empty() ? 0.0f : std::stof(tax1);
    e.Tax2Flag = tax2.empty() ? "0" : "1";
    e.Tax2Rate = tax2.empty() ? 0.0f : std::stof(tax2);
    e.Tax2onTax1 = onTax1;
    e.Rounding = rounding;
    e.SignificantFigure = figures;
  }

  // The settings as they are now (Env()), the CD folder as "A1", as a settings file "TRVEPC.INI"
  // in `windowsDir` (for the command line).
  void WriteSettings(const fs::path& windowsDir) {
    const TAppEnv& e = Env();
    // Values are read from Env() rather than settings_, so changes a test makes after
    // construction, such as Country, reach the file.
    inst_.WriteSettings(windowsDir / "TRVEPC.INI", {{"ExecEnv", {{"DataPath1", "A1," + cd_.string()}}},
                                                    {"Option", {{"Hiseibi", e.Hiseibi}}},
                                                    {"Locale", {{"Country", e.Country}, {"SIMUKE", e.SIMUKE}}},
                                                    {"Tax",
                                                     {{"Tax1Flag", e.Tax1Flag},
                                                      {"Tax2Flag", e.Tax2Flag},
                                                      {"Tax2onTax1", e.Tax2onTax1},
                                                      {"Rounding", e.Rounding},
                                                      {"SignificantFigure", std::to_string(e.SignificantFigure)},
                                                      {"Tax1Rate", FormatRate(e.Tax1Rate)},
                                                      {"Tax2Rate", FormatRate(e.Tax2Rate)}}}});
  }

  // ---- CD rows ---------------------------------------------------------------------------------
  void AddName(const std::string& dcode, const std::string& name) {
    // Names are written with language "1".
    rootW_.table(tbl::BTCEPNM).append({{fld::XC26ALAA, "1"}, {fld::XC20DCOD, dcode}, {fld::XC26PRNM, name}});
  }
  void AddRootPrice(const std::string& part, const char* amount, const std::string& acsf = "1",
                    const std::string& achf = "2") {
    // The root price gets ACSF "1" and ACHF "2" unless the caller passes other values.
    rootW_.table(tbl::BTCEPPC)
        .append({{fld::XC26PN12, part},
                 {fld::XC26HNKK, Money::parse(amount).value()},
                 {fld::XC26ACSF, acsf},
                 {fld::XC26ACHF, achf}});
  }
  // A bulletin relation in the register of the market (the CD's at home, else the local one).
  void AddRelation(const std::string& catalogue, const std::string& section, const std::string& part,
                   const std::string& country = "US") {
    // Home() picks rootW_ for the home market and localW_ for every other market.
    db::Database& d = Home() ? rootW_ : localW_;
    d.table(tbl::BTCEBRT)
        .append({{fld::XC26EDST, country},
                 {fld::XC26ALAA, "1"},
                 {fld::XC26GPCG, catalogue},
                 {fld::XC26PSNO, section},
                 {fld::XC26APRT, part},
                 {fld::PCGBLTNO, "PB01"}});
  }

  // ---- local rows ------------------------------------------------------------------------------
  // A local price; outside the home market with an optional dealer price.
  void AddLocalPrice(const std::string& part, const char* amount, const char* dealer = nullptr) {
    db::FieldValues v = {{fld::XC26PN12, part}, {fld::XC26HNKK, Money::parse(amount).value()}};
    // With dealer null the row has no dealer price field at all.
    if (dealer) v.push_back({fld::XC26DLPR, Money::parse(dealer).value()});
    localW_.table(tbl::BTCEPPC).append(v);
  }
  void AddStep(const std::string& from, int step, const std::string& to, const std::string& type, int qty = 1,
               const std::string& stop = "0", const std::string& dcode = {}) {
    // The step number goes into XC26ESQ2. A dcode is added only when it is non-empty, so a blank
    // dcode leaves the field unset.
    db::FieldValues v = {{fld::XC26HPNO, from}, {fld::XC26ESQ2, step}, {fld::XC26DPNO, to},
                         {fld::XC26QTY2, qty},  {fld::PRTCMBID, type}, {fld::XC26ZKKB, stop}};
    if (!dcode.empty()) v.push_back({fld::XC20DCOD, dcode});
    localW_.table(tbl::BTCEHIS).append(v);
  }
  void AddType(const std::string& type, const std::string& name, const std::string& language = "1") {
    localW_.table(tbl::BTCEU04)
        .append({{fld::XC26ALAA, language}, {fld::PRTCMBID, type}, {fld::XC26EUGN, name}, {fld::XC26EUGM, ""}});
  }
  void AddMemo(const std::string& catalogue, const std::string& kind, const std::string& section,
               const std::string& dcode, const std::string& part, const std::string& qtyKey, int qty,
               const std::string& month) {
    // memoCode_ is pre-incremented, so memos get codes "1", "2" and so on, unique within one
    // Installation.
    localW_.table(tbl::BTCEMEM)
        .append({{fld::XC26GPCG, catalogue},
                 {fld::XC26EUGR, "A"},
                 {fld::XC26MKCD, std::to_string(++memoCode_)},
                 {fld::XC26PSNO, section},
                 {fld::XC20DCOD, dcode},
                 {fld::XC26PN12, part},
                 {fld::XC26QTYK, qtyKey},
                 {fld::XC26QTY2, qty},
                 {fld::XC26EHIK, kind},
                 {fld::XC26DEYM, month}});
  }

private:
  ViewerInstallation inst_;
  Settings settings_;
  db::Market market_;
  fs::path cd_, local_;
  // Read-write handles for adding rows. Their paths are set in the constructor, and they are
  // separate from the bound session's connections.
  db::Database rootW_{"RootW", db::Access::ReadWrite};
  db::Database localW_{"LocalW", db::Access::ReadWrite};
  TDataTop* top_ = nullptr;  // inst_'s session
  int memoCode_ = 0;
};

// A line picked on a figure.
inline TPartsRec Picked(const std::string& partNo, int num, const std::string& section = "011010",
                        const std::string& dcode = "EA1001", const std::string& ssType = "C") {
  // Every picked line has quantity 1, quantity key "1", kind "0", a fixed name and price 1.00. num
  // is narrowed to int16.
  TPartsRec l;
  l.PartsNo = partNo;
  l.Num = static_cast<std::int16_t>(num);
  l.Qty = 1;
  l.QtyKey = "1";
  l.SecNo = section;
  l.Dcode = dcode;
  l.PartsName = "PICKED NAME";
  l.PartsKind = "0";
  l.SSType = ssType;
  l.Price = Money::parse("1.00").value();
  return l;
}

}  // namespace tarvo::test
