// The pictorial index without its screens: the page list's listing and tick cascades, the chosen
// pages, the sections of a page with narrowing, the callouts that tick and hatch their group, and
// the splitter ratio.
#include "viewer/picindex/fixture.h"

#include "viewer/browse/picpagelist.h"
#include "viewer/browse/tdatapicindex.h"
#include "viewer/startup/topsearches.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// The listed lines by number, with "+" for a tick.
std::vector<std::string> Ticks(const TPicPageList& lines) {
  std::vector<std::string> out;
  for (int row = 0; row < lines.RowCount(); ++row)
    out.push_back(lines.Line(row).Number + (lines.Ticked(row) ? "+" : ""));
  return out;
}

int RowOf(const TPicPageList& lines, const std::string& number) {
  for (int row = 0; row < lines.RowCount(); ++row)
    if (lines.Line(row).Number == number) return row;
  return -1;
}

TEST(PicPageList, ListsByVehicleAndNarrowingAndTicksMarkedLines) {
  PicIndexInstallation inst;
  auto& list = inst.Top().Searches().Lists().PicList;
  list[6].Selected = kHitChosen;  // page 21 (does not apply) was chosen before
  TPicPageList lines(list);
  struct Case {
    bool modelListEmpty, narrowing;
    std::vector<std::string> listed;
  };
  for (const Case& c : std::vector<Case>{
           {true, false, {"0", "1", "11", "12", "13", "2", "91"}},  // no vehicle: only what applies
           {false, false, {"0", "1", "11", "12", "13", "2", "21+", "91"}},
           {false, true, {"0", "1", "11", "12", "13", "2", "21+", "91"}},  // applies or marked
       }) {
    lines.Fill(c.modelListEmpty, c.narrowing);
    EXPECT_EQ(Ticks(lines), c.listed) << c.modelListEmpty << c.narrowing;
  }
  list[6].Selected = kHitNotChosen;
  lines.Fill(false, true);
  EXPECT_EQ(RowOf(lines, "21"), -1) << "with narrowing a page that does not apply needs a mark";
}

TEST(PicPageList, TickCascades) {
  PicIndexInstallation inst;
  auto& list = inst.Top().Searches().Lists().PicList;
  list[3].Selected = kHitOpened;  // page 12 is already on the pictorial index screen
  TPicPageList lines(list);
  lines.Fill(false, false);
  // Its tick was restored from the mark; only the top line, groups and pages follow.
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1", "11", "12+", "13", "2", "21", "91"));

  lines.SetTicked(RowOf(lines, "1"), true);  // a group ticks its pages
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1+", "11+", "12+", "13+", "2", "21", "91"));
  lines.SetTicked(RowOf(lines, "13"), false);  // a page unticks its group, the others stay
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1", "11+", "12+", "13", "2", "21", "91"));

  lines.SetTicked(RowOf(lines, "0"), true);  // the top line ticks everything
  EXPECT_THAT(Ticks(lines), ElementsAre("0+", "1+", "11+", "12+", "13+", "2+", "21+", "91+"));
  lines.SetTicked(RowOf(lines, "21"), false);  // page, its group and the top line
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1+", "11+", "12+", "13+", "2", "21", "91+"));
  lines.SetTicked(RowOf(lines, "0"), true);
  lines.SetTicked(RowOf(lines, "1"), false);  // a group unticks its pages (not the added one) and the top line
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1", "11", "12+", "13", "2+", "21+", "91+"));
  lines.SetTicked(RowOf(lines, "91"), false);  // a page without a group leaves group 2 alone
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1", "11", "12+", "13", "2+", "21+", "91"));
  lines.SetTicked(RowOf(lines, "0"), false);  // everything, except the added page
  EXPECT_THAT(Ticks(lines), ElementsAre("0", "1", "11", "12+", "13", "2", "21", "91"));
  EXPECT_FALSE(lines.SetTicked(RowOf(lines, "12"), false)) << "an added page stays ticked";
  EXPECT_TRUE(lines.Ticked(RowOf(lines, "12")));
}

TEST(PicPageList, AcceptNeedsAPageAndKeepsMarksOfLinesNotListed) {
  PicIndexInstallation inst;
  auto& list = inst.Top().Searches().Lists().PicList;
  list[6].Selected = kHitChosen;  // page 21: not listed below, keeps its mark
  TPicPageList lines(list);
  lines.Fill(true, false);
  lines.SetTicked(RowOf(lines, "1"), false);
  EXPECT_FALSE(lines.Accept()) << "nothing ticked";
  lines.SetTicked(RowOf(lines, "0"), true);
  lines.SetTicked(RowOf(lines, "11"), false);
  lines.SetTicked(RowOf(lines, "12"), false);
  lines.SetTicked(RowOf(lines, "13"), false);
  lines.SetTicked(RowOf(lines, "91"), false);
  EXPECT_FALSE(lines.Accept()) << "groups alone are no pages";
  lines.SetTicked(RowOf(lines, "12"), true);
  ASSERT_TRUE(lines.Accept());
  std::vector<int> marks;
  for (const TPicListRec& r : list) marks.push_back(r.Selected);
  EXPECT_THAT(marks, ElementsAre(0, 0, 0, 1, 0, 0, 1, 0));
}

class PicIndexData : public ::testing::Test {
protected:
  // Chooses pages in the list as the page list's OK does.
  void Choose(std::initializer_list<int> positions) {
    for (int p : positions) inst.Top().Searches().Lists().PicList[static_cast<std::size_t>(p)].Selected = kHitChosen;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const TPicIdxRow& r : data.Rows())
      out.push_back(r.Section + " " + r.Illust + (r.Data ? "" : " x") + (r.Ticked ? " +" : ""));
    return out;
  }
  std::vector<std::string> Hatched() const {
    std::vector<std::string> out;
    for (const TPicIdxCallout& c : data.Callouts()) out.push_back(c.Label + (c.Rect.Highlighted ? "#" : ""));
    return out;
  }

  PicIndexInstallation inst;
  TDataPicIndex data{inst.Top()};
};

TEST_F(PicIndexData, AddsChosenPagesOnceWithSortedPictures) {
  Choose({3, 2});
  EXPECT_EQ(data.AddChosenPages(), 0) << "the first chosen in list order";
  ASSERT_EQ(data.Pages().size(), 2u);
  const TPicIdxListItem& engine = data.Pages()[0];
  EXPECT_EQ(engine.Name, "ENGINE");
  std::vector<std::string> pictures;
  for (const auto& p : engine.Pictures) pictures.push_back(p.Number + "=" + p.File);
  EXPECT_THAT(pictures, ElementsAre("00=P110000", "01=P110001", "02=P110002"));
  EXPECT_EQ(inst.Top().Searches().Lists().PicList[2].Selected, kHitOpened);

  EXPECT_EQ(data.AddChosenPages(), -1) << "nothing chosen any more";
  Choose({3});
  EXPECT_EQ(data.AddChosenPages(), 1) << "a page already there is found, not added";
  EXPECT_EQ(data.Pages().size(), 2u);
}

TEST_F(PicIndexData, SectionsOfAPageByNarrowing) {
  inst.Vehicle();
  Choose({2});
  data.AddChosenPages();
  struct Case {
    const char* what;
    bool narrowing;
    std::vector<std::string> rows;
  };
  for (const Case& c : std::vector<Case>{
           {"narrowing off: every figure and the section without figures",
            false,
            {"011010 00010", "011010 00020 x", "011020 ", "012010 00010"}},
           {"narrowing on: only what applies", true, {"011010 00010", "011020 ", "012010 00010"}},
       }) {
    data.SetNarrowing(c.narrowing);
    data.ShowPage(0);
    EXPECT_EQ(Rows(), c.rows) << c.what;
  }
  data.SetNarrowing(false);
  data.ShowPage(0);
  data.SetTicked(1, true);  // COVER, which does not apply, is chosen
  data.SetNarrowing(true);
  data.ShowPage(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"011010 00010", "011010 00020 x +", "011020 ", "012010 00010"}))
      << "a chosen figure stays listed (and ticked) with narrowing";
  EXPECT_EQ(data.Rows()[0].Names, "CYLINDER HEAD  HEAD");
}

TEST_F(PicIndexData, CalloutsTickAndHatchTheirGroup) {
  Choose({2});
  data.AddChosenPages();
  data.ShowPage(0);
  data.LoadIndexCallouts("P110001");
  EXPECT_EQ(Hatched(), (std::vector<std::string>{"0110", "0110", "0120"})) << "sorted by label, both 0110 kept";
  ASSERT_NE(data.CalloutAt({100, 130}), nullptr) << "bounds included";
  EXPECT_EQ(data.CalloutAt({100, 130})->Label, "0110");
  EXPECT_EQ(data.CalloutAt({161, 130}), nullptr);

  // A click ticks every section of the group and hatches every callout of the label.
  EXPECT_THAT(data.ClickCallout("0110"), ElementsAre(0, 1, 2));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"011010 00010 +", "011010 00020 +", "011020  +", "012010 00010"}));
  EXPECT_EQ(Hatched(), (std::vector<std::string>{"0110#", "0110#", "0120"}));
  EXPECT_EQ(data.Selection().size(), 3u);
  // Again: unticked, hatch gone.
  data.ClickCallout("0110");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"011010 00010", "011010 00020", "011020 ", "012010 00010"}));
  EXPECT_EQ(Hatched(), (std::vector<std::string>{"0110", "0110", "0120"}));
  EXPECT_TRUE(data.Selection().empty());

  // Single ticks: the first of a group hatches, a second does not draw again, unticking one of
  // two leaves the hatch, unticking the last removes it.
  data.SetTicked(0, true);
  EXPECT_EQ(Hatched()[0], "0110#");
  data.SetTicked(2, true);
  data.SetTicked(0, false);
  EXPECT_EQ(Hatched()[0], "0110#");
  data.SetTicked(2, false);
  EXPECT_EQ(Hatched()[0], "0110");

  // An opened section stays ticked and stops the unticking of its group.
  data.ClickCallout("0110");
  data.MarkOpened();
  EXPECT_THAT(data.ClickCallout("0110"), ::testing::IsEmpty()) << "the first of the group is opened";
  EXPECT_FALSE(data.SetTicked(1, false));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"011010 00010 +", "011010 00020 +", "011020  +", "012010 00010"}));
  EXPECT_EQ(Hatched()[0], "0110#");

  // A double click ticks only a callout not yet hatched.
  EXPECT_THAT(data.DoubleClickCallout("0110"), ::testing::IsEmpty());
  EXPECT_THAT(data.DoubleClickCallout("0120"), ElementsAre(3));
  EXPECT_EQ(Hatched()[2], "0120#");
}

TEST_F(PicIndexData, TicksStayAcrossPagesAndHatchOnLoad) {
  Choose({2, 3});
  data.AddChosenPages();
  data.ShowPage(0);
  data.SetTicked(3, true);  // 012010 on page 11
  data.ShowPage(1);
  data.SetTicked(0, true);  // 021010 on page 12
  data.ShowPage(0);
  EXPECT_EQ(Rows().back(), "012010 00010 +");
  data.LoadIndexCallouts("P110001");
  EXPECT_EQ(Hatched(), (std::vector<std::string>{"0110", "0110", "0120#"})) << "the ticked group hatched on load";
  std::vector<std::string> selection;
  for (const TPicIdxSelection& e : data.Selection()) selection.push_back(e.SectionNo + "=" + e.IllustNo);
  EXPECT_THAT(selection, ElementsAre("012010=00010", "021010=00010"));
}

TEST_F(PicIndexData, PicturePathsAndClearing) {
  EXPECT_TRUE(data.PicturePath("P110001").has_value());
  EXPECT_TRUE(data.PicturePath("p110001").has_value()) << "names matched without case";
  EXPECT_FALSE(data.PicturePath("P130001").has_value());
  EXPECT_FALSE(data.PicturePath("").has_value());
  // A name from the tables never leads out of the CD's picture folder: "../x" would be
  // <cd>/image/../../x.TIF, a file beside the CD.
  std::filesystem::copy_file(inst.Cd() / "image" / "P11" / "P110001.TIF", inst.Dir() / "x.TIF");
  EXPECT_FALSE(data.PicturePath("../x").has_value());
  EXPECT_FALSE(data.PicturePath((inst.Dir() / "x").string()).has_value());
  Choose({2});
  data.AddChosenPages();
  data.ShowPage(0);
  data.SetTicked(0, true);
  data.ClearIndex();
  EXPECT_EQ(inst.Top().Searches().Lists().PicList[2].Selected, kHitNotChosen) << "the page can be chosen again";
  EXPECT_TRUE(data.Pages().empty());
  EXPECT_TRUE(data.Rows().empty());
  EXPECT_TRUE(data.Selection().empty());
}

TEST(PicIdxRatio, ListHeightAndRatio) {
  struct Case {
    int ratio, total, height;
    bool shown;
  };
  for (const Case& c :
       std::vector<Case>{{30, 500, 150, true}, {4, 500, 20, false}, {5, 500, 25, true}, {0, 500, 0, false}}) {
    EXPECT_EQ(picidx::ListHeight(c.ratio, c.total), c.height) << c.ratio;
    EXPECT_EQ(picidx::ListShown(c.height), c.shown) << c.ratio;
  }
  EXPECT_EQ(picidx::RatioOf(150, 500), 30);
  EXPECT_EQ(picidx::RatioOf(101, 300), 34);
  EXPECT_EQ(picidx::RatioOf(10, 0), -1);
}

}  // namespace
}  // namespace tarvo::test
