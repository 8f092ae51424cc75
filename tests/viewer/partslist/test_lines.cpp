// The lines of the parts list: typed-in lines and the part-kind rule, the scaled quantity, keeping
// and dropping lines, prices from the market's price source, and the supersession types.
#include "fixture.h"

#include "support/names.h"
#include "viewer/partslist/pricesource.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// One typed-in part number and the kind expected for it; name goes to CaseName for the instance
// name.
struct KindCase {
  const char* name;
  const char* partNo;
  const char* kind;
};
class PartKind : public ::testing::TestWithParam<KindCase> {};

// A typed-in line carries exactly what was typed; its kind follows from the number.
TEST_P(PartKind, TypedInLine) {
  Installation inst;
  TDataPartsList list(inst.Top());
  // One picked line goes in first, so the typed line lands at position 1.
  list.AppendLine(Picked("KS1234", 1));
  std::vector<std::pair<TLineChange, int>> changes;
  // The observer receives each change with its position, here the notifications before and after
  // the insert.
  list.SetObserver([&](TLineChange c, int p) { changes.emplace_back(c, p); });

  // The arguments are number, name, ACHF, ACSF, price and count, as the checks below read them
  // back.
  const int at = list.AddManualLine(GetParam().partNo, "CLIP", "2", "1", Money::parse("12.5").value(), 4);
  EXPECT_EQ(at, 1);
  EXPECT_THAT(changes, ElementsAre(Pair(TLineChange::BeforeInsert, 1), Pair(TLineChange::Inserted, 1)));
  const TPartsRec& l = list.Lines().at(1);
  EXPECT_EQ(l.PartsKind, GetParam().kind);
  EXPECT_EQ(l.PartsNo, GetParam().partNo);
  EXPECT_EQ(l.PartsName, "CLIP");
  EXPECT_EQ(l.ACHF, "2");
  EXPECT_EQ(l.ACSF, "1");
  EXPECT_EQ(l.Price, Money::parse("12.5").value());
  EXPECT_EQ(l.Num, 4);
  EXPECT_FALSE(l.Kept);
  // A typed line has quantity 0, so its scaled quantity is 0 as well; its count is held in Num.
  EXPECT_EQ(l.Qty, 0);
  EXPECT_EQ(TDataPartsList::ScaledQuantity(l.Qty, l.QtyRate), 0);
  for (const std::string* empty : {&l.SecNo, &l.Dcode, &l.QtyKey, &l.SSType, &l.RowText, &l.CatPartsNo})
    EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(l.PartsBltn || l.SvcBltn || l.MemoFlag || l.NoSS);
}

// Both thirteen-character numbers get L, with or without a leading 9. The ten-character one gets
// H, and the twelve-character one starting with 9 gets 1.
constexpr KindCase kKindCases[] = {
    {"Thirteen", "D00155225A001", "L"},
    {"TwelveFromNine", "9D0015522500", "1"},
    {"Ten", "D00155225A", "H"},
    {"ThirteenFromNine", "9D00155225A00", "L"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PartKind, ::testing::ValuesIn(kKindCases), CaseName);

TEST(ScaledQuantity, FactorDividesRoundingUpOrMultiplies) {
  struct Case {
    int q, f, expected;
  };
  // A negative factor divides, rounding up: 3 by -2 is 1.5, giving 2; 4 by -2 is exactly 2; 1 by
  // -3 gives 1. A positive factor multiplies, so 3 by 2 gives 6, and a factor of 0 gives 0.
  for (const Case c : {Case{3, -2, 2}, Case{3, 2, 6}, Case{3, 0, 0}, Case{4, -2, 2}, Case{1, -3, 1}})
    EXPECT_EQ(TDataPartsList::ScaledQuantity(c.q, c.f), c.expected) << c.q << " by " << c.f;
}

// "Top" keeps the lines; "Close" then drops only those added since.
TEST(Lines, CloseDropsOnlyLinesNotKept) {
  Installation inst;
  TDataPartsList list(inst.Top());
  list.AppendLine(Picked("KS0001", 1));
  list.AppendLine(Picked("KS0002", 1));
  // Marks the two lines so far as kept; lines added after this are not kept.
  list.KeepAllLines();
  list.AppendLine(Picked("KS0003", 1));
  list.AddManualLine("D00155225A", "", "", "", Money(), 1);
  list.AppendLine(Picked("KS0004", 1));
  // KS0004 is marked kept by hand, so it survives, while KS0003 and the typed line at index 3 are
  // dropped.
  list.Lines()[4].Kept = true;
  list.DropUnkeptLines();
  std::vector<std::string> left;
  for (const TPartsRec& l : list.Lines()) left.push_back(l.PartsNo);
  EXPECT_THAT(left, ElementsAre("KS0001", "KS0002", "KS0004"));
  list.ClearLines();
  EXPECT_EQ(list.Count(), 0);
}

// The price table of the market: the CD's at home, the local one with the supersession data or
// outside the home market, where a dealer price takes the place of the list price.
TEST(Prices, SourceFollowsMarketAndSupersessionSwitch) {
  struct Case {
    const char* market;
    const char* hiseibi;
    const char* expected;
  };
  // At home without supersession data the CD's price of 11 is used, and with it the local 22.
  // Outside home, the local row's dealer price 18.70 replaces 22.
  for (const Case c : {Case{"TJB", "N", "11.0000"}, Case{"TJB", "Y", "22.0000"}, Case{"EUR", "N", "18.7000"}}) {
    Installation inst({.market = c.market, .country = "US", .hiseibi = c.hiseibi});
    inst.AddRootPrice("KS1234", "11");
    if (inst.Home())
      inst.AddLocalPrice("KS1234", "22");
    else
      inst.AddLocalPrice("KS1234", "22", "18.70");
    TDataPartsList list(inst.Top());
    list.AppendLine(Picked("KS1234", 1));
    list.AppendLine(Picked("NOPRICE", 1));
    // A flag is set on the unpriced line so the test can check that pricing clears it.
    list.Lines()[1].ACSF = "X";
    list.PriceAllLines();
    // toString gives four decimals.
    EXPECT_EQ(list.Lines()[0].Price.toString(), c.expected) << c.market << c.hiseibi;
    EXPECT_EQ(list.Lines()[1].Price, Money()) << "a part without a price row";
    EXPECT_EQ(list.Lines()[1].ACSF, "");
  }
}

TEST(Prices, PriceFlagsComeFromTheTable) {
  Installation inst({.market = "TJB", .country = "JP"});
  // The last two arguments come back as ACSF and ACHF of the found price.
  inst.AddRootPrice("KS1234", "11", "3", "4");
  TDataPartsList list(inst.Top());
  const auto p = list.FindPrice("KS1234");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ACSF, "3");
  EXPECT_EQ(p->ACHF, "4");
}

TEST(SupersessionTypes, NamesOfTheCatalogueLanguageAndTypesOfTheLines) {
  Installation inst({.market = "TJB", .country = "JP", .hiseibi = "Y"});
  inst.AddType("C", "CHANGED");
  inst.AddType("G", "GROUP");
  // A second "C" name, with a third argument of "2"; it is left out of the loaded names, which
  // keep CHANGED.
  inst.AddType("C", "HENKOU", "2");
  inst.AddStep("KS0001", 1, "KS0002", "G");
  inst.AddStep("KS0003", 1, "KS0004", "C", 1, "1");
  TDataPartsList list(inst.Top());
  // Names are listed as code=name pairs, each ended by CR LF.
  EXPECT_EQ(list.LoadSSTypeNames(), "C=CHANGED\r\nG=GROUP\r\n");
  EXPECT_EQ(list.SSTypeName("G"), "GROUP");
  EXPECT_EQ(list.SSTypeName("A"), "");

  EXPECT_TRUE(list.SupersessionDataOn());
  list.AppendLine(Picked("KS0001", 1, "011010", "EA1001", ""));
  list.AppendLine(Picked("KS0003", 1, "011010", "EA1001", ""));
  list.AppendLine(Picked("KS0009", 1, "011010", "EA1001", "A"));
  // Types come from the history steps. KS0001's step gives G. KS0003's step gives C and sets NoSS.
  // KS0009 has no step.
  list.RefreshSSTypes();
  EXPECT_EQ(list.Lines()[0].SSType, "G");
  EXPECT_FALSE(list.Lines()[0].NoSS);
  EXPECT_EQ(list.Lines()[1].SSType, "C");
  EXPECT_TRUE(list.Lines()[1].NoSS);
  EXPECT_EQ(list.Lines()[2].SSType, "A") << "a part without history keeps its type";
  // Three cases of IsActiveType as it stands: "CG" with false is active; "C" with true and "A"
  // with false are not.
  EXPECT_TRUE(TDataPartsList::IsActiveType("CG", false));
  EXPECT_FALSE(TDataPartsList::IsActiveType("C", true));
  EXPECT_FALSE(TDataPartsList::IsActiveType("A", false));
}

TEST(SupersessionTypes, SwitchNeedsHiseibiAndTheHistoryTable) {
  Installation on({.market = "TJB", .country = "JP", .hiseibi = "Y"});
  EXPECT_TRUE(TDataPartsList(on.Top()).SupersessionDataOn());
  Installation off({.market = "TJB", .country = "JP", .hiseibi = "N"});
  EXPECT_FALSE(TDataPartsList(off.Top()).SupersessionDataOn());
  Installation missing({.market = "TJB", .country = "JP", .hiseibi = "Y"});
  // Without the history table file the switch is off, even with hiseibi Y.
  db::deleteTableFile(missing.Local(), tbl::BTCEHIS);
  EXPECT_FALSE(TDataPartsList(missing.Top()).SupersessionDataOn());
  missing.Env().External = "1";
  EXPECT_TRUE(TDataPartsList(missing.Top()).SupersessionDataOn()) << "the external history stands in";
}

}  // namespace
}  // namespace tarvo::test
