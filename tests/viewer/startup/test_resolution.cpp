// Vehicle resolution on synthetic CDs: VIN, model/category, licence plate and customer, with the
// messages of each failure, the history, reopening and the selection-dialog data.
#include "fixture.h"

#include "common/appenv.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/history.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/tdataaic.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>
#include <set>

namespace tarvo {
namespace {

using namespace tarvo::testing;

// The installations are built once per test process and shared by every test of their suite; they
// are never deleted, so tables such as the history persist from one test to the next.
Installation* gHome = nullptr;
Installation* gOther = nullptr;

class HomeMarket : public ::testing::Test {
protected:
  // The early return keeps a second suite setup from installing the demo CDs again over the same
  // shared installation.
  static void SetUpTestSuite() {
    if (gHome) return;
    gHome = new Installation;
    Install(*gHome, DemoCds(), "home");
  }
  // Each test starts with a fresh prompt script, a chooser with no calls and no vehicle, so
  // message lists and chooser counters reflect only that test.
  void SetUp() override {
    inst().prompts = InstallScript();
    inst().chooser = ScriptedChooser{};
    top().ClearVehicle();
  }
  Installation& inst() { return *gHome; }
  TDataTop& top() { return *gHome->top; }
  std::vector<std::string> Messages() { return inst().prompts->Texts(); }
  // Both modified flags are set because ResolveVehicle only acts on fields marked as changed; it
  // clears them again on success (see the VIN test).
  static TVehicleInput Vin(const std::string& model, const std::string& serial) {
    TVehicleInput in;
    in.Vds = model;
    in.Serial = serial;
    in.VdsModified = in.SerialModified = true;
    return in;
  }
  // Marking the category as modified makes ResolveVehicle take the model/category path.
  static TVehicleInput Category(const std::string& c) {
    TVehicleInput in;
    in.Category = c;
    in.CategoryModified = true;
    return in;
  }
};

// A VIN in a single catalogue resolves without messages and fills the job, the input, the model
// and MSC codes, the variation and option sets, and the caption.
TEST_F(HomeMarket, VinLoadsCatalogueAndSpecification) {
  TVehicleInput in = Vin("BK3P", "101110");
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  const TJobRec& j = top().Vehicle().Job();
  EXPECT_EQ(j.CatalogNo, "KS2101");
  EXPECT_EQ(j.Language, "1");
  EXPECT_EQ(j.CarNames, "ORVA SPORT/ORVA");
  EXPECT_EQ(j.DisplayName, "ORVA SPORT/ORVA 2002- KS2101");
  EXPECT_EQ(j.CdVersion, "03");
  EXPECT_EQ(top().Connections().CdId(), "A1");
  EXPECT_TRUE(j.Identified);
  // The VIN is kept as a padded key of 17 characters: 3 spaces, the 4-character model part, 4
  // spaces, then the 6-digit serial; the caption below shows it as BK3P-101110.
  EXPECT_EQ(j.Vin, "   BK3P    101110");
  EXPECT_EQ(j.LineOffDate.size(), 8u);
  EXPECT_EQ(j.Category.size(), 9u);
  EXPECT_EQ(in.Category, CategoryDisplay(j.Category));
  // On success ResolveVehicle writes back into the input: the modified flags are cleared, the
  // category is set to its display form and the catalog number is set.
  EXPECT_FALSE(in.VdsModified || in.SerialModified);
  EXPECT_EQ(in.CatalogNo, "KS2101");
  ASSERT_EQ(top().Vehicle().ModelCodes().size(), 1u);
  ASSERT_EQ(top().Vehicle().MscCodes().size(), 1u);
  ASSERT_EQ(top().Vehicle().ModelVariationSets().size(), 1u);
  EXPECT_FALSE(top().Vehicle().ModelVariationSets()[0].empty());
  ASSERT_FALSE(top().Vehicle().OptionSets().empty());
  EXPECT_EQ(top().Display().Caption(), "VIN:BK3P-101110 - ORVA SPORT/ORVA / 2002");

  // Unmodified fields: the vehicle stays.
  EXPECT_TRUE(top().ResolveVehicle(in, true));
  // With the flags cleared the second call returns true and leaves the same vehicle loaded.
  EXPECT_EQ(top().Vehicle().Job().Vin, "   BK3P    101110");

  TDataAIC aic(top());
  // Load must run before the information rows are read; they come from the vehicle now loaded in
  // top().
  aic.Load();
  const auto rows = aic.BasicInformation();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "BK3P-101110");
  // Row 3 is the first model code and the first MSC code joined with no separator.
  EXPECT_EQ(rows[3], top().Vehicle().ModelCodes()[0] + top().Vehicle().MscCodes()[0]);
  EXPECT_EQ(rows[2], LineOffDateDisplay(j.LineOffDate));
  EXPECT_EQ(aic.DetailedInformation().size(), top().Vehicle().ModelVariationSets()[0].size());
}

// Each failure leaves no catalog number and no model codes; with messages off the same bad VIN
// fails silently.
TEST_F(HomeMarket, VinFailuresAndTheirMessages) {
  struct Case {
    const char* model;
    const char* serial;
    bool messages;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"ZZ9Z", "123456", true, {"Failed to obtain the catalog No for VIN : ZZ9Z-123456"}},
      {"BK3P", "000001", true, {"Failed to obtain the catalog No for VIN : BK3P-000001"}},  // below every range
      {"BK3P", "123457", true, {"Failed to obtain the catalog No for VIN : BK3P-123457"}},  // covered range, no vehicle
      {"ZZ9Z", "123456", false, {}},
  };
  for (const Case& c : cases) {
    // The prompt script is shared across the loop, so it is emptied before each case to compare
    // only that case's messages.
    inst().prompts->shown.clear();
    TVehicleInput in = Vin(c.model, c.serial);
    EXPECT_FALSE(top().ResolveVehicle(in, c.messages)) << c.model << c.serial;
    EXPECT_EQ(Messages(), c.shown);
    EXPECT_TRUE(top().Vehicle().Job().CatalogNo.empty());
    EXPECT_TRUE(top().Vehicle().ModelCodes().empty());
  }
}

// BK5P-199997 exists in two catalogues, so the chooser is asked once with both; answers 0 and 1
// pick a catalogue and -1 cancels.
TEST_F(HomeMarket, VinInTwoCataloguesAsksTheChooser) {
  for (int answer : {0, 1, -1}) {
    inst().prompts->shown.clear();
    // The chooser is replaced on each pass so that calls counts only this pass's request.
    inst().chooser = ScriptedChooser{};
    inst().chooser.answer = answer;
    TVehicleInput in = Vin("BK5P", "199997");
    const bool ok = top().ResolveVehicle(in, true);
    EXPECT_EQ(inst().chooser.calls, 1);
    ASSERT_EQ(inst().chooser.vehicles.size(), 2u);
    EXPECT_EQ(inst().chooser.vehicles[0].CatalogNo, "KS2101");
    EXPECT_EQ(inst().chooser.vehicles[1].CatalogNo, "KS2102");
    EXPECT_EQ(inst().chooser.vehicles[1].ModelYear, "2003");
    EXPECT_EQ(inst().chooser.vehicles[0].CarName, "ORVA SPORT");  // first record in register order
    EXPECT_EQ(inst().chooser.countries, (std::vector<std::string>{"JAPAN", "JAPAN"}));
    // A cancelled choice fails and shows the VIN failure message, unlike a cancelled licence-plate
    // choice further down, which shows none.
    if (answer < 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to obtain the catalog No for VIN : BK5P-199997"});
    } else {
      ASSERT_TRUE(ok);
      EXPECT_EQ(top().Vehicle().Job().CatalogNo, answer == 0 ? "KS2101" : "KS2102");
    }
  }
}

// Records of one VIN that all lie in one catalogue are settled without calling the chooser.
TEST_F(HomeMarket, SeveralRecordsInOneCatalogueNeedNoChoice) {
  TVehicleInput in = Vin("BK5P", "105336");
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  EXPECT_EQ(inst().chooser.calls, 0);
  EXPECT_EQ(top().Vehicle().Job().CatalogNo, "KS2101");
}

// Without BTCEDST.DAT the choice between catalogues stops before the chooser: one error-kind
// prompt, then the VIN failure.
TEST_F(HomeMarket, MissingDestinationFileEndsTheChoice) {
  const fs::path dst = inst().install / "BTCEDST.DAT";
  fs::rename(dst, inst().install / "X.DAT");
  TVehicleInput in = Vin("BK5P", "199997");
  EXPECT_FALSE(top().ResolveVehicle(in, true));
  // The file is renamed back before any ASSERT can return, so later tests still find it in the
  // shared installation.
  fs::rename(inst().install / "X.DAT", dst);
  EXPECT_EQ(inst().chooser.calls, 0);
  ASSERT_EQ(inst().prompts->shown.size(), 2u);
  EXPECT_EQ(inst().prompts->shown[0].kind, MsgKind::Error);
  EXPECT_EQ(inst().prompts->shown[1].text, "Failed to obtain the catalog No for VIN : BK5P-199997");
}

// Removing the A1 entry from the data paths makes the CD folder unfindable; the paths are restored
// before checking the messages.
TEST_F(HomeMarket, CdFolderMissingStopsTheResolution) {
  auto saved = top().Env().DataPaths;
  top().Env().DataPaths.erase(top().Env().DataPaths.begin());  // A1
  TVehicleInput in = Vin("BK3P", "101110");
  EXPECT_FALSE(top().ResolveVehicle(in, true));
  top().Env().DataPaths = saved;
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Cannot find A1 path", "Failed to obtain the catalog No for VIN : BK3P-101110"}));
}

TEST_F(HomeMarket, CategoryResolves) {
  // With or without leading zeros and the dash, all four spellings resolve to the stored category
  // 0BK3P0FA1 and are written back as 0BK3P-0FA1.
  for (const char* typed : {"0BK3P0FA1", "0BK3P-0FA1", "BK3P-FA1", "BK3PFA1"}) {
    TVehicleInput in = Category(typed);
    ASSERT_TRUE(top().ResolveVehicle(in, true)) << typed;
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(top().Vehicle().Job().CatalogNo, "KS2101");
    EXPECT_EQ(top().Vehicle().Job().Category, "0BK3P0FA1");
    EXPECT_TRUE(top().Vehicle().Job().Identified);
    // A vehicle found by category has no VIN, only a model part, which is written back into
    // in.Vds.
    EXPECT_TRUE(top().Vehicle().Job().Vin.empty());
    EXPECT_FALSE(top().Vehicle().ModelCodes().empty());
    EXPECT_EQ(top().Vehicle().ModelCodes().size(), top().Vehicle().MscCodes().size());
    EXPECT_EQ(in.Category, "0BK3P-0FA1");
    EXPECT_EQ(in.Vds, "BK3P");  // model part of a home-market vehicle of that model and MSC
    EXPECT_FALSE(in.CategoryModified);
  }
}

// Length is checked first: 5 or 10 characters fail with the length message, and the last case
// expects that message even though messages is false.
TEST_F(HomeMarket, CategoryFailuresAndTheirMessages) {
  struct Case {
    const char* typed;
    bool messages;
    std::string shown;
  };
  const Case cases[] = {
      {"ZZZZZ0ZZ9", true, "Failed to obtain catalog for model/category : ZZZZZ0ZZ9"},
      {"0BK3P0FB1", true, "Several catalogs exist for the specified model category. Please use VIN search."},
      {"12345", true, "The model/category must be 7 digits or more"},
      {"1234567890", false, "The model/category must be 7 digits or more"},
  };
  for (const Case& c : cases) {
    inst().prompts->shown.clear();
    TVehicleInput in = Category(c.typed);
    EXPECT_FALSE(top().ResolveVehicle(in, c.messages)) << c.typed;
    EXPECT_EQ(Messages(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(top().Vehicle().Job().CatalogNo.empty());
  }
}

// Empty input fails with a prompt when messages are on and silently when they are off.
TEST_F(HomeMarket, NoVehicleInput) {
  TVehicleInput in;
  EXPECT_FALSE(top().ResolveVehicle(in, true));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Please input the specific vehicle identification information"});
  inst().prompts->shown.clear();
  EXPECT_FALSE(top().ResolveVehicle(in, false));
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // A catalogue chosen by name opens without applicability.
  ASSERT_TRUE(top().Connections().OpenCD("A2"));
  in.CatalogNo = "BR3 01";
  in.Language = "1";
  in.ChosenByName = true;
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  EXPECT_EQ(top().Vehicle().Job().CatalogNo, "BR3 01");
  EXPECT_FALSE(top().Vehicle().Job().Identified);
  // The catalogue folder is named after the catalog number with its space replaced by an
  // underscore: "BR3 01" gives BR3_01.
  EXPECT_EQ(top().Connections().CatalogDB().folder().filename(), "BR3_01");
  // An unidentified vehicle passes the applicability test for any model, serial and values.
  EXPECT_TRUE(top().Vehicle().AppliesToVehicle("ZZZZZ", "ZZZZZZ", 0, 1));
}

// The history table is emptied first because the installation, and its BTCEPRV table, is shared
// with the other tests.
TEST_F(HomeMarket, HistoryKeepsOneRecordPerVehicleAndCatalogue) {
  top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
  TVehicleInput in = Vin("BK3P", "101110");
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  top().History().Record(top().Vehicle().Job());
  // Recording the same job twice still leaves one row for that vehicle and catalogue.
  top().History().Record(top().Vehicle().Job());
  TVehicleInput other = Vin("BK3P", "203043");
  ASSERT_TRUE(top().ResolveVehicle(other, true));
  top().History().Record(top().Vehicle().Job());
  auto rows = top().History().Read();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Vin, "   BK3P    203043");  // newest first
  EXPECT_EQ(rows[1].Vin, "   BK3P    101110");
  EXPECT_EQ(rows[1].Category, top().History().Read()[1].Category);
  EXPECT_EQ(rows[1].DisplayName, "ORVA SPORT/ORVA 2002- KS2101");
  EXPECT_EQ(HistoryCategoryDisplay(rows[1].Category).size(), 10u);

  // the list keeps the 99 newest
  db::Table prv = top().Connections().LocalDB().table("BTCEPRV");
  // 150 older rows are added with times in 2001; minutes are i / 60 and seconds i % 60, so i = 61
  // gives 00:01:01 and i = 149 gives 00:02:29.
  for (int i = 0; i < 150; ++i) {
    char t[32];
    std::snprintf(t, sizeof t, "2001-01-01 00:%02d:%02d.000", i / 60, i % 60);
    prv.append({{"XC26MKTM", t}, {"VIN", "X" + std::to_string(i)}, {"XC26GPCG", "KS2101"}});
  }
  rows = top().History().Read();
  EXPECT_EQ(rows.size(), 99u);
  EXPECT_EQ(rows[0].Vin, "   BK3P    203043");
  // Reading the history also deletes the surplus rows from the table, not just from the returned
  // list.
  EXPECT_EQ(prv.count(), 99);
}

TEST_F(HomeMarket, ReopenVehicle) {
  TVehicleInput in;
  // Passing catalogue KS2102 narrows the two catalogues of this VIN to one, so the chooser is not
  // asked, unlike the plain VIN search above.
  ASSERT_TRUE(top().ReopenVehicle(in, "   BK5P    199997", "", "", "KS2102"));
  EXPECT_EQ(inst().chooser.calls, 0);  // the catalogue filter settles it
  EXPECT_EQ(top().Vehicle().Job().CatalogNo, "KS2102");
  EXPECT_TRUE(top().Vehicle().Job().Identified);
  EXPECT_EQ(in.Vds, "BK5P");
  EXPECT_EQ(in.Serial, "199997");

  TVehicleInput byCatalogue;
  // With only a catalog number the viewer opens the CD holding it (A3) and loads the catalogue
  // without identifying a vehicle.
  ASSERT_TRUE(top().ReopenVehicle(byCatalogue, "", "", "", "MD3101"));
  EXPECT_EQ(top().Connections().CdId(), "A3");
  EXPECT_EQ(top().Vehicle().Job().CatalogNo, "MD3101");
  EXPECT_FALSE(top().Vehicle().Job().Identified);

  TVehicleInput byCategory;
  ASSERT_TRUE(top().ReopenVehicle(byCategory, "", "0BK3P0FA1", "", "KS2101"));
  EXPECT_EQ(top().Vehicle().Job().Category, "0BK3P0FA1");

  TVehicleInput unknown;
  // A catalogue found on no CD makes the reopen fail.
  EXPECT_FALSE(top().ReopenVehicle(unknown, "", "", "", "ZZ9999"));
}

TEST_F(HomeMarket, CatalogueSelectionData) {
  // The empty argument lists car names from every catalogue, sorted alphabetically.
  const auto names = top().Catalogues().CarNames("");
  EXPECT_EQ(names, (std::vector<std::string>{"KESTREL", "MERIDIAN", "MERIDIAN WAGON", "ORVA", "ORVA SPORT"}));
  // ORVA appears in three catalogues; the first row comes from CD A1.
  const auto rows = top().CataloguesOfCarName("ORVA", "");
  ASSERT_EQ(rows.size(), 3u);
  // production period descending; the first column ends with "-"
  for (const auto& r : rows) EXPECT_EQ(r.Col1.back(), '-');
  EXPECT_GE(rows[0].Col1, rows[1].Col1);
  EXPECT_EQ(rows[0].CdId, "A1");
  EXPECT_EQ(top().Catalogues().DisplayName("KS2102"), "ORVA SPORT/ORVA 2003- KS2102");
  // An unknown catalogue gives an empty display name, not an error.
  EXPECT_EQ(top().Catalogues().DisplayName("ZZ9999"), "");
}

// ---- fixtures of special shape --------------------------------------------------------------

TEST(SpecialFixture, LineOffDateBoundsOfOptionSetsAndMissingModel) {
  // A tiny generated model with a fixed seed, so the vehicles and catalogues are the same on every
  // run.
  cdbuilder::Model model = cdbuilder::BuildModel({.scale = cdbuilder::Scale::Tiny, .seed = 3, .images = false});
  cdbuilder::Catalogue& c = model.cds[0].catalogues[0];
  ASSERT_GE(c.vehicles.size(), 3u);
  const cdbuilder::Vehicle v = c.vehicles[0];
  // The first vehicle's own option sets are removed and replaced by three whose periods meet its
  // line-off date; as a period covers [from, to), EXCL1 must be left out, INCL1 kept and OPEN1
  // always kept.
  std::erase_if(c.optionSets, [&](const cdbuilder::OptionSet& o) { return o.model == v.model && o.msc == v.msc; });
  c.optionSets.push_back({v.model, v.msc, "00000000", v.lineOff, "EXCL1", {"OPX"}});         // ends on the date
  c.optionSets.push_back({v.model, v.msc, v.lineOff, "99999999", "INCL1", {"OPA", "OPB"}});  // starts on it
  c.optionSets.push_back({v.model, v.msc, "00000000", "99999999", "OPEN1", {}});
  // a second vehicle whose model has no model-variation codes
  cdbuilder::Vehicle orphan = c.vehicles.back();
  orphan.model = "ZZ9Z";
  orphan.vin =
      cdbuilder::VinKey(cdbuilder::VdsOfKey(c.vehicles.back().vin).substr(0, 4), c.vehicles.back().vin.substr(11));
  // Any vehicle already holding that VIN is dropped first so the key is not duplicated; the list
  // is then sorted by VIN and the indexes rebuilt to match the edited vehicles and option sets.
  std::erase_if(c.vehicles, [&](const cdbuilder::Vehicle& x) { return x.vin == orphan.vin; });
  c.vehicles.push_back(orphan);
  std::sort(c.vehicles.begin(), c.vehicles.end(), [](auto& a, auto& b) { return a.vin < b.vin; });
  cdbuilder::RebuildIndexes(model);
  // A separate installation is used so the edited model does not touch the shared home-market one.
  Installation inst;
  Install(inst, model, "special");

  TVehicleInput in;
  in.Vds = ModelPartOfKey(v.vin);
  in.Serial = SerialOfKey(v.vin);
  // Only the VDS flag is set; that alone is enough to start a VIN resolution.
  in.VdsModified = true;
  ASSERT_TRUE(inst.top->ResolveVehicle(in, true)) << ::testing::PrintToString(inst.prompts->Texts());
  std::set<std::string> bases;
  // The first code of each option set is its base code, so the set of bases shows which periods
  // were kept.
  for (const auto& s : inst.top->Vehicle().OptionSets()) bases.insert(s.front());
  EXPECT_EQ(bases, (std::set<std::string>{"INCL1", "OPEN1"}));
  const auto incl = std::find_if(inst.top->Vehicle().OptionSets().begin(), inst.top->Vehicle().OptionSets().end(),
                                 [](const CodeSet& s) { return s.front() == "INCL1"; });
  ASSERT_NE(incl, inst.top->Vehicle().OptionSets().end());
  EXPECT_EQ(*incl, (CodeSet{"INCL1", "OPA", "OPB"}));
  // The option code is passed padded to 6 characters.
  EXPECT_TRUE(inst.top->Vehicle().IsApplicable("INCL1", "OPB   ", 0, 1));
  EXPECT_FALSE(inst.top->Vehicle().IsApplicable("EXCL1", "OPX   ", 0, 1));

  inst.prompts->shown.clear();
  TVehicleInput bad;
  bad.Vds = ModelPartOfKey(orphan.vin);
  bad.Serial = SerialOfKey(orphan.vin);
  bad.VdsModified = true;
  // A vehicle whose model has no variation codes fails with two messages and leaves the job
  // without a VIN.
  EXPECT_FALSE(inst.top->ResolveVehicle(bad, true));
  EXPECT_EQ(inst.prompts->Texts(),
            (std::vector<std::string>{"Cannot obtain car type data",
                                      "Failed to obtain the catalog No for VIN : " + VinDisplay(orphan.vin, false)}));
  EXPECT_TRUE(inst.top->Vehicle().Job().Vin.empty());
}

// ---- other markets --------------------------------------------------------------------------

class OtherMarket : public ::testing::Test {
protected:
  // The extra customer SMITHERS shares MORGAN's VIN, so that VIN has two customers and the reverse
  // customer lookup cannot pick one.
  static void SetUpTestSuite() {
    if (gOther) return;
    gOther = new Installation;
    Install(*gOther, DemoCds("EU"), "other");
    gOther->top->Connections().LocalDB().table("BTCECST").append({{"XC26CTNO", "00002001"},
                                                                  {"XC26LTNM", "SMITHERS"},
                                                                  {"XC26FTNM", "ANN"},
                                                                  {"XC26EDST", "GB"},
                                                                  {"VIN", "   BK5P    238448"},
                                                                  {"XC26EUGR", "D"}});
  }
  void SetUp() override {
    gOther->prompts = InstallScript();
    gOther->chooser = ScriptedChooser{};
    top().ClearVehicle();
  }
  TDataTop& top() { return *gOther->top; }
  std::vector<std::string> Messages() { return gOther->prompts->Texts(); }
};

// In this market the category field also takes licence plates, and the CDs carry plate and
// customer tables.
TEST_F(OtherMarket, LicencePlate) {
  EXPECT_TRUE(top().Connections().HasLicensePlates());
  EXPECT_TRUE(top().Connections().HasCustomers());
  EXPECT_EQ(top().Connections().CatIndex(), "PK");

  TVehicleInput in;
  in.Category = "TRV 1001";
  in.CategoryModified = true;
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  EXPECT_EQ(top().Vehicle().Job().Vin, "   BK5P    151378");
  EXPECT_EQ(top().Vehicle().Job().LicensePlate, "TRV 1001");
  EXPECT_EQ(in.Vds, "BK5P");
  EXPECT_EQ(in.Serial, "151378");
  // rfind with position 0 returning 0 checks that the caption starts with the plate text.
  EXPECT_EQ(top().Display().Caption().rfind("License Plate:TRV 1001 - ", 0), 0u);

  // several plates: the chooser decides; a cancel fails without a message
  for (int answer : {2, -1}) {
    // The text TRV matches four plates; answer 2 picks the third, TRV 1003, and a cancel leaves
    // the plate empty.
    gOther->prompts->shown.clear();
    gOther->chooser = ScriptedChooser{};
    gOther->chooser.answer = answer;
    TVehicleInput several;
    several.Category = "TRV";
    several.CategoryModified = true;
    EXPECT_EQ(top().ResolveVehicle(several, true), answer >= 0);
    ASSERT_EQ(gOther->chooser.plates.size(), 4u);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(top().Vehicle().Job().LicensePlate, answer >= 0 ? "TRV 1003" : "");
  }

  // An unknown plate fails; its message appears only when messages are on.
  for (bool messages : {true, false}) {
    gOther->prompts->shown.clear();
    TVehicleInput none;
    none.Category = "XYZ";
    none.CategoryModified = true;
    EXPECT_FALSE(top().ResolveVehicle(none, messages));
    EXPECT_EQ(Messages(), messages ? std::vector<std::string>{"No VIN exists for that License Plate No"}
                                   : std::vector<std::string>{});
  }
}

// The typed text is matched as the start of the last name: MOR finds MORGAN and that customer's
// vehicle.
TEST_F(OtherMarket, CustomerName) {
  TVehicleInput in;
  in.Customer = "MOR";
  in.CustomerModified = true;
  ASSERT_TRUE(top().ResolveVehicle(in, true));
  EXPECT_EQ(top().Vehicle().Job().CustomerNo, "00001002");
  EXPECT_EQ(top().Vehicle().Job().LastName, "MORGAN");
  EXPECT_EQ(top().Vehicle().Job().FirstName, "ALICE");
  EXPECT_EQ(top().Vehicle().Job().Vin, "   BK5P    238448");

  // SMITH matches two customers; answer 1 picks SMITHERS.
  gOther->chooser.answer = 1;
  TVehicleInput several;
  several.Customer = "SMITH";
  several.CustomerModified = true;
  ASSERT_TRUE(top().ResolveVehicle(several, true));
  ASSERT_EQ(gOther->chooser.customers.size(), 2u);
  EXPECT_EQ(top().Vehicle().Job().LastName, "SMITHERS");

  for (const char* typed : {"ZZZ", "%", "_MITH", "smith"}) {  // LIKE characters are literal; case counts
    gOther->prompts->shown.clear();
    TVehicleInput none;
    none.Customer = typed;
    none.CustomerModified = true;
    EXPECT_FALSE(top().ResolveVehicle(none, true)) << typed;
    EXPECT_EQ(Messages(), std::vector<std::string>{"No VIN exists for the Customer Name"});
  }
}

// The reverse lookups start from a VIN key; a VIN with two customers gives no single customer but
// leaves both in the customer hit list.
TEST_F(OtherMarket, ReverseLookupsAndHistory) {
  const auto plate = top().Resolver().FindLicencePlatesOfVin("   BK5P    151378");
  ASSERT_TRUE(plate.has_value());
  EXPECT_EQ(plate->LicensePlate, "TRV 1001");
  EXPECT_FALSE(top().Resolver().FindCustomersOfVin("   BK5P    238448").has_value());  // MORGAN and SMITHERS
  EXPECT_EQ(top().HitLists().CustomerHits().size(), 2u);
  EXPECT_EQ(top().Resolver().GetCustomer("00001004")->LastName, "BAKER");

  // Starting from an empty history shows only the two records made here.
  top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
  TVehicleInput byPlate;
  byPlate.Category = "TRV 1001";
  byPlate.CategoryModified = true;
  ASSERT_TRUE(top().ResolveVehicle(byPlate, true));
  top().History().Record(top().Vehicle().Job());
  TVehicleInput byCustomer;
  byCustomer.Customer = "MORGAN";
  byCustomer.CustomerModified = true;
  ASSERT_TRUE(top().ResolveVehicle(byCustomer, true));
  top().History().Record(top().Vehicle().Job());
  // The repeated record of the customer vehicle does not add a row.
  top().History().Record(top().Vehicle().Job());
  const auto rows = top().History().Read();
  ASSERT_EQ(rows.size(), 2u);
  // The newest row, from the customer search, carries the customer but no plate; the older plate
  // row has no customer number.
  EXPECT_EQ(rows[0].CustomerNo, "00001002");
  EXPECT_EQ(rows[0].LastName, "MORGAN");
  EXPECT_EQ(rows[0].LicensePlate, "");
  EXPECT_EQ(rows[1].LicensePlate, "TRV 1001");
  EXPECT_EQ(rows[1].CustomerNo, "");
}

}  // namespace
}  // namespace tarvo
