// The maintenance tool's screens offscreen: the menu's buttons, the set-up run, the import and
// export dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "localdata_test.h"

#include "maint/dlgtransfer.h"
#include "maint/menuform.h"
#include "maint/setupform.h"
#include "support/app.h"

namespace tarvo {
namespace {

using maint::test::LocalInstallation;
namespace fs = std::filesystem;

// Finds a child widget by object name and type; when none is found, the failure names the control.
template <class W>
W* Control(QWidget& form, const char* name) {
  W* w = form.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Saves what the window shows when TARVO_SHOT_DIR names a folder (to look at the screens).
void Shot(QWidget& w, const char* name) {
  // Does nothing unless the variable is set; otherwise saves a PNG named after the screen.
  if (const char* dir = std::getenv("TARVO_SHOT_DIR")) w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

TEST(MaintScreens, MenuShowsTheButtonsOfTheRightsThatLeadSomewhere) {
  test::EnsureApp();
  LocalInstallation inst;
  // The rights file must be in the local folder before the menu is built, because the layout reads
  // it then.
  tarvo::test::WriteFile(inst.Local() / "USUFRUCT.EPF", "uX9X9X0X0X0X0X0X0X9\r\n");
  TFormMenu menu(inst.Common());
  menu.show();
  Shot(menu, "menu");
  // A readable rights file means the menu is authorized.
  EXPECT_FALSE(menu.NotAuthorized());
  EXPECT_FALSE(Control<QPushButton>(menu, "Button1")->isVisible());  // its screen comes later
  EXPECT_TRUE(Control<QPushButton>(menu, "Button11")->isVisible());
  // Visible buttons stack 32 apart from 12; Button8 sits 45 below Button12. The window ends 62
  // below the last button: 89 + 62 = 151, as in the start tests' layouts.
  EXPECT_EQ(Control<QPushButton>(menu, "Button11")->y(), 12);
  EXPECT_EQ(Control<QPushButton>(menu, "Button12")->y(), 44);
  EXPECT_EQ(Control<QPushButton>(menu, "Button8")->y(), 89);
  EXPECT_EQ(menu.height(), 151);
}

TEST(MaintScreens, SetupRunImportsTheTickedSetAndStoresOnlyItsFileKeys) {
  test::EnsureApp();
  LocalInstallation inst({.group = "A"});
  const fs::path in = inst.Dir() / "IN";
  fs::create_directories(in);
  // A one-row memo set for language 1, owned by "D".
  tarvo::test::WriteFile(in / "BTCEMEM_1.CSV",
                         "XC26EUGR,XC26GPCG,XC26MKCD,XC26PSNO,XC20DCOD,XC26PN12,XC26QTYK,XC26QTY2,XC26EHIK,XC26DEYM,"
                         "XC26ALAA,XC26MKNM\r\nD,CAT1,M1,,,P,,,,,1,memo\r\n");
  // The change stays in memory only; the settings file is read back at the end.
  inst.Env().Country = "XX";  // an unsaved change of another key must not reach the file
  {
    TFormSetup setup(inst.Common(), inst.Module());
    setup.show();
    auto* setupBtn = Control<QPushButton>(setup, "SetupBtn");
    // SetupBtn stays disabled until a set is ticked.
    EXPECT_FALSE(setupBtn->isEnabled());
    Control<QCheckBox>(setup, "CheckBox5")->setChecked(true);
    EXPECT_TRUE(setupBtn->isEnabled());
    // The full file name is given, with language suffix and extension.
    Control<QLineEdit>(setup, "Edit5")->setText(QString::fromStdString((in / "BTCEMEM_1.CSV").string()));
    Shot(setup, "setup");
    inst.Prompts().answers = {MsgResult::Yes};  // no backup: go on
    setupBtn->click();
    EXPECT_EQ(inst.Prompts().Texts().back(), "Local data import successfully completed.");
    // After the run, the edit shows the set's base name without "_1.CSV".
    EXPECT_EQ(Control<QLineEdit>(setup, "Edit5")->text().toStdString(), (in / "BTCEMEM").string());
  }
  EXPECT_EQ(inst.Rows("BTCEMEC"), (std::vector<std::string>{"1|CAT1|D|M1|memo"}));
  EXPECT_TRUE(fs::exists(inst.Local() / "LOG" / "BTCE_D.log"));
  // A fresh TAppEnv rereads the settings file to show what the run stored.
  const TAppEnv saved(AppProgram::Maint, inst.Dir() / "TRVEPC.INI");
  // The memo path is stored as the base name.
  EXPECT_EQ(saved.MemoPath, (in / "BTCEMEM").string());
  EXPECT_EQ(saved.Group, "A");  // the group of the run is not stored
  // The unsaved "XX" did not reach the file.
  EXPECT_EQ(saved.Country, "GB");
}

TEST(MaintScreens, ExportAndImportThroughTheDialogs) {
  test::EnsureApp();
  LocalInstallation inst;
  // One licence plate row; XC26EUGR is the fourth column in Rows.
  inst.Db().table("BTCENLI").append({{"XC26LCNO", "AB1"}, {"XC26EDST", "GB"}, {"XC26EUGR", "D"}});
  // Gives the import a backup folder, since the backup box is ticked by default.
  inst.Common().BackupDir = (inst.Dir() / "backup").string();
  const fs::path file = inst.Dir() / "PLATES.CSV";
  {
    TDlgLocalExport dlg(inst.Common(), inst.Module(), maint::MaintTable::LicencePlates, {});
    dlg.show();
    Control<QLineEdit>(dlg, "wFileName")->setText(QString::fromStdString(file.string()));
    Shot(dlg, "export");
    Control<QPushButton>(dlg, "OKBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(fs::exists(file));
  // An empty condition removes every row, so the import has to bring the row back.
  inst.Db().table("BTCENLI").removeWhere({});
  {
    TDlgLocalImport dlg(inst.Common(), inst.Module(), maint::MaintTable::LicencePlates, {});
    dlg.show();
    EXPECT_TRUE(Control<QCheckBox>(dlg, "BackupCheck")->isChecked());
    Control<QLineEdit>(dlg, "wFileName")->setText(QString::fromStdString(file.string()));
    Shot(dlg, "import");
    Control<QPushButton>(dlg, "OKBtn")->click();
    // A successful import asks the caller to reload.
    EXPECT_TRUE(dlg.ReloadNeeded());
  }
  // Only the two success messages: neither dialog asked a question.
  EXPECT_EQ(inst.Prompts().Texts(), (std::vector<std::string>{"Export to PLATES.CSV successfully completed.",
                                                              "Import from PLATES.CSV successfully completed."}));
  // The exported row comes back with its empty third column.
  EXPECT_EQ(inst.Rows("BTCENLI"), (std::vector<std::string>{"AB1|GB||D"}));
}

}  // namespace
}  // namespace tarvo
