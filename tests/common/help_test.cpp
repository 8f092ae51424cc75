/*
 * Checks the help address builder, the mapping from language numbers to codes, the parsing of an
 * address back into help set and page, and the help window that shows a page. The window tests run
 * in a temporary current directory where help sets are plain folders, so a relative help set path
 * resolves there. ShowHelpTopic returns the window it used. HelpWindowMessage returns that
 * window's error text, and it is empty when the page was shown. The shipped-pages test points the
 * current directory at the source tree's help folder instead.
 */
#include "common/help.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <cstdlib>

#include "support/app.h"
#include "support/env.h"
#include "support/files.h"

namespace tarvo {
namespace {

using test::TempWinDir;
using test::WriteFile;

// The address is the directory, a slash when the directory lacks a trailing separator, then base,
// code, ".chm::/", the page with its backslash kept, and a trailing space. For example
// "/opt/tarvo/BIN" becomes "/opt/tarvo/BIN/VantraJA.chm::/...", a directory ending in "\\" gains
// nothing, and an empty code leaves "Vantra.chm".
TEST(HelpAddress, Format) {
  struct Row {
    const char* dir;
    const char* base;
    const char* code;
    const char* page;
    const char* address;
  };
  const Row rows[] = {
      {"/opt/tarvo/BIN", "Vantra", "JA", "data\\00000011.htm", "/opt/tarvo/BIN/VantraJA.chm::/data\\00000011.htm "},
      {"/opt/tarvo/BIN/", "VantraM", "EN", "data\\00000009.htm", "/opt/tarvo/BIN/VantraMEN.chm::/data\\00000009.htm "},
      {"C:\\TARVO\\BIN\\", "VantraM", "DE", "data\\00000010.htm",
       "C:\\TARVO\\BIN\\VantraMDE.chm::/data\\00000010.htm "},
      {"/", "Vantra", "", "data\\00000011.htm", "/Vantra.chm::/data\\00000011.htm "},
  };
  for (const Row& r : rows) EXPECT_EQ(BuildHelpAddress(r.dir, r.base, r.code, r.page), r.address) << r.dir;
}

// Numbers 1 to 9 and A to G map to codes. Empty, lowercase, two-character, "0", "H" and space-led
// inputs give "". LinkFmt differs from the other two programs only at "F", which yields "" there.
TEST(HelpAddress, LanguageCodes) {
  struct Row {
    const char* number;
    const char* code;
    const char* linkfmtCode;
  };
  const Row rows[] = {
      {"1", "EN", "EN"}, {"2", "JA", "JA"}, {"3", "FR", "FR"}, {"4", "ES", "ES"}, {"5", "DE", "DE"}, {"6", "NL", "NL"},
      {"7", "IT", "IT"}, {"8", "NO", "NO"}, {"9", "SV", "SV"}, {"A", "PT", "PT"}, {"B", "FI", "FI"}, {"C", "DA", "DA"},
      {"D", "PL", "PL"}, {"E", "TH", "TH"}, {"F", "CT", ""},   {"G", "ZH", "ZH"}, {"", "", ""},      {"H", "", ""},
      {"a", "", ""},     {"f", "", ""},     {"10", "", ""},    {"0", "", ""},     {" 1", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(HelpLanguageCode(r.number, AppProgram::Viewer), r.code) << r.number;
    EXPECT_EQ(HelpLanguageCode(r.number, AppProgram::Maint), r.code) << r.number;
    EXPECT_EQ(HelpLanguageCode(r.number, AppProgram::LinkFmt), r.linkfmtCode) << r.number;
  }
}

// Parsing splits at "::/", turns the page's backslashes into slashes and drops the trailing space.
// An address without the separator gives nullopt.
TEST(HelpAddress, SplitsIntoHelpSetAndPage) {
  const auto t = ParseHelpAddress("/opt/BIN/VantraJA.chm::/data\\00000011.htm ");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->HelpSet, "/opt/BIN/VantraJA.chm");
  EXPECT_EQ(t->Page, "data/00000011.htm");
  EXPECT_EQ(ParseHelpAddress("/opt/BIN/VantraJA.chm"), std::nullopt);
}

// Runs in a temporary current directory and restores the old one.
class HelpWindowTest : public ::testing::Test {
protected:
  // The ASSERT stops the test if the directory cannot be entered, so no test writes into the old
  // current directory.
  void SetUp() override {
    test::EnsureApp();
    old_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.path().string())));
  }
  // Clearing the app environment undoes what FormatEditorHasNoRowF sets, so later tests start
  // without a program environment.
  void TearDown() override {
    QDir::setCurrent(old_);
    SetAppEnv(nullptr);
  }
  // Constructed before SetUp runs, so its path already exists when SetUp makes it current.
  TempWinDir dir_;
  QString old_;
};

// Language "2" is JA, so the window must pick the JA folder over the code-less one.
TEST_F(HelpWindowTest, OpensThePageOfTheLanguageInOneWindow) {
  WriteFile(dir_.path() / "VantraJA.chm/data/00000011.htm", "<html><body>JA</body></html>");
  WriteFile(dir_.path() / "Vantra.chm/data/00000011.htm", "<html><body>none</body></html>");

  QWidget* first = ShowHelpTopic("Vantra", "2", "data\\00000011.htm");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(HelpWindowMessage(), "");

  // A number without a code opens the help set without one, in the same window.
  EXPECT_EQ(ShowHelpTopic("Vantra", "Z", "data\\00000011.htm"), first);
  EXPECT_EQ(HelpWindowMessage(), "");
}

// Only the EN set exists, so "3" (FR) names its missing set in the message.
TEST_F(HelpWindowTest, MissingHelpSetOrPageIsShownInTheWindow) {
  WriteFile(dir_.path() / "VantraEN.chm/data/00000011.htm", "<html></html>");

  ShowHelpTopic("Vantra", "3", "data\\00000011.htm");
  EXPECT_NE(HelpWindowMessage().find("VantraFR.chm was not found"), std::string::npos) << HelpWindowMessage();

  // Here the set exists but the page does not, and the message shows the page with forward
  // slashes.
  ShowHelpTopic("Vantra", "1", "data\\00000099.htm");
  EXPECT_NE(HelpWindowMessage().find("data/00000099.htm was not found"), std::string::npos) << HelpWindowMessage();

  // A real compiled help file (not a folder) cannot be shown either.
  WriteFile(dir_.path() / "VantraDE.chm", "ITSF");
  // The .chm is a plain file, not a folder, so "5" (DE) still reports VantraDE.chm.
  ShowHelpTopic("Vantra", "5", "data\\00000011.htm");
  EXPECT_NE(HelpWindowMessage().find("VantraDE.chm"), std::string::npos);
}

// Under the LinkFmt environment "F" maps to no code, so the lookup goes to VantraM.chm, which the
// temporary directory lacks.
TEST_F(HelpWindowTest, FormatEditorHasNoRowF) {
  WriteFile(dir_.path() / "TRVEPC.INI", "");
  TAppEnv env(AppProgram::LinkFmt);
  SetAppEnv(&env);
  ShowHelpTopic("VantraM", "F", "data\\00000010.htm");
  EXPECT_NE(HelpWindowMessage().find("VantraM.chm was not found"), std::string::npos) << HelpWindowMessage();
}

// The help pages shipped with the programs exist for every start page and language.
TEST_F(HelpWindowTest, ShippedPagesOpen) {
  // TARVO_SOURCE_DIR overrides the compiled fallback. Changing the current directory here replaces
  // the temporary one, and TearDown still restores the old directory.
  const char* source = std::getenv("TARVO_SOURCE_DIR");
  const std::filesystem::path root = source ? source : TARVO_SOURCE_DIR_FALLBACK;
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((root / "help").string())));
  struct Row {
    AppProgram program;
    const char* base;
    const char* page;
  };
  const Row rows[] = {{AppProgram::Viewer, "Vantra", "data\\00000011.htm"},
                      {AppProgram::Maint, "VantraM", "data\\00000009.htm"},
                      {AppProgram::LinkFmt, "VantraM", "data\\00000010.htm"}};
  for (const Row& r : rows) {
    // "1" and "2" are EN and JA, as LanguageCodes checks.
    for (const char* language : {"1", "2"}) {
      SCOPED_TRACE(std::string(r.base) + " " + language + " " + r.page);
      ShowHelpTopic(r.base, language, r.page);
      EXPECT_EQ(HelpWindowMessage(), "");
    }
  }
}

}  // namespace
}  // namespace tarvo
