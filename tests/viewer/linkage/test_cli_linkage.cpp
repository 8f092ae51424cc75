// tarvo linkage resolve | choices | answer on the demo CDs: a request file resolved for a vehicle,
// a superseded part with its quantity, a request without parts, the answer file and the failures.
#include "cli/cli.h"
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/startup/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;
using ::testing::HasSubstr;

// One installation is built from the demo CDs and shared by every test in the suite. Only the
// request file and the TEMP folder are made fresh for each test.
class CliLinkage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    inst_ = new Installation;
    Install(*inst_, DemoCds(), "cli_linkage");
    const fs::path win = inst_->root / "windows";
    // The settings file and TARVO_WINDIR are set for the whole process. They point the CLI at the
    // settings with Hiseibi=Y and country JP.
    inst_->base->WriteSettings(win / "TRVEPC.INI", {{"Option", {{"Hiseibi", "Y"}}}, {"Locale", {{"Country", "JP"}}}});
    setenv("TARVO_WINDIR", win.c_str(), 1);
    // For each CD of kind "H", the two tables are copied into the local database: BTCEHIS from the
    // folder of the manifest's first company, and BTCEPPC from the CD folder itself.
    for (const auto& cd : inst_->manifest.cds)
      if (cd.kind == "H") {
        db::copyTableFile(fs::path(cd.folder) / inst_->manifest.companies.front(), "BTCEHIS", inst_->local);
        db::copyTableFile(cd.folder, "BTCEPPC", inst_->local);
      }
  }
  static void TearDownTestSuite() {
    delete inst_;
    inst_ = nullptr;
  }
  // Writes the default request file with three CRLF records. Each record is a 10-digit request
  // number, "P" plus a 3-digit item, and then a part number. The third record's request number,
  // 4294967297, is above 2^32, so it checks that request numbers are not cut to 32 bits. Its part
  // number does not exist in the data.
  void SetUp() override {
    test::WriteFile(temp_.path() / "QK47RA02.TXT",
                    "0000000001P001KS1501A001\r\n"
                    "0000000002P002KS1507C001\r\n"
                    "4294967297P003NOSUCHPART\r\n");
  }
  struct Result {
    int code;
    std::string out, err;
    QJsonObject Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
  };
  // Runs the CLI in the same process, with "linkage" put in front of the arguments and both
  // streams captured.
  Result Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"linkage"});
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Uses the first manifest figure whose rule is "base code". If there is none it throws, which
  // fails the calling test.
  static std::string Vin() {
    for (const auto& f : inst_->manifest.figures)
      if (f.rule == "base code") return f.vin;
    throw std::runtime_error("no example vehicle");
  }
  static Installation* inst_;
  test::ScratchDir temp_{"cli_linkage_temp"};
  // TEMP points at the scratch folder. resolve reads QK47RA02.TXT from there when --requests is
  // not given, and answer writes QK47RA03.TXT there when --out is not given.
  test::ScopedEnv tempEnv_{"TEMP", temp_.path().string()};
};
Installation* CliLinkage::inst_ = nullptr;

TEST_F(CliLinkage, ResolveListsTheVehiclesPartsPerRequest) {
  const Result r = Run({"resolve", "--vin", Vin(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = r.Json();
  EXPECT_EQ(o["requests"].toInt(), 3);
  const QJsonArray rows = o["rows"].toArray();
  ASSERT_GE(rows.size(), 3);
  std::map<std::string, QJsonObject> byPart;
  // Rows are keyed by part number, so if two rows share a part, the later one replaces the
  // earlier.
  for (const QJsonValue& v : rows) byPart[v["partNumber"].toString().toStdString()] = v.toObject();
  ASSERT_TRUE(byPart.contains("KS1501A001")) << r.out;
  // Superseded along its chain, with the step quantity.
  ASSERT_TRUE(byPart.contains("KS1507C002")) << r.out;
  EXPECT_EQ(byPart["KS1507C002"]["requestNo"].toDouble(), 2);
  EXPECT_EQ(byPart["KS1507C002"]["quantity"].toInt(), 2);  // 3 with the step quantity -2
  EXPECT_EQ(byPart["KS1507C002"]["supersessionType"].toString(), "L");
  // The last row stands for the request with no matching part. It has kind "E", keeps its full
  // request number and is not ticked.
  const QJsonObject last = rows.last().toObject();
  EXPECT_EQ(last["kind"].toString(), "E");
  EXPECT_EQ(last["requestNo"].toDouble(), 4294967297.0);
  EXPECT_FALSE(last["ticked"].toBool());

  const Result text = Run({"resolve", "--vin", Vin()});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("(no part)"));
}

TEST_F(CliLinkage, AnswerWritesARecordPerTickedRowAndE001) {
  const test::ScratchDir out("cli_linkage_out");
  const Result r = Run({"answer", "--vin", Vin(), "--tick", "1", "--out", out.path().string(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string answer = test::ReadFile(out.path() / "QK47RA03.TXT");
  const QJsonArray rows = r.Json()["rows"].toArray();
  const std::string first = rows[0]["partNumber"].toString().toStdString();
  // A ticked record starts with a space, then the 10-digit request number and the item "P001" (15
  // characters in all), then the row's part number.
  EXPECT_EQ(answer.substr(0, 15 + first.size()), " 0000000001P001" + first);
  // The missing-part record comes after a CRLF and carries E001. An unticked request carries E002
  // instead.
  EXPECT_THAT(answer, HasSubstr("\r\nE4294967297P003E001"));
  EXPECT_THAT(answer, HasSubstr("E0000000002P002E002"));  // request 2 left unticked

  // Without --out the answer goes to TEMP, as the viewer writes it.
  ASSERT_EQ(Run({"answer", "--vin", Vin()}).code, 0);
  EXPECT_TRUE(fs::exists(temp_.path() / "QK47RA03.TXT"));
}

TEST_F(CliLinkage, AChoiceTransferredIsAnswered) {
  const Result resolved = Run({"resolve", "--vin", Vin(), "--json"});
  ASSERT_EQ(resolved.code, 0) << resolved.err;
  int row = 0;  // a part whose own history row is a "C": the linkage screen's "振替"
  // If several rows have type "C", the last one wins. If none has, row stays 0 and the assertion
  // below stops the test.
  for (const QJsonValue& v : resolved.Json()["rows"].toArray())
    if (v["supersessionType"] == "C") row = v["row"].toInt();
  ASSERT_GT(row, 0);
  const Result choices = Run({"choices", std::to_string(row), "--vin", Vin(), "--json"});
  ASSERT_EQ(choices.code, 0) << choices.err;
  const QJsonArray list = choices.Json()["choices"].toArray();
  ASSERT_FALSE(list.isEmpty()) << choices.out;
  EXPECT_EQ(list[0]["seqNo"].toString(), "01");
  const std::string newest = list[0]["newest"].toString().toStdString();

  const test::ScratchDir out("cli_linkage_transfer");
  // --transfer "row:1" takes choice 1 for that row, and the row is also ticked. The expected
  // record for request 2, item P002, therefore carries the choice's newest part number.
  const Result r = Run({"answer", "--vin", Vin(), "--transfer", std::to_string(row) + ":1", "--tick",
                        std::to_string(row), "--out", out.path().string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(test::ReadFile(out.path() / "QK47RA03.TXT"), HasSubstr(" 0000000002P002" + newest));
}

TEST_F(CliLinkage, Failures) {
  // A missing request file and a request number containing a non-digit both exit with 1. A row
  // that does not exist, a tick of row 0 (rows start at 1) and a --transfer without ":choice" are
  // usage errors that exit with 2.
  const Result missing = Run({"resolve", "--vin", Vin(), "--requests", (temp_.path() / "none.txt").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_THAT(missing.err, HasSubstr("The linkage file could not be read."));
  test::WriteFile(temp_.path() / "bad.txt", "00000000X1P001KS1501A001\r\n");
  EXPECT_EQ(Run({"resolve", "--vin", Vin(), "--requests", (temp_.path() / "bad.txt").string()}).code, 1);
  EXPECT_EQ(Run({"choices", "99", "--vin", Vin()}).code, 2);
  EXPECT_EQ(Run({"answer", "--vin", Vin(), "--tick", "0"}).code, 2);
  EXPECT_EQ(Run({"answer", "--vin", Vin(), "--transfer", "1"}).code, 2);
  EXPECT_EQ(Run({"resolve"}).code, 2);  // the vehicle is required
}

}  // namespace
}  // namespace tarvo
