// The supersession tree of a line (captions, quantities along the tree, stop flag, message types,
// cycles), the bulletin and memo marks of its nodes, and the transfer of a line to its newest
// parts.
#include "fixture.h"

#include "support/names.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

#include <set>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// "part number/level" of every node in tree order, for comparing a whole tree.
std::vector<std::string> Shape(const TSSTree& tree) {
  std::vector<std::string> out;
  // TreeOrder yields indices into Nodes in display order, so a chain of three gives {"A/0", "B/1",
  // "C/2"}.
  for (const int i : tree.TreeOrder()) {
    const TSSNode& n = tree.Nodes[static_cast<std::size_t>(i)];
    out.push_back(n.Rec.PartsNo + "/" + std::to_string(n.Level));
  }
  return out;
}

// Expected captions of nodes with history use the display form of the number, while a lone node
// shows the raw number.
std::string Display(const std::string& partNo) { return PartNumberDisplay(partNo); }

class Tree : public ::testing::Test {
protected:
  const TSSTree& Build(const std::string& partNo, int num = 3) {
    list_.ClearLines();
    list_.AppendLine(Picked(partNo, num));
    return list_.BuildSSTree(0);
  }
  // All three fixtures use the same installation settings.
  Installation inst_{{.market = "EUR", .country = "US", .hiseibi = "Y"}};
  TDataPartsList list_{inst_.Top()};
};

// Quantities multiply along the tree. The root has 3. The step to A02 has factor 2, so ShowQty is
// 2 and Num is 6. The step to A03 has factor -2, which divides: 6 becomes 3. A caption is the
// number, three spaces, ShowQty, two spaces and the type of the step leaving the node. The newest
// node has no such step, so its caption ends at the quantity.
TEST_F(Tree, CaptionsAndQuantitiesAlongTheTree) {
  inst_.AddStep("BK0A101A01", 1, "BK0A101A02", "C", 2);  // D-code null: the parent's
  inst_.AddStep("BK0A101A02", 1, "BK0A101A03", "CG", -2, "0", "EB2002");
  const TSSTree& t = Build("BK0A101A01", 3);
  ASSERT_EQ(Shape(t), (std::vector<std::string>{"BK0A101A01/0", "BK0A101A02/1", "BK0A101A03/2"}));
  const TSSNode& root = t.Nodes[0];
  EXPECT_EQ(root.Caption, Display("BK0A101A01") + "   3  C");
  EXPECT_EQ(root.Rec.ShowQty, 3);
  EXPECT_EQ(root.Rec.Num, 3);
  EXPECT_EQ(root.Rec.SSType, "C");
  EXPECT_EQ(root.Rec.NoSSText, "0");
  const TSSNode& mid = t.Nodes[1];
  EXPECT_EQ(mid.Caption, Display("BK0A101A02") + "   2  CG");
  EXPECT_EQ(mid.Rec.ShowQty, 2);
  EXPECT_EQ(mid.Rec.Num, 6);
  EXPECT_EQ(mid.Rec.Dcode, "EA1001");
  const TSSNode& newest = t.Nodes[2];
  EXPECT_EQ(newest.Caption, Display("BK0A101A03") + "   -2");
  EXPECT_EQ(newest.Rec.ShowQty, -2);
  EXPECT_EQ(newest.Rec.Num, 3) << "6 by factor -2";
  EXPECT_EQ(newest.Rec.Dcode, "EB2002");
  EXPECT_FALSE(newest.HasChildren());
}

TEST_F(Tree, WithoutHistoryTheCaptionIsThePartNumber) {
  const TSSTree& t = Build("BK0A101A01");
  ASSERT_EQ(t.Nodes.size(), 1u);
  EXPECT_EQ(t.Nodes[0].Caption, "BK0A101A01");
}

TEST_F(Tree, StopFlagAndMessageTypesEndTheReading) {
  inst_.AddStep("STOP01", 1, "STOP02", "C", 1, "1");
  inst_.AddStep("LATE01", 1, "LATE02", "C");
  inst_.AddStep("LATE01", 2, "LATE03", "C", 1, "1");  // a stop flag after a first step
  inst_.AddStep("LATE01", 3, "LATE04", "C");
  inst_.AddStep("MSGI01", 1, "MSGI02", "I");
  inst_.AddStep("MSGI01", 2, "MSGI03", "C");
  inst_.AddStep("MSGJ01", 1, "MSGJ02", "J");

  const TSSTree& stop = Build("STOP01");
  EXPECT_EQ(Shape(stop), (std::vector<std::string>{"STOP01/0"}));
  EXPECT_EQ(stop.Nodes[0].Rec.NoSSText, "1");
  EXPECT_EQ(stop.Nodes[0].Rec.SSType, "");
  EXPECT_EQ(stop.Nodes[0].Caption, "STOP01");

  const TSSTree& late = Build("LATE01");
  EXPECT_EQ(Shape(late), (std::vector<std::string>{"LATE01/0", "LATE02/1"}));
  EXPECT_EQ(late.Nodes[0].Rec.NoSSText, "1");

  for (const char* type : {"I", "J"}) {
    const std::string part = std::string("MSG") + type + "01";
    const TSSTree& t = Build(part);
    EXPECT_EQ(Shape(t), (std::vector<std::string>{part + "/0"})) << type;
    EXPECT_EQ(t.Nodes[0].Rec.SSType, type);
    EXPECT_EQ(t.Nodes[0].Caption, Display(part) + "   3  " + type);
  }
}

// A part already on the current path is not added again. CYC002's step back to CYC001 is dropped,
// and LOOP0C appears twice because it lies on two different paths, once at level 2 and once at
// level 1.
TEST_F(Tree, CycleAndBranchingLoopEndOncePerPath) {
  inst_.AddStep("CYC001", 1, "CYC002", "C");
  inst_.AddStep("CYC002", 1, "CYC001", "C");
  EXPECT_EQ(Shape(Build("CYC001")), (std::vector<std::string>{"CYC001/0", "CYC002/1"}));

  // Every part leads to both others.
  for (const auto& [from, a, b] : {std::tuple{"LOOP0A", "LOOP0B", "LOOP0C"}, std::tuple{"LOOP0B", "LOOP0C", "LOOP0A"},
                                   std::tuple{"LOOP0C", "LOOP0A", "LOOP0B"}}) {
    inst_.AddStep(from, 1, a, "C");
    inst_.AddStep(from, 2, b, "C");
  }
  EXPECT_EQ(Shape(Build("LOOP0A")),
            (std::vector<std::string>{"LOOP0A/0", "LOOP0B/1", "LOOP0C/2", "LOOP0C/1", "LOOP0B/2"}));
}

// The chain has 40 steps, but only levels 0 to 36 are built, which makes 37 nodes. The last node
// has no children, and its caption has no type.
TEST_F(Tree, DeepChainStopsAtLevel36) {
  for (int i = 0; i < 40; ++i)
    inst_.AddStep("DEEP" + std::to_string(100 + i), 1, "DEEP" + std::to_string(101 + i), "C");
  const TSSTree& t = Build("DEEP100");
  ASSERT_EQ(t.Nodes.size(), 37u);
  const TSSNode& last = t.Nodes.back();
  EXPECT_EQ(last.Level, 36);
  EXPECT_EQ(last.Rec.PartsNo, "DEEP136");
  EXPECT_FALSE(last.HasChildren());
  EXPECT_EQ(last.Caption, Display("DEEP136") + "   1") << "not expanded";
}

// ---- marks ------------------------------------------------------------------------------------

class Marks : public ::testing::Test {
protected:
  // A fixed current month lets memo end months be compared against 202405.
  void SetUp() override { list_.SetCurYearMonth("202405"); }
  Installation inst_{{.market = "EUR", .country = "US", .hiseibi = "Y"}};
  TDataPartsList list_{inst_.Top()};
};

// A memo whose end month is 202404 has lapsed. One ending in 202405 still counts during that
// month.
TEST_F(Marks, MemoCountsUntilTheEndOfItsMonth) {
  inst_.AddMemo(kCatalogue, "0", "011010", "EA1001", "ENDED1", "1", 2, "202404");
  inst_.AddMemo(kCatalogue, "0", "011010", "EA1001", "ENDING", "1", 2, "202405");
  inst_.AddMemo(kCatalogue, "0", "011010", "EA1001", "LATER1", "1", 2, "202612");
  EXPECT_FALSE(list_.FindGeneralMemo("011010", "EA1001", 2, "1", "ENDED1"));
  EXPECT_TRUE(list_.FindGeneralMemo("011010", "EA1001", 2, "1", "ENDING"));
  EXPECT_TRUE(list_.FindGeneralMemo("011010", "EA1001", 2, "1", "LATER1"));
  // The whole position counts: quantity, quantity key, section and catalogue.
  EXPECT_FALSE(list_.FindGeneralMemo("011010", "EA1001", 3, "1", "LATER1"));
  EXPECT_FALSE(list_.FindGeneralMemo("011010", "EA1001", 2, "2", "LATER1"));
  EXPECT_FALSE(list_.FindGeneralMemo("011020", "EA1001", 2, "1", "LATER1"));
  // Changing the vehicle's catalogue number makes the memo stored under kCatalogue no longer
  // match.
  inst_.Top().Vehicle().Job().CatalogNo = "KS9999";
  EXPECT_FALSE(list_.FindGeneralMemo("011010", "EA1001", 2, "1", "LATER1"));

  // Memos stored under the "ALL" catalogue are found by part number alone, with the same end-month
  // rule.
  inst_.AddMemo("ALL", "0", "", "", "ALLOLD", "", 0, "202404");
  inst_.AddMemo("ALL", "0", "", "", "ALLNOW", "", 0, "202405");
  EXPECT_FALSE(list_.FindAnyCatalogMemo("ALLOLD", "", false));
  EXPECT_TRUE(list_.FindAnyCatalogMemo("ALLNOW", "", false));
}

// A memo of kind "1" is found only for the types C, CG and G, not for A. With the last argument
// true, it is not found even for C.
TEST_F(Marks, SupersessionMemoNeedsAnActiveType) {
  inst_.AddMemo("ALL", "1", "", "", "SSMEMO", "", 0, "202405");
  EXPECT_TRUE(list_.FindAnyCatalogMemo("SSMEMO", "C", false));
  EXPECT_TRUE(list_.FindAnyCatalogMemo("SSMEMO", "CG", false));
  EXPECT_TRUE(list_.FindAnyCatalogMemo("SSMEMO", "G", false));
  EXPECT_FALSE(list_.FindAnyCatalogMemo("SSMEMO", "A", false));
  EXPECT_FALSE(list_.FindAnyCatalogMemo("SSMEMO", "C", true));
}

// A relation in the line's section or in ALL/ALL gives a parts bulletin, and one in SVCBLT gives a
// service bulletin. Relations for another catalogue, for country GB (the installation is US) or
// for another section give nothing.
TEST_F(Marks, BulletinsOfTheSectionEverySectionAndService) {
  inst_.AddRelation(kCatalogue, "011010", "SECT01");
  inst_.AddRelation("ALL", "ALL", "EVERY1");
  inst_.AddRelation(kCatalogue, "SVCBLT", "SERV01");
  inst_.AddRelation("KS9999", "011010", "OTHER1");          // another catalogue
  inst_.AddRelation(kCatalogue, "011010", "CNTRY1", "GB");  // another country
  inst_.AddRelation(kCatalogue, "011020", "NEXT01");        // another section
  struct Case {
    const char* part;
    bool parts, service;
  };
  for (const Case c : {Case{"SECT01", true, false}, Case{"EVERY1", true, false}, Case{"SERV01", false, true},
                       Case{"OTHER1", false, false}, Case{"CNTRY1", false, false}, Case{"NEXT01", false, false}}) {
    const auto m = list_.FindBulletins("011010", c.part);
    EXPECT_EQ(m.Parts, c.parts) << c.part;
    EXPECT_EQ(m.Service, c.service) << c.part;
  }
  // A number longer than the register's part-number field has no marks.
  inst_.AddRelation(kCatalogue, "011010", std::string(30, 'L'));
  // Exactly 30 characters still matches, but 31 does not.
  EXPECT_TRUE(list_.FindBulletins("011010", std::string(30, 'L')).Parts);
  EXPECT_FALSE(list_.FindBulletins("011010", std::string(31, 'L')).Parts);
}

// MARK01 has quantity 1, and the step factor is 2, so MARK02's quantity is 1 × 2 = 2. That matches
// the general memo stored with quantity 2. Marked nodes get ImageIndex 0, and the unmarked MARK03
// gets -1.
TEST_F(Marks, NodesCarryTheirMarks) {
  inst_.AddStep("MARK01", 1, "MARK02", "C", 2);
  inst_.AddStep("MARK02", 1, "MARK03", "C");
  inst_.AddRelation(kCatalogue, "SVCBLT", "MARK01");
  inst_.AddMemo(kCatalogue, "0", "011010", "EA1001", "MARK02", "1", 2, "202405");  // the node's quantity
  inst_.AddMemo("ALL", "1", "", "", "MARK02", "", 0, "202405");
  list_.AppendLine(Picked("MARK01", 1));
  const TSSTree& t = list_.BuildSSTree(0);
  ASSERT_EQ(Shape(t), (std::vector<std::string>{"MARK01/0", "MARK02/1", "MARK03/2"}));
  EXPECT_TRUE(t.Nodes[0].Rec.SvcBltn);
  EXPECT_EQ(t.Nodes[0].ImageIndex, 0);
  EXPECT_TRUE(t.Nodes[1].Rec.MemoFlag);
  EXPECT_EQ(t.Nodes[1].ImageIndex, 0);
  EXPECT_FALSE(t.Nodes[2].Rec.MemoFlag || t.Nodes[2].Rec.PartsBltn || t.Nodes[2].Rec.SvcBltn);
  EXPECT_EQ(t.Nodes[2].ImageIndex, -1);
}

// ---- transfer ---------------------------------------------------------------------------------

class Transfer : public ::testing::Test {
protected:
  // NEW001 gets two prices and NEW002 one. The observer records every change notice with its line
  // position.
  void SetUp() override {
    inst_.AddName("EA1001", "DAMPER");
    inst_.AddName("EB2002", "DAMPER KIT");
    inst_.AddLocalPrice("NEW001", "10", "8.50");
    inst_.AddLocalPrice("NEW002", "20");
    list_.SetObserver([&](TLineChange c, int p) { changes_.emplace_back(c, p); });
  }
  // Each line shows as part number, "x" and Num, for example "HAVE01x2".
  std::vector<std::string> Parts() const {
    std::vector<std::string> out;
    for (const TPartsRec& l : list_.Lines()) out.push_back(l.PartsNo + "x" + std::to_string(l.Num));
    return out;
  }
  Installation inst_{{.market = "EUR", .country = "US", .hiseibi = "Y"}};
  TDataPartsList list_{inst_.Top()};
  std::vector<std::pair<TLineChange, int>> changes_;
};

TEST_F(Transfer, NewestPartsTakeThePlaceAndAPresentOneIsRaised) {
  inst_.AddStep("OLD001", 1, "NEW001", "C", 1, "0", "EB2002");
  inst_.AddStep("OLD001", 2, "HAVE01", "C");
  inst_.AddStep("OLD001", 3, "NEW002", "C", 2);
  list_.AppendLine(Picked("HAVE01", 1));
  TPartsRec old = Picked("OLD001", 2);
  old.Kept = true;
  old.CatPartsNo = "OLD001CAT";
  old.NoSS = true;
  old.QtyRate = 3;
  old.RowText = "row";
  list_.AppendLine(old);
  list_.AppendLine(Picked("AFTER1", 1));
  list_.BuildSSTree(1);
  // Clearing here leaves only the notices from the transfer itself.
  changes_.clear();
  list_.TransferSS(1);

  EXPECT_THAT(Parts(), ElementsAre("HAVE01x2", "NEW001x2", "NEW002x4", "AFTER1x1"));
  EXPECT_THAT(changes_, ElementsAre(Pair(TLineChange::Refilled, 1), Pair(TLineChange::Refilled, 0),
                                    Pair(TLineChange::BeforeInsert, 2), Pair(TLineChange::Inserted, 2),
                                    Pair(TLineChange::TotalsChanged, -1)));
  // The replacing line keeps Kept, the section, the quantity key and CatPartsNo. It resets NoSS,
  // QtyRate, RowText and SSType, and it takes the step's D-code and that code's name.
  const TPartsRec& n = list_.Lines()[1];
  EXPECT_TRUE(n.Kept);
  EXPECT_EQ(n.SecNo, "011010");
  EXPECT_EQ(n.QtyKey, "1");
  EXPECT_EQ(n.Qty, 1);
  EXPECT_EQ(n.PartsKind, "0");
  EXPECT_EQ(n.CatPartsNo, "OLD001CAT");
  EXPECT_FALSE(n.NoSS);
  EXPECT_EQ(n.QtyRate, 1);
  EXPECT_EQ(n.RowText, "");
  EXPECT_EQ(n.SSType, "");
  EXPECT_EQ(n.Dcode, "EB2002");
  EXPECT_EQ(n.PartsName, "DAMPER KIT");
  EXPECT_EQ(n.Price.toString(), "8.5000") << "the dealer price outside the home market";
  // NEW002's step gives no D-code, so the line keeps the old line's EA1001 and its name.
  const TPartsRec& second = list_.Lines()[2];
  EXPECT_EQ(second.Dcode, "EA1001");
  EXPECT_EQ(second.PartsName, "DAMPER");
  EXPECT_EQ(second.Price.toString(), "20.0000");
}

// Both newest parts are already listed. HAVE01 keeps 5 and HAVE02 keeps 2, with no Refilled
// notice, and only the old line is removed.
TEST_F(Transfer, LineDisappearsWhenAllNewestPartsArePresent) {
  inst_.AddStep("OLD001", 1, "HAVE01", "C");
  inst_.AddStep("OLD001", 2, "HAVE02", "C");
  list_.AppendLine(Picked("HAVE01", 5));
  list_.AppendLine(Picked("OLD001", 2));
  list_.AppendLine(Picked("HAVE02", 2));
  list_.BuildSSTree(1);
  changes_.clear();
  list_.TransferSS(1);
  EXPECT_THAT(Parts(), ElementsAre("HAVE01x5", "HAVE02x2"));
  EXPECT_THAT(changes_, ElementsAre(Pair(TLineChange::BeforeRemove, 1), Pair(TLineChange::Removed, 1),
                                    Pair(TLineChange::TotalsChanged, -1)));
}

// TransferSS throws a logic_error when no tree has been built, when the built tree belongs to
// another line, and when the tree was already used by an earlier transfer.
TEST_F(Transfer, NeedsTheTreeOfThatLine) {
  inst_.AddStep("OLD001", 1, "NEW001", "C");
  list_.AppendLine(Picked("OLD001", 1));
  list_.AppendLine(Picked("OLD002", 1));
  EXPECT_THROW(list_.TransferSS(0), std::logic_error);
  list_.BuildSSTree(1);
  EXPECT_THROW(list_.TransferSS(0), std::logic_error);
  list_.BuildSSTree(0);
  list_.TransferSS(0);
  EXPECT_THAT(Parts(), ElementsAre("NEW001x1", "OLD002x1"));
  EXPECT_THROW(list_.TransferSS(0), std::logic_error) << "the tree is used up";
}

}  // namespace
}  // namespace tarvo::test
