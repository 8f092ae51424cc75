// tarvo handover on a small installation: parts-list lines handed over by a kind, the usage errors,
// a missing dealer program and a hand-over without its folders.
#include "support/env.h"
#include "support/files.h"
#include "support/runcli.h"
#include "viewer/partslist/fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::HasSubstr;

// Same setup as the transfer fixture, with two parts lines, and PATH again limited to the scratch
// folder.
class CliHandover : public ::testing::Test {
protected:
  void SetUp() override {
    inst_.WriteSettings(win_.path());
    // The second line has no price field, so lines with only a part and quantity must be accepted.
    WriteFile(lines_, "KS0001,3,9.5\nKS0002,12\n");
  }

  QJsonObject Json(const CliOutput& r) { return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object(); }

  TempWinDir win_;
  Installation inst_;
  ScratchDir out_{"handover-out"};
  ScopedEnv path_{"PATH", out_.path().string()};
  fs::path lines_ = win_ / "lines.txt";
};

TEST_F(CliHandover, WritesTheFileOfTheKind) {
  const CliOutput r =
      RunCli({"handover", "uoe", "--lines", lines_.string(), "--item", "2", "--out", out_.path().string(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = Json(r);
  EXPECT_EQ(o["status"].toString(), "done");
  EXPECT_EQ(o["lines"].toInt(), 2);
  EXPECT_TRUE(o["endsViewer"].toBool());
  // The file is one fixed-width run with no line breaks. "UOEMI" is padded to 30 characters. Each
  // part number is padded to 24 characters (6 + 18), and each quantity is zero-filled to 5 digits
  // plus a space, so 3 becomes "00003 " and 12 becomes "00012 ".
  EXPECT_EQ(ReadFile(out_ / "TARVLNK.FIL"), "UOEMI" + std::string(25, ' ') + "KS0001" + std::string(18, ' ') +
                                                "00003 " + "KS0002" + std::string(18, ' ') + "00012 ");
}

TEST_F(CliHandover, AProgramThatCannotStartIsAStartupErrorWithTheFilesWritten) {
  // --start asks for the dealer program to be launched. Because PATH holds only the scratch
  // folder, the launch fails after the file has already been written.
  const CliOutput r =
      RunCli({"handover", "hit", "--lines", lines_.string(), "--mode", "2", "--out", out_.path().string(), "--start"});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("Startup error"));
  EXPECT_FALSE(ReadFile(out_ / "QK47RA03.TXT").empty());
}

TEST_F(CliHandover, WithoutTheDealerFoldersNothingIsWritten) {
  // No --out is given, so nothing is written: the JSON status is "nothing" and the exit code is 1,
  // not a usage error.
  const CliOutput r = RunCli({"handover", "bupkg", "--lines", lines_.string(), "--json"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Json(r)["status"].toString(), "nothing");
}

TEST_F(CliHandover, WrongUsage) {
  const std::string out = out_.path().string();
  // Each of these exits with 2: handover does not take the kind "dms", csv needs --lines, --job
  // clashes with --lines, and item 5 for mbs and --item for csv are both rejected.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"handover", "dms", "--lines", lines_.string()},
           {"handover", "csv"},
           {"handover", "csv", "--job", "1", "--lines", lines_.string()},
           {"handover", "mbs", "--lines", lines_.string(), "--item", "5"},
           {"handover", "csv", "--lines", lines_.string(), "--item", "1"},
       }) {
    const CliOutput r = RunCli(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args) << r.err;
  }
}

}  // namespace
}  // namespace tarvo::test
