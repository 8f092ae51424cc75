// The set-up program's windows, offscreen: what they show from the settings and what their
// buttons do.
#include "setup/tformsetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "platform/profile.h"
#include "support/app.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "viewer/controls.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::Control;

// Fixture: each test gets a scratch installation whose InstallPath holds two list files, one of
// countries (GB, JP) and one of languages (1, 2), plus a settings file with market EUR and country
// GB. prompts_ scripts the message boxes so the texts they showed can be compared.
class SetupScreens : public ::testing::Test {
protected:
  void SetUp() override {
    // Widgets can only be built once a QApplication exists; EnsureApp creates one, offscreen, the
    // first time and returns it afterwards.
    test::EnsureApp();
    test::WriteFile(dir_ / "install" / "BTCEDST.DAT", "GB=United Kingdom\r\nJP=Japan\r\n");
    test::WriteFile(dir_ / "install" / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041\r\n");
    ini_.Set("ExecEnv", "InstallPath", (dir_ / "install").string());
    ini_.Set("Locale", "SIMUKE", "EUR");
    ini_.Set("Locale", "Country", "GB");
  }
  // Writes the settings as they stand now, then builds a fresh environment and data object from
  // that file. Call it after the test's last ini_.Set, because only this call writes the file.
  // Each call replaces env_ and data_.
  TDataSetup& Data() {
    ini_.Write(dir_ / "TRVEPC.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Setup, dir_ / "TRVEPC.INI");
    data_ = std::make_unique<TDataSetup>(*env_);
    return *data_;
  }
  test::ScratchDir dir_{"setupscreens"};
  test::SettingsFile ini_;
  std::unique_ptr<TAppEnv> env_;
  std::unique_ptr<TDataSetup> data_;
  // Runs twice, once with market TJB (the `home` pass) and once with EUR. Outside home, tab 2
  // (Extended Function) and the bulletin checkbox are shown. On both passes the tax tab at index 1
  // starts visible and is hidden as soon as Japan is chosen in the country list.
  test::ScopedScript prompts_;
};

TEST_F(SetupScreens, PagesFollowMarketAndCountry) {
  for (const bool home : {false, true}) {
    ini_.Set("Locale", "SIMUKE", home ? "TJB" : "EUR");
    TFormSetup form(Data(), false);
    auto* pages = Control<QTabWidget>(form, "PageControl");
    EXPECT_EQ(form.windowTitle(), "Vantra Setup");
    EXPECT_EQ(pages->tabText(0), "Vantra Setup");
    EXPECT_EQ(pages->isTabVisible(2), !home) << "Extended Function";
    EXPECT_EQ(!Control<QCheckBox>(form, "wBulletin")->isHidden(), !home);
    EXPECT_TRUE(pages->isTabVisible(1));
    auto* country = Control<QComboBox>(form, "wCountry");
    // findData matches the code stored as item data ("JP"), not the displayed country name.
    country->setCurrentIndex(country->findData("JP"));
    EXPECT_FALSE(pages->isTabVisible(1)) << "Tax Rates with Japan";
  }
}

// RLType B turns on the side lists, so the stored entry LA1 is split into side L and the folder
// /cat/la1. Paper code 5 is shown by its name, Legal.
TEST_F(SetupScreens, PaperListSideListsAndCdImportButton) {
  ini_.Set("ExecEnv", "RLType", "B");
  ini_.Set("ExecEnv", "DataPath1", "LA1,/cat/la1");
  ini_.Set("Option", "PaperSize", "5");
  ini_.Set("ExecEnv", "LocalPath", (dir_ / "local").string());
  TFormSetup form(Data(), false);
  auto* paper = Control<QComboBox>(form, "wPaperSize");
  QStringList names;
  // Collects the names in combo order, which follows PaperSizes and is not sorted by code.
  for (int i = 0; i < paper->count(); ++i) names << paper->itemText(i);
  EXPECT_EQ(names, (QStringList{"A3", "A4", "A4 Small", "B4", "Folio", "Ledger", "Legal", "Letter", "Letter Small",
                                "Note", "10x14 inch", "11x17 inch", "Quarto", "Tabloid"}));
  EXPECT_EQ(paper->currentText(), "Legal");
  EXPECT_TRUE(Control<QComboBox>(form, "RLKind1")->isEnabled());
  EXPECT_EQ(Control<QComboBox>(form, "RLKind1")->currentText(), "L");
  EXPECT_EQ(Control<QLineEdit>(form, "Folder1")->text(), "/cat/la1");
  EXPECT_TRUE(Control<QPushButton>(form, "CDImportBtn")->isEnabled());
  // Index 0 of the side-type list is the one-side choice, and picking it disables the side combo
  // at once.
  Control<QComboBox>(form, "wRLType")->setCurrentIndex(0);  // one side
  EXPECT_FALSE(Control<QComboBox>(form, "RLKind1")->isEnabled());

  // With true as the second argument, the form is built as for a first installation, and CD import
  // stays disabled.
  TFormSetup first(Data(), true);
  EXPECT_FALSE(Control<QPushButton>(first, "CDImportBtn")->isEnabled());
}

// Each help button shows its text through the scripted prompts, so Texts lists them in click
// order.
TEST_F(SetupScreens, HelpButtonsShowTheirTexts) {
  TFormSetup form(Data(), false);
  Control<QPushButton>(form, "SaveHelpBtn")->click();
  Control<QPushButton>(form, "FoldersHelpBtn")->click();
  EXPECT_EQ(prompts_->Texts(),
            (std::vector<std::string>{"The location where saved EPC data is stored.  It is used as the linkage "
                                      "between another system (such as DMS).",
                                      "For each CD, select the drive letter and folder to which you want to copy the "
                                      "catalog data. When copying to a CD, select the CD drive letter."}));
}

// The folder browser replaced, as the user's choice.
class ChosenFolderSetup : public TFormSetup {
public:
  using TFormSetup::TFormSetup;

protected:
  // Returns a fixed path instead of opening a dialog, so the browse button works offscreen and its
  // result is known.
  QString ChooseFolder(const QString&) override { return QStringLiteral("/chosen/folder"); }
};

// Fills every field that the save checks, then lets CdImport save. Reading DataPath1 back from the
// file shows that the save reached disk by the time CdImport returned.
TEST_F(SetupScreens, OkSavesAndCdImportIsAnnounced) {
  ChosenFolderSetup form(Data(), false);
  Control<QComboBox>(form, "wCSKind")->setCurrentIndex(0);
  Control<QLineEdit>(form, "wSave")->setText(QString::fromStdString((dir_ / "save").string()));
  Control<QLineEdit>(form, "wLocal")->setText(QString::fromStdString((dir_ / "local").string()));
  Control<QComboBox>(form, "wLang1")->setCurrentIndex(0);
  Control<QComboBox>(form, "wLang2")->setCurrentIndex(1);
  Control<QLineEdit>(form, "wSignFig")->setText("2");
  // The browse button copies ChooseFolder's result into the field. The next line puts back the
  // scratch local folder, because the save needs a folder it can create.
  Control<QPushButton>(form, "LocalBrowseBtn")->click();
  EXPECT_EQ(Control<QLineEdit>(form, "wLocal")->text(), "/chosen/folder");
  Control<QLineEdit>(form, "wLocal")->setText(QString::fromStdString((dir_ / "local").string()));
  Control<QLineEdit>(form, "Folder1")->setText(QString::fromStdString((dir_ / "A1").string()));
  // The spy counts emissions from here on, so the count covers only CdImport and Ok.
  QSignalSpy import(&form, &TFormSetup::CdImportRequested);
  EXPECT_TRUE(form.CdImport());
  EXPECT_EQ(import.count(), 1);
  EXPECT_EQ(platform::GetProfileString(dir_ / "TRVEPC.INI", "ExecEnv", "DataPath1", ""),
            "A1," + (dir_ / "A1").string());
  // Ok runs the save again with the same fields and reports success.
  EXPECT_TRUE(form.Ok());
  EXPECT_EQ(import.count(), 1);  // not a first installation: OK only closes
}

// The guide label follows the chosen radio button. Next with an empty data folder shows one prompt
// and fails. Once a folder is set, Next succeeds and records CS "C" for the client choice.
TEST_F(SetupScreens, InstallationTypeNeedsAFolderAndGuidesByChoice) {
  TFormInstType form(Data());
  EXPECT_EQ(form.windowTitle(), "Installation Type");
  auto* guide = Control<QLabel>(form, "LabelGuide");
  EXPECT_TRUE(guide->text().startsWith("To retrieve catalog data from your CD-ROM"));
  Control<QRadioButton>(form, "RBtnClient")->setChecked(true);
  EXPECT_EQ(guide->text(), "Select the drive and folder on your server that contains the EPC catalog data.");
  EXPECT_FALSE(form.Next());
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Select folder where EPC data files reside"});
  Control<QLineEdit>(form, "EditDataFolder")->setText(QString::fromStdString((dir_ / "server").string()));
  EXPECT_TRUE(form.Next());
  // env_ is the environment that Data() built, the same object the form changed, so no reload is
  // needed.
  EXPECT_EQ(env_->CS, "C");
}

}  // namespace
}  // namespace tarvo
