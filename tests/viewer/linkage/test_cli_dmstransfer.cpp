// tarvo dms transfer on a small installation: parts-list lines transferred by a File Interface
// format and by a keyboard format (the link program's files), the checked lines, the usage errors.
#include "linkfmt/tdatadms.h"
#include "support/env.h"
#include "support/files.h"
#include "support/runcli.h"
#include "viewer/partslist/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own installation whose settings are written under a temporary Windows folder,
// plus a three-line parts file. Members are built in declaration order, so win_ must come before
// lines_ and out_ before path_, since each later one reads the earlier one's path.
class CliDmsTransfer : public ::testing::Test {
protected:
  void SetUp() override {
    inst_.WriteSettings(win_.path());
    // One line per part: part number, quantity and price, separated by commas and ending in a bare
    // LF. The --checked option numbers these lines from 1, so "1,3" picks KS0001 and KS0003.
    WriteFile(lines_, "KS0001,3,9.5\nKS0002,12,1.25\nKS0003,1,2\n");
  }

  // Registers a format named "F" plus its type and saves its files and items through TDataDMS. It
  // returns the format's number for the command line. A failing step is reported with
  // dms.LastError() but does not stop the test.
  int AddFormat(const std::string& type, std::vector<TDmsFile> files, std::vector<TDmsItem> items) {
    TDataDMS dms(inst_.Local());
    const std::optional<int> no = dms.AddFormat("F" + type, type, false);
    EXPECT_TRUE(no) << dms.LastError();
    TDmsFormat f = *dms.Format(*no);
    if (f.Layout.empty()) f.Layout = "0";
    EXPECT_TRUE(dms.SaveSetup(f, files)) << dms.LastError();
    EXPECT_TRUE(dms.SaveItems(*no, items)) << dms.LastError();
    return *no;
  }

  // An output that is not a JSON object parses to an empty object, so the later lookups fail their
  // expectations instead of crashing.
  QJsonObject Json(const CliOutput& r) { return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object(); }

  TempWinDir win_;
  Installation inst_;
  ScratchDir out_{"dms-out"};
  // PATH holds only the scratch folder, so no program named by a format can be found when a
  // transfer tries to start it.
  ScopedEnv path_{"PATH", out_.path().string()};
  fs::path lines_ = win_ / "lines.txt";
};

TEST_F(CliDmsTransfer, FileInterfaceWritesTheCheckedLines) {
  const int no = AddFormat("0", {{"B", 1, "orders.csv", ""}, {"P", 1, "dmsimport", ""}},
                           {{.Kind = "B", .Code = "20"}, {.Kind = "B", .Code = "23"}, {.Kind = "B", .Code = "24"}});
  // --no-start writes the files without trying to launch the format's program.
  const CliOutput r = RunCli({"dms", "transfer", std::to_string(no), "--lines", lines_.string(), "--checked", "1,3",
                              "--out", out_.path().string(), "--no-start", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = Json(r);
  EXPECT_EQ(o["status"].toString(), "done");
  EXPECT_EQ(o["lines"].toInt(), 3);
  EXPECT_EQ(o["checked"].toArray(), (QJsonArray{1, 3}));
  EXPECT_EQ(o["program"].toString(), "dmsimport");
  EXPECT_EQ(ReadFile(out_ / "orders.csv"), "KS0001,3,9.5\r\nKS0003,1,2\r\n");

  // Started: the program is not on the path.
  const CliOutput started =
      RunCli({"dms", "transfer", std::to_string(no), "--lines", lines_.string(), "--out", out_.path().string()});
  EXPECT_EQ(started.code, 1);
  EXPECT_THAT(started.err, HasSubstr("Startup error"));
  EXPECT_EQ(ReadFile(out_ / "orders.csv"), "KS0001,3,9.5\r\nKS0002,12,1.25\r\nKS0003,1,2\r\n");
}

TEST_F(CliDmsTransfer, KeyboardFormatsWriteTheLinkFiles) {
  const int no = AddFormat("1", {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, "PARTS", ""}},
                           {{.Kind = "B", .Code = "20"}, {.Kind = "B", .Code = "70"}, {.Kind = "B", .Code = "23"}});
  const CliOutput r = RunCli(
      {"dms", "transfer", std::to_string(no), "--lines", lines_.string(), "--out", out_.path().string(), "--no-start"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("BRGLINK1.TXT"));
  // Each line carries only the part number and quantity, separated by a tab. The price from the
  // input is dropped.
  EXPECT_EQ(ReadFile(out_ / "BRGLINK1.TXT"), "KS0001\t3\r\nKS0002\t12\r\nKS0003\t1\r\n");
  EXPECT_EQ(ReadFile(out_ / "BRGLINK0.TXT"), "\r\n");
  EXPECT_FALSE(fs::exists(out_ / "BRGLINK3.TXT"));
}

TEST_F(CliDmsTransfer, WrongUsageAndUnknownFormats) {
  const std::string out = out_.path().string();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"dms", "transfer", "1"},
           {"dms", "transfer", "x", "--lines", lines_.string()},
           {"dms", "transfer", "1", "--job", "1", "--lines", lines_.string()},
           {"dms", "transfer", "1", "--lines", lines_.string(), "--checked", "4"},
           {"dms", "transfer", "1", "--lines", lines_.string(), "--checked", "1,,2"},
       }) {
    const CliOutput r = RunCli(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args) << r.err;
  }
  // A well-formed call naming a format that does not exist exits with 1 rather than 2, and its
  // message names the number.
  const CliOutput none = RunCli({"dms", "transfer", "7", "--lines", lines_.string(), "--out", out});
  EXPECT_EQ(none.code, 1);
  EXPECT_THAT(none.err, HasSubstr("tarvo dms transfer: There is no linkage number 7.\n"));
}

}  // namespace
}  // namespace tarvo::test
