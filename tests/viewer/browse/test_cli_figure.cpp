// tarvo figure and tarvo supersession on the demo CDs (the engine-mounting figure of mkcd).
#include "cli/cli.h"
#include "viewer/startup/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;
using ::testing::HasSubstr;

// All tests in this suite share one installation of the demo CDs, built once in SetUpTestSuite and
// destroyed in TearDownTestSuite.
class CliFigure : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    inst_ = new Installation;
    Install(*inst_, DemoCds(), "cli_figure");
    const fs::path win = inst_->root / "windows";
    // The settings file is written before TARVO_WINDIR points at its folder; the final argument 1
    // replaces any value already in the environment.
    inst_->base->WriteSettings(win / "TRVEPC.INI", {{"Option", {{"Hiseibi", "Y"}}}, {"Locale", {{"Country", "JP"}}}});
    setenv("TARVO_WINDIR", win.c_str(), 1);
    // The supersession data of the first parts company, as the CD import copies it.
    for (const auto& cd : inst_->manifest.cds)
      if (cd.kind == "H") {
        // For each CD of kind "H", its BTCEHIS comes from the subfolder of the manifest's first
        // company, and its BTCEPPC from the CD folder itself.
        db::copyTableFile(fs::path(cd.folder) / inst_->manifest.companies.front(), "BTCEHIS", inst_->local);
        db::copyTableFile(cd.folder, "BTCEPPC", inst_->local);
      }
  }
  static void TearDownTestSuite() {
    delete inst_;
    inst_ = nullptr;
  }
  struct Result {
    int code;
    std::string out, err;
    // Output that is not a JSON object yields an empty QJsonObject, so a key check then fails
    // instead of throwing.
    QJsonObject Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
  };
  static Result Run(const std::string& command, std::vector<std::string> args) {
    // cli::Run expects the command name as the first argument, so it is put in front of the
    // options.
    args.insert(args.begin(), command);
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // The example of a rule in the manifest.
  static const cdbuilder::ManifestFigure& Example(const std::string& rule) {
    // Returns the first manifest figure with this rule; throwing makes a test fail with the
    // missing rule named.
    for (const auto& f : inst_->manifest.figures)
      if (f.rule == rule) return f;
    throw std::runtime_error("no example for " + rule);
  }
  // Part numbers (before supersession) of the part rows of a D-code.
  static std::set<std::string> Parts(const QJsonObject& o, const std::string& dcode) {
    // Only rows of kind "part" with a matching dcode count; the set removes duplicates and ignores
    // row order.
    std::set<std::string> parts;
    for (const QJsonValue& v : o["rows"].toArray()) {
      const QJsonObject r = v.toObject();
      if (r["kind"] == "part" && r["dcode"].toString().toStdString() == dcode)
        parts.insert(r["partNumber"].toString().toStdString());
    }
    return parts;
  }
  static Installation* inst_;
};
Installation* CliFigure::inst_ = nullptr;

TEST_F(CliFigure, VehicleFigureAsJson) {
  const auto& e = Example("base code");
  // --json switches the command to a JSON object on its standard output.
  const Result r = Run("figure", {"--vin", e.vin, "--section", e.section, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonObject o = r.Json();
  for (const char* key : {"entries", "rows", "partCallouts", "sectionCallouts"}) EXPECT_TRUE(o.contains(key)) << key;
  ASSERT_EQ(o["entries"].toArray().size(), 1);
  EXPECT_EQ(o["entries"][0]["file"].toString(), "KSX1501");
  // By base code one of the two mounts; the "#" part without a conversion never.
  EXPECT_EQ(Parts(o, "EM1001"), std::set<std::string>{"KS1501A001"});
  EXPECT_EQ(Parts(o, "EM1006"), (std::set<std::string>{"KS1506B001", "KS1506C001", "KS1506C001-EU", "KS1506C001-US"}));
  EXPECT_EQ(Parts(o, "EM1009"), std::set<std::string>{"KS1509A001"});  // by its part-number callout only
  bool ratio = false, message = false, local = false;
  for (const QJsonValue& v : o["rows"].toArray()) {
    const QJsonObject row = v.toObject();
    for (const char* key : {"kind", "dcode", "partNumber", "catalogueNumber", "name", "quantity", "applicable", "price",
                            "supersededBy", "supersessionType", "marks", "text"})
      EXPECT_TRUE(row.contains(key)) << key;
    if (row["partNumber"] == "KS1507C001") {
      ratio = true;
      EXPECT_EQ(row["quantity"].toInt(), 2);  // 3 with ratio -2
      EXPECT_EQ(row["supersededBy"].toString(), "KS1507C002");
      EXPECT_EQ(row["supersessionType"].toString(), "L");
    }
    if (row["kind"] == "description" && row["text"] == "SEE THE SERVICE BULLETIN BEFORE ORDERING") message = true;
    if (row["kind"] == "header" && row["text"] == "LOCAL") local = true;
    if (row["partNumber"] == "KS1501A001") {
      EXPECT_EQ(row["marks"].toString(), "P/M");
      EXPECT_FALSE(row["price"].toString().isEmpty());
    }
  }
  EXPECT_TRUE(ratio);
  EXPECT_TRUE(message);
  EXPECT_TRUE(local);
  const QJsonArray sections = o["sectionCallouts"].toArray();
  ASSERT_EQ(sections.size(), 2);
  // Index 1 is the second of the two section callouts.
  EXPECT_EQ(sections[1]["text"].toString(), "0160:WIRING HARNESS & CLIPS");
  EXPECT_EQ(sections[1]["rectangle"].toArray().size(), 4);
}

TEST_F(CliFigure, CatalogueWithoutVehicleListsEveryVariant) {
  const auto& e = Example("colour variants without a vehicle");
  const Result r =
      Run("figure", {"--catalogue", e.catalogue, "--cd", e.cd, "--section", e.section, "--dcode", "EM-1005"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("KS15-05-A001 71"));
  EXPECT_THAT(r.out, HasSubstr("Exterior Color 25D 31P CLASSIC RED -"));
  EXPECT_THAT(r.out, HasSubstr("Interior Color K11 BLACK CLOTH\n"));
  EXPECT_THAT(r.out, HasSubstr("KS15-05-A001 99"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("MOUNT,ENGINE  (")));  // no other group
}

TEST_F(CliFigure, Failures) {
  // Exit code 1 means the lookup failed, with the reason on the error stream; 2 means a required
  // option or argument is missing.
  const Result none = Run("figure", {"--catalogue", "KS2101", "--cd", "A1", "--section", "999999"});
  EXPECT_EQ(none.code, 1);
  EXPECT_THAT(none.err, HasSubstr("No corresponding section exists"));
  EXPECT_EQ(Run("figure", {"--catalogue", "KS2101", "--section", "015010"}).code, 2);  // --cd missing
  EXPECT_EQ(Run("figure", {"--catalogue", "KS2101", "--cd", "A1"}).code, 2);           // --section missing
  const Result unknown = Run("figure", {"--catalogue", "ZZ9999", "--cd", "A1", "--section", "015010"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_THAT(unknown.err, HasSubstr("ZZ9999"));
}

TEST_F(CliFigure, SupersessionChainAndList) {
  // The input part number carries dashes, but lastNumber comes back without them; the list in this
  // JSON output has 37 entries.
  const Result cycle = Run("supersession", {"KS15-07-H001", "--json"});
  ASSERT_EQ(cycle.code, 0) << cycle.err;
  EXPECT_EQ(cycle.Json()["lastNumber"].toString(), "KS1507H001");
  EXPECT_EQ(cycle.Json()["list"].toArray().size(), 37);
  // Without --json the output is plain text with labelled lines.
  const Result stop = Run("supersession", {"KS1507F001"});
  ASSERT_EQ(stop.code, 0) << stop.err;
  EXPECT_THAT(stop.out, HasSubstr("Chain ends at:    KS15-07-F002"));
  EXPECT_THAT(stop.out, HasSubstr("Stop flag:        yes"));
  EXPECT_EQ(Run("supersession", {}).code, 2);
}

}  // namespace
}  // namespace tarvo
