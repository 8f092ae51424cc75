// A small catalogue with a pictorial index, for the pictorial index's data and screens, in a
// test::ViewerInstallation whose session is bound to it (ViewerInstallation::Bind).
//
// Pages (BTCEPII, written out of order):
//   "11" ENGINE         "00" overview P110000, "01" P110001, "02" P110002
//   "12" TRANSMISSION   "01" P120001 only
//   "13" BODY           "01" P130001, whose file is missing
// Sections (BTCESNM page, BTCESES, BTCEILB):
//   page 11: 011010 CYLINDER HEAD   figures 00010 HEAD, 00020 COVER (COVER needs SUNRF1)
//            011020 CYLINDER BLOCK  no figures
//            012010 TIMING BELT     figure 00010 BELT
//   page 12: 021010 GEARBOX         figure 00010 CASE
// Callouts: P110001 "0110" (100,100)-(160,130), "0120" (200,100)-(260,130) and again "0110" at
// (300,200)-(360,230); P120001 "0210".
// Pictorial-index list: top line, group 1 with pages 11, 12, 13, group 2 with page 21 (does not
// apply), page 91 without a group.
#pragma once

#include "common/appenv.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/app.h"
#include "support/installation.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

namespace fs = std::filesystem;

struct PicApp {  // applicability of a row
  std::vector<std::string> options;
};

class PicIndexInstallation {
public:
  explicit PicIndexInstallation(const std::string& market = "TJB")
      : inst_({.market = market, .label = "picindex"}), market_(inst_.Market()) {
    namespace tbl = db::tbl;
    prompts = inst_.Prompts();
    cd_ = inst_.Cd();
    cat_ = cd_ / "KS2101";
    local_ = inst_.Local();
    fs::create_directories(cat_);
    catW_.setPath(cat_);
    rootW_.setPath(cd_);
    for (const char* t : {tbl::BTCESES, tbl::BTCEILB, tbl::BTCESNM, tbl::BTCEPII})
      catW_.createTable(db::tableDef(t, market_));
    rootW_.createTable(db::tableDef(tbl::BTCECHR, market_));
    db::bootstrapLocalDatabase(local_, market_);
    top_ = &inst_.Bind("KS2101");
    Catalogue();
    PicList();
  }

  std::shared_ptr<PromptScript> prompts;  // every message shown

  TDataTop& Top() { return *top_; }
  const fs::path& Dir() const { return inst_.Dir(); }
  const fs::path& Cd() const { return cd_; }

  // An identified vehicle with the options "" and PWRWN1 (so SUNRF1 rows do not apply).
  void Vehicle() {
    top_->Vehicle().Job().Identified = true;
    top_->Vehicle().ModelCodes() = {"BK5P"};
    top_->Vehicle().OptionSets() = {{"", "PWRWN1"}};
  }

  // The pictorial-index list as the top screen builds it.
  void PicList() {
    auto& list = top_->Searches().Lists().PicList;
    list = {
        {true, kHitNotChosen, kPicTop, 0, "0", "ALL"},
        {true, kHitNotChosen, kPicGroup, 1, "1", "      ENGINE & DRIVE"},
        {true, kHitNotChosen, kPicEntry, 1, "11", "            ENGINE"},
        {true, kHitNotChosen, kPicEntry, 1, "12", "            TRANSMISSION"},
        {true, kHitNotChosen, kPicEntry, 1, "13", "            BODY"},
        {true, kHitNotChosen, kPicGroup, 2, "2", "      ELECTRICAL"},
        {false, kHitNotChosen, kPicEntry, 2, "21", "            LAMPS"},
        {true, kHitNotChosen, kPicEntry, -1, "91", "            ACCESSORIES"},
    };
  }

  void WritePicture(const std::string& file) {
    const fs::path path = cd_ / "image" / file.substr(0, 3) / (file + ".TIF");
    fs::create_directories(path.parent_path());
    QImage image(600, 400, QImage::Format_Mono);
    image.fill(1);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "TIFF")) << path;
  }

private:
  void Catalogue() {
    namespace fld = db::fld;
    namespace tbl = db::tbl;
    for (const auto& [page, number, file] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"11", "02", "P110002"},
                                                                        {"11", "00", "P110000"},
                                                                        {"11", "01", "P110001"},
                                                                        {"12", "01", "P120001"},
                                                                        {"13", "01", "P130001"}})
      catW_.table(tbl::BTCEPII).append({{fld::PCGPCONO, page}, {fld::XC26EIBN, number}, {fld::XC26ILFL, file}});
    Section("11", "011010", "CYLINDER HEAD");
    Figure("011010", "00010", "HEAD");
    Figure("011010", "00020", "COVER", {.options = {"SUNRF1"}});
    Section("11", "011020", "CYLINDER BLOCK");
    Section("11", "012010", "TIMING BELT");
    Figure("012010", "00010", "BELT");
    Section("12", "021010", "GEARBOX");
    Figure("021010", "00010", "CASE");
    Callout("P110001", "0110", 100, 100, 160, 130);
    Callout("P110001", "0120", 200, 100, 260, 130);
    Callout("P110001", "0110", 300, 200, 360, 230);
    Callout("P120001", "0210", 100, 100, 160, 130);
    for (const char* f : {"P110000", "P110001", "P110002", "P120001"}) WritePicture(f);
  }

  void Section(const std::string& page, const std::string& section, const std::string& name) {
    namespace fld = db::fld;
    catW_.table(db::tbl::BTCESNM)
        .append({{fld::XC26ALAA, "1"}, {fld::PCGPCONO, page}, {fld::XC26PSNO, section}, {fld::XC26ESEN, name}});
    db::FieldValues v = {{fld::XC26PSNO, section}, {fld::XC26ESQ3, ++sequence_}, {fld::XC26ILFL, "S" + section}};
    App(v, {});
    catW_.table(db::tbl::BTCESES).append(v);
  }
  void Figure(const std::string& section, const std::string& number, const std::string& name, const PicApp& app = {}) {
    namespace fld = db::fld;
    db::FieldValues v = {{fld::XC26ALAA, "1"},
                         {fld::XC26PSNO, section},
                         {fld::PCGIDINO, number},
                         {fld::XC26ESQ3, ++sequence_},
                         {fld::XC26ILFL, "F" + section.substr(0, 4) + number.substr(3)},
                         {fld::XC26IDNM, name}};
    App(v, app);
    catW_.table(db::tbl::BTCEILB).append(v);
  }
  void Callout(const std::string& file, const std::string& label, int x1, int y1, int x2, int y2) {
    namespace fld = db::fld;
    rootW_.table(db::tbl::BTCECHR)
        .append({{fld::XC26ILFL, file},
                 {fld::XC26ECHK, "3"},
                 {fld::XC26ECHR, label},
                 {fld::XC26ECXS, x1},
                 {fld::XC26ECYS, y1},
                 {fld::XC26ECXE, x2},
                 {fld::XC26ECYE, y2}});
  }
  static void App(db::FieldValues& v, const PicApp& a) {
    namespace fld = db::fld;
    std::string table;
    for (std::string c : a.options) {
      c.resize(6, ' ');
      table += c;
    }
    v.insert(v.end(), {{fld::XC26ECSD, "00000000"},
                       {fld::XC26ECED, "99999999"},
                       {fld::XC26SLSU, static_cast<int>(a.options.size())},
                       {fld::XC26SKSU, 0},
                       {fld::XC26SYCD, ""},
                       {fld::XC26TKT1, table}});
  }

  QApplication* app_ = EnsureApp();  // QImage's TIFF writer needs the application
  ViewerInstallation inst_;
  db::Market market_;
  fs::path cd_, cat_, local_;
  db::Database catW_{"CatW", db::Access::ReadWrite};
  db::Database rootW_{"RootW", db::Access::ReadWrite};
  TDataTop* top_ = nullptr;  // inst_'s session
  int sequence_ = 0;
};

}  // namespace tarvo::test
