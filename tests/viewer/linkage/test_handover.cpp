// The hand-over files of the parts list, byte for byte against expected files written by hand,
// and the hand-over itself: its folders, all or nothing, the programs started.
#include "common/appenv.h"
#include "platform/codepage.h"
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/core/recordwriter.h"
#include "viewer/linkage/handoverfiles.h"
#include "viewer/linkage/tdatahandover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::WriteFile;

// The expected files, written by hand, live in the source tree's data folder, whose path is
// supplied by the build.
const fs::path kData = fs::path(TARVO_TEST_SOURCE_DIR) / "data";

TJobRec Vehicle() {
  TJobRec v;
  v.Vin = "JT1AB23C4D5678901";
  v.Category = "ABC123-XY";
  v.CatalogNo = "KS2101";
  v.CdVersion = "2612A";
  v.ProdPeriod = "202612";
  return v;
}

// Qty, QtyRate and Num are narrowed to 16 bits, and the price must parse, because value() is taken
// without a check.
TPartsRec Line(std::string secNo, std::string dcode, std::string partsNo, int qty, int rate, int num, const char* price,
               std::string name, std::string acsf = "") {
  TPartsRec l;
  l.SecNo = std::move(secNo);
  l.Dcode = std::move(dcode);
  l.PartsNo = std::move(partsNo);
  l.Qty = static_cast<std::int16_t>(qty);
  l.QtyRate = static_cast<std::int16_t>(rate);
  l.Num = static_cast<std::int16_t>(num);
  l.Price = Money::parse(price).value();
  l.PartsName = std::move(name);
  l.ACSF = std::move(acsf);
  return l;
}

// Two lines: a double-byte name one byte too long for its field, a part number longer than 12,
// a quantity of 100 in a two-digit field, halves to round.
std::vector<TPartsRec> Lines() {
  // "A" plus 15 × "ア" is 31 bytes in CP932.
  std::string name = "A";
  for (int i = 0; i < 15; ++i) name += "ア";
  return {Line("1201", "12345", "0446512345", 2, 1, 1, "12.5", name, "A"),
          Line("4301", "D0001", "90915YZZD2ABC", 1, 2, 100, "1234.5", "OIL FILTER")};
}

// A fixed clock, so the control file and the package date (20261213) are repeatable.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 8, 7));

struct FileCase {
  const char* file;
  std::function<std::string()> build;
};

class HandoverFile : public testing::TestWithParam<FileCase> {};

TEST_P(HandoverFile, MatchesTheExpectedBytes) {
  EXPECT_EQ(GetParam().build(), ReadFile(kData / GetParam().file)) << GetParam().file;
}

// The redirect page's path holds a backslash, a quote and a closing script tag. The post page's
// part number holds <, &, " and >, so the expected pages show how these are written.
INSTANTIATE_TEST_SUITE_P(
    Files, HandoverFile,
    testing::Values(
        FileCase{"JOBLST.MT1", [] { return BuildCurrentJobList(Vehicle(), Lines(), "CP932"); }},
        FileCase{"JOBCTL.MST", [] { return BuildCurrentJobControl(Vehicle(), Lines(), kNow, "CP932"); }},
        FileCase{"QK47RA03.TXT", [] { return BuildHitAnswer(Lines(), "CP932"); }},
        FileCase{"TARVLNK.FIL", [] { return BuildUoeRequest(TUoeRequest::OrderInBlock, Lines(), "CP932"); }},
        FileCase{"JT52K710.DAT", [] { return BuildMbsRequest(TMbsRequest::OrderWithoutPrice, Lines(), "CP932"); }},
        FileCase{"TARVOUOE.html",
                 [] {
                   return BuildWebRedirectPage(
                       {"https://epc.example.com", "https://epc.example.com/epc/html/vantrauoe.jsp", ""},
                       "/tmp/a\\b\"</script>/TARVOUOE1.html", "CP1252");
                 }},
        FileCase{"TARVOUOE1.html",
                 [] {
                   std::vector<TPartsRec> lines = Lines();
                   lines[1].PartsNo = "A<B&\"C>";
                   return BuildWebPostPage(
                       {"https://epc.example.com", "", "https://epc.example.com/epc/servlet/uoeMenu"}, lines, "CP1252");
                 }}),
    [](const testing::TestParamInfo<FileCase>& i) {
      // gtest parameter names allow only letters, digits and underscores, so each '.' of the file
      // name becomes '_'.
      std::string n = i.param.file;
      for (char& c : n)
        if (c == '.') c = '_';
      return n;
    });

TEST(HandoverCsv, SeparatorFollowsTheDecimalPointAndOddFieldsAreQuoted) {
  std::vector<TPartsRec> lines = {Line("1201", "12345", "0446512345", 1, 1, 1, "12.5", "NAME"),
                                  Line("A B", "", "X\"Y", 1, 1, 3, "1234.005", "NAME"),
                                  Line("4;1", "D,1", "P", 1, 1, 2, "0", "")};
  // A decimal comma switches the separator to ';'. Fields holding the separator, a blank or a
  // quote are quoted, so "D,1" stays bare with ';' but is quoted with ','. Prices round half up to
  // the given digits: 12.5 at 0 gives 13, 1234.005 at 2 gives 1234,01, and at 0 it gives 1234.
  EXPECT_EQ(BuildMenuPricingCsv("KS2101", lines, ',', 2, "CP1252"),
            "KS2101;1201;12345;0446512345;1;12,50\r\n"
            "KS2101;\"A B\";;\"X\"\"Y\";3;1234,01\r\n"
            "KS2101;\"4;1\";D,1;P;2;0,00\r\n");
  EXPECT_EQ(BuildMenuPricingCsv("KS2101", lines, '.', 0, "CP1252"),
            "KS2101,1201,12345,0446512345,1,13\r\n"
            "KS2101,\"A B\",,\"X\"\"Y\",3,1234\r\n"
            "KS2101,4;1,\"D,1\",P,2,0\r\n");
}

// A 501-byte header (52 bytes of fields plus 449 blanks). It holds the comment "TEST" in 10 bytes,
// the date 20261213 and ProdPeriod in 7 bytes. Characters 4-9 and 12-17 of the VIN follow, then
// the first five and the last three characters of the category.
std::string PackageHeader() {
  return "0010"
         "TEST      "
         "20261213"
         "202612 "
         "AB23C4"
         "678901"
         "   "
         "ABC12"
         "-XY" +
         std::string(449, ' ');
}

TEST(HandoverPackage, RecordsOf501BytesWith25SlotsEach) {
  // Empty list: the header alone.
  EXPECT_EQ(BuildPackageFile(Vehicle(), "TEST", {}, kNow.date(), "CP932"), PackageHeader());
  // 26 lines: a full detail record and one with a single slot.
  std::vector<TPartsRec> lines;
  for (int i = 1; i <= 26; ++i) lines.push_back(Line("", "", "P" + std::to_string(i), 1, 1, i * 10, "0", ""));
  // A detail record is "1" plus 25 slots of 20 bytes: a 15-byte part number and a 5-digit
  // quantity, 501 bytes in all. The 26th line starts a second record whose other 24 slots are
  // blank.
  std::string expected = PackageHeader() + "1";
  for (int i = 1; i <= 25; ++i) {
    const std::string p = "P" + std::to_string(i);
    char qty[8];
    std::snprintf(qty, sizeof qty, "%05d", i * 10);
    expected += p + std::string(15 - p.size(), ' ') + qty;
  }
  expected += "1P26            00260" + std::string(24 * 20, ' ');
  const std::string file = BuildPackageFile(Vehicle(), "TEST", lines, kNow.date(), "CP932");
  EXPECT_EQ(file.size(), 3 * kPackageRecordLength);
  EXPECT_EQ(file, expected);
}

TEST(HandoverPackage, ValuesWiderThanTheirFixedFieldsAreRefused) {
  // A comment of 12 bytes (6 double-byte characters) and quantities outside five digits.
  EXPECT_THROW(BuildPackageFile(Vehicle(), "アイウエオカ", {}, kNow.date(), "CP932"), THandoverFieldError);
  EXPECT_NO_THROW(BuildPackageFile(Vehicle(), "アイウエオ", {}, kNow.date(), "CP932"));
  // A quantity of -1 cannot be written in five digits, in the package file and in the order
  // request alike.
  std::vector<TPartsRec> lines = {Line("", "", "P1", 1, 1, -1, "0", "")};
  EXPECT_THROW(BuildPackageFile(Vehicle(), "", lines, kNow.date(), "CP932"), THandoverFieldError);
  EXPECT_THROW(BuildUoeRequest(TUoeRequest::Quotation, lines, "CP932"), THandoverFieldError);
}

TEST(HandoverRecords, ACharacterTheCodePageCannotHoldFailsTheFile) {
  std::vector<TPartsRec> lines = Lines();
  // CP1252 cannot hold the emoji, so the whole file fails and the exception names that character.
  lines[0].PartsName = "Bremsbelag 😀";
  try {
    BuildCurrentJobList(Vehicle(), lines, "CP1252");
    FAIL() << "no error";
  } catch (const TUnwritableCharacter& u) {
    EXPECT_EQ(u.character, "😀");
    EXPECT_EQ(u.codePage, "CP1252");
  }
}

// ---------------------------------------------------------------------------------------------
// The hand-over: folders, all or nothing, programs.

class Handover : public testing::Test {
protected:
  // win_ and dir_ are declared before env_ and are built first, which the initializer needs.
  Handover() : env_(AppProgram::Viewer, win_ / "TRVEPC.INI") {
    env_.SIMUKE = "TJB";
    env_.SavePath = (dir_ / "save").string();
    env_.InstallPath = (dir_ / "install").string();
    env_.WEBUOE_ROOT = "https://epc.example.com/";
    fs::create_directories(dir_ / "save");
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "temp");
  }

  // "TARVOINI.INI" in its code page with the folders of the dealer system.
  void WriteDealerIni(const std::string& work, const std::string& control = "") {
    // The file is converted to CP932 as a whole, section name included. The control folder
    // defaults to the work folder.
    std::string ini = "[TARVO]\r\nHOZOND=" + work + "\r\nWORK1=" + work + "\r\nAPLBIN=" + (dir_ / "bin").string() +
                      "\r\n[管理パス]\r\nCTLDIR=" + (control.empty() ? work : control) + "\r\n";
    WriteFile(win_ / "TARVOINI.INI", platform::FromUtf8(ini, "CP932"));
  }

  // A program that does nothing, under the lower-case name without ".EXE".
  void InstallProgram(const fs::path& folder, const std::string& name) {
    WriteFile(folder / name, "#!/bin/sh\nexit 0\n");
    fs::permissions(folder / name, fs::perms::owner_all);
  }

  // Sets the fixed clock and builds a new hand-over on each call, so changes to env_ between runs
  // take effect.
  THandoverResult Run(THandoverRequest r, std::vector<TPartsRec> lines = Lines()) {
    r.Now = kNow;
    return TDataHandover(env_, Vehicle(), std::move(lines)).Run(r);
  }

  test::TempWinDir win_;
  test::ScratchDir dir_{"handover"};
  // The mode-two answer and the web pages are written to this folder.
  ScopedEnv temp_{"TEMP", (dir_ / "temp").string()};
  // The bin folder is on the path, so programs in it are found by name.
  ScopedEnv path_{"PATH", (dir_ / "bin").string()};
  ScopedEnv codePage_{"TARVO_CODEPAGE", std::nullopt};
  TAppEnv env_;
};

TEST_F(Handover, JobFilesGoToTheFoldersOfTheDealerSettings) {
  WriteDealerIni((dir_ / "work").string(), (dir_ / "save").string());
  // Mode 1 writes the job list to the work folder and the control file to the control folder, here
  // the save folder, and the viewer is to end.
  const THandoverResult r = Run({.Kind = THandoverKind::Hit, .StartMode = "1"});
  ASSERT_EQ(r.Status, THandoverStatus::Done) << r.Error;
  EXPECT_TRUE(r.EndsViewer);
  EXPECT_EQ(ReadFile(dir_ / "work" / "JOBLST.MT1"), ReadFile(kData / "JOBLST.MT1"));
  EXPECT_EQ(ReadFile(dir_ / "save" / "JOBCTL.MST"), ReadFile(kData / "JOBCTL.MST"));
}

TEST_F(Handover, AMissingOrDriveLetterFolderDoesNothing) {
  // The dealer folders are drive-letter paths here. Each kind and mode tried does nothing, and Mbs
  // does nothing once the install folder is cleared.
  WriteDealerIni("C:\\TARVO\\WORK");
  for (const THandoverKind k : {THandoverKind::Uoe, THandoverKind::Bupkg}) {
    EXPECT_EQ(Run({.Kind = k}).Status, THandoverStatus::Nothing) << HandoverKindName(k);
  }
  EXPECT_EQ(Run({.Kind = THandoverKind::Hit, .StartMode = "1"}).Status, THandoverStatus::Nothing);
  EXPECT_EQ(Run({.Kind = THandoverKind::Hit, .StartMode = "4"}).Status, THandoverStatus::Nothing);
  env_.InstallPath.clear();
  EXPECT_EQ(Run({.Kind = THandoverKind::Mbs}).Status, THandoverStatus::Nothing);
  EXPECT_TRUE(fs::is_empty(dir_ / "save"));
}

TEST_F(Handover, AMissingDealerProgramIsAStartupErrorAndTheViewerStays) {
  WriteDealerIni((dir_ / "work").string());
  // The request file is written before the program is looked for, and it is kept when startup
  // fails.
  const THandoverResult r = Run({.Kind = THandoverKind::Uoe});
  EXPECT_EQ(r.Status, THandoverStatus::StartFailed);
  EXPECT_FALSE(r.EndsViewer);
  EXPECT_EQ(ReadFile(dir_ / "work" / "TARVLNK.FIL"), ReadFile(kData / "TARVLNK.FIL"));

  // Found by its lower-case name without ".EXE": started, the viewer ends.
  InstallProgram(dir_ / "bin", "uoestrt");
  const THandoverResult started = Run({.Kind = THandoverKind::Uoe});
  EXPECT_EQ(started.Status, THandoverStatus::Done) << started.Error;
  EXPECT_TRUE(started.EndsViewer);
  EXPECT_EQ(started.Program, (dir_ / "bin" / "uoestrt").string());
}

TEST_F(Handover, TheModeTwoAnswerIsInTempInTheLinkageCodePageAndItsProgramOnThePath) {
  // Even with SIMUKE "EUR", the answer matches the CP932 expected file. It is found in the temp
  // folder, and its program is then found on the path under its exact name.
  env_.SIMUKE = "EUR";  // the dealer program is a home-market one: CP932 all the same
  EXPECT_EQ(Run({.Kind = THandoverKind::Hit, .StartMode = "2"}).Status, THandoverStatus::StartFailed);
  EXPECT_EQ(ReadFile(dir_ / "temp" / "QK47RA03.TXT"), ReadFile(kData / "QK47RA03.TXT"));
  InstallProgram(dir_ / "bin", "QK49RC70.EXE");
  EXPECT_EQ(Run({.Kind = THandoverKind::Hit, .StartMode = "2"}).Status, THandoverStatus::Done);
}

TEST_F(Handover, TheMbsProgramIsWaitedForInTheInstallationsBinFolder) {
  InstallProgram(dir_ / "install" / "bin", "JT52K710.EXE");
  // With no dealer settings, the program comes from the install folder's bin. It is waited for, so
  // the viewer stays. Item 1 writes the same bytes as the OrderWithoutPrice case.
  const THandoverResult r = Run({.Kind = THandoverKind::Mbs, .Item = 1});
  EXPECT_EQ(r.Status, THandoverStatus::Done) << r.Error;
  EXPECT_FALSE(r.EndsViewer);
  EXPECT_EQ(ReadFile(dir_ / "save" / "JT52K710.DAT"), ReadFile(kData / "JT52K710.DAT"));
}

TEST_F(Handover, AFailureLeavesThePreviousFilesAndStartsNothing) {
  // The control folder does not exist: neither file is replaced.
  WriteDealerIni((dir_ / "work").string(), (dir_ / "missing").string());
  WriteFile(dir_ / "work" / "JOBLST.MT1", "previous");
  InstallProgram(dir_ / "bin", "wx58t040");
  // The work folder exists, yet its earlier job list is not replaced, because the control file
  // cannot be written.
  THandoverResult r = Run({.Kind = THandoverKind::Hit, .StartMode = "3"});
  EXPECT_EQ(r.Status, THandoverStatus::Failed);
  EXPECT_FALSE(r.Error.empty());
  EXPECT_FALSE(r.EndsViewer);
  EXPECT_EQ(ReadFile(dir_ / "work" / "JOBLST.MT1"), "previous");

  // A character the code page cannot hold: the message names it, nothing is written.
  std::vector<TPartsRec> lines = Lines();
  lines[1].PartsNo = "P😀";
  // The emoji fails the CSV, and no file is left in the save folder.
  r = Run({.Kind = THandoverKind::Csv}, lines);
  EXPECT_EQ(r.Status, THandoverStatus::Failed);
  EXPECT_NE(r.Error.find("😀"), std::string::npos) << r.Error;
  EXPECT_FALSE(fs::exists(dir_ / "save" / "VantraTP.CSV"));
}

TEST_F(Handover, WebPagesNeedTheServiceAddressAndClearTheListOnlyWhenOpened) {
  env_.WEBUOE_ROOT.clear();
  THandoverResult r = Run({.Kind = THandoverKind::Web});
  EXPECT_EQ(r.Status, THandoverStatus::Failed);
  EXPECT_NE(r.Error.find("WEBUOE_ROOT"), std::string::npos);

  env_.EXTUOE_ROOT = "https://ext.example.com";
  // The blanks around the post address are dropped, and "?FromWhere=CD" is added to it.
  env_.WEBUOE_URL2 = " https://other.example.com/post ";
  r = Run({.Kind = THandoverKind::Ext, .Start = false});
  ASSERT_EQ(r.Status, THandoverStatus::Done) << r.Error;
  const std::string page = ReadFile(dir_ / "temp" / "TARVOUOE.html");
  // "(0023)" is the length of the external root, 23 characters. The redirect passes the temp
  // folder as its URL parameter.
  EXPECT_NE(page.find("(0023)https://ext.example.com -->"), std::string::npos) << page;
  EXPECT_NE(page.find("https://ext.example.com/epc/html/vantrauoe.jsp?URL=" + (dir_ / "temp").string()),
            std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "temp" / "TARVOUOE1.html").find("action=\"https://other.example.com/post?FromWhere=CD\""),
            std::string::npos);

  // No opener on the path: a startup error, and the list and the viewer stay.
  r = Run({.Kind = THandoverKind::Ext});
  EXPECT_EQ(r.Status, THandoverStatus::StartFailed);
  // ClearsTop stays false when the opener cannot be started.
  EXPECT_FALSE(r.ClearsTop);
}

TEST_F(Handover, ThePackageFileKeepsTheViewer) {
  WriteDealerIni((dir_ / "work").string());
  // An empty list with comment "TEST" writes the header record alone to the work folder.
  const THandoverResult r = Run({.Kind = THandoverKind::Bupkg, .Comment = "TEST"}, {});
  ASSERT_EQ(r.Status, THandoverStatus::Done) << r.Error;
  EXPECT_FALSE(r.EndsViewer);
  EXPECT_EQ(ReadFile(dir_ / "work" / "BUPKG.FIL"), PackageHeader());
}

TEST(HandoverKinds, NamesRoundTrip) {
  for (const char* n : {"hit", "UOE", "mbs", "Web", "ext", "csv", "bupkg"}) {
    // Kind names are read in any case and are always named in lower case. "dms" is not a hand-over
    // kind.
    const auto k = HandoverKindOf(n);
    ASSERT_TRUE(k) << n;
    EXPECT_EQ(HandoverKindName(*k), QString(n).toLower().toStdString());
  }
  EXPECT_FALSE(HandoverKindOf("dms"));
}

}  // namespace
}  // namespace tarvo
