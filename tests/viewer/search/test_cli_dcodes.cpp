// tarvo dcodes on the demo CDs (the engine-mounting figure of mkcd: conversions, supersession,
// colour variants).
#include "cli/cli.h"
#include "viewer/startup/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;
using ::testing::HasSubstr;

// One Installation serves every test of the suite: it is built once in SetUpTestSuite and deleted
// in TearDownTestSuite. Tests only read from it, so their order does not matter.
class CliDCodes : public ::testing::Test {
protected:
  // The order matters: the installation must exist before its windows folder gets a settings file,
  // and before the supersession table is copied into its local folder.
  static void SetUpTestSuite() {
    inst_ = new Installation;
    Install(*inst_, DemoCds(), "cli_dcodes");
    const fs::path win = inst_->root / "windows";
    // The INI file is written under the installation's own windows folder, so no machine-wide
    // settings are read.
    inst_->base->WriteSettings(win / "TRVEPC.INI", {{"Option", {{"Hiseibi", "Y"}}}, {"Locale", {{"Country", "JP"}}}});
    // The third argument, 1, replaces any TARVO_WINDIR already set. Nothing in teardown unsets it,
    // so it stays for the rest of the test process.
    setenv("TARVO_WINDIR", win.c_str(), 1);
    // The supersession data of the first parts company, as the CD import copies it.
    for (const auto& cd : inst_->manifest.cds)
      if (cd.kind == "H")
        db::copyTableFile(fs::path(cd.folder) / inst_->manifest.companies.front(), "BTCEHIS", inst_->local);
  }
  static void TearDownTestSuite() {
    delete inst_;
    inst_ = nullptr;
  }
  // The exit code and the two captured streams of one command-line run.
  struct Result {
    int code;
    std::string out, err;
    // The output is parsed as one JSON document and its top-level array is taken. Output that is
    // not a JSON array yields an empty array, which the ASSERT_FALSE in VehicleLinesAsJson then
    // catches.
    QJsonArray Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).array(); }
  };
  // The args parameter is taken by value, so "dcodes" can be put in front without touching the
  // caller's vector. String streams stand in for stdout and stderr.
  static Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), "dcodes");
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Returns the first manifest figure whose rule text equals the argument. The reference points
  // into inst_ and is valid until teardown; the exception makes a test fail at once when the demo
  // CDs carry no such example.
  static const cdbuilder::ManifestFigure& Example(const std::string& rule) {
    for (const auto& f : inst_->manifest.figures)
      if (f.rule == rule) return f;
    throw std::runtime_error("no example for " + rule);
  }
  // QJsonValue::toString gives an empty string for a non-string value, so a missing or mistyped
  // key compares unequal rather than throwing.
  static std::string S(const QJsonValue& v) { return v.toString().toStdString(); }
  static Installation* inst_;
};
// The static member needs this one out-of-class definition.
Installation* CliDCodes::inst_ = nullptr;

TEST_F(CliDCodes, VehicleLinesAsJson) {
  const auto& e = Example("conversions and the \"#\" rule");
  // There are five arguments at positions 1 to 5: a full code, a lower-case code with a hyphen, a
  // four-character prefix, an empty argument and an unknown code.
  const Result r = Run({"--vin", e.vin, "--json", "EM1006", "em-1007", "EM10", "", "ZZ9999"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonArray lines = r.Json();
  ASSERT_FALSE(lines.isEmpty());
  // Part numbers are collected per position so that each position can be compared as a set,
  // whatever the line order within it.
  std::map<int, std::set<std::string>> numbers;  // position -> numbers to order
  std::set<std::string> prefixDcodes;
  bool superseded = false;
  for (const QJsonValue& v : lines) {
    const QJsonObject o = v.toObject();
    for (const char* key : {"position", "code", "found", "section", "figure", "dcode", "partName", "partNumber",
                            "catalogueNumber", "superseded", "quantity", "applicable"})
      EXPECT_TRUE(o.contains(key)) << key;
    const int position = o["position"].toInt();
    EXPECT_NE(position, 4);  // the empty argument keeps its position and gives nothing
    // The unknown code gives exactly one line, with found false and the entered text echoed back.
    if (position == 5) {
      EXPECT_FALSE(o["found"].toBool());
      EXPECT_EQ(S(o["code"]), "ZZ9999");
      continue;
    }
    EXPECT_TRUE(o["found"].toBool());
    EXPECT_TRUE(o["applicable"].toBool());  // narrowing: only what applies
    // Every found line comes from the section of the chosen example figure.
    EXPECT_EQ(S(o["section"]), e.section);
    numbers[position].insert(S(o["partNumber"]));
    if (position == 3) prefixDcodes.insert(S(o["dcode"]));
    // This picks the one line of position 2 listed from KS1507C001, the line expected to have been
    // superseded.
    if (position == 2 && o["catalogueNumber"] == "KS1507C001") {
      superseded = true;
      // The argument was typed as "em-1007", but the line reports the code as EM1007.
      EXPECT_EQ(S(o["code"]), "EM1007");
      EXPECT_TRUE(o["superseded"].toBool());
      EXPECT_EQ(S(o["partNumber"]), "KS1507C002");
      EXPECT_EQ(S(o["supersededFrom"]), "KS1507C001");
      EXPECT_EQ(o["quantity"].toInt(), 2);  // 3 with ratio -2
    }
  }
  // This guards against the branch above never running, in which case its assertions would have
  // passed by being skipped.
  EXPECT_TRUE(superseded);
  // "#S1506A001" is never listed, "#S1506B001" as its conversion, KS1506C001 and its two conversions.
  EXPECT_EQ(numbers[1], (std::set<std::string>{"KS1506B001", "KS1506C001", "KS1506C001-EU", "KS1506C001-US"}));
  // Position 2 also lists KS1507D001 as its own line, next to the superseded one.
  EXPECT_TRUE(numbers[2].count("KS1507D001"));
  // The prefix EM10 at position 3 is expected to match more than five distinct D-codes, and the
  // loop checks that each begins with EM10.
  EXPECT_GT(prefixDcodes.size(), 5u);
  for (const std::string& d : prefixDcodes) EXPECT_EQ(d.substr(0, 4), "EM10");
  // Lines come out in position order, so the last line belongs to the last position.
  EXPECT_EQ(lines.last()["position"].toInt(), 5);
}

// With no vehicle, a catalogue and a CD select the data, and the output is plain text rather than
// JSON.
TEST_F(CliDCodes, CatalogueWithoutVehicleAsText) {
  const auto& e = Example("colour variants without a vehicle");
  const Result r = Run({"--catalogue", e.catalogue, "--cd", e.cd, "EM1005", "XX"});
  ASSERT_EQ(r.code, 0) << r.err;
  // These fragments cover position 1's line with its D-code shown hyphenated, two colour variants
  // of one part number, and the not-found message at position 2.
  for (const char* line : {"1   EM-1005  COVER,ENGINE MOUNT", "KS15-05-A001 71", "KS15-05-A001 99",
                           "2   XX       The corresponding D-Code does not exist"})
    EXPECT_THAT(r.out, HasSubstr(line));
}

TEST_F(CliDCodes, Failures) {
  const auto& e = Example("conversions and the \"#\" rule");
  // An empty argument and a blank one count as no entry at all, so the run fails with exit code 1.
  const Result none = Run({"--vin", e.vin, "", " "});
  EXPECT_EQ(none.code, 1);
  EXPECT_THAT(none.err, HasSubstr("D-Code has not been entered.\nPlease enter a D-Code"));
  std::vector<std::string> many{"--vin", e.vin};
  // 101 copies of the same code exceed the limit of 100; duplicates count separately.
  for (int i = 0; i < 101; ++i) many.push_back("EM1006");
  const Result tooMany = Run(many);
  EXPECT_EQ(tooMany.code, 1);
  EXPECT_THAT(tooMany.err, HasSubstr("Up to 100 D-Codes can be entered"));
  // Removing one copy leaves exactly 100, which is accepted. The output then has a line starting
  // at position 100.
  many.pop_back();
  const Result hundred = Run(many);
  ASSERT_EQ(hundred.code, 0) << hundred.err;
  EXPECT_THAT(hundred.out, HasSubstr("\n100 "));
  EXPECT_EQ(Run({"EM1006"}).code, 2);  // neither vehicle nor catalogue
  // An unknown catalogue fails with exit code 1, and its code appears in the error text.
  const Result unknown = Run({"--catalogue", "ZZ9999", "--cd", "A1", "EM1006"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_THAT(unknown.err, HasSubstr("ZZ9999"));
}

}  // namespace
}  // namespace tarvo
