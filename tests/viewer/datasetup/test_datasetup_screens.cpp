// The settings dialog and the backup and reload dialog as the clerk uses them: the controls show
// the stored settings, follow each other (tax panel, rate fields), OK writes what the controls
// hold or keeps the dialog open after the message; the backup buttons copy the right pair to the
// backup drive and the reload buttons bring it back.
#include "viewer/datasetup/tformbackupreload.h"
#include "viewer/datasetup/tformsetting.h"

#include "common/localdata.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/profile.h"
#include "support/app.h"
#include "support/env.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "viewer/controls.h"
#include "settingfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tarvo {
namespace {

using test::Control;

// The stored settings the dialog shows: Great Britain with tax 1 on, rounding down, a linkage
// kind of the home market.
class SettingDialog : public test::SettingFixture {
protected:
  void SetUp() override {
    test::EnsureApp();
    SettingFixture::SetUp();
    // Country GB shows as "United Kingdom", Language1 "1" and Language2 "2" show as "English" and
    // "Japanese", and Rounding "1" selects RoundDown, as the first test reads them back. No SIMUKE
    // key is set, so the linkage combo stays hidden.
    ini_.Set("Locale", "Country", "GB");
    ini_.Set("Locale", "Language1", "1");
    ini_.Set("Locale", "Language2", "2");
    ini_.Set("Tax", "Tax1Flag", "1");
    ini_.Set("Tax", "Tax1Rate", "17.5");
    ini_.Set("Tax", "Rounding", "1");
    ini_.Set("Tax", "SignificantFigure", "2");
    ini_.Set("Option", "Renkei", "HIT");
  }
  std::string Stored(const char* section, const char* key) const {
    return platform::GetProfileString(Ini(), section, key, "<none>");
  }
};

TEST_F(SettingDialog, ShowsTheStoredSettingsAndFollowsTheControls) {
  // The dialog fills its controls from data while it is built: the checks that follow make no
  // further call before reading them.
  TAppEnv env = Load();
  TDataSetting data(env);
  TFormSetting dialog(data);

  EXPECT_EQ(Control<QComboBox>(dialog, "wCountry")->currentText(), "United Kingdom");
  EXPECT_EQ(Control<QComboBox>(dialog, "wLang1")->currentText(), "English");
  EXPECT_EQ(Control<QComboBox>(dialog, "wLang2")->currentText(), "Japanese");
  auto* panel = Control<QGroupBox>(dialog, "PanelTax");
  // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo(&dialog)
  // asks only whether the panel itself is hidden relative to the dialog.
  EXPECT_TRUE(panel->isVisibleTo(&dialog));
  EXPECT_TRUE(Control<QCheckBox>(dialog, "CheckTax1")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, "wTax1")->text(), "17.5");
  EXPECT_TRUE(Control<QLineEdit>(dialog, "wTax1")->isEnabled());
  // Tax2Flag is not among the stored keys, so CheckTax2 starts unticked and its rate field is
  // disabled.
  EXPECT_FALSE(Control<QLineEdit>(dialog, "wTax2")->isEnabled());
  EXPECT_TRUE(Control<QRadioButton>(dialog, "RoundDown")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, "wSignFig")->text(), "2");
  // Outside the home market the linkage is the one box: "HIT" is not "DMS".
  EXPECT_FALSE(Control<QCheckBox>(dialog, "wRenkei")->isChecked());
  EXPECT_FALSE(Control<QComboBox>(dialog, "wCmbRenkei")->isVisibleTo(&dialog));

  // A rate field takes input only while its box is ticked; Japan has no tax panel.
  Control<QCheckBox>(dialog, "CheckTax2")->setChecked(true);
  // setChecked emits the toggled signal at once, so the rate field's enabled state has already
  // changed by the next line.
  EXPECT_TRUE(Control<QLineEdit>(dialog, "wTax2")->isEnabled());
  Control<QCheckBox>(dialog, "CheckTax1")->setChecked(false);
  EXPECT_FALSE(Control<QLineEdit>(dialog, "wTax1")->isEnabled());
  auto* country = Control<QComboBox>(dialog, "wCountry");
  // findText gives -1 for a country missing from the list, and setCurrentIndex(-1) clears the
  // selection, so a renamed entry shows up as a failed visibility check.
  country->setCurrentIndex(country->findText("Japan"));
  EXPECT_FALSE(panel->isVisibleTo(&dialog));
  country->setCurrentIndex(country->findText("Germany"));
  EXPECT_TRUE(panel->isVisibleTo(&dialog));
}

TEST_F(SettingDialog, HomeMarketShowsTheLinkageKindsWithTheStoredOne) {
  // SIMUKE TJB makes this the home market. In that market the stored Renkei "HIT" is one of the
  // kinds, so the box is ticked and the kind is selected.
  ini_.Set("Locale", "SIMUKE", "TJB");
  TAppEnv env = Load();
  TDataSetting data(env);
  TFormSetting dialog(data);

  auto* kinds = Control<QComboBox>(dialog, "wCmbRenkei");
  EXPECT_TRUE(kinds->isVisibleTo(&dialog));
  // Five entries are the home market's linkage kinds, the same list Lists().LinkageKinds holds in
  // ListsPerMarket.
  EXPECT_EQ(kinds->count(), 5);
  EXPECT_EQ(kinds->currentText(), "HIT");
  EXPECT_TRUE(Control<QCheckBox>(dialog, "wRenkei")->isChecked());
}

TEST_F(SettingDialog, OkWritesWhatTheControlsHoldAndCloses) {
  TAppEnv env = Load();
  TDataSetting data(env);
  TFormSetting dialog(data);
  auto* country = Control<QComboBox>(dialog, "wCountry");
  country->setCurrentIndex(country->findText("Germany"));
  Control<QCheckBox>(dialog, "CheckTax2")->setChecked(true);
  Control<QLineEdit>(dialog, "wTax2")->setText("7.5");
  Control<QRadioButton>(dialog, "RoundOff")->setChecked(true);
  // Outside the home market there is no kind to pick, so a ticked box is stored as "DMS" (checked
  // below). RoundOff above is stored as Rounding "2".
  Control<QCheckBox>(dialog, "wRenkei")->setChecked(true);
  Control<QCheckBox>(dialog, "wHiseibi")->setChecked(false);

  // click() runs the OK handler synchronously, so the file and env are already written when the
  // checks below run.
  Control<QPushButton>(dialog, "OKBtn")->click();

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("Locale", "Country"), "DE");
  EXPECT_EQ(Stored("Tax", "Tax2Flag"), "1");
  EXPECT_EQ(Stored("Tax", "Tax2Rate"), "7.5");
  EXPECT_EQ(Stored("Tax", "Rounding"), "2");
  EXPECT_EQ(Stored("Option", "Renkei"), "DMS");
  EXPECT_EQ(Stored("Option", "Hiseibi"), "N");
  // The caller's env changed as well as the file, so later readers of env see the new country
  // without reloading.
  EXPECT_EQ(env.Country, "DE");
}

TEST_F(SettingDialog, FailedCheckKeepsTheDialogOpenAndTheFileUnchanged) {
  TAppEnv env = Load();
  // The snapshot is taken after Load() and before any dialog exists, so any byte written by the
  // failed OK would show in the comparison.
  const std::string before = test::ReadFile(Ini());
  TDataSetting data(env);
  TFormSetting dialog(data);
  // CheckTax1 is ticked from the stored Tax1Flag, so this rate is checked and fails the Tax1
  // check.
  Control<QLineEdit>(dialog, "wTax1")->setText("abc");

  // Ok() is called directly, so its return value can be checked. The dialog's result stays
  // unaccepted and exactly one message is shown.
  EXPECT_FALSE(dialog.Ok());

  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Please input Tax1."});
  EXPECT_EQ(test::ReadFile(Ini()), before);
}

// ---------------------------------------------------------------- backup and reload

// The tags of the jobs' header rows in folder.
std::vector<std::string> JobTags(const fs::path& folder) {
  // The folder is opened read-only. A failed setPath is recorded but reading still goes on, so the
  // test reports both failures.
  db::Database d("ReadDB", db::Access::ReadOnly);
  EXPECT_TRUE(d.setPath(folder));
  std::vector<std::string> out;
  for (const db::Record& r : d.table(db::tbl::BTCEJB1).read()) out.push_back(r.text(db::fld::XC26KJ20));
  return out;
}

TEST(BackupReloadDialog, BacksUpTheJobsToTheDriveAndReloadsThem) {
  test::EnsureApp();
  // Every message box in this test is recorded in prompts instead of being shown, so the order of
  // messages can be checked at the end.
  test::ScopedScript prompts;
  test::ScratchDir local{"local"};
  test::ScratchDir stick{"stick"};
  // The backup drive is taken from this variable, as the ASSERT on Drive() below confirms.
  const test::ScopedEnv drive("TARVO_BACKUP_DRIVE", stick.path().string());
  {
    using namespace db;
    // Both job tables are created with Market::Other definitions, but rows go only into BTCEJB1.
    // The braces end this Database before the dialog works on the same folder.
    for (const char* t : {tbl::BTCEJB1, tbl::BTCEJB2}) createTableFile(local.path(), tableDef(t, Market::Other));
    Database d("LocalDB");
    ASSERT_TRUE(d.setPath(local.path()));
    d.table(tbl::BTCEJB1).append({{fld::XC26JBNO, "00000001"}, {fld::XC26KJ20, "brakes"}});
    d.table(tbl::BTCEJB1).append({{fld::XC26JBNO, "00000002"}, {fld::XC26KJ20, "service"}});
  }
  const TDataBackup data(local.path(), db::Market::Other);
  TFormBackupReload dialog(data);
  dialog.show();
  // The drive must match before any button is clicked, or the copies below would go to some other
  // place.
  ASSERT_EQ(dialog.Drive(), stick.path());

  Control<QPushButton>(dialog, "BackupJobBtn")->click();
  EXPECT_EQ(JobTags(stick.path()), (std::vector<std::string>{"brakes", "service"}));
  // The memos were not asked for.
  EXPECT_FALSE(fs::exists(stick.path() / "BTCEMEM.DB"));

  {
    db::Database d("LocalDB");
    ASSERT_TRUE(d.setPath(local.path()));
    // Job 00000001 is deleted locally so that the reload has something to bring back.
    d.table(db::tbl::BTCEJB1).removeWhere(db::Filter{"XC26JBNO = ?", {db::Value(std::string("00000001"))}});
  }
  ASSERT_EQ(JobTags(local.path()), std::vector<std::string>{"service"});

  Control<QPushButton>(dialog, "ReloadJobBtn")->click();
  EXPECT_EQ(JobTags(local.path()), (std::vector<std::string>{"brakes", "service"}));
  // Each button shows one message, in click order.
  EXPECT_EQ(prompts->Texts(), (std::vector<std::string>{"Job data backed up", "Job data reloaded"}));
  EXPECT_TRUE(dialog.isEnabled());
}

TEST(BackupReloadDialog, NoRemovableDriveSaysSoAndTouchesNothing) {
  test::EnsureApp();
  test::ScopedScript prompts;
  test::ScratchDir local{"local"};
  test::ScratchDir gone{"gone"};
  // The "unplugged" folder is never created, so the drive path does not exist.
  const test::ScopedEnv drive("TARVO_BACKUP_DRIVE", (gone.path() / "unplugged").string());
  const TDataBackup data(local.path(), db::Market::Other);
  TFormBackupReload dialog(data);
  dialog.show();

  Control<QPushButton>(dialog, "BackupMemoBtn")->click();

  ASSERT_EQ(prompts->Texts().size(), 1u);
  // rfind(prefix, 0) == 0 is a starts-with test. The drive name at the end of the message is left
  // unchecked.
  EXPECT_EQ(prompts->Texts()[0].rfind("There is no disc in Drive ", 0), 0u) << prompts->Texts()[0];
  // The local folder was empty before and is still empty, so the failed backup created nothing
  // there.
  EXPECT_TRUE(fs::is_empty(local.path()));
}

}  // namespace
}  // namespace tarvo
