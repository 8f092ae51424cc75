/*
 * Tests TAppEnv, the settings object each program builds from the settings file of a scratch
 * Windows directory. A TempWinDir is created first, the file is written, and only then is TAppEnv
 * constructed, because construction loads the file. Loading is covered by table cases that each
 * pair a program, file text and a check. Later groups cover the keys each program loads,
 * unreadable files, whole and single-key saves, the ParseRate, FormatRate and ParseInt32 helpers,
 * and how a PaperSize code is applied to a QPrinter.
 */
#include "common/appenv.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <functional>

#include "platform/profile.h"
#include "support/app.h"
#include "support/env.h"
#include "support/files.h"
#include "support/names.h"

namespace tarvo {
namespace {

using test::ReadFile;
using test::TempWinDir;
using test::WriteFile;

// ---------------------------------------------------------------- loading

struct LoadCase {
  // Used by test::CaseName and PrintTo, so it must be unique and usable as a gtest name.
  const char* name;
  AppProgram program;
  std::string ini;
  // Runs inside the test body, so its EXPECT failures are reported against this case.
  std::function<void(const TAppEnv&)> check;
};

class AppEnvLoad : public ::testing::TestWithParam<LoadCase> {};

// The file must exist before the constructor runs, because the constructor does the loading.
TEST_P(AppEnvLoad, Loads) {
  TempWinDir win;
  WriteFile(win.Ini(), GetParam().ini);
  const TAppEnv env(GetParam().program);
  GetParam().check(env);
}

using DP = std::vector<DataPathEntry>;

const LoadCase kLoadCases[] = {
    {"DataPathPairDropsTrailingDelimiter", AppProgram::Viewer, "[ExecEnv]\r\nDataPath3=A1,D:\\Data\\A1\\\r\n",
     [](const TAppEnv& e) {
       // One trailing backslash is dropped from the folder. The lookup by "a1" finds A1, so keys
       // match without regard to case, and an unknown key gives nullopt.
       EXPECT_EQ(e.DataPaths, (DP{{"A1", "D:\\Data\\A1"}}));
       EXPECT_EQ(e.DataPathOf("a1"), "D:\\Data\\A1");
       EXPECT_EQ(e.DataPathOf("B1"), std::nullopt);
     }},
    {"DataPathKeepsLaterCommas", AppProgram::Viewer, "[ExecEnv]\nDataPath1=X,Y,Z\n",
     [](const TAppEnv& e) {
       // Only the first comma separates the key, so Y,Z stays whole as the folder.
       EXPECT_EQ(e.DataPaths, (DP{{"X", "Y,Z"}}));
     }},
    {"DataPathGapsAreSkippedInKeyOrder", AppProgram::Viewer,
     "[ExecEnv]\nDataPath5=LA2,/cat/la2/\nDataPath2=A1,/cat/a1\nDataPath10=H1,/cat/h1\n",
     [](const TAppEnv& e) {
       // Entries come in numeric key order 2, 5, 10, not text order (where 10 would sort before
       // 2), and the missing numbers leave no empty entries.
       EXPECT_EQ(e.DataPaths, (DP{{"A1", "/cat/a1"}, {"LA2", "/cat/la2"}, {"H1", "/cat/h1"}}));
     }},
    {"DataPathBeyondTenIsIgnored", AppProgram::Viewer, "[ExecEnv]\nDataPath11=A1,/x\nDataPath0=A2,/y\n",
     [](const TAppEnv& e) { EXPECT_TRUE(e.DataPaths.empty()); }},
    {"HomeCountrySwitchesTaxesOff", AppProgram::Viewer,
     "[Locale]\nCountry=JP\n[Tax]\nTax1Flag=1\nTax1Rate=10\nTax2Flag=1\nTax2Rate=5\nTax2onTax1=1\n",
     [](const TAppEnv& e) {
       // Country JP forces all three tax flags to "0" and both rates to 0, whatever the file says.
       EXPECT_EQ(e.Tax1Flag, "0");
       EXPECT_EQ(e.Tax2Flag, "0");
       EXPECT_EQ(e.Tax2onTax1, "0");
       EXPECT_EQ(e.Tax1Rate, 0.0f);
       EXPECT_EQ(e.Tax2Rate, 0.0f);
     }},
    {"RatesReadOnlyWhenTheirFlagIsOne", AppProgram::Viewer,
     "[Locale]\nCountry=GB\n[Tax]\nTax1Flag=1\nTax1Rate=8.1\nTax2Flag=Y\nTax2Rate=5\n",
     [](const TAppEnv& e) {
       // Tax2Flag keeps its text Y, but only "1" enables reading the rate, so Tax2Rate stays 0.
       EXPECT_EQ(e.Tax1Rate, 8.1f);
       EXPECT_EQ(e.Tax2Flag, "Y");
       EXPECT_EQ(e.Tax2Rate, 0.0f);
     }},
    {"VinFieldModeMatchesCountryWithoutCase", AppProgram::Viewer, "[Option]\nVIN_FIELD=GB,IE\n[Locale]\nCountry=ie\n",
     [](const TAppEnv& e) { EXPECT_TRUE(e.VinFieldMode); }},
    {"VinFieldModeBlanksAroundEntries", AppProgram::Viewer, "[Option]\nVIN_FIELD=GB, IE\n[Locale]\nCountry=IE\n",
     [](const TAppEnv& e) { EXPECT_TRUE(e.VinFieldMode); }},
    {"VinFieldModeOffForOtherCountry", AppProgram::Viewer, "[Option]\nVIN_FIELD=GB,IE\n[Locale]\nCountry=IES\n",
     [](const TAppEnv& e) { EXPECT_FALSE(e.VinFieldMode); }},
    {"VinFieldModeOffWithEmptyList", AppProgram::Viewer, "[Locale]\nCountry=IE\n",
     [](const TAppEnv& e) { EXPECT_FALSE(e.VinFieldMode); }},
    {"VinFieldModeEmptyEntryNeverMatchesEmptyCountry", AppProgram::Viewer, "[Option]\nVIN_FIELD=GB,,IE\n",
     [](const TAppEnv& e) { EXPECT_FALSE(e.VinFieldMode); }},
    {"NonNumericNumbersTakeFallbacks", AppProgram::Viewer,
     "[Option]\nPicIdxRatio=abc\nSleepTime=1x\nPaperSize=A4\n"
     "[Tax]\nTax1Flag=1\nTax1Rate=ten\nTax2Flag=1\nTax2Rate=nan\nSignificantFigure=2.5\n",
     [](const TAppEnv& e) {
       // Values that are only partly numeric, such as 1x and 2.5, are rejected whole. Each key
       // then takes its fallback: -1, 0, 9, 0 and 0.
       EXPECT_EQ(e.PicIdxRatio, -1);
       EXPECT_EQ(e.SleepTime, 0);
       EXPECT_EQ(e.PaperSize, 9);
       EXPECT_EQ(e.SignificantFigure, 0);
       EXPECT_EQ(e.Tax1Rate, 0.0f);
       EXPECT_EQ(e.Tax2Rate, 0.0f);
     }},
    {"OutOfRangeNumbersTakeFallbacks", AppProgram::Viewer,
     "[Option]\nPicIdxRatio=99999999999\nPaperSize=-\n[Tax]\nTax1Flag=1\nTax1Rate=1e60\n",
     [](const TAppEnv& e) {
       // Values beyond int32 or float range, and a lone minus sign, fall back as well.
       EXPECT_EQ(e.PicIdxRatio, -1);
       EXPECT_EQ(e.PaperSize, 9);
       EXPECT_EQ(e.Tax1Rate, 0.0f);
     }},
    {"SignedNumbers", AppProgram::Viewer, "[Option]\nPicIdxRatio=+40\nSleepTime=-5\n",
     [](const TAppEnv& e) {
       // A leading plus or minus sign is accepted.
       EXPECT_EQ(e.PicIdxRatio, 40);
       EXPECT_EQ(e.SleepTime, -5);
     }},
    {"FoldersLoseOneTrailingDelimiterLocalKeysKeepIt", AppProgram::Viewer,
     "[ExecEnv]\nInstallPath=/opt/tarvo/\nSavePath=C:\\Save\\\nLocalPath=/\n"
     "[Local]\nPricePath=/drop/price/\n",
     [](const TAppEnv& e) {
       // InstallPath and SavePath lose one trailing delimiter of either kind, and a lone "/" stays
       // as it is. PricePath, a [Local] key, keeps its slash.
       EXPECT_EQ(e.InstallPath, "/opt/tarvo");
       EXPECT_EQ(e.SavePath, "C:\\Save");
       EXPECT_EQ(e.LocalPath, "/");
       EXPECT_EQ(e.PricePath, "/drop/price/");
     }},
    {"DefaultsOfAnEmptyFile", AppProgram::Viewer, "",
     [](const TAppEnv& e) {
       // An empty file yields these defaults.
       EXPECT_EQ(e.BkupFlg, "Y");
       EXPECT_EQ(e.BulletinFlg, "N");
       EXPECT_EQ(e.RLType, "O");
       EXPECT_EQ(e.RLKind, "L");
       EXPECT_EQ(e.Group, "A");
       EXPECT_EQ(e.ImportAllCD, "N");
       EXPECT_EQ(e.PicIdxRatio, -1);
       EXPECT_EQ(e.PaperSize, 9);
       EXPECT_EQ(e.SIMUKE, "TJB");
       EXPECT_EQ(e.Tax1Flag, "0");
       EXPECT_EQ(e.Rounding, "0");
       EXPECT_EQ(e.External, "0");
       EXPECT_EQ(e.Price, "0");
       EXPECT_EQ(e.SuperSession, "0");
       EXPECT_TRUE(e.DataPaths.empty());
       // With no language keys set, the start language is "1".
       EXPECT_EQ(e.StartLanguage(), "1");
     }},
    {"StartLanguageFallsBackToLanguage2", AppProgram::Viewer, "[Locale]\nLanguage2=2\n",
     [](const TAppEnv& e) { EXPECT_EQ(e.StartLanguage(), "2"); }},
    {"SectionsAndKeysWithoutCase", AppProgram::Viewer, "[locale]\ncountry=IE\n[option]\nvin_field=IE\n",
     [](const TAppEnv& e) {
       // Lower-case section and key names are matched.
       EXPECT_EQ(e.Country, "IE");
       EXPECT_TRUE(e.VinFieldMode);
     }},
    {"GarbledBytesAndOverlongLines", AppProgram::Viewer,
     std::string("\xff\xfe\0garbage\n[ExecEnv\nCS=\x80\x81\n", 26) + std::string(300000, 'x') +
         "\n[Option]\nPaperSize=" + std::string(100000, '9') + "\n[Locale]\nCountry=FR\n",
     [](const TAppEnv& e) {
       // The first piece is built with an explicit length of 26 so the embedded NUL byte is kept.
       // After an unclosed section header, a 300000-byte line and a 100000-digit value, Country is
       // still read, so bad input costs only the lines it is on.
       EXPECT_EQ(e.PaperSize, 9);
       EXPECT_EQ(e.Country, "FR");
     }},
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, AppEnvLoad, ::testing::ValuesIn(kLoadCases), test::CaseName);

// The keys each program leaves out keep their defaults.
TEST(AppEnvKeySets, EachProgramLoadsItsKeys) {
  TempWinDir win;
  WriteFile(win.Ini(),
            "[ExecEnv]\nBulletinFlg=Y\nBulletinDir=/bul\nCS=S\n"
            "[Option]\nImportAllCD=Y\nPicIdxRatio=40\nVIN_FIELD=IE\n[Locale]\nCountry=IE\n");
  struct Expect {
    AppProgram program;
    bool bulletin, importAll, ratio, vin;
  };
  // Viewer and Update load all four keys. Maint leaves out ImportAllCD and VIN_FIELD, Setup leaves
  // out VIN_FIELD, and LinkFmt and DmsBridge load none of them. CS is loaded by every program.
  const Expect table[] = {
      {AppProgram::Viewer, true, true, true, true},      {AppProgram::Update, true, true, true, true},
      {AppProgram::Maint, true, false, true, false},     {AppProgram::Setup, true, true, true, false},
      {AppProgram::LinkFmt, false, false, false, false}, {AppProgram::DmsBridge, false, false, false, false},
  };
  for (const Expect& x : table) {
    SCOPED_TRACE(ProgramFileName(x.program));
    const TAppEnv e(x.program);
    EXPECT_EQ(e.CS, "S");
    EXPECT_EQ(e.BulletinFlg, x.bulletin ? "Y" : "N");
    EXPECT_EQ(e.BulletinDir, x.bulletin ? "/bul" : "");
    EXPECT_EQ(e.ImportAllCD, x.importAll ? "Y" : "N");
    EXPECT_EQ(e.PicIdxRatio, x.ratio ? 40 : -1);
    EXPECT_EQ(e.VIN_FIELD, x.vin ? "IE" : "");
    // VinFieldMode follows whether VIN_FIELD was loaded, since Country IE appears in the list.
    EXPECT_EQ(e.VinFieldMode, x.vin);
  }
}

// A settings file that cannot be read as one never stops a program: defaults apply.
TEST(AppEnvBadFile, MissingOrFolderGivesDefaults) {
  // The first object is built while no file exists; then a directory is created at the file's
  // path.
  TempWinDir win;
  {
    const TAppEnv missing(AppProgram::Viewer);
    EXPECT_EQ(missing.PaperSize, 9);
    EXPECT_EQ(missing.SIMUKE, "TJB");
  }
  std::filesystem::create_directories(win.Ini());
  const TAppEnv folder(AppProgram::Viewer);
  EXPECT_EQ(folder.PaperSize, 9);
  EXPECT_EQ(folder.Group, "A");
  EXPECT_FALSE(TAppEnv(AppProgram::Viewer).SaveSteeringSide());  // nothing to write into
}

// LoadSettings replaces the whole state: the new DataPath2 replaces the old list instead of
// joining it, and Country returns to empty because the new file has none.
TEST(AppEnvLoad, LoadSettingsResetsEverything) {
  TempWinDir win;
  WriteFile(win.Ini(), "[ExecEnv]\nDataPath1=A1,/a\n[Locale]\nCountry=GB\n");
  TAppEnv e(AppProgram::Viewer);
  WriteFile(win.Ini(), "[ExecEnv]\nDataPath2=B1,/b\n");
  e.LoadSettings();
  EXPECT_EQ(e.DataPaths, (DP{{"B1", "/b"}}));
  EXPECT_EQ(e.Country, "");
}

// ---------------------------------------------------------------- saving

TEST(AppEnvSave, DataPathsAreRenumberedAndTheRestEmptied) {
  // DataPath2 and DataPath5 are saved as DataPath1 and DataPath2 without the trailing backslash.
  // Slots 3 to 10 are written as empty values rather than left absent, since an absent key would
  // read as "?".
  TempWinDir win;
  WriteFile(win.Ini(), "[ExecEnv]\nDataPath2=A1,D:\\Data\\A1\\\nDataPath5=B2,/b2\n");
  const TAppEnv e(AppProgram::Viewer);
  ASSERT_TRUE(e.SaveSettings());
  const auto& f = win.Ini();
  EXPECT_EQ(platform::GetProfileString(f, "ExecEnv", "DataPath1", "?"), "A1,D:\\Data\\A1");
  EXPECT_EQ(platform::GetProfileString(f, "ExecEnv", "DataPath2", "?"), "B2,/b2");
  for (int n = 3; n <= 10; ++n)
    EXPECT_EQ(platform::GetProfileString(f, "ExecEnv", "DataPath" + std::to_string(n), "?"), "") << n;
  // A fresh load of the saved file gives the same list.
  EXPECT_EQ(TAppEnv(AppProgram::Viewer).DataPaths, e.DataPaths);
}

TEST(AppEnvSave, KeepsUnrelatedLinesAndUnsavedKeys) {
  TempWinDir win;
  const std::string before =
      "; dealer settings\r\n"
      "[ExecEnv]\r\n"
      "InstallPath=/opt/tarvo/\r\n"
      "RLKind=R\r\n"
      "Custom=keep me\r\n"
      "[Option]\r\n"
      "TP-Code=TP01\r\n"
      "WEBUOE_URL1=http://example.invalid/order\r\n"
      "Group=D\r\n"
      "SleepTime=7\r\n"
      "[Locale]\r\n"
      "SIMUKE=EUR\r\n"
      "[Unknown]\r\n"
      "x=1\r\n";
  WriteFile(win.Ini(), before);
  TAppEnv e(AppProgram::Viewer);
  // Keys that are never saved: changing them in the object leaves the file alone.
  e.InstallPath = "/elsewhere";
  e.RLKind = "L";
  e.Group = "M";
  e.SleepTime = 1;
  e.SIMUKE = "TJB";
  e.Tax1Flag = "1";
  e.Tax1Rate = 8.1f;
  e.Tax2Rate = 0.075f;
  ASSERT_TRUE(e.SaveSettings());
  const std::string after = ReadFile(win.Ini());
  // Every original line is still there, byte for byte.
  std::size_t pos = 0;
  while (pos < before.size()) {
    const auto end = before.find("\r\n", pos);
    const std::string line = before.substr(pos, end - pos + 2);
    EXPECT_NE(after.find(line), std::string::npos) << line;
    pos = end + 2;
  }
  const auto& f = win.Ini();
  // Rates are written in their shortest text form. PaperSize and SuperSession are written at their
  // defaults even though the file lacked them, while ImportAllCD stays absent.
  EXPECT_EQ(platform::GetProfileString(f, "Tax", "Tax1Rate", "?"), "8.1");
  EXPECT_EQ(platform::GetProfileString(f, "Tax", "Tax2Rate", "?"), "0.075");
  EXPECT_EQ(platform::GetProfileString(f, "Option", "PaperSize", "?"), "9");
  EXPECT_EQ(platform::GetProfileString(f, "ExternalData", "SuperSession", "?"), "0");
  EXPECT_EQ(platform::GetProfileString(f, "Local", "CustomerNamePath", "?"), "");
  EXPECT_EQ(platform::GetProfileString(f, "Option", "ImportAllCD", "?"), "?");

  // InstallPath comes back from the file without its trailing slash, not as "/elsewhere", so the
  // change made in the object was not saved.
  const TAppEnv reloaded(AppProgram::Viewer);
  EXPECT_EQ(reloaded.Tax1Rate, 8.1f);
  EXPECT_EQ(reloaded.InstallPath, "/opt/tarvo");
}

// Every key the description marks as saved comes back from the file as it was saved; the others
// are not written (the file keeps their defaults).
TEST(AppEnvSave, EveryDescribedKeyRoundTrips) {
  // Gives every described key a distinct value derived from its position n (for example, key 3
  // gets "/v3", 103 or 3.5, depending on its type).
  TempWinDir win;
  TAppEnv e(AppProgram::Viewer);
  int n = 0;
  for (const SettingKey& k : SettingKeys()) {
    ++n;
    switch (k.type) {
      case SettingType::Text:
      case SettingType::Folder:
        // std::get on the member-pointer variant throws if the pointer's type does not match the
        // described SettingType, so a wrong description fails here.
        e.*std::get<std::string TAppEnv::*>(k.member) = "/v" + std::to_string(n);
        break;
      case SettingType::Int:
        e.*std::get<std::int32_t TAppEnv::*>(k.member) = 100 + n;
        break;
      case SettingType::Rate:
        e.*std::get<float TAppEnv::*>(k.member) = static_cast<float>(n) + 0.5f;
        break;
      case SettingType::DataPaths:
        // The second entry has an empty folder, which must also survive the round trip.
        e.DataPaths = {{"A1", "/a1"}, {"H2", ""}};
        break;
      case SettingType::Derived:
        break;
    }
  }
  e.Tax1Flag = e.Tax2Flag = "1";  // the rates are loaded under their flags only
  ASSERT_TRUE(e.SaveSettings());
  const TAppEnv back(AppProgram::Viewer);
  for (const SettingKey& k : SettingKeys()) {
    SCOPED_TRACE(std::string(k.name));
    // Derived keys are computed, not stored, so neither loop sets or compares them.
    if (k.type == SettingType::Derived) continue;
    // Keys without kKeySaved must read back as their fallback text, proving they were not written.
    if (k.type == SettingType::DataPaths)
      EXPECT_EQ(back.DataPaths, e.DataPaths);
    else if (k.flags & kKeySaved)
      EXPECT_EQ(SettingText(back, k), SettingText(e, k));
    else
      EXPECT_EQ(SettingText(back, k), k.fallback);
  }
}

// Only Viewer, Maint and Setup save. For the others SaveSettings returns false and a fresh load
// still sees GB.
TEST(AppEnvSave, OnlyViewerMaintAndSetupSave) {
  struct Row {
    AppProgram program;
    bool saves;
  };
  const Row rows[] = {{AppProgram::Viewer, true},   {AppProgram::Maint, true},      {AppProgram::Setup, true},
                      {AppProgram::LinkFmt, false}, {AppProgram::DmsBridge, false}, {AppProgram::Update, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ProgramFileName(r.program));
    TempWinDir win;
    WriteFile(win.Ini(), "[Locale]\nCountry=GB\n");
    TAppEnv e(r.program);
    e.Country = "FR";
    EXPECT_EQ(e.SaveSettings(), r.saves);
    EXPECT_EQ(TAppEnv(r.program).Country, r.saves ? "FR" : "GB");
  }
}

// Each single-key save writes just its own key: the Country changed in the object stays GB on
// disk.
TEST(AppEnvSave, SingleKeySavesWriteOneKey) {
  TempWinDir win;
  WriteFile(win.Ini(), "[ExecEnv]\nRLKind=L\n[Locale]\nCountry=GB\n");
  TAppEnv e(AppProgram::Viewer);
  e.RLKind = "R";
  e.Country = "FR";
  ASSERT_TRUE(e.SaveSteeringSide());
  ASSERT_TRUE(e.SavePicIdxRatio(35));
  // SavePicIdxRatio also updates the member, not only the file.
  EXPECT_EQ(e.PicIdxRatio, 35);
  const TAppEnv reloaded(AppProgram::Viewer);
  EXPECT_EQ(reloaded.RLKind, "R");
  EXPECT_EQ(reloaded.PicIdxRatio, 35);
  EXPECT_EQ(reloaded.Country, "GB");

  TAppEnv maint(AppProgram::Maint);
  // Maint refuses both single-key saves.
  EXPECT_FALSE(maint.SaveSteeringSide());
  EXPECT_FALSE(maint.SavePicIdxRatio(10));
}

// ---------------------------------------------------------------- numbers

TEST(AppEnvNumbers, RatesRoundTripInTheirShortestForm) {
  // Each text must format back to exactly itself; 1e-05 shows that small values keep exponent
  // form.
  const char* texts[] = {"8.1", "10", "0.075", "17.5", "0", "99.99", "1e-05"};
  for (const char* t : texts) {
    const auto rate = ParseRate(t);
    ASSERT_TRUE(rate) << t;
    EXPECT_EQ(FormatRate(*rate), t);
    EXPECT_EQ(ParseRate(FormatRate(*rate)), rate);
  }
  // Comma decimals, trailing junk, inf, nan, doubled signs and values beyond float range are all
  // rejected.
  for (const char* bad : {"", "abc", "8,1", "1.5x", "inf", "nan", "+-1", "1e60"})
    EXPECT_EQ(ParseRate(bad), std::nullopt) << bad;
}

TEST(AppEnvNumbers, Int32) {
  struct Row {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // The rows cover the int32 maximum and one beyond it, a trailing blank, a doubled sign and hex
  // text.
  const Row rows[] = {{"0", 0},
                      {"-1", -1},
                      {"+7", 7},
                      {"2147483647", 2147483647},
                      {"2147483648", std::nullopt},
                      {"", std::nullopt},
                      {"abc", std::nullopt},
                      {"1 ", std::nullopt},
                      {"+-1", std::nullopt},
                      {"0x10", std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(ParseInt32(r.text), r.value) << r.text;
}

// ---------------------------------------------------------------- printer

TEST(AppEnvPrinter, PaperCodesAndReportSizes) {
  test::EnsureApp();
  struct Row {
    int code;
    QPageSize::PageSizeId page;  // Custom: the printer keeps its paper
    int report;
  };
  // The report column is what both PreparePrinterPaper and ReportPaperSize return: the code itself
  // for 9, 1, 5, 8 and 12, and 0 for every other code.
  const Row rows[] = {
      {9, QPageSize::A4, 9},       {11, QPageSize::A5, 0},
      {1, QPageSize::Letter, 1},   {5, QPageSize::Legal, 5},
      {8, QPageSize::A3, 8},       {12, QPageSize::JisB4, 12},
      {13, QPageSize::JisB5, 0},   {7, QPageSize::ExecutiveStandard, 0},
      {999, QPageSize::Custom, 0}, {0, QPageSize::Custom, 0},
  };
  TempWinDir win;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    WriteFile(win.Ini(), "[Option]\nPaperSize=" + std::to_string(r.code) + "\n");
    const TAppEnv e(AppProgram::Viewer);
    // The printer starts on landscape Tabloid, so each row shows whether the page was changed.
    // Custom rows expect Tabloid kept, and argument 1 always gives portrait.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Tabloid));
    printer.setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(e.PreparePrinterPaper(1, &printer), r.report);
    EXPECT_EQ(ReportPaperSize(r.code), r.report);
    const QPageSize::PageSizeId expected = r.page == QPageSize::Custom ? QPageSize::Tabloid : r.page;
    EXPECT_EQ(printer.pageLayout().pageSize().id(), expected);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  }
}

TEST(AppEnvPrinter, LandscapeAndTheCurrentPrinter) {
  test::EnsureApp();
  TempWinDir win;
  WriteFile(win.Ini(), "[Option]\nPaperSize=11\n");
  const TAppEnv e(AppProgram::Viewer);
  // Without a printer argument the call acts on CurrentPrinter, and argument 2 gives landscape.
  EXPECT_EQ(e.PreparePrinterPaper(2), 0);
  EXPECT_EQ(CurrentPrinter().pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace tarvo
