// tarvo vehicle on a synthetic installation.
#include "cli/cli.h"
#include "fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;

// Built once for the whole suite. SetUpTestSuite installs the demo CDs, writes TRVEPC.INI into a
// "windows" folder and points TARVO_WINDIR at it. Every cli::Run in the suite reads those
// settings.
class CliVehicle : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    inst_ = new Installation;
    Install(*inst_, DemoCds(), "cli");
    const fs::path win = inst_->root / "windows";
    inst_->base->WriteSettings(win / "TRVEPC.INI");
    // setenv with overwrite 1 replaces any TARVO_WINDIR already set, for the rest of the process.
    setenv("TARVO_WINDIR", win.c_str(), 1);
  }
  struct Result {
    int code;
    std::string out, err;
  };
  // Prepends the "vehicle" subcommand and captures both streams. The exit codes seen are 0 for a
  // resolved vehicle, 1 for a failed look-up, and 2 for a usage error or a needed choice. The
  // current folder is restored so one run cannot shift the next.
  static Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), "vehicle");
    std::ostringstream out, err;
    const fs::path cwd = fs::current_path();
    const int code = cli::Run(args, out, err);
    fs::current_path(cwd);
    return {code, out.str(), err.str()};
  }
  static Installation* inst_;
};
Installation* CliVehicle::inst_ = nullptr;

TEST_F(CliVehicle, JsonOfAResolvedVehicle) {
  // The model is given in lowercase; the resolved VIN shows "BK3P", so case does not stop the
  // look-up.
  const Result r = Run({"--model", "bk3p", "--serial", "101110", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  const char* keys[] = {"catalogue",      "language",           "displayName",  "carNames",
                        "modelYear",      "productionPeriod",   "steeringSide", "cd",
                        "cdVersion",      "identified",         "vin",          "category",
                        "exteriorColour", "interiorColour",     "lineOffDate",  "modelCodes",
                        "mscCodes",       "modelVariationSets", "optionSets"};
  // Comparing the count as well as each key shows the JSON has exactly these 19 keys and none
  // besides.
  EXPECT_EQ(o.size(), static_cast<qsizetype>(std::size(keys)));
  for (const char* k : keys) EXPECT_TRUE(o.contains(k)) << k;
  EXPECT_EQ(o["catalogue"].toString(), "KS2101");
  EXPECT_EQ(o["cd"].toString(), "A1");
  EXPECT_EQ(o["vin"].toString(), "   BK3P    101110");
  EXPECT_TRUE(o["identified"].toBool());
  EXPECT_EQ(o["modelCodes"].toArray().size(), 1);
  EXPECT_FALSE(o["optionSets"].toArray().isEmpty());
  EXPECT_TRUE(o["optionSets"].toArray()[0].isArray());

  // The same vehicle by VIN, with plain text output, gives the same catalogue.
  const Result same = Run({"--vin", "BK3P-101110"});
  EXPECT_EQ(same.code, 0);
  EXPECT_NE(same.out.find("KS2101"), std::string::npos);
}

TEST_F(CliVehicle, FailuresChoicesAndUsage) {
  const Result unknown = Run({"--vin", "ZZ9Z-123456"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_NE(unknown.err.find("Failed to obtain the catalog No for VIN : ZZ9Z-123456"), std::string::npos);

  // Category "0BK3P0FB1" matches more than one catalogue, which is a failure with code 1, not a
  // choice.
  const Result category = Run({"--category", "0BK3P0FB1"});
  EXPECT_EQ(category.code, 1);
  EXPECT_NE(category.err.find("Several catalogs exist"), std::string::npos);

  // A VIN that fits two catalogues returns 2 and lists them numbered on standard output; with
  // --json the list becomes "choices" objects carrying "number" and "catalogue".
  const Result ask = Run({"--vin", "BK5P-199997"});
  EXPECT_EQ(ask.code, 2);
  EXPECT_NE(ask.out.find("1. KS2101"), std::string::npos);
  EXPECT_NE(ask.out.find("2. KS2102"), std::string::npos);

  const Result askJson = Run({"--vin", "BK5P-199997", "--json"});
  EXPECT_EQ(askJson.code, 2);
  const QJsonObject choices = QJsonDocument::fromJson(QByteArray::fromStdString(askJson.out)).object();
  EXPECT_EQ(choices["choice"].toString(), "vehicle");
  ASSERT_EQ(choices["choices"].toArray().size(), 2) << askJson.out;
  EXPECT_EQ(choices["choices"].toArray()[1].toObject()["number"].toInt(), 2);
  EXPECT_EQ(choices["choices"].toArray()[1].toObject()["catalogue"].toString(), "KS2102");

  // --choose 2 picks the second listed entry, KS2102, and the run succeeds.
  const Result chosen = Run({"--vin", "BK5P-199997", "--choose", "2", "--json"});
  ASSERT_EQ(chosen.code, 0) << chosen.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(chosen.out)).object()["catalogue"].toString(), "KS2102");

  // Usage errors, each code 2: no arguments, --vin with --category, --model without --serial,
  // --plate on the home market, and a --side value other than L or R.
  EXPECT_EQ(Run({}).code, 2);
  EXPECT_EQ(Run({"--vin", "A-1", "--category", "1234567"}).code, 2);
  EXPECT_EQ(Run({"--model", "BK3P"}).code, 2);
  EXPECT_EQ(Run({"--plate", "TRV 1001"}).code, 2);  // home market has no plates
  EXPECT_EQ(Run({"--vin", "BK3P-101110", "--side", "X"}).code, 2);
}

// Wrong usage says what is wrong instead of failing the look-up.
TEST_F(CliVehicle, ChoiceOutOfRangeAndSideOfAOneSidedInstallation) {
  // An out-of-range choice states the valid range, prints the list again and never reports a
  // failed look-up.
  const Result beyond = Run({"--vin", "BK5P-199997", "--choose", "3"});
  EXPECT_EQ(beyond.code, 2);
  EXPECT_NE(beyond.err.find("--choose 3 is not one of the choices, which are 1 to 2"), std::string::npos) << beyond.err;
  EXPECT_NE(beyond.out.find("2. KS2102"), std::string::npos) << beyond.out;
  EXPECT_EQ(beyond.err.find("Failed to obtain"), std::string::npos) << beyond.err;

  // L and R are both valid sides, yet each is refused because this installation has only one
  // steering side.
  for (const char* side : {"L", "R"}) {
    const Result r = Run({"--vin", "BK3P-101110", "--side", side});
    EXPECT_EQ(r.code, 2) << side;
    EXPECT_NE(r.err.find("--side applies only to an installation of both steering sides"), std::string::npos) << r.err;
  }
}

// Non-ASCII input finds nothing and says so with the look-up's own message.
TEST_F(CliVehicle, NonAsciiInputGetsTheLookUpMessage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Valid UTF-8 reaches the look-up and fails there with code 1. For "1234Ä56" the message shows
  // "0" + "1234" + "0" + "Ä56" = "012340Ä56". Only the stray byte \xff is a usage error with code
  // 2.
  const Case cases[] = {
      {{"--model", "BK5PXXXXÄ", "--serial", "101110"}, 1, "Failed to obtain the catalog No for VIN : BK5PXXXXÄ-101110"},
      {{"--model", "BK3P", "--serial", "Ä1234567"}, 1, "Failed to obtain the catalog No for VIN : BK3P-Ä1234567"},
      {{"--vin", "日本語ÄÖÜ-ÄÖÜ"}, 1, "Failed to obtain the catalog No for VIN : 日本語ÄÖÜ-ÄÖÜ"},
      {{"--category", "1234Ä56"}, 1, "Failed to obtain catalog for model/category : 012340Ä56"},
      {{"--model", "BK3P\xff", "--serial", "101110"}, 2, "the text of --model is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Failed look-ups must not also carry the UTF-8 usage message.
    if (c.code == 1) EXPECT_EQ(r.err.find("not valid UTF-8"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tarvo
