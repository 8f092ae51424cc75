// Supersession: following a chain, the supersession window's list and taking a chosen number.
#include "viewer/browse/fixture.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

TEST(Supersession, FollowsTheChain) {
  Installation inst;
  inst.AddStep("P1", "P2", "A", 1);
  inst.AddStep("P2", "P3", "AN", -2);
  inst.AddStep("P3", "P4", "I", 5);  // ends the chain with a message; P4 is not taken
  TDataImageText it(inst.Top());
  const TSupersession s = it.FollowSupersession("P1");
  EXPECT_EQ(s.LastNumber, "P3");
  EXPECT_EQ(s.TypeFollowed, "I");
  EXPECT_EQ(s.TypeRead, "I");
  EXPECT_EQ(s.Ratio, -2);
  EXPECT_FALSE(s.Stop);

  const TSupersession none = it.FollowSupersession("P9");
  EXPECT_EQ(none.LastNumber, "P9");
  EXPECT_EQ(none.TypeFollowed, "");
  EXPECT_EQ(none.Ratio, 1);
}

// The walk stops after 36 look-ups. Since 36 is a multiple of three, it ends where it began, and
// the window's list holds the start plus each of the 36 steps.
TEST(Supersession, ACycleEndsAfter36LookUps) {
  Installation inst;
  inst.AddStep("C1", "C2", "A", 1);
  inst.AddStep("C2", "C3", "A", 1);
  inst.AddStep("C3", "C1", "A", 1);
  TDataImageText it(inst.Top());
  const TSupersession s = it.FollowSupersession("C1");
  EXPECT_EQ(s.LastNumber, "C1");  // 36 steps round a circle of three
  EXPECT_EQ(s.TypeFollowed, "A");
  EXPECT_EQ(it.SupersessionListOf("C1").size(), 37u);  // the number and 36 steps
}

// The stop flag on S2's step ends the chain at S2 with Stop set. A "C" step is read but not
// followed, so T1 stays, TypeRead is C and TypeFollowed is empty.
TEST(Supersession, StopFlagAndTypesThatAreNotFollowed) {
  Installation inst;
  inst.AddStep("S1", "S2", "A", 1);
  inst.AddStep("S2", "S3", "A", 1, "1");
  inst.AddStep("T1", "T2", "C", 1);
  TDataImageText it(inst.Top());
  const TSupersession s = it.FollowSupersession("S1");
  EXPECT_EQ(s.LastNumber, "S2");
  EXPECT_TRUE(s.Stop);
  const TSupersession t = it.FollowSupersession("T1");
  EXPECT_EQ(t.LastNumber, "T1");
  EXPECT_EQ(t.TypeFollowed, "");
  EXPECT_EQ(t.TypeRead, "C");
}

// The grid row ends on BK00400191LG. FillSupersessionList(1) lists row 1's listed number and each
// number the steps lead to. An item's sub-items are the code and name of the type of the step
// leaving it, so the last item has none. Ten-character numbers are shown as BK00-40-0101, with any
// suffix after a blank.
TEST(Supersession, ListOfTheWindowAndTakingAChoice) {
  Installation inst;
  inst.AddName("EA1001", "HEAD");
  inst.AddType("A", "REPLACED", "");
  inst.AddType("L", "ALTERNATIVE", "");
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00400101", .qty = 3});
  // a number that starts with "9" and one longer than ten characters: the caption is no key
  inst.AddStep("BK00400101", "9928010612XY", "A", 1);
  inst.AddStep("9928010612XY", "BK00400191LG", "L", 2);
  inst.AddLocalPrice("9928010612XY", "12.5");
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "", {}, "K010001");
  ASSERT_EQ(it.Rows().size(), 2u);
  EXPECT_EQ(it.Rows()[1].Key, "BK00400191LG");

  const std::vector<TSupersessionItem> items = it.FillSupersessionList(1);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Caption, "BK00-40-0101 ");
  EXPECT_EQ(items[0].Ratio, 1);
  EXPECT_THAT(items[0].SubItems, ElementsAre("A", "REPLACED"));
  EXPECT_EQ(items[1].Caption, "99280-10612XY");
  EXPECT_EQ(items[1].Number, "9928010612XY");
  EXPECT_THAT(items[1].SubItems, ElementsAre("L", "ALTERNATIVE"));
  EXPECT_EQ(items[2].Caption, "BK00-40-0191 LG");
  EXPECT_EQ(items[2].Ratio, 2);
  EXPECT_TRUE(items[2].SubItems.empty());

  // Taking item 1 puts its number and caption in the row with type L and ratio 1, keeps quantity 3
  // and loads the local price 12.5.
  it.ApplySupersessionChoice(1, items[1]);
  const TPartsRowRec& r = it.Rows()[1];
  EXPECT_EQ(r.Key, "9928010612XY");
  EXPECT_EQ(r.Cells[ColText], "99280-10612XY");
  EXPECT_EQ(r.Ratio, 1);
  EXPECT_EQ(r.SSTypeFollowed, "L");
  EXPECT_EQ(r.Cells[ColQty], "3");
  EXPECT_EQ(r.ListPrice, Money::parse("12.5").value());
  EXPECT_TRUE(r.DetailsLoaded);
}

}  // namespace
}  // namespace tarvo::test
