// BuildPartsText: which part lines a figure lists and how (callouts, merged rows, applicability,
// conversions and the "#" rule, quantities, colour variants, supersession in the grid).
#include "support/names.h"
#include "viewer/browse/fixture.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Every build below uses this section and picture file, and callouts on any other file are
// ignored.
constexpr const char* kSection = "011010";
constexpr const char* kFile = "K010001";

// Each call builds the part lines of kSection for picture kFile on a new TDataImageText, so it
// sees the installation as it is at that moment; the colour test relies on this when it flips
// Identified between calls. The tables are opened before BuildPartsText runs. The filter is a
// ';'-separated list of D-codes, and applicable false marks every line with " x". Rows come back
// in Describe's short form: H for a header, P for a part, D for a description, N for a note and S
// for a superseded number.
std::vector<std::string> Build(Installation& inst, bool applicable = true, const std::string& filter = {}) {
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(applicable, kSection, "00010", filter, kFile);
  return Describe(it.Rows());
}

// A header's count is the number of part lines under it, and BK00100102 given twice is merged into
// one row, so EA1001 shows (2). EA1002 is listed through the callout on its part number. Neither
// EA1003, whose kind "0" needs a D-code callout, nor EA1004, whose callout is on another picture,
// is listed. The ZLOCAL header shows LOCAL, and D-codes are shown as EA-1001.
TEST(PartsText, ListsPartsWithACalloutGroupedByDcode) {
  Installation inst;
  inst.AddName("EA1001", "CYLINDER HEAD");
  inst.AddName("EA1002", "GASKET");
  inst.AddName("ZLOCAL", "LOCAL PART");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102"});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102"});               // merged with the row before
  inst.AddLine(kSection, {.dcode = "EA1002", .part = "BK00100201", .kind = "1"});  // by its part-number callout
  inst.AddLine(kSection, {.dcode = "EA1003", .part = "BK00100301", .kind = "0"});  // kind "0": D-code callout only
  inst.AddLine(kSection, {.dcode = "EA1004", .part = "BK00100401", .kind = "1"});  // no callout at all
  inst.AddLine(kSection, {.dcode = "ZLOCAL", .part = "LOC0000001"});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100103", .qty = 2});  // the D-code again: a new header
  inst.AddCallout(kFile, "1", "EA1001");
  inst.AddCallout(kFile, "2", "BK00100201");
  inst.AddCallout(kFile, "2", "BK00100301");
  inst.AddCallout(kFile, "1", "ZLOCAL");
  inst.AddCallout("K010002", "1", "EA1004");  // another picture's callout

  EXPECT_THAT(Build(inst), ElementsAre("H EA-1001 CYLINDER HEAD (2)", "P BK00100101 1", "P BK00100102 1",
                                       "H EA-1002 GASKET (1)", "P BK00100201 1", "H LOCAL LOCAL PART (1)",
                                       "P LOC0000001 1", "H EA-1001 CYLINDER HEAD (1)", "P BK00100103 2"));
}

// Only the given D-codes survive, and with no names added the header name is empty, which leaves
// two spaces. The part built for EA1002 would be BK + 1002 + 01 = BK100201.
TEST(PartsText, DcodeFilterKeepsOnlyTheGivenDcodes) {
  Installation inst;
  for (const char* d : {"EA1001", "EA1002", "EA1003"}) {
    inst.AddLine(kSection, {.dcode = d, .part = std::string("BK") + (d + 2) + "01"});
    inst.AddCallout(kFile, "1", d);
  }
  EXPECT_THAT(Build(inst, true, "EA1001;EA1003"),
              ElementsAre("H EA-1001  (1)", "P BK100101 1", "H EA-1003  (1)", "P BK100301 1"));
}

// The vehicle holds only SUNRF1. The merged BK00100101 pair is listed because its SUNRF1 row
// applies, while BK00100102 needs FOGLP1 and is left out.
TEST(PartsText, MergedRowsApplyWhenEitherRowApplies) {
  Installation inst;
  inst.Vehicle("20040301", {{"J1", "SUNRF1"}});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = {.options = {"FOGLP1"}}});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = {.options = {"SUNRF1"}}});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102", .app = {.options = {"FOGLP1"}}});
  inst.AddCallout(kFile, "1", "EA1001");
  EXPECT_THAT(Build(inst), ElementsAre("H EA-1001  (1)", "P BK00100101 1"));
}

// Applicability of a part line for a vehicle (identified unless said otherwise).
struct AppCase {
  const char* name;
  // The line's applicability: its base code, options, variations, and from and to dates.
  App app;
  // The vehicle's option sets; the first code of each set is its base code, or "" when it has
  // none.
  std::vector<CodeSet> options;
  std::vector<CodeSet> variations;
  // The vehicle's line-off date as YYYYMMDD; an empty string means it has none.
  std::string lineOff = "20040301";
  // Stored into Job().Identified; when false, lines that do not apply are still listed but marked.
  bool identified = true;
  // Whether the line appears at all.
  bool listed = true;
  // Whether the listed line applies, that is, whether it has no " x" mark.
  bool applies = true;
};

// Without options, a set whose base is another code (J2) drops the line, while an empty base does
// not. All of the line's options must sit in one set, so options spread over two sets fail, and a
// variation must be held. The line-off date counts from the from date up to but not including the
// to date, and an empty line-off date passes any range.
const AppCase kAppCases[] = {
    {"NoOptionsBaseOfBothSets", {.base = "J1"}, {{"J1", "X"}, {"J1", "Y"}}},
    {"NoOptionsOtherSetDifferentBase", {.base = "J1"}, {{"J1"}, {"J2"}}, {}, "20040301", true, false, false},
    {"NoOptionsOtherSetEmptyBase", {.base = "J1"}, {{"J1"}, {""}}},
    {"BaseOfNoSet", {.base = "J3"}, {{"J1"}, {"J2"}}, {}, "20040301", true, false, false},
    {"OneOptionInSecondSet", {.options = {"SUNRF1"}}, {{"", "PWRWN1"}, {"", "SUNRF1"}}},
    {"OneOptionMissing", {.options = {"SUNRF1"}}, {{"", "PWRWN1"}}, {}, "20040301", true, false, false},
    {"TwoOptionsOneSetMatches", {.base = "J1", .options = {"AB1234", "BC2"}}, {{"J2", "X"}, {"J1", "BC2", "AB1234"}}},
    {"TwoOptionsFirstSetMatches", {.base = "J1", .options = {"AB1234", "BC2"}}, {{"J1", "AB1234", "BC2"}, {"J2", "X"}}},
    {"TwoOptionsOnlyOneHeld",
     {.options = {"AB1234", "BC2"}},
     {{"", "AB1234"}, {"", "BC2"}},
     {},
     "20040301",
     true,
     false,
     false},
    {"VariationHeld", {.variations = {"B41ZY0"}}, {{""}}, {{"B41ZY0", "B515MT"}}},
    {"VariationMissing", {.variations = {"B41ZY0"}}, {{""}}, {{"B41LF0"}}, "20040301", true, false, false},
    {"OptionAndVariation", {.options = {"HCA020"}, .variations = {"B41LF0"}}, {{"", "HCA020"}}, {{"B41LF0"}}},
    {"LineOffOnFromDate", {.from = "20040301", .to = "20040701"}, {{""}}},
    {"LineOffOnToDate", {.from = "20040101", .to = "20040301"}, {{""}}, {}, "20040301", true, false, false},
    {"NoLineOffDate", {.from = "20050101", .to = "20050701"}, {{""}}, {}, ""},
    {"NarrowingOffListsWhatDoesNotApply",
     {.options = {"SUNRF1"}},
     {{"", "PWRWN1"}},
     {},
     "20040301",
     false,
     true,
     false},
};

class PartsTextApplicability : public ::testing::TestWithParam<AppCase> {};

// Without a listed line the picture yields no rows at all, not even the header.
TEST_P(PartsTextApplicability, ListsAndMarksTheLine) {
  const AppCase& c = GetParam();
  Installation inst;
  inst.Vehicle(c.lineOff, c.options, c.variations);
  inst.Top().Vehicle().Job().Identified = c.identified;
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = c.app});
  inst.AddCallout(kFile, "1", "EA1001");
  const std::vector<std::string> rows = Build(inst);
  if (!c.listed) {
    EXPECT_TRUE(rows.empty());
    return;
  }
  EXPECT_THAT(rows, ElementsAre("H EA-1001  (1)", c.applies ? "P BK00100101 1" : "P BK00100101 1 x"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PartsTextApplicability, ::testing::ValuesIn(kAppCases), CaseName);

// No vehicle is set up, so a from date in 2099 and an option nobody holds still apply.
TEST(PartsText, WithoutVehicleEverythingApplies) {
  Installation inst;
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = {.from = "20990101", .options = {"NONE01"}}});
  inst.AddCallout(kFile, "1", "EA1001");
  EXPECT_THAT(Build(inst), ElementsAre("H EA-1001  (1)", "P BK00100101 1"));
  // An entry that does not apply marks its lines; without narrowing they are still listed.
  EXPECT_THAT(Build(inst, false), ElementsAre("H EA-1001  (1)", "P BK00100101 1 x"));
}

// A part beginning with "#" is shown only as its conversion, KS00100002, and is dropped when it
// has none. The generic line writes the part number as BK00-10-0104 and leaves out the line's note
// N00101. The header's (5) counts the five part lines shown.
TEST(PartsText, ConversionsAndTheHashRule) {
  Installation inst;
  inst.Vehicle("20040301", {{""}});
  inst.AddName("EA1001", "HEAD");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "#K00100001"});  // no conversion: never listed
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "#K00100002"});
  inst.AddConversion("#K00100002", "KS00100002", "0", "0", "SERVICE REPLACEMENT");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100103"});
  inst.AddConversion("BK00100103", "BK00100103-UK", "1", "L", "UK SUPPLY");
  inst.AddConversion("BK00100103", "BK00100103-US", "1", "0", "US SUPPLY");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100104", .note = "N00101"});
  inst.AddConversion("BK00100104", "BK00100104-G", "0", "G", "GENERIC");
  inst.AddCallout(kFile, "1", "EA1001");
  EXPECT_THAT(Build(inst),
              ElementsAre("H EA-1001 HEAD (5)", "P KS00100002 1", "D SERVICE REPLACEMENT",
                          // shown as listed, then each converted number with its description
                          "P BK00100103 1", "P BK00100103-UK 1", "D UK SUPPLY", "P BK00100103-US 1", "D US SUPPLY",
                          // a generic conversion: the generic line, no note
                          "P BK00100104-G 1", "D Generic Part (BK00-10-0104)", "D GENERIC"));
}

// A positive ratio multiplies the quantity, so 3 and 2 give 6. A negative ratio divides, so 3 over
// -2 gives 2 and 4 over -2 gives 2, and a ratio of 0 gives 0.
TEST(PartsText, ShownQuantity) {
  EXPECT_EQ(ShownQuantity(3, -2), 2);
  EXPECT_EQ(ShownQuantity(3, 2), 6);
  EXPECT_EQ(ShownQuantity(4, -2), 2);
  EXPECT_EQ(ShownQuantity(3, 0), 0);
  EXPECT_EQ(ShownQuantity(1, 1), 1);
}

// The rows by index are as follows. 0 is the header. 1 is BK00100191, whose quantity 3 with ratio
// -2 is shown as 2. 2 is the end of the AN-then-L chain at 3 × 2 = 6, with BK00100102 kept as
// ListedNo. 3 is the "I" line under its own number, followed by its type's text. 5 and 6 are the
// stopped line and the "C" line, left as P with the type each read. 7 is the kit with an empty
// quantity, which also sets Kind2Group on the header.
TEST(PartsText, SupersessionInTheGrid) {
  Installation inst;
  inst.AddName("EA1001", "HEAD");
  inst.AddType("I", "INFORMATION", "SEE THE BULLETIN BEFORE ORDERING");
  inst.AddCallout(kFile, "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .qty = 3});  // ratio -2
  inst.AddStep("BK00100101", "BK00100191", "A", -2);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102", .qty = 3});  // chain, ratio 2
  inst.AddStep("BK00100102", "BK00100192", "AN", 1);
  inst.AddStep("BK00100192", "BK00100193", "L", 2);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100103"});  // type "I": keeps its number
  inst.AddStep("BK00100103", "BK00100193", "I", 1);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100104"});  // stop flag
  inst.AddStep("BK00100104", "BK00100194", "A", 1, "1");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100105"});  // a type that is not followed
  inst.AddStep("BK00100105", "BK00100195", "C", 1);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100106", .qty = 3, .kind = "2"});  // kit: no quantity
  inst.AddStep("BK00100106", "BK00100196", "A", 2);
  TDataImageText it(inst.Top());
  ASSERT_TRUE(it.SupersessionOn());
  it.OpenCatalogTables();
  it.BuildPartsText(true, kSection, "00010", {}, kFile);
  EXPECT_THAT(Describe(it.Rows()),
              ElementsAre("H EA-1001 HEAD (6)", "S BK00100191 2", "S BK00100193 6", "S BK00100103 1",
                          "D SEE THE BULLETIN BEFORE ORDERING", "P BK00100104 1", "P BK00100105 1", "S BK00100196 "));
  const auto& rows = it.Rows();
  EXPECT_EQ(rows[2].ListedNo, "BK00100102");
  EXPECT_EQ(rows[2].SSTypeFollowed, "L");
  EXPECT_EQ(rows[2].Ratio, 2);
  EXPECT_EQ(rows[3].SSTypeFollowed, "I");
  EXPECT_TRUE(rows[5].StopFlag);
  EXPECT_EQ(rows[5].SSTypeRead, "A");
  EXPECT_EQ(rows[6].SSTypeRead, "C");
  EXPECT_TRUE(rows[0].Kind2Group);
}

TEST(PartsText, WithoutSupersessionDataLinesKeepTheCatalogueNumber) {
  Installation inst({.supersessionTable = false});
  inst.AddCallout(kFile, "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
  TDataImageText it(inst.Top());
  // Without the supersession table nothing is followed, so the line stays P with its catalogue
  // number.
  EXPECT_FALSE(it.SupersessionOn());
  it.OpenCatalogTables();
  it.BuildPartsText(true, kSection, "00010", {}, kFile);
  EXPECT_THAT(Describe(it.Rows()), ElementsAre("H EA-1001  (1)", "P BK00100101 1"));
}

// The vehicle's exterior colour is A3F and its interior colour is K11. Each variant is the part
// number plus its two-digit code, so 71 gives BK0030010171. When narrowed, variant 72 (25D and
// PZ1) is left out. Row 81 matches K11 and shows its dates as yymmdd with the open end blank. The
// "###" row of 91 adds no code. Three variants remain, each with note N00301.
TEST(PartsText, ColourVariants) {
  Installation inst;
  inst.Vehicle("20040301", {{""}}, {}, "A3F", "K11");
  inst.AddName("BA1001", "BUMPER");
  inst.AddName("ZCA3F0", "BRILLIANT BLACK");
  inst.AddName("ZC25D0", "CLASSIC RED");
  inst.AddName("ZCK110", "BLACK CLOTH");
  inst.AddCallout(kFile, "1", "BA1001");
  inst.AddLine(kSection, {.dcode = "BA1001", .part = "BK00300101", .colourFlag = "1", .note = "N00301"});
  // open dates, the vehicle's colour
  inst.AddColour(kSection, "BA1001", "BK00300101", "71", kOpenFrom, kOpenTo, "A3F", "0", "", "ZCA3F0");
  // a dated variant of another colour, two rows of one variant
  inst.AddColour(kSection, "BA1001", "BK00300101", "72", "20040101", "20050630", "25D", "0", "", "ZC25D0");
  inst.AddColour(kSection, "BA1001", "BK00300101", "72", "20040101", "20050630", "PZ1", "0", "", "ZC25D0");
  // an interior variant open at one end, matching the interior colour
  inst.AddColour(kSection, "BA1001", "BK00300101", "81", "20040101", kOpenTo, "K11", "1", "", "ZCK110");
  // "###" fits every vehicle and is not shown as a code
  inst.AddColour(kSection, "BA1001", "BK00300101", "91", kOpenFrom, kOpenTo, "###", "0", "", "ZCA3F0");
  inst.AddColour(kSection, "BA1001", "BK00300101", "91", kOpenFrom, kOpenTo, "A3F", "0", "", "ZCA3F0");
  inst.AddNote("N00301", 1, "PAINTED");

  EXPECT_THAT(Build(inst),
              ElementsAre("H BA-1001 BUMPER (3)", "P BK0030010171 1", "D Exterior Color A3F BRILLIANT BLACK",
                          "N N00301", "P BK0030010181 1", "D Interior Color K11 BLACK CLOTH 040101-", "N N00301",
                          "P BK0030010191 1", "D Exterior Color A3F BRILLIANT BLACK", "N N00301"));

  // Without narrowing every variant is listed; the one of another colour does not apply.
  inst.Top().Vehicle().Job().Identified = false;
  // Without narrowing, variant 72 appears but is marked, and its two rows are joined into "25D
  // PZ1" with the dates 040101-050630.
  EXPECT_THAT(Build(inst),
              ElementsAre("H BA-1001 BUMPER (4)", "P BK0030010171 1", "D Exterior Color A3F BRILLIANT BLACK",
                          "N N00301", "P BK0030010172 1 x", "D Exterior Color 25D PZ1 CLASSIC RED 040101-050630",
                          "N N00301", "P BK0030010181 1", "D Interior Color K11 BLACK CLOTH 040101-", "N N00301",
                          "P BK0030010191 1", "D Exterior Color A3F BRILLIANT BLACK", "N N00301"));
}

// The vehicle has base J1 and exterior colour 25D, so the J2 row is skipped and the J1 row alone
// decides. ZC25D0 has no name added, which leaves the description ending in a blank.
TEST(PartsText, ColourVariantOfAnotherBaseSpecificationIsSkipped) {
  Installation inst;
  inst.Vehicle("20040301", {{"J1"}}, {}, "25D", "K11");
  inst.AddCallout(kFile, "1", "BA1001");
  inst.AddLine(kSection, {.dcode = "BA1001", .part = "BK00300101", .app = {.base = "J1"}, .colourFlag = "1"});
  // the first row belongs to another base code: it neither decides nor adds its colour
  inst.AddColour(kSection, "BA1001", "BK00300101", "72", kOpenFrom, kOpenTo, "A3F", "0", "J2", "ZC25D0");
  inst.AddColour(kSection, "BA1001", "BK00300101", "72", kOpenFrom, kOpenTo, "25D", "0", "J1", "ZC25D0");
  EXPECT_THAT(Build(inst), ElementsAre("H BA-1001  (1)", "P BK0030010172 1", "D Exterior Color 25D "));
}

}  // namespace
}  // namespace tarvo::test
