/*
 * Tests how the language list is parsed and loaded from the program folder, how locale ids map to
 * abbreviations and resource modules, and the switch of language while the program runs. The parse
 * cases run as a parameterized suite on text alone. The TAppLocale tests write the list file into
 * a temporary folder and capture shown messages through a scoped script. The switch tests need the
 * running application and the test module folder. Each switches to a module, checks the texts or
 * fonts of existing or new widgets, then unloads the module and reloads all forms so that later
 * tests start from the built-in language.
 */
#include "common/applocale.h"
#include "common/interfacefont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>

#include "common/retranslate.h"
#include "support/app.h"
#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/prompts.h"

namespace tarvo {
namespace {

using test::TempWinDir;
using test::WriteFile;

// ---------------------------------------------------------------- the language list

struct ListCase {
  // The name is the suffix of the instance's test name and is what PrintTo prints for a failing
  // case.
  const char* name;
  std::string text;
  // Entries are expected in file order. Bad lines are counted from 1, as the NonNumericLocale case
  // shows: its first, second and fourth lines are listed.
  std::vector<LanguageEntry> entries;
  std::vector<int> badLines;
};

class LanguageList : public ::testing::TestWithParam<ListCase> {};

// Only the text is parsed, with no file and no messages, and both outputs are compared whole, so
// order and duplicates matter.
TEST_P(LanguageList, Parses) {
  const LanguageListParse parsed = ParseLanguageList(GetParam().text);
  EXPECT_EQ(parsed.Entries, GetParam().entries);
  EXPECT_EQ(parsed.BadLocaleLines, GetParam().badLines);
}

// An empty line, with or without CR, ends the list, and fields after the locale are ignored. Both
// lines of a duplicate key stay, in order. Spaces around the digits are accepted, so ' 1036 '
// gives 1036. Letters, an empty field, a minus sign or a value as large as 99999999999 make the
// line bad instead of giving an entry.
const ListCase kListCases[] = {
    {"EnglishAndJapanese", "1=English;1033\r\n2=Japanese;1041;x\r\n", {{"1", 1033}, {"2", 1041}}, {}},
    {"FontFieldsAreIgnored", "2=Japanese;1041;MS UI Gothic;128;9;\n", {{"2", 1041}}, {}},
    {"LineStartingWithEqualsIsSkipped", "=x;1\n1=English;1033\n", {{"1", 1033}}, {}},
    {"EmptyNameIsUsed", "1=;5\n", {{"1", 5}}, {}},
    {"SemicolonTooEarlyIsSkipped", "1;=x;7\n12;=x\n", {}, {2}},
    {"NoSemicolonOrEqualsIsSkipped", "1=English\nEnglish;1033\n# comment\n", {}, {}},
    {"EmptyLineEndsTheList", "1=English;1033\n\n2=Japanese;1041\n", {{"1", 1033}}, {}},
    {"EmptyCrLfLineEndsTheList", "1=English;1033\r\n\r\n2=Japanese;1041\r\n", {{"1", 1033}}, {}},
    {"LastLineWithoutLineEnd", "1=English;1033\n2=Japanese;1041", {{"1", 1033}, {"2", 1041}}, {}},
    {"DuplicatesStay", "1=English;1033\n1=British;2057\n", {{"1", 1033}, {"1", 2057}}, {}},
    {"NonNumericLocaleIsAbsent", "1=English;ENU\n2=Japanese;\n3=French; 1036 \n4=x;-5\n", {{"3", 1036}}, {1, 2, 4}},
    {"HugeLocaleIsAbsent", "1=English;99999999999\n", {}, {1}},
    {"ByteOrderMarkAndStrayBytes",
     "\xef\xbb\xbf"
     "1=English;1033\n\x80\xff=\x01;2\n",
     {{"1", 1033}, {"\x80\xff", 2}},
     {}},
    {"EmptyFile", "", {}, {}},
};

// gtest calls this to print a failing parameter, so a failure shows the case name rather than the
// bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, LanguageList, ::testing::ValuesIn(kListCases), test::CaseName);

TEST(AppLocale, LoadsTheFileInTheFolder) {
  TempWinDir dir;
  WriteFile(dir.path() / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041;x\r\n");
  // Collects what the locale would show, so a clean load can be checked to show nothing.
  test::ScopedScript messages;
  TAppLocale locale;
  EXPECT_TRUE(locale.LoadLanguageFile(dir.path()));
  EXPECT_TRUE(messages->shown.empty());
  // LocaleOf looks an entry up by its key string, so '2' gives 1041 from the second line, and the
  // trailing x field is ignored.
  EXPECT_EQ(locale.LocaleOf("2"), 1041u);
  EXPECT_EQ(locale.LocaleOf("1"), 1033u);
  // A number without a line keeps the built-in language.
  EXPECT_EQ(locale.LocaleOf("3"), std::nullopt);
  // SelectLanguage also returns false for a key without an entry.
  EXPECT_FALSE(locale.SelectLanguage("3"));
}

TEST(AppLocale, FileNameWithoutCase) {
  TempWinDir dir;
  // The lower-case name is still found, so the lookup of the file does not depend on letter case.
  WriteFile(dir.path() / "btceala.dat", "2=Japanese;1041\n");
  TAppLocale locale;
  EXPECT_TRUE(locale.LoadLanguageFile(dir.path()));
  EXPECT_EQ(locale.LocaleOf("2"), 1041u);
}

// A later load replaces the earlier one: failing to open clears the entries already loaded rather
// than keeping them.
TEST(AppLocale, MissingFileIsReportedAndTheListCleared) {
  TempWinDir dir;
  WriteFile(dir.path() / "BTCEALA.DAT", "1=English;1033\n");
  TAppLocale locale;
  ASSERT_TRUE(locale.LoadLanguageFile(dir.path()));

  // Capture starts only after the first, successful load, so the single message checked below
  // belongs to the failed load alone.
  test::ScopedScript messages;
  EXPECT_FALSE(locale.LoadLanguageFile(dir.path() / "nowhere"));
  EXPECT_TRUE(locale.Entries().empty());
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0].kind, MsgKind::Error);
  // The error text carries both the file's name and the system's reason.
  EXPECT_NE(messages->shown[0].text.find("BTCEALA.DAT"), std::string::npos);
  EXPECT_NE(messages->shown[0].text.find("No such file"), std::string::npos);
}

// A directory at the file's path is found but cannot be read as text, so loading fails with one
// Error and an empty list.
TEST(AppLocale, FolderInPlaceOfTheFileIsAReadError) {
  TempWinDir dir;
  std::filesystem::create_directories(dir.path() / "BTCEALA.DAT");
  test::ScopedScript messages;
  TAppLocale locale;
  EXPECT_FALSE(locale.LoadLanguageFile(dir.path()));
  EXPECT_TRUE(locale.Entries().empty());
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0].kind, MsgKind::Error);
}

TEST(AppLocale, NonNumericLocalesAreReportedOnce) {
  TempWinDir dir;
  WriteFile(dir.path() / "BTCEALA.DAT", "1=English;ENU\n2=Japanese;1041\n3=French;fr\n");
  test::ScopedScript messages;
  TAppLocale locale;
  EXPECT_TRUE(locale.LoadLanguageFile(dir.path()));
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0].kind, MsgKind::Warning);
  EXPECT_NE(messages->shown[0].text.find("line 1, 3"), std::string::npos) << messages->shown[0].text;
  // A key whose line was bad gets no entry, so '1' behaves like an unknown key.
  EXPECT_EQ(locale.LocaleOf("1"), std::nullopt);
  EXPECT_EQ(locale.LocaleOf("2"), 1041u);
}

TEST(AppLocale, LongFileIsReadOnlyToTheEmptyLine) {
  TempWinDir dir;
  std::string text = "1=English;1033\n2=" + std::string(200000, 'J') + ";1041\n\n";
  for (int i = 0; i < 20000; ++i) text += "3=French;1036\n";
  WriteFile(dir.path() / "BTCEALA.DAT", text);
  TAppLocale locale;
  EXPECT_TRUE(locale.LoadLanguageFile(dir.path()));
  EXPECT_EQ(locale.Entries(), (std::vector<LanguageEntry>{{"1", 1033}, {"2", 1041}}));
}

// ---------------------------------------------------------------- module names and locales

TEST(ResourceModule, AbbreviationsOfCommonLocales) {
  // Both 1034 and 3082 give ESN, and ids without an abbreviation, 5 and 0 here, give an empty
  // string rather than failing.
  const std::pair<std::uint32_t, const char*> rows[] = {
      {1033, "ENU"}, {1041, "JPN"}, {1036, "FRA"}, {1034, "ESN"}, {3082, "ESN"}, {1031, "DEU"}, {1043, "NLD"},
      {1040, "ITA"}, {1044, "NOR"}, {1053, "SVE"}, {2070, "PTG"}, {1035, "FIN"}, {1030, "DAN"}, {1045, "PLK"},
      {1054, "THA"}, {1028, "CHT"}, {2052, "CHS"}, {2057, "ENG"}, {5, ""},       {0, ""}};
  for (const auto& [id, abbr] : rows) EXPECT_EQ(LocaleAbbreviation(id), abbr) << id;
}

// The module is the program path plus a locale suffix. The three-letter suffix wins over the
// two-letter one, so once partview.JPN exists it is chosen over partview.JP.
TEST(ResourceModule, ThreeLettersThenTwo) {
  TempWinDir dir;
  const auto program = dir.path() / "partview";
  WriteFile(program, "");
  // Only the program itself exists, so nothing is found.
  EXPECT_EQ(FindResourceModule(program, 1041), std::nullopt);
  WriteFile(dir.path() / "partview.JP", "x");
  EXPECT_EQ(FindResourceModule(program, 1041), dir.path() / "partview.JP");
  WriteFile(dir.path() / "partview.JPN", "x");
  EXPECT_EQ(FindResourceModule(program, 1041), dir.path() / "partview.JPN");
  // Another program's module or an unknown locale never matches.
  WriteFile(dir.path() / "catmaint.FRA", "x");
  EXPECT_EQ(FindResourceModule(program, 1036), std::nullopt);
  // 5 has no abbreviation, so there is no suffix to try.
  EXPECT_EQ(FindResourceModule(program, 5), std::nullopt);
  // A folder with the module's name is no module.
  std::filesystem::create_directories(dir.path() / "partview.DEU");
  EXPECT_EQ(FindResourceModule(program, 1031), std::nullopt);
}

// Ids of one primary language collapse onto a single id: 2057 gives 1033, 3082 and 2058 give 1034,
// and 3076 and 5124 give 1028 while 4100 gives 2052. Ids not listed, 1049 and 1042 here, fall back
// to 1033.
TEST(ResourceModule, UpdaterLocaleByPrimaryLanguage) {
  const std::pair<std::uint32_t, std::uint32_t> rows[] = {
      {1041, 1041}, {1033, 1033}, {2057, 1033}, {3082, 1034}, {2058, 1034}, {3084, 1036}, {2055, 1031}, {1046, 2070},
      {2068, 1044}, {2067, 1043}, {1030, 1030}, {1053, 1053}, {1054, 1054}, {1045, 1045}, {1035, 1035}, {2064, 1040},
      {3076, 1028}, {5124, 1028}, {4100, 2052}, {2052, 2052}, {1028, 1028}, {1049, 1033}, {1042, 1033}};
  for (const auto& [user, used] : rows) EXPECT_EQ(UpdaterLocaleId(user), used) << user;
}

// The country is kept, so fr_CA gives 3084 rather than 1036, and the C locale gives 1033.
TEST(ResourceModule, LocaleIdsOfQtLocales) {
  const std::pair<const char*, std::uint32_t> rows[] = {
      {"ja_JP", 1041}, {"en_US", 1033}, {"en_GB", 2057}, {"fr_FR", 1036}, {"fr_CA", 3084}, {"de_DE", 1031},
      {"de_AT", 3079}, {"es_ES", 3082}, {"pt_PT", 2070}, {"pt_BR", 1046}, {"zh_TW", 1028}, {"zh_HK", 3076},
      {"zh_CN", 2052}, {"zh_SG", 4100}, {"nb_NO", 1044}, {"sv_SE", 1053}, {"th_TH", 1054}, {"C", 1033}};
  for (const auto& [name, id] : rows) EXPECT_EQ(LocaleIdOf(QLocale(name)), id) << name;
}

}  // namespace

// ---------------------------------------------------------------- the switch

// A window whose texts follow the language.
class Probe : public Retranslating<QLabel> {
  Q_OBJECT
public:
  // The constructor sets the text once, so rebuilt is 1 before any switch and at least 2 after
  // one.
  Probe() { RetranslateUi(); }
  // Counts the RetranslateUi calls, so a test can tell that a switch rebuilt the window.
  int rebuilt = 0;

protected:
  // tr looks 'Close' up in whatever translations are installed at the time of the call.
  void RetranslateUi() override {
    ++rebuilt;
    setText(tr("Close"));
  }
};

namespace {

// Three Probes are checked: a shown window, a child of it and one never shown, and each must get
// the new text.
TEST(ResourceSwitch, RebuildsOpenWindowsAndFallsBack) {
  test::EnsureApp();
  // 'probe' below is the program path whose suffixed modules are looked for in this folder.
  const std::filesystem::path modules = TARVO_TEST_MODULE_DIR;
  Probe window;
  window.show();
  QLabel child;  // a plain widget is left alone
  Probe inner;
  inner.setParent(&window);
  Probe hidden;  // created but not shown yet, as a window during its own creation
  ASSERT_EQ(window.text(), "Close");

  ASSERT_TRUE(SwitchLanguage(modules / "probe", 1041));
  EXPECT_EQ(window.text(), QString::fromUtf8("閉じる"));
  EXPECT_EQ(inner.text(), QString::fromUtf8("閉じる"));  // children follow their window
  EXPECT_EQ(hidden.text(), QString::fromUtf8("閉じる"));
  EXPECT_GE(window.rebuilt, 2);

  // No module for the locale: nothing changes.
  EXPECT_FALSE(SwitchLanguage(modules / "probe", 1036));
  EXPECT_EQ(window.text(), QString::fromUtf8("閉じる"));

  // A file that is no module is refused and the loaded one stays.
  EXPECT_FALSE(SwitchLanguage(modules / "probe", 1031));
  EXPECT_EQ(window.text(), QString::fromUtf8("閉じる"));

  // Returning the shared application to no module also matters for the tests that follow, which
  // expect English first.
  UnloadResourceModule();
  ReloadAllForms();
  EXPECT_EQ(window.text(), "Close");
}

// Qt's own texts (standard buttons, the print and file dialogs) follow the interface language with
// the program's module, and go back to English with it. Qt's translations come with the Debian
// package qt6-translations-l10n (scripts/setup-debian.sh).
TEST(ResourceSwitch, QtsOwnTextsFollowTheLanguage) {
  test::EnsureApp();
  const std::filesystem::path modules = TARVO_TEST_MODULE_DIR;
  // Translates a source text in a Qt context with the installed translators, so it shows whether
  // Qt's own catalogue came along with the module.
  const auto qt = [](const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
  };
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons.show();
  ASSERT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancel");

  ASSERT_TRUE(SwitchLanguage(modules / "probe", 1041));
  // On failure the message names Qt's translations path, so a missing catalogue can be told apart
  // from a failed switch.
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル")
      << "no qtbase_ja in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
  EXPECT_EQ(qt("QPrintDialog", "Print"), "印刷");
  EXPECT_EQ(qt("QFileDialog", "&Open"), "開く(&O)");

  UnloadResourceModule();
  ReloadAllForms();
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancel");
  // Qt's catalogue goes with the module, so Qt texts are English again too.
  EXPECT_EQ(qt("QPrintDialog", "Print"), "Print");
}

// With the Japanese module loaded, a label is drawn in one face that covers Japanese and Latin
// letters (before, the default Latin face with the ideographs from a bold fallback); with the
// module unloaded, the default font again. Noto Sans CJK comes with fonts-noto-cjk
// (scripts/setup-debian.sh).
TEST(ResourceSwitch, InterfaceFontFollowsTheLanguage) {
  test::EnsureApp();
  // Gives the face to use for a locale, or an empty name where the default font serves, as for
  // 1033 below.
  const QString japanese = InterfaceFamilyOf(1041);
  // A machine without that face skips the test rather than failing it.
  if (!QFontDatabase::hasFamily(japanese)) GTEST_SKIP() << japanese.toStdString() << " is not installed";
  const std::filesystem::path modules = TARVO_TEST_MODULE_DIR;
  const QString before = QFontInfo(QApplication::font()).family();
  // If the default were already that face, a change could not be seen.
  ASSERT_NE(before, japanese);
  // Called before the switch, so that the switch also sets the application font.
  FollowInterfaceLanguageWithFont();
  // The windows are made after the language is chosen, as the programs make theirs.
  const auto faceOfNewLabel = [] {
    QLabel label(QString::fromUtf8("閉じる Close"));
    return QFontInfo(label.font()).family();
  };

  ASSERT_TRUE(SwitchLanguage(modules / "probe", 1041));
  EXPECT_EQ(faceOfNewLabel(), japanese);

  // A language the default font serves: nothing changes but the texts.
  EXPECT_TRUE(InterfaceFamilyOf(1033).isEmpty());

  UnloadResourceModule();
  ReloadAllForms();
  // After unloading, new labels get the face from before the switch again.
  EXPECT_EQ(faceOfNewLabel(), before);
}

}  // namespace
}  // namespace tarvo

#include "applocale_test.moc"
