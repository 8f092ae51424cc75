// The top-screen searches on the small catalogue of searchfixture.h: section, part name, D-code
// and part number, with and without a vehicle, the section page and hot-spot checks, the
// pictorial index and the bookmarks.
#include "searchfixture.h"

#include "viewer/startup/bookmarks.h"
#include "viewer/startup/pictorialindex.h"
#include "viewer/startup/searches.h"
#include "viewer/startup/sectionhits.h"

#include <algorithm>

namespace tarvo {
namespace {

using namespace tarvo::testing;

SearchShop* gShop = nullptr;

class Searches : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!gShop) gShop = new SearchShop("searches");
  }
  void SetUp() override {
    shop().OpenCatalogueOnly();
    shop().lists = TSearchLists{};
  }
  SearchShop& shop() { return *gShop; }
  TCatalogueSearches searches() { return TCatalogueSearches(shop().context, shop().lists); }
  const std::vector<THitListRec>& hits() { return shop().lists.Hits; }

  // "section/figure file applicable" per hit, for compact comparisons.
  std::vector<std::string> Brief(const std::vector<THitListRec>& list) {
    std::vector<std::string> out;
    for (const THitListRec& h : list)
      out.push_back(h.Section + "/" + h.Figure + " " + h.File + (h.Applicable ? " +" : " -"));
    return out;
  }
  std::vector<std::string> Brief() { return Brief(hits()); }
};

using V = std::vector<std::string>;

TEST_F(Searches, SectionsByTextAndFigure) {
  struct Case {
    const char* text;
    const char* figure;
    V hits;
  };
  const Case cases[] = {
      // A shorter text lists every section that starts with it, each figure once; a section
      // without figures gives its page.
      {"1000",
       "",
       {"100010/00010 F100011 +", "100010/00020 F100012 +", "100020/00010 F100021 +", "100030/ P100030 +",
        "100040/ P100041 +"}},
      {"10001", "", {"100010/00010 F100011 +", "100010/00020 F100012 +"}},
      {"100010", "", {"100010/00010 F100011 +", "100010/00020 F100012 +"}},
      {"100010", "00020", {"100010/00020 F100012 +"}},
      {"100011", "", {}},                        // 6 characters: exactly that section
      {"ab00", "", {"AB0010/00010 FAB0011 +"}},  // without regard to case
      {" 2000 ", "", {"200010/00010 F200011 +"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searches().SearchSections(c.text, c.figure), static_cast<int>(c.hits.size())) << c.text;
    EXPECT_EQ(Brief(), c.hits) << c.text;
    EXPECT_EQ(shop().job.SearchKind, TSearchKind::Section);
  }
  const THitListRec& h = hits().front();
  EXPECT_EQ(h.SectionName, "BODY");
  EXPECT_EQ(h.FigureName, "FRONT DOOR");
  EXPECT_EQ(h.DCode, "");
  EXPECT_EQ(h.PartNumber, "");
  EXPECT_EQ(h.Selected, kHitNotChosen);

  EXPECT_EQ(searches().SearchSections("", ""), 7);
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::AllSections);
}

TEST_F(Searches, SectionsForAVehicle) {
  shop().Identify();
  EXPECT_EQ(searches().SearchSections("1000"), 5);
  // 00020 exists only before 2004 or for another engine; 100040's pages end in 2004.
  EXPECT_EQ(Brief(), (V{"100010/00010 F100011 +", "100010/00020 F100012 -", "100020/00010 F100021 +",
                        "100030/ P100030 +", "100040/ P100042 -"}));
  EXPECT_EQ(searches().CountApplicable(), 3);
}

TEST_F(Searches, SectionPageCheck) {
  struct Case {
    const char* vehicle;  // "" none, else the line-off date of the test vehicle
    std::vector<std::string> options;
    const char* section;
    bool applies;
    const char* file;
  };
  const Case cases[] = {
      {"", {}, "100020", true, "P100021"},  // no vehicle: the first record
      {"20030101", {}, "100020", true, "P100021"},
      {"20050101", {}, "100020", true, "P100023"},  // the first record that applies
      {"20050101", {"SUNRF"}, "100020", true, "P100022"},
      {"20040101", {}, "100020", true, "P100023"},   // the period starts on its first day
      {"20050101", {}, "100040", false, "P100042"},  // none: the last file
      {"20050101", {}, "999999", false, ""},
  };
  for (const Case& c : cases) {
    if (*c.vehicle) {
      shop().Identify(c.vehicle);
      for (const auto& o : c.options) shop().optionSets[0].push_back(o);
    } else {
      shop().OpenCatalogueOnly();
    }
    TSectionHits check(shop().context, shop().lists);
    const TSectionHits::Page page = check.SectionPage(c.section);
    EXPECT_EQ(page.Applies, c.applies) << c.vehicle << " " << c.section;
    EXPECT_EQ(page.File, c.file) << c.vehicle << " " << c.section;
  }
}

TEST_F(Searches, HotSpotCheck) {
  TSectionHits check(shop().context, shop().lists);
  struct Case {
    const char* file;
    const char* kind;
    const char* number;
    const char* dcode;
    bool shows;
  };
  const Case cases[] = {
      {"", "1", "BK0A101A01", "EA1001", true},          // no file: passes
      {"F100011", "", "X", "X", true},                  // no part kind: passes
      {"F100011", "1", "BK0A101A01", "XXXXXX", true},   // by part number
      {"F100011", "1", "NOTLABELLED", "EA1001", true},  // else by D-code
      {"F100011", "0", "BK0A101A01", "XXXXXX", false},  // kind "0": only the D-code counts
      {"F100011", "0", "", "EA1001", true},
      {"F100012", "1", "BK0A101A01", "EA1001", false},
      {"F100021", "G", "BK0A101A01", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check.FigureShowsPart(c.file, c.kind, c.number, c.dcode), c.shows)
        << c.file << " " << c.kind << " " << c.number << " " << c.dcode;
}

TEST_F(Searches, PartName) {
  // Both words anywhere in the name, in any order; each D-code's figures that show it.
  for (const char* words : {"CYLINDER HEAD", "HEAD  CYLINDER"}) {
    EXPECT_EQ(searches().SearchPartName(words), 3) << words;
    EXPECT_EQ(Brief(), (V{"100010/00010 F100011 +", "200010/00010 F200011 +", "100010/00020 F100012 +"}));
  }
  EXPECT_EQ(hits()[0].PartName, "CYLINDER HEAD");
  EXPECT_EQ(hits()[0].DCode, "EA-1001");
  EXPECT_EQ(hits()[0].SectionName, "ENGINE");
  EXPECT_EQ(hits()[2].PartName, "GASKET,CYLINDER HEAD");
  EXPECT_EQ(hits()[2].PartNumber, "");
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::PartName);
  EXPECT_EQ(searches().SearchPartName("   "), 0);

  shop().Identify();
  EXPECT_EQ(searches().SearchPartName("CYLINDER HEAD"), 3);
  EXPECT_EQ(searches().CountApplicable(), 2);
}

// "%", "_", quotes and backslashes in the clerk's words are searched for as typed.
TEST_F(Searches, PartNameWithLikeCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"10%", "CLIP 10% A_B"}, {"%", "CLIP 10% A_B"}, {"A_B", "CLIP 10% A_B"},
      {"_", "CLIP 10% A_B"},   {"O'RING", "O'RING"},  {"E\\J", "PIPE\\JOINT"},
  };
  for (const auto& [words, name] : cases) {
    EXPECT_EQ(searches().SearchPartName(words), 1) << words;
    ASSERT_FALSE(hits().empty()) << words;
    EXPECT_EQ(hits()[0].PartName, name) << words;
  }
  EXPECT_EQ(searches().SearchPartName("10_"), 0);
  EXPECT_EQ(searches().SearchPartName("\\"), 1);
}

TEST_F(Searches, DCode) {
  // Exactly 6 characters: that D-code; 100020 and 100030 do not label it.
  EXPECT_EQ(searches().SearchDCode("EA1001"), 2);
  EXPECT_EQ(Brief(), (V{"100010/00010 F100011 +", "200010/00010 F200011 +"}));
  EXPECT_EQ(hits()[0].PartName, "CYLINDER HEAD");
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::DCode);

  EXPECT_EQ(searches().SearchDCode("EA1003"), 1);  // only the figure that labels it
  EXPECT_EQ(Brief(), V{"100010/00020 F100012 +"});

  EXPECT_EQ(searches().SearchDCode("EA10"), 10);  // every D-code starting with the text
  std::vector<std::string> codes;
  for (const auto& h : hits()) codes.push_back(h.DCode);
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_EQ(codes.back(), "EA-1090");

  // Start mode 11: only the sections that start with the command line's section.
  EXPECT_EQ(searches().SearchDCode("EA1001", "2000"), 1);
  EXPECT_EQ(Brief(), V{"200010/00010 F200011 +"});
  EXPECT_EQ(searches().SearchDCode("EA1001", "3"), 0);
}

TEST_F(Searches, PartNumber) {
  struct Case {
    const char* number;
    V hits;
  };
  const Case cases[] = {
      // By part-number label, else D-code label; 100020's figure labels only the number.
      {"BK0A101A01", {"100010/00010 F100011 +", "100020/00010 F100021 +", "200010/00010 F200011 +"}},
      {"BK0A101",
       {"100010/00010 F100011 +", "100020/00010 F100021 +", "200010/00010 F200011 +", "100010/00020 F100012 +",
        "100010/00020 F100012 +", "100010/00010 F100011 +", "100010/00010 F100011 +", "100010/00010 F100011 +",
        "100010/00010 F100011 +"}},
      // "-": the first 4 characters are free; a section without figures gives its page.
      {"-101A01", {"100010/00010 F100011 +", "100020/00010 F100021 +", "200010/00010 F200011 +", "100030/ P100030 +"}},
      {"-1_1A01", {}},
      {"-101%", {}},
      {"BK0A10%", {}},
      {"9928010612", {"100010/00010 F100011 +"}},
      {"XY9Z101G01", {"200010/00010 F200011 +"}},
      {"BK0A101A", {"100010/00010 F100011 +", "100020/00010 F100021 +", "200010/00010 F200011 +"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searches().SearchPartNumber(c.number), static_cast<int>(c.hits.size())) << c.number;
    EXPECT_EQ(Brief(), c.hits) << c.number;
  }
  EXPECT_EQ(searches().SearchPartNumber("9928010612"), 1);
  EXPECT_EQ(hits()[0].PartNumber, "99280-10612");
  EXPECT_EQ(hits()[0].DCode, "EA-1090");
  EXPECT_EQ(hits()[0].PartName, "BOLT,FLANGE");
  EXPECT_EQ(searches().SearchPartNumber("BK0A101A01"), 3);
  EXPECT_EQ(hits()[0].PartNumber, "BK0A-10-1A01 ");
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::PartNumber);
}

// The line-off date lies in [from, to): equal to the end excludes a line, equal to the start
// includes it. Without a known date (a vehicle from its category) the period is not tested.
TEST_F(Searches, LineOffDateBounds) {
  struct Case {
    const char* lineOff;
    bool first, second;  // BK0A201A01 [..20050101), BK0A201B01 [20050101..)
  };
  for (const Case& c : {Case{"20050101", false, true}, Case{"20041231", true, false}, Case{"", true, true}}) {
    shop().Identify(c.lineOff);
    EXPECT_EQ(searches().SearchPartNumber("BK0A201"), 2);
    ASSERT_EQ(hits().size(), 2u);
    EXPECT_EQ(hits()[0].Applicable, c.first) << c.lineOff;
    EXPECT_EQ(hits()[1].Applicable, c.second) << c.lineOff;
  }
}

TEST_F(Searches, ApplicabilityOfCodes) {
  shop().Identify();
  EXPECT_EQ(searches().SearchPartNumber("BK0A202"), 2);  // options OPTA (the vehicle's), OPTX
  EXPECT_EQ(Brief(), (V{"100010/00010 F100011 +", "100010/00010 F100011 -"}));
  // The figure decides too: 00020 never applies to this vehicle.
  EXPECT_EQ(searches().SearchDCode("EA1002"), 1);
  EXPECT_EQ(Brief(), V{"100010/00020 F100012 -"});
}

// Without an identified vehicle every hit applies, so the count equals the number of hits.
TEST_F(Searches, WithoutVehicleEveryHitApplies) {
  EXPECT_EQ(searches().SearchSections(""), 7);
  EXPECT_EQ(searches().CountApplicable(), 7);
  EXPECT_EQ(searches().SearchPartNumber("BK0A20"), 4);
  EXPECT_EQ(searches().CountApplicable(), 4);
}

TEST_F(Searches, SelectFirstApplicable) {
  shop().Identify();
  searches().SearchPartNumber("BK0A201");  // the first hit's line ended the day before
  EXPECT_EQ(searches().SelectFirstApplicable(), 1);
  EXPECT_EQ(hits()[0].Selected, kHitNotChosen);
  EXPECT_EQ(hits()[1].Selected, kHitChosen);
  EXPECT_EQ(shop().lists.Chosen, std::vector<int>{1});

  searches().SearchSections("100010", "00020");
  EXPECT_EQ(searches().SelectFirstApplicable(), -1);
  EXPECT_TRUE(shop().lists.Chosen.empty());
}

// In bookmark mode hits go to the section list; the search hit list and the kind stay.
TEST_F(Searches, BookmarkModeKeepsTheSearchHits) {
  searches().SearchPartNumber("9928010612");
  shop().lists.BookmarkMode = true;
  EXPECT_EQ(searches().SearchSections("1000"), 5);
  EXPECT_EQ(shop().lists.SectionHits.size(), 5u);
  EXPECT_EQ(hits().size(), 1u);
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::PartNumber);
}

TEST_F(Searches, PictorialIndex) {
  struct Line {
    int level, group;
    std::string number, name;
    bool applicable;
    bool operator==(const Line&) const = default;
  };
  const auto lines = [&] {
    std::vector<Line> out;
    for (const TPicListRec& r : shop().lists.PicList)
      out.push_back({r.Level, r.GroupCode, r.Number, r.Name, r.Applicable});
    return out;
  };
  const std::string g(6, ' '), e(12, ' ');
  // 12: only for engine ENG2; 21: for ENG2, or for ENG1 with BODY1; 51: no group, no rows.
  const std::vector<Line> forVehicle = {
      {1, 0, "0", "ALL", true},
      {2, 1, "1", g + "ENGINE & FUEL", true},
      {3, 1, "11", e + "ENGINE", true},
      {3, 1, "12", e + "FUEL", false},
      {2, 2, "2", g + "DRIVE TRAIN", true},
      {3, 2, "21", e + "TRANSMISSION", true},
      {3, -1, "51", e + "ACCESSORIES", true},
  };
  shop().Identify();
  EXPECT_EQ(BuildPictorialIndex(shop().context, shop().lists.PicList), 7);
  EXPECT_EQ(lines(), forVehicle);

  shop().optionSets.clear();
  shop().variationSets = {{"ENG1"}};  // BODY1 missing: 21 no longer applies
  BuildPictorialIndex(shop().context, shop().lists.PicList);
  EXPECT_FALSE(shop().lists.PicList[5].Applicable);

  shop().OpenCatalogueOnly();
  BuildPictorialIndex(shop().context, shop().lists.PicList);
  EXPECT_TRUE(std::all_of(shop().lists.PicList.begin(), shop().lists.PicList.end(),
                          [](const TPicListRec& r) { return r.Applicable; }));
}

TEST_F(Searches, Bookmarks) {
  const auto name = [](const std::string& catalogue) { return "name of " + catalogue; };
  const auto list = [&] {
    TCatalogueSearches s = searches();
    std::vector<std::string> out;
    for (const TBookmarkRow& r : ListBookmarks(shop().context, s, shop().lists, name))
      out.push_back(r.No + "|" + r.CatalogNo + "|" + r.Section + "|" + r.Figure + "|" + r.Note + "|" + r.DisplayName);
    return out;
  };
  // No catalogue open: every bookmark, newest first.
  shop().job = TJobRec{};
  EXPECT_EQ(list(), (V{"  1|TS3001|200010|00010|OTHER CATALOGUE|name of TS3001",
                       "  2|TS1001|100010|00020|COVER|name of TS1001", "  3|TS1001|100010|00010|HEAD|name of TS1001"}));
  // A catalogue open: its bookmarks.
  shop().OpenCatalogueOnly();
  EXPECT_EQ(list(), (V{"  1|TS1001|100010|00020|COVER|name of TS1001", "  2|TS1001|100010|00010|HEAD|name of TS1001"}));
  // A vehicle: only bookmarks whose figure applies; the search hits and kind are left alone.
  shop().Identify();
  searches().SearchDCode("EA1090");
  EXPECT_EQ(list(), V{"  1|TS1001|100010|00010|HEAD|name of TS1001"});
  EXPECT_EQ(hits().size(), 1u);
  EXPECT_EQ(shop().job.SearchKind, TSearchKind::DCode);
  EXPECT_FALSE(shop().lists.BookmarkMode);

  TCatalogueSearches s = searches();
  const auto rows = ListBookmarks(shop().context, s, shop().lists, name);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].StoredTime, "2005-03-01 10:00:00.000");
  EXPECT_NE(rows[0].Time.find("10:00:00"), std::string::npos);
}

TEST_F(Searches, DeleteBookmark) {
  SearchShop own("deletebookmark");
  EXPECT_TRUE(DeleteBookmark(own.localDB, "TS1001", "100010", "00020"));
  EXPECT_FALSE(DeleteBookmark(own.localDB, "TS1001", "100010", "00020"));
  EXPECT_FALSE(DeleteBookmark(own.localDB, "TS1001", "100010", ""));
  EXPECT_EQ(own.localDB.table("BTCEBMK").count(), 2);
}

}  // namespace
}  // namespace tarvo
