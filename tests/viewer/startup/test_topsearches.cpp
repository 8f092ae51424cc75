// The searches through the start-up data module and the commands `tarvo search`,
// `tarvo pictorial-index` and `tarvo bookmarks`, on an installation of the demo CDs: every
// search example of the manifest finds something, start mode 11, clearing the vehicle, a
// catalogue folder that cannot be read, and the commands' outputs and failures.
#include "cli/cli.h"
#include "db/names.h"
#include "support/catalogue.h"
#include "support/env.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
namespace fld = db::fld;
namespace tbl = db::tbl;

// One search example from the manifest's "searches" array. Kind chooses the search that
// ManifestExamplesFindSomething runs, catalogue and cd name what is opened first, and figure is
// passed only to section searches.
struct Example {
  std::string kind, text, figure, catalogue, cd;
};

// The demo CDs (shared, read-only), a local folder of this process with the first CD's registers
// and bookmarks, and the settings file in a Windows directory of its own.
class DemoInstallation {
public:
  // Built once per process through Demo(). Every test that calls Demo() shares the folders and the
  // settings file written here, so a test that changes the local database, such as deleting a
  // bookmark, changes it for every test that runs after.
  DemoInstallation() {
    const test::CdSet& cds = test::SharedCds({.scale = cdbuilder::Scale::Demo, .seed = 1, .images = false});
    manifest_ = cds.manifest;
    local_ = test::FreshDir("topsearches-local");
    fs::path install = test::FreshDir("topsearches-install");
    // The .DB files of each CD that carries local data are copied into the one local folder.
    for (const auto& cd : manifest_.cds) {
      if (!cd.hasLocalData) continue;
      for (const auto& e : fs::directory_iterator(fs::path(cd.folder) / "HDDATA"))
        if (e.path().extension() == ".DB") fs::copy_file(e.path(), local_ / e.path().filename());
    }
    db::Database local("LocalDB");
    local.setPath(local_);
    db::Table ver = local.table(tbl::BTCEVER);
    // The empty condition is used to clear the copied version register, so it ends up with only
    // the rows appended below, one per manifest CD.
    ver.removeWhere({});
    test::SettingsFile ini{{"ExecEnv", {{"InstallPath", install.string()}, {"LocalPath", local_.string()}}}};
    int n = 0;
    // Every CD gets a version row, including the one of kind "H", but only the other CDs become
    // DataPath entries. For CDs A1, H, A2 the entries are DataPath1=A1,… and DataPath2=A2,…, and
    // searched_ becomes "A1,A2,".
    for (const auto& cd : manifest_.cds) {
      ver.append({{fld::XC26GHKB, cd.kind}, {fld::XC26ECDV, cd.number}, {fld::XC26CVER, cd.version}});
      if (cd.kind == "H") continue;
      ini.Set("ExecEnv", "DataPath" + std::to_string(++n), cd.id + "," + cd.folder);
      searched_ += cd.id + ",";
    }
    // A CD whose only catalogue folder cannot be read.
    broken_ = test::FreshDir("topsearches-broken");
    // The folder has a readable version file, but its ZZ9999 catalogue holds a .DB file of plain
    // text, so reading it fails.
    test::WriteFile(broken_ / "BTCEVER.DAT", "XC26GHKB=A\r\nXC26ECDV=9\r\nXC26CVER=01\r\n");
    test::WriteFile(broken_ / "ZZ9999" / "BTCENTX.DB", "no table file");
    // The broken CD is numbered after all real CDs and appended without a trailing comma. The
    // example above becomes "A1,A2,A9", the list the search over every catalogue is expected to
    // report.
    ini.Set("ExecEnv", "DataPath" + std::to_string(++n), "A9," + broken_.string());
    searched_ += "A9";
    ini.Set("Locale", "Language1", "1").Set("Locale", "Language2", "2").Set("Locale", "SIMUKE", "TJB");
    // win_ is declared before the other members, so its directory exists before the constructor
    // body writes the settings into it.
    ini.Write(win_.Ini());

    // Fields that an example lacks come out as empty strings from toString.
    const QJsonObject m =
        QJsonDocument::fromJson(QByteArray::fromStdString(test::ReadFile(cds.root / "manifest.json"))).object();
    for (const QJsonValue& v : m["searches"].toArray()) {
      const QJsonObject o = v.toObject();
      examples_.push_back({o["kind"].toString().toStdString(), o["text"].toString().toStdString(),
                           o["figure"].toString().toStdString(), o["catalogue"].toString().toStdString(),
                           o["cd"].toString().toStdString()});
    }
  }

  const std::vector<Example>& Examples() const { return examples_; }
  const fs::path& Broken() const { return broken_; }
  // The CDs of the settings, as the search over every catalogue lists them.
  const std::string& Searched() const { return searched_; }
  // The text length tells apart examples of the same kind, and the first match in manifest order
  // is returned. Callers must ask only for a kind and length the manifest has.
  const Example& ExampleOf(const std::string& kind, std::size_t textSize) const {
    return *std::find_if(examples_.begin(), examples_.end(),
                         [&](const Example& e) { return e.kind == kind && e.text.size() == textSize; });
  }
  // "MODEL-SERIAL" of the first vehicle of the first catalogue with that model code.
  std::string VinOfModel(const std::string& model) const {
    // The vehicle is looked up in the first catalogue, read-only. VinDisplay without the VIN-field
    // form turns the padded key into "MODEL-SERIAL", e.g. "BK5P-123456". An empty string means no
    // vehicle of that model.
    db::Database c("C", db::Access::ReadOnly);
    c.setPath(manifest_.catalogues.front().folder);
    const auto r = c.table(tbl::BTCENVI).locate({{fld::MDLCD, model}});
    return r ? VinDisplay(r->text(fld::VIN), false) : std::string();
  }

private:
  // Declared first so that it is constructed before the constructor body runs.
  test::TempWinDir win_;
  cdbuilder::Manifest manifest_;
  fs::path local_, broken_;
  std::string searched_;
  std::vector<Example> examples_;
};

// The object is created on the first call and never deleted. It lasts until the process ends and
// its destructor never runs.
DemoInstallation& Demo() {
  static DemoInstallation* demo = new DemoInstallation;
  return *demo;
}

class TopSearches : public ::testing::Test {
protected:
  // Demo() runs before the data module is created, so the installation and settings are already in
  // place. Each test gets a new TDataTop, and clearing the prompts lets a test see only its own
  // messages.
  void SetUp() override {
    Demo();
    top_ = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top_->PrepareDatabase();
    prompts_->shown.clear();
  }
  TDataTop& top() { return *top_; }
  // The && means the catalogue is not opened when the CD cannot be opened.
  bool Open(const std::string& catalogue, const std::string& cd) {
    return top().Connections().OpenCD(cd) && top().OpenCatalogue(catalogue, {});
  }
  // The identifier is split at its first '-': "BK5P-123456" gives Vds "BK5P" and Serial "123456".
  // Without a '-', find yields npos and npos+1 wraps to 0, so both parts get the whole string. An
  // empty identifier gives two empty parts.
  bool OpenVehicle(const std::string& vin) {
    TVehicleInput in;
    in.Vds = vin.substr(0, vin.find('-'));
    in.Serial = vin.substr(vin.find('-') + 1);
    in.VdsModified = in.SerialModified = true;
    return top().ResolveVehicle(in, true);
  }

  test::ScopedScript prompts_;
  std::unique_ptr<TDataTop> top_;
};

// Each search example of the manifest finds something in its catalogue (or in every catalogue).
TEST_F(TopSearches, ManifestExamplesFindSomething) {
  // Requiring at least twelve examples keeps an empty manifest from passing without checking
  // anything.
  ASSERT_GE(Demo().Examples().size(), 12u);
  for (const Example& e : Demo().Examples()) {
    SCOPED_TRACE(e.kind + " " + e.text);
    int found = 0;
    // No catalogue is opened for this kind. The reported list must name every DataPath CD, the
    // broken A9 included.
    if (e.kind == "allCatalogues") {
      std::string searched;
      found = top().Searches().SearchAllCatalogues(e.text, &searched);
      EXPECT_EQ(searched, Demo().Searched());
    } else {
      ASSERT_TRUE(Open(e.catalogue, e.cd));
      if (e.kind == "section")
        top().Searches().SearchSections(e.text, e.figure);
      else if (e.kind == "partName")
        top().Searches().SearchPartName(e.text);
      else if (e.kind == "dcode")
        top().Searches().SearchDCode(e.text);
      else if (e.kind == "partNumber")
        top().Searches().SearchPartNumber(e.text);
      // The value returned by the search itself is ignored. For the four search kinds, success is
      // measured by the number of applicable hits the search left behind.
      found = e.kind == "pictorialIndex" ? top().Searches().BuildPictorialIndex()
              : e.kind == "bookmarks"    ? static_cast<int>(top().Searches().ListBookmarks().size())
                                         : top().Searches().CountApplicable();
    }
    EXPECT_GT(found, 0);
  }
}

// The roof rack has no figures: its page, the one of the vehicle's body, is the hit.
TEST_F(TopSearches, SectionWithoutFiguresGivesThePageOfTheVehicle) {
  // The same section gives a different page for each model, which shows the hit depends on the
  // vehicle opened.
  for (const auto& [model, page] : {std::pair{"BK3P", "K018001"}, {"BKEP", "K018002"}}) {
    ASSERT_TRUE(OpenVehicle(Demo().VinOfModel(model))) << model;
    ASSERT_EQ(top().Searches().SearchSections("071510"), 1) << model;
    EXPECT_EQ(top().Searches().Lists().Hits[0].File, page) << model;
    EXPECT_EQ(top().Searches().Lists().Hits[0].Figure, "");
    EXPECT_TRUE(top().Searches().Lists().Hits[0].Applicable);
  }
}

TEST_F(TopSearches, StartMode11KeepsToTheSectionOfTheCommandLine) {
  // Mode 11 with six arguments is accepted. The fifth argument, "0110", then limits the D-code
  // search to sections starting with it. StartMode({}) returns 0 and lifts the limit on the same
  // data module, so a hit outside that section must appear.
  ASSERT_EQ(top().StartMode({"11", "1", "A1", "KS2101", "0110", "EA1001"}), 11);
  ASSERT_TRUE(Open("KS2101", "A1"));
  ASSERT_GT(top().Searches().SearchDCode("EA"), 0);
  for (const THitListRec& h : top().Searches().Lists().Hits) EXPECT_EQ(h.Section.substr(0, 4), "0110") << h.Section;
  ASSERT_EQ(top().StartMode({}), 0);
  top().Searches().SearchDCode("EA");
  EXPECT_TRUE(std::any_of(top().Searches().Lists().Hits.begin(), top().Searches().Lists().Hits.end(),
                          [](const THitListRec& h) { return h.Section.substr(0, 4) != "0110"; }));
}

TEST_F(TopSearches, ClearingTheVehicleEmptiesTheSearchLists) {
  ASSERT_TRUE(Open("KS2101", "A1"));
  top().Searches().SearchPartName("CYLINDER HEAD");
  // Each of these three calls fills a different list (Hits, Chosen, PicList), so the clearing is
  // checked on all of them.
  top().Searches().SelectFirstApplicable();
  top().Searches().BuildPictorialIndex();
  EXPECT_EQ(top().Vehicle().Job().SearchKind, TSearchKind::PartName);
  top().ClearVehicle();
  EXPECT_TRUE(top().Searches().Lists().Hits.empty());
  EXPECT_TRUE(top().Searches().Lists().Chosen.empty());
  EXPECT_TRUE(top().Searches().Lists().PicList.empty());
  EXPECT_EQ(top().Vehicle().Job().SearchKind, TSearchKind::Cleared);
}

// A catalogue folder that cannot be read is shown (its path, ":", the error) and the search goes on.
TEST_F(TopSearches, UnreadableCatalogueFolderIsShownAndTheSearchGoesOn) {
  std::string searched;
  // The all-catalogues example whose text is 10 characters long.
  const Example& fastener = Demo().ExampleOf("allCatalogues", 10);
  const int hits = top().Searches().SearchAllCatalogues(fastener.text, &searched);
  EXPECT_GT(hits, 4);
  EXPECT_EQ(top().HitLists().Kind(), HitKind::Catalogue);
  EXPECT_EQ(static_cast<int>(top().HitLists().ModelHits().size()), hits);
  ASSERT_EQ(prompts_->shown.size(), 1u);
  EXPECT_EQ(prompts_->shown[0].kind, MsgKind::Error);
  // An rfind from position 0 is a starts-with test: the single error message must begin with the
  // broken catalogue's path followed by ':'.
  EXPECT_EQ(prompts_->shown[0].text.rfind((Demo().Broken() / "ZZ9999").string() + ":", 0), 0u)
      << prompts_->shown[0].text;
}

// ---- the commands ----------------------------------------------------------------------------

struct Result {
  int code;
  std::string out, err;
};

// Demo() makes sure the installation exists before the command reads the settings. Both output
// streams are captured, together with the exit code.
Result RunCli(std::vector<std::string> args) {
  Demo();
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

// Text that is not valid JSON, or not an array, gives an empty array, so callers' size checks fail
// instead of crashing.
QJsonArray JsonArray(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

TEST(CliSearch, HitsAsJson) {
  const Result r = RunCli({"search", "--catalogue", "KS2101", "--cd", "A1", "--dcode", "EA1001", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonArray a = JsonArray(r.out);
  ASSERT_EQ(a.size(), 1);  // the section's other figure does not show the D-code
  const QJsonObject h = a[0].toObject();
  // QJsonObject returns its keys sorted, so this comparison checks the exact set of fields, not
  // their order.
  EXPECT_EQ(h.keys(), (QStringList{"applicable", "dcode", "figure", "figureName", "file", "partName", "partNumber",
                                   "section", "sectionName"}));
  // The D-code was searched as "EA1001" but is output with a hyphen.
  EXPECT_EQ(h["dcode"].toString(), "EA-1001");
  EXPECT_EQ(h["section"].toString(), "011010");
  EXPECT_EQ(h["figure"].toString(), "00010");
  EXPECT_EQ(h["partName"].toString(), "CYLINDER HEAD");
  EXPECT_TRUE(h["applicable"].toBool());
}

// --all lists the hits that do not apply, marked; without it they are left out.
TEST(CliSearch, AllMarksTheHitsThatDoNotApply) {
  const std::string sedan = Demo().VinOfModel("BK3P");  // no sunroof option
  const Result some = RunCli({"search", "--vin", sedan, "--section", "07"});
  ASSERT_EQ(some.code, 0) << some.err;
  EXPECT_EQ(some.out.find("071010"), std::string::npos) << some.out;
  const Result all = RunCli({"search", "--vin", sedan, "--section", "07", "--all"});
  ASSERT_EQ(all.code, 0) << all.err;
  // With --all, every hit line starts with a three-character marker column: "-  " for a hit that
  // does not apply, three blanks for one that does.
  EXPECT_NE(all.out.find("\n-  071010"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("\n   071510"), std::string::npos) << all.out;
}

TEST(CliSearch, CataloguesOfAPartNumberWithoutVehicle) {
  // No vehicle or catalogue is given, so the result lists catalogues (with the fields below)
  // rather than parts. Every one of them must begin with "KS".
  const Result r = RunCli({"search", "--part-number", Demo().ExampleOf("allCatalogues", 12).text, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonArray a = JsonArray(r.out);
  ASSERT_FALSE(a.isEmpty());
  const QJsonObject h = a[0].toObject();
  EXPECT_EQ(h.keys(), (QStringList{"carName", "catalogue", "cd", "language", "modelYear", "productionPeriod", "vin"}));
  for (const QJsonValue& v : a) EXPECT_EQ(v.toObject()["catalogue"].toString().left(2), "KS");
  // the unreadable folder is reported on standard error
  EXPECT_NE(r.err.find("ZZ9999:"), std::string::npos) << r.err;
}

// No hit, or nothing to search with: the top screen's message on standard error, exit code 1.
TEST(CliSearch, Failures) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<std::string> cat{"search", "--catalogue", "KS2101", "--cd", "A1"};
  // Appends the extra arguments to the base command, which opens catalogue KS2101 on CD A1.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = cat;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // The last two cases differ only in length: the nine-character number is searched and not found,
  // while the eight-character one is refused before any search.
  const Case cases[] = {
      {with({"--section", "9999"}), "No corresponding section exists"},
      {with({"--part-name", "NO SUCH PART"}), "No corresponding part name exists"},
      {with({"--dcode", "ZZ"}), "No corresponding D-Code exists"},
      {with({"--part-number", "ZZ"}), "No corresponding part numbers exist"},
      {with({"--part-name", "   "}), "Please input search condition"},
      {{"search", "--section", "01"}, "Please input the specific vehicle identification information"},
      {{"search", "--part-number", "ZZ0070000"},
       "No corresponding part numbers exist on the CD or the hard disk, which is currently selected"},
      {{"search", "--part-number", "ZZ007000"}, "The part number must be 9 digits or more"},
  };
  // Every failure must exit with 1, name its message on standard error and print nothing on
  // standard output.
  for (const Case& c : cases) {
    const Result r = RunCli(c.args);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

TEST(CliSearch, PictorialIndex) {
  const Result r = RunCli({"pictorial-index", "--catalogue", "KS2101", "--cd", "A1", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const QJsonArray a = JsonArray(r.out);
  ASSERT_GT(a.size(), 3);
  EXPECT_EQ(a[0].toObject()["level"].toInt(), 1);
  EXPECT_EQ(a[1].toObject()["level"].toInt(), 2);
  // The last entry of the index is checked by its number and group code as given in the data.
  EXPECT_EQ(a.last().toObject()["number"].toString(), "91");
  EXPECT_EQ(a.last().toObject()["groupCode"].toInt(), -1);
}

TEST(CliSearch, BookmarksListAndDelete) {
  const std::vector<std::string> list{"bookmarks", "--catalogue", "KS2101", "--cd", "A1", "--json"};
  const Result before = RunCli(list);
  ASSERT_EQ(before.code, 0) << before.err;
  const QJsonArray a = JsonArray(before.out);
  ASSERT_GE(a.size(), 2);
  EXPECT_EQ(a[0].toObject()["no"].toInt(), 1);
  const QString first = a[0].toObject()["note"].toString();

  // For a vehicle without the sunroof option the sunroof bookmark is not listed.
  const Result sedan = RunCli({"bookmarks", "--vin", Demo().VinOfModel("BK3P"), "--json"});
  ASSERT_EQ(sedan.code, 0) << sedan.err;
  for (const QJsonValue& v : JsonArray(sedan.out)) EXPECT_NE(v.toObject()["section"].toString(), "071010");

  // The deletion persists in the shared local folder, so the listing below sees one entry fewer.
  // Later tests in the same process see that too.
  const Result gone = RunCli({"bookmarks", "--catalogue", "KS2101", "--cd", "A1", "--delete", "1"});
  ASSERT_EQ(gone.code, 0) << gone.err;
  const QJsonArray after = JsonArray(RunCli(list).out);
  EXPECT_EQ(after.size(), a.size() - 1);
  EXPECT_NE(after[0].toObject()["note"].toString(), first);
  // Exit code 2 is expected when deleting number 99 with no catalogue or CD given.
  EXPECT_EQ(RunCli({"bookmarks", "--delete", "99"}).code, 2);
}

}  // namespace
}  // namespace tarvo
