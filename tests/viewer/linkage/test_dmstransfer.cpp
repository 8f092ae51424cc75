// The transfer of the parts list by a DMS transfer format: the record writer as a table of cases,
// the files of both ways byte for byte, and the transfer itself: the folders, the code page, all
// or nothing, and the programs started.
#include "common/appenv.h"
#include "linkfmt/tdatadms.h"
#include "platform/codepage.h"
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/core/recordwriter.h"
#include "viewer/linkage/tdatadmstransfer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::WriteFile;

// Builds one parts line with defaults that some cases rely on: the default Dcode "12345" is what
// code 21 writes unquoted in the CSV case. Num is narrowed to 16 bits, and the price string must
// parse, because value() is taken without a check.
TPartsRec Line(std::string partsNo, int num, const char* price, std::string name = "FILTER",
               std::string dcode = "12345") {
  TPartsRec l;
  l.PartsNo = std::move(partsNo);
  l.Num = static_cast<std::int16_t>(num);
  l.Price = Money::parse(price).value();
  l.PartsName = std::move(name);
  l.Dcode = std::move(dcode);
  return l;
}

// Fixes the job, the vehicle and the clock so that date items are repeatable. For example,
// 2026-12-03 21:08:07 prints as "2026/12/03 21:08:07" or as "3/12/26 9:8:7 pm". The decimal point
// '.' makes a price of 12.5 print as "12.5".
TDmsTransferContext Context() {
  TDmsTransferContext c;
  c.JobNo = "00000012";
  c.JobRemark = "MR SMITH";
  c.Vehicle.Vin = "JT1AB23C4D5678901";
  c.Vehicle.CarNames = "CAREN/CAREN VAN";
  c.Vehicle.ModelYear = "2026";
  c.Vehicle.LineOffDate = "20261101";
  c.Now = QDateTime(QDate(2026, 12, 3), QTime(21, 8, 7));
  c.DecimalPoint = u'.';
  return c;
}

// A body ("B") item that writes a value by code, with Data used only by codes that take a literal,
// a format or a hex byte, such as 90, 50 and 91.
TDmsItem Item(std::string code, std::string data = {}) { return {.Kind = "B", .Code = std::move(code), .Data = data}; }
// From and To are 1-based, inclusive columns, and Alignment "1" right-aligns. For example,
// Fixed("23", 13, 15, true) puts a quantity of 2 as "  2" in columns 13 to 15.
TDmsItem Fixed(std::string code, int from, int to, bool right = false) {
  return {.Kind = "B", .Code = std::move(code), .From = from, .To = to, .Alignment = right ? "1" : "0"};
}
// Start is 1-based and counts characters, not bytes. In the StartAndCount case, (3, 4) on
// "0446512345" gives "4651", and Count 0 takes the rest ("46512345"). Start 11 lies past the end
// and gives an empty field, and (2, 2) on "アイウエ" gives "イウ".
TDmsItem Part(std::string code, int start, int count) {
  return {.Kind = "B", .Code = std::move(code), .Start = start, .Count = count};
}

// Layout "0" is delimited. Type "0" quotes fields holding the delimiter, a blank or a quote, with
// the quote doubled; the other types write fields bare.
TDmsFormat Delimited(std::string delimiter, std::string type = "0", bool lineFeed = true) {
  return {.Type = std::move(type), .Layout = "0", .Delimiter = std::move(delimiter), .LineFeed = lineFeed};
}
TDmsFormat FixedLength(int length) { return {.Type = "0", .Layout = "1", .RecordLength = length, .LineFeed = true}; }

// One writer case. forLink switches to link-file output, and codePage is the encoding every field
// is converted to.
struct RecordCase {
  const char* name;
  TDmsFormat format;
  std::vector<TDmsItem> items;
  TPartsRec line;
  std::string expected;
  bool forLink = false;
  std::string codePage = "CP1252";
};

class DmsRecord : public testing::TestWithParam<RecordCase> {};

// Each case builds its own writer from the shared fixed Context, so date items and vehicle values
// never depend on the clock. The body path set here is what code 51 writes ("body.txt" in the
// vehicle case). The item pointers point into the parameter's own vector, which outlives the call.
TEST_P(DmsRecord, IsWrittenAsTheFormatSays) {
  const RecordCase& c = GetParam();
  TDmsRecordWriter writer(c.format, c.codePage, Context(), c.forLink);
  writer.SetBodyPath("body.txt");
  std::vector<const TDmsItem*> items;
  for (const TDmsItem& i : c.items) items.push_back(&i);
  std::string out;
  writer.WriteRecord(items, c.line, out);
  EXPECT_EQ(out, c.expected);
}

// Traced examples. FixedCuts: "ABCDEF" in columns 1-3 becomes "ABC", and "XY" right-aligned in 6-8
// becomes " XY", so the record grows past its length of 4 to "ABC   XY". DoubleByte: in CP932,
// columns 1-5 take "アイ" (4 bytes), because the third character would split, and padding to 6 adds
// two blanks. Hex: 91 writes the one byte its hex data names, in either case. Link: codes 70, 60,
// 90 and 91 write no field, a tab in a name becomes one blank and CR LF becomes two.
INSTANTIATE_TEST_SUITE_P(
    Cases, DmsRecord,
    testing::Values(
        RecordCase{"TabDelimited",
                   Delimited("\t"),
                   {Item("20"), Item("23"), Item("24")},
                   Line("P1", 2, "12.5"),
                   "P1\t2\t12.5\r\n"},
        RecordCase{"FixedPlacementAndAlignment",
                   FixedLength(20),
                   {Fixed("20", 1, 12), Fixed("23", 13, 15, true)},
                   Line("0446512345", 2, "1"),
                   "0446512345    2     \r\n"},
        RecordCase{"FixedCutsAndGrowsTheRecord",
                   FixedLength(4),
                   {Fixed("20", 1, 3), Fixed("22", 6, 8, true)},
                   Line("ABCDEF", 1, "1", "XY"),
                   "ABC   XY\r\n"},
        RecordCase{"FixedNeverSplitsADoubleByteCharacter",
                   FixedLength(6),
                   {Fixed("22", 1, 5)},
                   Line("P", 1, "1", "アイウ"),
                   platform::FromUtf8("アイ", "CP932") + "  \r\n",
                   false,
                   "CP932"},
        RecordCase{"CsvQuotesDelimitersBlanksAndQuotes",
                   Delimited(","),
                   {Item("22"), Item("20"), Item("21"), Item("90", "A\"B")},
                   Line("P,1", 1, "1", "OIL FILTER"),
                   "\"OIL FILTER\",\"P,1\",12345,\"A\"\"B\"\r\n"},
        RecordCase{"NoQuotesForTheOtherTypes",
                   Delimited(",", "1"),
                   {Item("22"), Item("20")},
                   Line("P,1", 1, "1", "OIL FILTER"),
                   "OIL FILTER,P,1\r\n"},
        RecordCase{"WithoutLineFeed", Delimited(";", "0", false), {Item("20"), Item("23")}, Line("P1", 3, "1"), "P1;3"},
        RecordCase{"StartAndCount",
                   Delimited("/"),
                   {Part("20", 3, 4), Part("20", 3, 0), Part("20", 11, 2), Part("22", 2, 2)},
                   Line("0446512345", 1, "1", "アイウエ"),
                   "4651/46512345//イウ\r\n",
                   false,
                   "UTF-8"},
        RecordCase{"VehicleJobAndEmptyCustomerValues",
                   Delimited("|"),
                   {Item("01"), Item("02"), Item("03"), Item("04"), Item("05"), Item("06"), Item("07"), Item("08"),
                    Item("09"), Item("51")},
                   Line("P", 1, "1"),
                   "00000012|\"MR SMITH\"||||JT1AB23C4D5678901|\"CAREN/CAREN VAN\"|2026|20261101|body.txt\r\n"},
        RecordCase{"DateItems",
                   Delimited("|"),
                   {Item("50", "yyyy/mm/dd hh:nn:ss"), Item("50", "d/m/yy h:n:s am/pm"), Item("50", "'Date' yyyymmdd"),
                    Item("50", "HH\"h\"NN")},
                   Line("P", 1, "1"),
                   "\"2026/12/03 21:08:07\"|\"3/12/26 9:8:7 pm\"|\"Date 20261203\"|21h08\r\n"},
        RecordCase{"HexCodes",
                   FixedLength(3),
                   {{.Kind = "B", .Code = "91", .Data = "41", .From = 1, .To = 1},
                    {.Kind = "B", .Code = "91", .Data = "0d", .From = 2, .To = 2},
                    {.Kind = "B", .Code = "91", .Data = "A9", .From = 3, .To = 3}},
                   Line("P", 1, "1"),
                   "A\r\xA9\r\n"},
        RecordCase{"PriceWithoutTrailingZeros",
                   Delimited(" "),
                   {Item("24"), Item("20")},
                   Line("P", 1, "1234.0000"),
                   "1234 P\r\n"},
        RecordCase{"LinkFilesOneFieldPerDataItem",
                   Delimited("\t", "1"),
                   {Item("20"), Item("70"), Item("23"), Item("60", "5"), Item("90", "X"), Item("91", "41"), Item("22")},
                   Line("P1", 2, "1", "OIL\tFILTER\r\nX"),
                   "P1\t2\tOIL FILTER  X\r\n",
                   true},
        RecordCase{"LinkFilesIgnoreTheLayout",
                   FixedLength(30),
                   {Fixed("20", 1, 12), Fixed("24", 13, 20)},
                   Line("P1", 1, "0.05"),
                   "P1\t0.05\r\n",
                   true}),
    [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// The first character the code page cannot hold ("フ") is reported with the code page in the
// exception. If nothing is thrown, the test fails and shows what was written.
TEST(DmsRecordWriter, ACharacterTheCodePageCannotHoldIsNamed) {
  TDmsRecordWriter writer(Delimited(","), "CP1252", Context(), false);
  const TDmsItem name = Item("22");
  std::string out;
  try {
    writer.WriteRecord({&name}, Line("P", 1, "1", "フィルタ"), out);
    FAIL() << "written as " << out;
  } catch (const TUnwritableCharacter& u) {
    EXPECT_EQ(u.character, "フ");
    EXPECT_EQ(u.codePage, "CP1252");
  }
}

// Blanks separate words, and quotes group blanks into one word. Quotes inside a word are dropped
// and join its pieces, so c"d e"f gives "cd ef". A doubled quote inside quotes gives one literal
// quote, and a line of blanks gives no words.
TEST(DmsCommandLine, QuotesGroupBlanks) {
  EXPECT_EQ(SplitCommandLine("  dms /i  \"a b\" c\"d e\"f \"x\"\"y\" "),
            (std::vector<std::string>{"dms", "/i", "a b", "cd ef", "x\"y"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

// ---------------------------------------------------------------------------------------------
// The transfer over formats stored in a scratch local folder.

class DmsTransfer : public testing::Test {
protected:
  // win_ and dir_ are declared before env_ and are therefore built first, which the initializer
  // and this body need. install/BIN is where the link program is looked for, and "out" holds files
  // named by an absolute path.
  DmsTransfer() : env_(AppProgram::Viewer, win_ / "TRVEPC.INI") {
    env_.SIMUKE = "TJB";
    env_.LocalPath = (dir_ / "local").string();
    env_.SavePath = (dir_ / "save").string();
    env_.InstallPath = (dir_ / "install").string();
    for (const char* f : {"local", "save", "install/BIN", "out"}) fs::create_directories(dir_ / f);
  }

  // Stores format "F"+type in the local folder with the given type. Only the layout fields are
  // copied from `layout`, so its Type is ignored here. The files and items are saved, and the new
  // format number is returned.
  int AddFormat(const std::string& type, const TDmsFormat& layout, const std::vector<TDmsFile>& files,
                const std::vector<TDmsItem>& items) {
    TDataDMS dms(env_.LocalPath);
    const std::optional<int> no = dms.AddFormat("F" + type, type, false);
    EXPECT_TRUE(no) << dms.LastError();
    TDmsFormat f = *dms.Format(*no);
    f.Layout = layout.Layout;
    f.Delimiter = layout.Delimiter;
    f.RecordLength = layout.RecordLength;
    f.LineFeed = layout.LineFeed;
    EXPECT_TRUE(dms.SaveSetup(f, files)) << dms.LastError();
    EXPECT_TRUE(dms.SaveItems(*no, items)) << dms.LastError();
    return *no;
  }

  // A program that writes its arguments into `marker`.
  void InstallProgram(const fs::path& file, const fs::path& marker) {
    // The marker shows whether the program ran and with which arguments. owner_all makes the
    // script executable.
    WriteFile(file, "#!/bin/sh\necho \"$@\" > '" + marker.string() + "'\n");
    fs::permissions(file, fs::perms::owner_all);
  }

  // The default flags check lines P1, P2 and P4 of the five. A new transfer is built on each call,
  // so changes a test makes to env_ between runs take effect.
  TDmsTransferResult Run(int no, std::vector<bool> checked = {false, true, true, false, true}, bool start = true) {
    TDataDmsTransfer t(env_, Context(), lines_, std::move(checked));
    return t.TransferByFormat(no, start);
  }

  // Five lines; the first is not checked.
  std::vector<TPartsRec> lines_ = {Line("P0", 1, "1", "ヘッド"), Line("P1", 2, "12.5"), Line("P2", 3, "0.5"),
                                   Line("P3", 4, "4"), Line("P4", 5, "1000")};
  test::TempWinDir win_;
  test::ScratchDir dir_{"dmstransfer"};
  // With the override unset, the code page follows SIMUKE: "TJB" writes CP932, as the header
  // expectations show.
  ScopedEnv codePage_{"TARVO_CODEPAGE", std::nullopt};
  // Programs named without a folder, such as "dmsimport", are found in the install folder.
  ScopedEnv path_{"PATH", (dir_ / "install").string()};
  TAppEnv env_;
};

TEST_F(DmsTransfer, FileInterfaceWritesHeaderBodyAndTrailerAndStartsItsProgram) {
  const fs::path trailer = dir_ / "out" / "trailer.txt";
  // The header comes from the first line even though it is unchecked. Its "ヘッド" is 6 CP932 bytes
  // in columns 1-6, followed by blanks and then byte H in column 10. A body record reads "P1" plus
  // blanks, then "  2" in 5-7, padded to 10. The relative "orders.txt" lands in the save folder,
  // the absolute trailer path is used as it stands, and the trailer's 12-column body name outgrows
  // the 10-byte record.
  const int no = AddFormat("0", FixedLength(10),
                           {{"H", 1, "orders.txt", ""},
                            {"B", 1, "orders.txt", ""},
                            {"T", 1, trailer.string(), ""},
                            {"P", 1, "dmsimport \"a b\"", ""}},
                           {{.Kind = "H", .Code = "22", .From = 1, .To = 6},
                            {.Kind = "H", .Code = "91", .Data = "48", .From = 10, .To = 10},
                            {.Kind = "B", .Code = "20", .From = 1, .To = 4},
                            {.Kind = "B", .Code = "23", .From = 5, .To = 7, .Alignment = "1"},
                            {.Kind = "T", .Code = "51", .From = 1, .To = 12}});
  InstallProgram(dir_ / "install" / "dmsimport", dir_ / "started");
  const TDmsTransferResult r = Run(no);
  ASSERT_EQ(r.Status, TDmsTransferStatus::Done) << r.Error;
  // The file interface starts its program without waiting, so the marker is polled for up to 100 ×
  // 20 ms.
  EXPECT_FALSE(r.Waited);
  // The header of the first line (not checked) in the code page, then the checked lines.
  EXPECT_EQ(ReadFile(dir_ / "save" / "orders.txt"), platform::FromUtf8("ヘッド", "CP932") +
                                                        "   H\r\n"
                                                        "P1    2   \r\n"
                                                        "P2    3   \r\n"
                                                        "P4    5   \r\n");
  EXPECT_EQ(ReadFile(trailer), "orders.txt  \r\n");
  EXPECT_EQ(r.Files, (std::vector<fs::path>{dir_ / "save" / "orders.txt", trailer}));
  EXPECT_EQ(r.Program, (dir_ / "install" / "dmsimport").string());
  EXPECT_EQ(r.Arguments, (std::vector<std::string>{"a b"}));
  for (int i = 0; i < 100 && !fs::exists(dir_ / "started"); ++i) usleep(20000);
  EXPECT_EQ(ReadFile(dir_ / "started"), "a b\n");
}

TEST_F(DmsTransfer, ATrailerInTheBodysFileIsAppended) {
  const int no = AddFormat("0", Delimited(","), {{"B", 1, "o.csv", ""}, {"T", 1, "o.csv", ""}},
                           {{.Kind = "B", .Code = "20"}, {.Kind = "T", .Code = "90", .Data = "END"}});
  // Only two flags are given for five lines: P0 and P1 are written, and lines past the flags are
  // left out.
  ASSERT_EQ(Run(no, {true, true}).Status, TDmsTransferStatus::Done);
  EXPECT_EQ(ReadFile(dir_ / "save" / "o.csv"), "P0\r\nP1\r\nEND\r\n");
}

TEST_F(DmsTransfer, LinkTypesWriteTheLinkFilesAndWaitForTheLinkProgram) {
  // Link types ignore the given file names and write BRGLINK0 (header), BRGLINK1 (body) and
  // BRGLINK2 (trailer) in the save folder. Header code 06 writes the VIN, 71 writes nothing, and
  // 51 writes the full path of BRGLINK1.TXT.
  const int no = AddFormat("1", Delimited("\t"), {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, "PARTS", ""}},
                           {{.Kind = "H", .Code = "06"},
                            {.Kind = "H", .Code = "71"},
                            {.Kind = "B", .Code = "20"},
                            {.Kind = "B", .Code = "70"},
                            {.Kind = "B", .Code = "23"},
                            {.Kind = "B", .Code = "51"},
                            {.Kind = "T", .Code = "50", .Data = "yyyymmdd"}});
  // A stale parameter file from an earlier program kick, which this transfer is expected to
  // remove.
  WriteFile(dir_ / "save" / "BRGLINK3.TXT", "old parameters\r\n");
  InstallProgram(dir_ / "install" / "BIN" / "dmsbridge", dir_ / "bridge");
  const TDmsTransferResult r = Run(no);
  ASSERT_EQ(r.Status, TDmsTransferStatus::Done) << r.Error;
  EXPECT_TRUE(r.Waited);
  // Waited is true, so the link program, which gets the format number, has finished, and its
  // marker can be read without polling.
  EXPECT_EQ(ReadFile(dir_ / "bridge"), std::to_string(no) + "\n");  // waited for: already there
  const std::string body = (dir_ / "save" / "BRGLINK1.TXT").string();
  EXPECT_EQ(ReadFile(dir_ / "save" / "BRGLINK0.TXT"), "JT1AB23C4D5678901\r\n");
  EXPECT_EQ(ReadFile(dir_ / "save" / "BRGLINK1.TXT"),
            "P1\t2\t" + body + "\r\nP2\t3\t" + body + "\r\nP4\t5\t" + body + "\r\n");
  EXPECT_EQ(ReadFile(dir_ / "save" / "BRGLINK2.TXT"), "20261203\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "save" / "BRGLINK3.TXT"));
}

TEST_F(DmsTransfer, ProgramKickWritesTheParameterFile) {
  const int no =
      AddFormat("3", Delimited("\t"), {{"P", 1, "kick", ""}},
                {{.Kind = "P", .Code = "20"}, {.Kind = "P", .Code = "90", .Data = "/q"}, {.Kind = "P", .Code = "24"}});
  // With start off, nothing runs, yet the program and its argument are still reported. Flags
  // {true, false, true} pick P0 and P2, and the literal "/q" writes no field in the parameter
  // file.
  const TDmsTransferResult r = Run(no, {true, false, true}, false);
  ASSERT_EQ(r.Status, TDmsTransferStatus::Done) << r.Error;
  EXPECT_EQ(ReadFile(dir_ / "save" / "BRGLINK3.TXT"), "P0\t1\r\nP2\t0.5\r\n");
  EXPECT_EQ(r.Program, "dmsbridge");
  EXPECT_EQ(r.Arguments, (std::vector<std::string>{std::to_string(no)}));
}

TEST_F(DmsTransfer, AMissingLinkProgramIsAStartupErrorAndTheFilesStay) {
  const int no = AddFormat("2", Delimited("\t"), {{"B", 1, "", ""}}, {{.Kind = "B", .Code = "20"}});
  // No dmsbridge is installed, so starting fails after the body file has been written, and that
  // file is kept.
  const TDmsTransferResult r = Run(no);
  EXPECT_EQ(r.Status, TDmsTransferStatus::StartFailed);
  EXPECT_EQ(ReadFile(dir_ / "save" / "BRGLINK1.TXT"), "P1\r\nP2\r\nP4\r\n");
}

TEST_F(DmsTransfer, NothingWithoutItsFoldersOrFormatAndNoneChecked) {
  const int link = AddFormat("1", Delimited("\t"), {{"B", 1, "W", ""}}, {{.Kind = "B", .Code = "20"}});
  const int file = AddFormat("0", Delimited(","), {{"B", 1, "o.csv", ""}}, {{.Kind = "B", .Code = "20"}});
  // Format 99 does not exist: the result is Nothing with the number in the message.
  EXPECT_EQ(Run(99).Status, TDmsTransferStatus::Nothing);
  EXPECT_NE(Run(99).Error.find("99"), std::string::npos);
  TDmsTransferResult r = Run(file, {false, false});
  EXPECT_EQ(r.Status, TDmsTransferStatus::Failed);
  EXPECT_EQ(r.Error, "Please select part");
  // A drive-letter install folder cannot hold the link program, so the link format does nothing.
  env_.InstallPath = "C:\\TARVO";
  EXPECT_EQ(Run(link).Status, TDmsTransferStatus::Nothing);
  env_.SavePath.clear();
  // Without a save folder, the file format fails and names its file. Neither this run nor the
  // earlier ones leave anything in the save folder.
  r = Run(file);
  EXPECT_EQ(r.Status, TDmsTransferStatus::Failed);
  EXPECT_NE(r.Error.find("o.csv"), std::string::npos) << r.Error;
  EXPECT_TRUE(fs::is_empty(dir_ / "save"));
}

TEST_F(DmsTransfer, AnUnwritableCharacterWritesNothingAndStartsNothing) {
  // CP1252 cannot hold the checked line's "ヘッド". The header's "P0" would fit, but even the header
  // file is not written, and the program is not started.
  env_.SIMUKE = "EUR";  // CP1252
  const int no =
      AddFormat("0", Delimited(","), {{"H", 1, "h.txt", ""}, {"B", 1, "b.txt", ""}, {"P", 1, "dmsimport", ""}},
                {{.Kind = "H", .Code = "20"}, {.Kind = "B", .Code = "22"}});
  InstallProgram(dir_ / "install" / "dmsimport", dir_ / "started");
  lines_[2].PartsName = "ヘッド";
  const TDmsTransferResult r = Run(no);
  EXPECT_EQ(r.Status, TDmsTransferStatus::Failed);
  EXPECT_NE(r.Error.find("ヘ"), std::string::npos) << r.Error;
  EXPECT_NE(r.Error.find("CP1252"), std::string::npos) << r.Error;
  EXPECT_TRUE(r.Files.empty());
  EXPECT_TRUE(fs::is_empty(dir_ / "save"));
  EXPECT_FALSE(fs::exists(dir_ / "started"));
}

TEST_F(DmsTransfer, AFullDiskDuringTheBodyLeavesThePreviousFilesAndStartsNothing) {
  const int no =
      AddFormat("0", Delimited(","), {{"H", 1, "h.txt", ""}, {"B", 1, "b.txt", ""}, {"P", 1, "dmsimport", ""}},
                {{.Kind = "H", .Code = "20"}, {.Kind = "B", .Code = "22"}});
  InstallProgram(dir_ / "install" / "dmsimport", dir_ / "started");
  WriteFile(dir_ / "save" / "h.txt", "previous header");
  WriteFile(dir_ / "save" / "b.txt", "previous body");
  // A 5000-byte body record cannot fit under the 4 KiB file limit set below. The header would fit,
  // yet both earlier files must keep their content.
  lines_[1].PartsName = std::string(5000, 'N');
  TDmsTransferResult r;
  {
    // Files may grow to 4 KiB only: the body's write fails as on a full disk.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process unless ignored, and the
    // write then fails with EFBIG instead. The limit and the handler are restored straight after
    // the run.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    r = Run(no);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_EQ(r.Status, TDmsTransferStatus::Failed);
  EXPECT_FALSE(r.Error.empty());
  EXPECT_EQ(ReadFile(dir_ / "save" / "h.txt"), "previous header");
  EXPECT_EQ(ReadFile(dir_ / "save" / "b.txt"), "previous body");
  // Gives a program that was wrongly started time to write its marker before its absence is
  // checked.
  usleep(100000);
  EXPECT_FALSE(fs::exists(dir_ / "started"));
}

TEST_F(DmsTransfer, TheMenuHoldsTheEnabledPartsListFormats) {
  TDataDMS dms(env_.LocalPath);
  // Only enabled formats of the parts-list family are listed, in the order they were added. "OFF"
  // is disabled, and "QUOTE" belongs to the menu-pricing family.
  ASSERT_TRUE(dms.AddFormat("ORDERS", "0", true));
  ASSERT_TRUE(dms.AddFormat("OFF", "2", false));
  ASSERT_TRUE(dms.AddFormat("CLIP", "2", true));
  TDataDMS menu(env_.LocalPath, TDataDMS::Family::MenuPricing);
  ASSERT_TRUE(menu.AddFormat("QUOTE", "A", true));
  std::vector<std::string> names;
  for (const TDmsFormat& f : TDataDmsTransfer::MenuFormats(env_)) names.push_back(f.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"ORDERS", "CLIP"}));
}

}  // namespace
}  // namespace tarvo
