// The part-number search over every CD and catalogue: which CDs and folders are searched, the
// colour records of 11- and 12-character numbers, the catalogue register's languages, progress
// and cancelling, and a folder that cannot be read.
#include "searchfixture.h"

#include "common/appenv.h"
#include "viewer/startup/cataloguesearch.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

// CDs: A1 (TS1001 of the search fixture, "TS 201" in its folder TS_201, an unreadable folder
// BROKEN, and HDDATA/image/bulletin/TRVEPC holding part lines that must not be searched), A2
// (its identification file names A3: not searched), A3 (TS3001), and A4 without a folder.
struct Cds {
  fs::path root;
  SearchShop shop{"cataloguesearch"};
  TAppEnv env{AppProgram::Viewer, shop.root / "TRVEPC.INI"};

  Cds() {
    root = shop.root;
    const auto partLine = [](const char* number) {
      return db::FieldValues{{"XC26PSNO", "100010"}, {"XC20DCOD", "EA1001"}, {"XC26APRT", number}, {"XC26ESQ3", 1}};
    };
    const auto colour = [](const char* number, const char* code) {
      return db::FieldValues{{"XC26PSNO", "100010"}, {"XC20DCOD", "EA1001"}, {"XC26APRT", number}, {"XC26AIRO", code}};
    };
    WriteTable(shop.cd / "TS_201", "BTCENTX", {partLine("BK0A101A01")});
    WriteTable(shop.cd / "TS_201", "BTCECLR", {colour("BK0A101A01", "72")});
    for (const char* other : {"HDDATA", "image", "bulletin", "TRVEPC"})
      WriteTable(shop.cd / other, "BTCENTX", {partLine("BK0A101A01")});
    fs::create_directories(shop.cd / "BROKEN");
    test::WriteFile(shop.cd / "BROKEN" / "BTCENTX.DB", "this is no table file");

    WriteVersionFile(root / "A2", "A", "3");
    WriteTable(root / "A2" / "TS9001", "BTCENTX", {partLine("BK0A101A01")});
    WriteVersionFile(root / "A3", "A", "3");
    WriteTable(root / "A3" / "TS3001", "BTCENTX", {partLine("BK0A101A01")});

    // The supersession CD: history tables in numbered folders, no catalogue.
    WriteVersionFile(root / "H1", "H", "1");
    fs::create_directories(root / "H1" / "01");
    env.DataPaths = {{"A1", shop.cd.string()},
                     {"A2", (root / "A2").string()},
                     {"A3", (root / "A3").string()},
                     {"A4", (root / "A4").string()},
                     {"H1", (root / "H1").string()}};
    env.Language1 = "1";
    env.Language2 = "2";
    env.RLType = "O";
  }

  TCatalogueSearchResult Search(const std::string& number, std::vector<std::string>* errors = nullptr,
                                const TCatalogueSearchProgressFn& progress = {}) {
    return SearchAllCatalogues(env, shop.localDB, "BTCECAT_2ND", number, progress, [&](const std::string& m) {
      if (errors) errors->push_back(m);
    });
  }
};

std::vector<std::string> Brief(const TCatalogueSearchResult& r) {
  std::vector<std::string> out;
  for (const TModelHitRec& h : r.Hits) out.push_back(h.CatalogNo + " " + h.CdId + " " + h.Language + " " + h.CarName);
  return out;
}

using V = std::vector<std::string>;

TEST(CatalogueSearch, FindsTheCataloguesOfANumber) {
  Cds cds;
  std::vector<std::string> errors;
  const TCatalogueSearchResult r = cds.Search("BK0A101A01", &errors);
  // Language1 records (two car names), else Language2.
  EXPECT_EQ(Brief(r),
            (V{"TS1001 A1 1 TESTA", "TS1001 A1 1 TESTA SPORT", "TS 201 A1 2 テスタ バン", "TS3001 A3 1 TESTC"}));
  EXPECT_EQ(r.SearchedCds, "A1,A3");
  EXPECT_FALSE(r.Cancelled);
  const TModelHitRec& h = r.Hits.front();
  EXPECT_EQ(h.ModelYear, "2005");
  EXPECT_EQ(h.ProdPeriod, "200501");
  EXPECT_EQ(h.Vin, "   TS1P    100001");
  // The unreadable folder is reported and the search went on.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind((cds.shop.cd / "BROKEN").string() + ":", 0), 0u) << errors[0];
}

TEST(CatalogueSearch, ColourCodeOfLongerNumbers) {
  Cds cds;
  const std::pair<const char*, V> cases[] = {
      {"BK0A101A0171", {"TS1001 A1 1 TESTA", "TS1001 A1 1 TESTA SPORT"}},
      {"BK0A101A0172", {"TS 201 A1 2 テスタ バン"}},
      {"BK0A101A017", {"TS1001 A1 1 TESTA", "TS1001 A1 1 TESTA SPORT", "TS 201 A1 2 テスタ バン"}},
      {"BK0A101A0173", {}},
      {"BK0A101A0", {"TS1001 A1 1 TESTA", "TS1001 A1 1 TESTA SPORT", "TS 201 A1 2 テスタ バン", "TS3001 A3 1 TESTC"}},
      {"BK0A101A%", {}},
      {"XXXXXXXXXX", {}},
  };
  for (const auto& [number, hits] : cases) EXPECT_EQ(Brief(cds.Search(number)), hits) << number;
}

TEST(CatalogueSearch, ProgressAndCancel) {
  Cds cds;
  std::vector<TCatalogueSearchProgress> seen;
  cds.Search("BK0A101A01", nullptr, [&](const TCatalogueSearchProgress& p) {
    seen.push_back(p);
    return true;
  });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().CataloguesDone, 0);
  for (const auto& p : seen) {
    EXPECT_EQ(p.CdsTotal, 2);
    EXPECT_EQ(p.CataloguesTotal, 4);  // A1: BROKEN, TS1001, TS_201; A3: TS3001
  }
  EXPECT_EQ(seen.back().CdsDone, 2);
  EXPECT_EQ(seen.back().CataloguesDone, 4);

  int calls = 0;
  const TCatalogueSearchResult r = cds.Search("BK0A101A01", nullptr, [&](const TCatalogueSearchProgress& p) {
    ++calls;
    return p.CataloguesDone < 2;  // cancel after BROKEN and TS1001
  });
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Brief(r), (V{"TS1001 A1 1 TESTA", "TS1001 A1 1 TESTA SPORT"}));
}

TEST(CatalogueSearch, BothSidesNeedTheSideInTheIdentifier) {
  Cds cds;
  cds.env.RLType = "B";  // A1 now means a file without side ("R") to be named RA1
  EXPECT_TRUE(cds.Search("BK0A101A01").Hits.empty());
  cds.env.DataPaths = {{"RA1", cds.shop.cd.string()}};
  EXPECT_EQ(cds.Search("BK0A101A01").SearchedCds, "RA1");
}

}  // namespace
}  // namespace tarvo
