// The CD import dialog as the clerk uses it: a box per CD of the settings, "&OK" only while a box
// is checked, the supersession controls of the home market, the password refused before anything
// is copied, and an import that copies the CD and clears the boxes.
#include "viewer/datasetup/tformdatasetup.h"

#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "support/app.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "viewer/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tarvo {
namespace {

using test::Control;

// Each test gets a fresh folder, a tiny CD set built with seed 4 under dir/cds, and a server
// installation with A1 and A2 in DataPath1 and DataPath2.
class ImportDialog : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureApp();
    dir_ = test::FreshDir("cdimport-screen");
    cdbuilder::BuildCds({.scale = cdbuilder::Scale::Tiny, .seed = 4}, dir_ / "cds");
    fs::create_directories(dir_ / "local");
    ini_.Set("ExecEnv", "CS", "S")
        .Set("ExecEnv", "LocalPath", (dir_ / "local").string())
        .Set("ExecEnv", "DataPath1", "A1," + (dir_ / "data" / "A1").string())
        .Set("ExecEnv", "DataPath2", "A2," + (dir_ / "data" / "A2").string())
        .Set("Locale", "SIMUKE", "TJB");
  }
  // Writes ini_ and builds a new environment on each call, so settings a test changes before
  // calling it reach the dialog.
  TAppEnv& Env() {
    ini_.Write(dir_ / "TRVEPC.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Viewer, dir_ / "TRVEPC.INI");
    return *env_;
  }
  // The dialog searches only the built A1 and H1 folders, never real drives.
  TCdImportHooks Hooks() const {
    return {.extraRoots = {dir_ / "cds" / "A1", dir_ / "cds" / "H1"}, .searchDrives = false};
  }

  fs::path dir_;
  test::SettingsFile ini_;
  std::unique_ptr<TAppEnv> env_;
  test::ScopedScript prompts_{test::Unanswered::Decline};
};

// The boxes take their labels from DataPath1 and DataPath2. CB3 has no DataPath3 and stays
// disabled. OK is enabled only while some box is checked.
TEST_F(ImportDialog, BoxesFollowTheSettingsAndOkFollowsTheBoxes) {
  TFormDataSetup dialog(Env(), Hooks());
  EXPECT_EQ(dialog.windowTitle(), "Load New EPC CD-ROM Data");
  EXPECT_EQ(Control<QCheckBox>(dialog, "CB1")->text(), "A1");
  EXPECT_EQ(Control<QCheckBox>(dialog, "CB2")->text(), "A2");
  EXPECT_FALSE(Control<QCheckBox>(dialog, "CB3")->isEnabled());
  auto* ok = Control<QPushButton>(dialog, "OKBtn");
  EXPECT_FALSE(ok->isEnabled());
  Control<QCheckBox>(dialog, "CB2")->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  Control<QCheckBox>(dialog, "CB2")->setChecked(false);
  EXPECT_FALSE(ok->isEnabled());

  // Supersession: its controls only while it is checked.
  EXPECT_FALSE(Control<QComboBox>(dialog, "wTPCmb")->isEnabled());
  // The supersession box alone is enough to enable OK.
  Control<QCheckBox>(dialog, "HiseibiChkBox")->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(Control<QComboBox>(dialog, "wTPCmb")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(dialog, "wPassWord")->echoMode(), QLineEdit::Password);
  // The password is hidden while typed and limited to four characters.
  EXPECT_EQ(Control<QLineEdit>(dialog, "wPassWord")->maxLength(), 4);
}

// With market "EUR" the supersession controls are hidden. ImportAllCD "Y" checks every CD box at
// once, so OK starts enabled.
TEST_F(ImportDialog, OutsideTheHomeMarketThereIsNoSupersessionAndImportAllChecksEveryBox) {
  ini_.Set("Locale", "SIMUKE", "EUR").Set("Option", "ImportAllCD", "Y");
  TFormDataSetup dialog(Env(), Hooks());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "HiseibiChkBox")->isHidden());
  EXPECT_TRUE(Control<QComboBox>(dialog, "wTPCmb")->isHidden());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "CB1")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "CB2")->isChecked());
  EXPECT_TRUE(Control<QPushButton>(dialog, "OKBtn")->isEnabled());
}

TEST_F(ImportDialog, AWrongPasswordImportsNothingAndOkImportsTheCheckedCd) {
  {  // the parts companies of the local folder
    // Creates the local tables with one parts company "01", which becomes the single entry of the
    // company list.
    db::bootstrapLocalDatabase(dir_ / "local", db::Market::Home);
    db::Database local("L");
    ASSERT_TRUE(local.setPath(dir_ / "local"));
    local.table(db::tbl::BTCEU00).append({{db::fld::XC26TPCD, "01"}, {db::fld::XCMBHNNM, "First Parts"}});
  }
  TFormDataSetup dialog(Env(), Hooks());
  Control<QCheckBox>(dialog, "HiseibiChkBox")->setChecked(true);
  auto* company = Control<QComboBox>(dialog, "wTPCmb");
  ASSERT_EQ(company->count(), 1);
  company->setCurrentIndex(0);
  Control<QLineEdit>(dialog, "wPassWord")->setText("ZZZZ");
  // The wrong password is refused with one prompt and nothing is copied, not even the supersession
  // files into the local folder.
  dialog.Ok();
  EXPECT_EQ(prompts_->Texts(),
            std::vector<std::string>{"Please input correct TP and password.\nPlease check with TP if unknown."});
  EXPECT_FALSE(fs::exists(dir_ / "local" / "BTCEVER.DAT"));

  // Clears the shown prompts so the next check sees only the second OK's messages.
  prompts_->shown.clear();
  Control<QLineEdit>(dialog, "wPassWord")->setText(QString::fromStdString(SupersessionPassword("01")));
  Control<QCheckBox>(dialog, "CB1")->setChecked(true);
  dialog.Ok();
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Import successfully completed"});
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "A1" / "BTCEVER.DAT"));
  // After a successful import the boxes, password and status are cleared and OK is disabled. No
  // restart is needed, because the set was built without the program update.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "local" / "BTCEVER.DAT"));
  EXPECT_FALSE(Control<QCheckBox>(dialog, "CB1")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(dialog, "HiseibiChkBox")->isChecked());
  EXPECT_TRUE(Control<QLineEdit>(dialog, "wPassWord")->text().isEmpty());
  EXPECT_TRUE(Control<QLabel>(dialog, "wStatus")->text().isEmpty());
  EXPECT_FALSE(Control<QPushButton>(dialog, "OKBtn")->isEnabled());
  EXPECT_TRUE(dialog.Imported());
  EXPECT_FALSE(dialog.RestartNeeded());
}

}  // namespace
}  // namespace tarvo
