// TDataDCode: which part lines the multiple D-code search lists for each entered code, on which
// pictures, with which numbers, and how it marks what does not apply.
#include "support/names.h"
#include "viewer/browse/fixture.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// kOther sorts after kSection, which PartLinesAndTheirOrder relies on when it expects kOther's
// line last.
constexpr const char* kSection = "011010";
constexpr const char* kOther = "012010";

// The result lines as short texts: "<position> <D-code> <section>/<illustration> <number>"
// followed by " <marker>" when there is one and " x" when the line does not apply; a not-found
// line is "<position> ? <entered text>".
std::vector<std::string> Describe(const std::vector<TSrchListRec>& lines) {
  // The number column is CurrentNumber(). The expectations below compare it with the superseded
  // number wherever a chain was followed, and with the listed or converted number otherwise.
  std::vector<std::string> out;
  for (const TSrchListRec& r : lines) {
    // A not-found line has no section or picture, so only its position and the entered text stored
    // in Dcode are printed.
    if (r.NotFound) {
      out.push_back(std::to_string(r.Position) + " ? " + r.Dcode);
      continue;
    }
    out.push_back(std::to_string(r.Position) + " " + r.Dcode + " " + r.SectionNo + "/" + r.IllustNo + " " +
                  r.CurrentNumber() + (r.Marker.empty() ? "" : " " + r.Marker) + (r.Applicable ? "" : " x"));
  }
  return out;
}

// Each call uses a fresh TDataDCode on the installation's top screen, so no result from an earlier
// search can leak in.
std::vector<std::string> Search(Installation& inst, const std::vector<std::string>& boxes) {
  TDataDCode d(inst.Top());
  d.RunDCodeSearch(boxes);
  return Describe(d.Results());
}

// A catalogue with a few D-codes in one section with one illustration that calls them out.
void SmallCatalogue(Installation& inst) {
  // The section picture is K010000, and the one illustration 00010 uses file K010001.
  inst.AddSection(kSection, "K010000");
  inst.AddFigure(kSection, "00010", "K010001", "HEAD");
  inst.AddSectionName(kSection, "ENGINE");
  for (const char* d : {"EA1001", "EA1002", "EA1101", "EB1001"}) {
    // The part number is "BK", then the D-code from its third character on, then "01"; EA1001
    // gives BK + 1001 + 01 = BK100101. EA1001 and EB1001 therefore share BK100101.
    inst.AddLine(kSection, {.dcode = d, .part = std::string("BK") + (d + 2) + "01"});
    inst.AddCallout("K010001", "1", d);
  }
}

// ---- matching -----------------------------------------------------------------------------------

struct MatchCase {
  // The test name of the instance, passed to CaseName.
  const char* name;
  std::vector<std::string> boxes;
  std::vector<std::string> lines;
};

// The matching is prefix matching on the trimmed text. For example, "EA10" takes EA1001 and EA1002
// but not EA1101, while "_", "%" and lower case are matched literally and so find nothing.
const MatchCase kMatchCases[] = {
    {"SixCharactersMatchOnlyThemselves", {"EA1001"}, {"1 EA1001 011010/00010 BK100101"}},
    {"FourCharactersMatchEveryDcodeStartingWithThem",
     {"EA10"},
     {"1 EA1001 011010/00010 BK100101", "1 EA1002 011010/00010 BK100201"}},
    {"TwoCharacters", {"EB"}, {"1 EB1001 011010/00010 BK100101"}},
    {"BlanksAroundAreTrimmed", {"  EA1002 "}, {"1 EA1002 011010/00010 BK100201"}},
    {"NoResultGivesOneLineWithTheTextAtItsPosition",
     {"EA1001", " ZZ99 "},
     {"1 EA1001 011010/00010 BK100101", "2 ? ZZ99"}},
    {"WildcardsAreSearchedAsTyped", {"EA_0", "%"}, {"1 ? EA_0", "2 ? %"}},
    {"LowerCaseIsNotUpperCase", {"ea1001"}, {"1 ? ea1001"}},
    {"EmptyBoxesKeepTheirPositions",
     {"", "EA1101", "   ", "EB1001"},
     {"2 EA1101 011010/00010 BK110101", "4 EB1001 011010/00010 BK100101"}},
    {"ADuplicateIsSearchedAgainAtItsPosition",
     {"EA1001", "EA1001"},
     {"1 EA1001 011010/00010 BK100101", "2 EA1001 011010/00010 BK100101"}},
    {"LinesOfAPositionAreInDcodeOrder",
     {"E"},
     {"1 EA1001 011010/00010 BK100101", "1 EA1002 011010/00010 BK100201", "1 EA1101 011010/00010 BK110101",
      "1 EB1001 011010/00010 BK100101"}},
};

class DCodeMatching : public ::testing::TestWithParam<MatchCase> {};

// Each case builds its own installation, so cases cannot see each other's data.
TEST_P(DCodeMatching, ListsTheLinesOfEachPosition) {
  Installation inst;
  SmallCatalogue(inst);
  EXPECT_THAT(Search(inst, GetParam().boxes), ElementsAreArray(GetParam().lines));
}

// This instantiates one test per entry of kMatchCases.
INSTANTIATE_TEST_SUITE_P(Cases, DCodeMatching, ::testing::ValuesIn(kMatchCases), CaseName);

// With 100 boxes, index 98 holds the unknown code. A null EntryProblem means the entry is
// accepted.
TEST(DCodeSearch, AHundredCodesAtMost) {
  Installation inst;
  SmallCatalogue(inst);
  std::vector<std::string> boxes(100, "EA1001");
  boxes[98] = "ZZ9999";
  EXPECT_EQ(TDataDCode::EntryProblem(boxes), nullptr);
  TDataDCode d(inst.Top());
  d.RunDCodeSearch(boxes);
  // Each EA1001 box gives one line and the unknown box its not-found line, so there is exactly one
  // line per box.
  ASSERT_EQ(d.Results().size(), 100u);
  // Positions are one-based box numbers: index 98 is position 99. The not-found line does not
  // shift the later positions.
  EXPECT_EQ(d.Results()[98].Position, 99);
  EXPECT_TRUE(d.Results()[98].NotFound);
  EXPECT_EQ(d.Results()[99].Position, 100);
  EXPECT_EQ(d.Results()[99].Dcode, "EA1001");

  // At 101 boxes, EntryProblem reports kTooMany, and RunDCodeSearch refuses the same input by
  // throwing rather than cutting it down.
  boxes.push_back("EA1002");
  EXPECT_STREQ(TDataDCode::EntryProblem(boxes), dcodemsg::kTooMany);
  EXPECT_THROW(d.RunDCodeSearch(boxes), std::length_error);
  // Blank-only boxes and an empty list both count as no entry.
  EXPECT_STREQ(TDataDCode::EntryProblem({"", "  "}), dcodemsg::kNoEntry);
  EXPECT_STREQ(TDataDCode::EntryProblem({}), dcodemsg::kNoEntry);
}

TEST(DCodeSearch, ClearResultsAndASecondSearchReplaceTheList) {
  Installation inst;
  SmallCatalogue(inst);
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA10"});
  EXPECT_EQ(d.Results().size(), 2u);
  // A second search replaces both the lines and the entries of the first; it does not append to
  // them.
  d.RunDCodeSearch({"EB1001"});
  EXPECT_THAT(Describe(d.Results()), ElementsAre("1 EB1001 011010/00010 BK100101"));
  EXPECT_THAT(d.Entries(), ElementsAre("EB1001"));
  d.ClearResults();
  EXPECT_THAT(d.Results(), IsEmpty());
}

// ---- pictures -----------------------------------------------------------------------------------

TEST(DCodeSearch, APartCalledOutOnTwoIllustrationsGivesALineForEach) {
  // Illustration 00030 does not call the part out, and the section picture is ignored because the
  // section has illustrations. So only 00010 and 00020 give lines.
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddSectionName(kSection, "ENGINE");
  inst.AddFigure(kSection, "00010", "K010001", "HEAD");
  inst.AddFigure(kSection, "00020", "K010002", "BLOCK");
  inst.AddFigure(kSection, "00030", "K010003", "COVER");  // does not call it out
  inst.AddName("EA1001", "GASKET");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .qty = 2, .qtyKey = "A"});
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddCallout("K010002", "1", "EA1001");
  inst.AddCallout("K010000", "1", "EA1001");  // the section picture is not looked at
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA1001"});
  EXPECT_THAT(Describe(d.Results()),
              ElementsAre("1 EA1001 011010/00010 BK00100101", "1 EA1001 011010/00020 BK00100101"));
  const TSrchListRec& r = d.Results()[1];
  EXPECT_EQ(r.FileName, "K010002");
  EXPECT_EQ(r.SectionName, "ENGINE");
  EXPECT_EQ(r.IllustName, "BLOCK");
  EXPECT_EQ(r.PartName, "GASKET");
  EXPECT_EQ(r.QtyKey, "A");
  EXPECT_EQ(r.Qty, 2);
  // Without a supersession step, the ratio stays 1.
  EXPECT_EQ(r.Ratio, 1);
}

// Without illustrations, each distinct section picture gives one line and an empty picture gives
// none. The illustration column is then empty, hence "011010/ ".
TEST(DCodeSearch, ASectionWithoutIllustrationsListsItsOwnPictures) {
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddSection(kSection, "K010009");  // a second body
  inst.AddSection(kSection, "K010009");  // the same picture once
  inst.AddSection(kSection, "");         // no picture
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddCallout("K010000", "1", "EA1001");
  inst.AddCallout("K010009", "1", "EA1001");
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA1001"});
  EXPECT_THAT(Describe(d.Results()), ElementsAre("1 EA1001 011010/ BK00100101", "1 EA1001 011010/ BK00100101"));
  EXPECT_EQ(d.Results()[0].FileName, "K010000");
  EXPECT_EQ(d.Results()[1].FileName, "K010009");
}

// Part kind and callouts: kind "0" needs a D-code callout, other kinds a part-number callout or
// else a D-code callout, an empty kind none at all.
TEST(DCodeSearch, CalloutsByPartKind) {
  // The expected list traces as follows: the kind "0" line is dropped for lacking a D-code
  // callout, the kind "1" line is kept by its number, the empty kind is kept unconditionally,
  // EA1002 is kept through its D-code, and EA1003 is dropped.
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddFigure(kSection, "00010", "K010001", "HEAD");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .kind = "0"});  // only its number called out
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102", .kind = "1"});  // by its number
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100103", .kind = ""});   // no callout needed
  inst.AddLine(kSection, {.dcode = "EA1002", .part = "BK00100201", .kind = "1"});  // by its D-code
  inst.AddLine(kSection, {.dcode = "EA1003", .part = "BK00100301", .kind = "1"});  // not called out
  inst.AddCallout("K010001", "2", "BK00100101");
  inst.AddCallout("K010001", "2", "BK00100102");
  inst.AddCallout("K010001", "1", "EA1002");
  EXPECT_THAT(Search(inst, {"EA10"}),
              ElementsAre("1 EA1001 011010/00010 BK00100102", "1 EA1001 011010/00010 BK00100103",
                          "1 EA1002 011010/00010 BK00100201"));
}

// ---- numbers ------------------------------------------------------------------------------------

TEST(DCodeSearch, ConversionThenSupersessionKeepsTheNumberItStartedFrom) {
  // BK00100101 is listed itself and through both conversions. KS00100101 is followed through steps
  // A (ratio -2) and L (ratio 2) to KS00100103, keeping the last ratio 2; KS00100199 takes marker
  // L from the first row. Lines sharing a full number are ordered by marker: none, L, S.
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddFigure(kSection, "00010", "K010001", "HEAD");
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .qty = 3});
  inst.AddConversion("BK00100101", "KS00100101", "1", "L");  // listed as well
  inst.AddConversion("BK00100101", "KS00100199", "0", "0");  // a second row: the first row's kind
  inst.AddStep("KS00100101", "KS00100102", "A", -2);
  inst.AddStep("KS00100102", "KS00100103", "L", 2);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102"});
  inst.AddStep("BK00100102", "BK00100109", "C");  // a type that is not followed
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100103"});
  // The stop-flagged step is not taken, so BK00100103 stays as listed.
  inst.AddStep("BK00100103", "BK00100109", "A", 1, "1");  // stop flag: not followed
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100104"});
  inst.AddStep("BK00100104", "BK00100105", "A");
  inst.AddStep("BK00100105", "BK00100106", "I");                      // ends the chain with a message
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "#K00100105"});  // "#" without conversion: never
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA1001"});
  ASSERT_TRUE(d.SupersessionOn());
  EXPECT_THAT(Describe(d.Results()),
              ElementsAre("1 EA1001 011010/00010 BK00100101", "1 EA1001 011010/00010 KS00100199 L",
                          "1 EA1001 011010/00010 KS00100103 S", "1 EA1001 011010/00010 BK00100102",
                          "1 EA1001 011010/00010 BK00100103", "1 EA1001 011010/00010 BK00100105 S"));
  const std::vector<TSrchListRec>& r = d.Results();
  // As listed: the catalogue's number, no supersession.
  EXPECT_EQ(r[0].Number, "BK00100101");
  EXPECT_EQ(r[0].SSTypeRead, "");
  // Converted, superseded twice: the converted number it started from, the last ratio.
  EXPECT_EQ(r[2].FullNumber, "BK00100101");
  EXPECT_EQ(r[2].Number, "KS00100101");
  EXPECT_EQ(r[2].NewNumber, "KS00100103");
  EXPECT_EQ(r[2].Ratio, 2);
  EXPECT_EQ(r[2].SSTypeFollowed, "L");
  // The second conversion row: the first row's kind as its marker.
  EXPECT_EQ(r[1].Number, "KS00100199");
  EXPECT_EQ(r[1].NewNumber, "");
  // Unchanged: the type read, no stop flag even where one was seen.
  EXPECT_EQ(r[3].SSTypeRead, "C");
  EXPECT_EQ(r[4].SSTypeRead, "A");
  EXPECT_FALSE(r[4].StopFlag);
  EXPECT_EQ(r[5].Number, "BK00100104");
  EXPECT_EQ(r[5].SSTypeFollowed, "I");
}

// The first step changes BK00100101 to BK00100102. The next step carries a stop flag, so it is not
// taken; because the number did change, StopFlag is recorded, and Number keeps the number the
// chain started from.
TEST(DCodeSearch, StopFlagIsRecordedWhenTheNumberChanged) {
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddCallout("K010000", "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddStep("BK00100101", "BK00100102", "A");
  inst.AddStep("BK00100102", "BK00100103", "A", 1, "1");
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA1001"});
  ASSERT_THAT(Describe(d.Results()), ElementsAre("1 EA1001 011010/ BK00100102 S"));
  EXPECT_TRUE(d.Results()[0].StopFlag);
  EXPECT_EQ(d.Results()[0].Number, "BK00100101");
}

TEST(DCodeSearch, WithoutSupersessionDataNumbersStayAsListed) {
  // Supersession is turned off in two ways: by the setting "N", or by having no supersession
  // table. The step is only added when the table exists.
  for (const Settings& s : {Settings{.hiseibi = "N"}, Settings{.supersessionTable = false}}) {
    Installation inst(s);
    inst.AddSection(kSection, "K010000");
    inst.AddCallout("K010000", "1", "EA1001");
    inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
    inst.AddConversion("BK00100101", "KS00100101", "0", "R");
    if (s.supersessionTable) inst.AddStep("KS00100101", "KS00100102", "A", 2);
    TDataDCode d(inst.Top());
    d.RunDCodeSearch({"EA1001"});
    EXPECT_FALSE(d.SupersessionOn());
    // The conversion still applies, with marker R. The step is ignored, so the ratio stays 1.
    ASSERT_THAT(Describe(d.Results()), ElementsAre("1 EA1001 011010/ KS00100101 R"));
    EXPECT_EQ(d.Results()[0].Ratio, 1);
  }
}

TEST(DCodeSearch, AHashNumberWithoutConversionLeavesTheNotFoundLine) {
  Installation inst;
  inst.AddSection(kSection, "K010000");
  inst.AddCallout("K010000", "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "#K00100101"});
  // The "#" line gives no line of its own, so the position falls back to its not-found line.
  EXPECT_THAT(Search(inst, {"EA1001"}), ElementsAre("1 ? EA1001"));
}

// Rows are one part line while section, D-code, part number, quantity key and quantity are
// equal, wherever they stand in the section; lines are ordered by position, D-code, section,
// illustration, full number and marker.
TEST(DCodeSearch, PartLinesAndTheirOrder) {
  // kOther is added first yet listed last, because lines are ordered by section. Illustration
  // 00020 is added before 00010 yet listed after it.
  Installation inst;
  for (const char* s : {kOther, kSection}) {
    inst.AddSection(s, std::string("K") + (s + 1));
    inst.AddCallout(std::string("K") + (s + 1), "1", "EA1001");
  }
  inst.AddFigure(kSection, "00020", "K010002", "B");
  inst.AddFigure(kSection, "00010", "K010001", "A");
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddCallout("K010002", "1", "EA1001");
  inst.AddLine(kOther, {.dcode = "EA1001", .part = "BK00100109"});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102"});
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .qty = 2});
  // This third row equals the first BK00100102 row in every key field, so the two rows give one
  // line.
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100102"});  // merges with the first row of its number
  EXPECT_THAT(Search(inst, {"ZZ", "EA1001"}),
              ElementsAre("1 ? ZZ", "2 EA1001 011010/00010 BK00100101", "2 EA1001 011010/00010 BK00100102",
                          "2 EA1001 011010/00020 BK00100101", "2 EA1001 011010/00020 BK00100102",
                          "2 EA1001 012010/ BK00100109"));
}

// ---- applicability ------------------------------------------------------------------------------

struct AppCase {
  // The test name of the instance, passed to CaseName.
  const char* name;
  bool vehicle;    // a vehicle with a model
  bool narrowing;  // the identified flag
  // These are the applicability of the section, the illustration and the part line; an empty App
  // places no condition.
  App section, figure, line;
  std::vector<std::string> lines;
};

const App kSunroof{.options = {"SUNRF1"}};  // the vehicle's option
const App kFogLamp{.options = {"FOGLP1"}};  // not the vehicle's
const App kOtherBase{.base = "J2"};         // no option set has it

// The vehicle built in ListsAndMarks has base J1 with option SUNRF1, so kSunroof applies and
// kFogLamp does not. A line from 20050101 starts after the vehicle's 20040301, so it does not
// apply either.
const AppCase kAppCases[] = {
    {"NoVehicleEverythingApplies", false, false, kFogLamp, kFogLamp, kFogLamp, {"1 EA1001 011010/00010 BK00100101"}},
    {"VehicleApplies", true, true, kSunroof, kSunroof, kSunroof, {"1 EA1001 011010/00010 BK00100101"}},
    {"NarrowingDropsALineThatDoesNotApply", true, true, {}, {}, kFogLamp, {"1 ? EA1001"}},
    {"NarrowingOffMarksIt", true, false, {}, {}, kFogLamp, {"1 EA1001 011010/00010 BK00100101 x"}},
    {"NarrowingDropsASectionThatDoesNotApply", true, true, kFogLamp, {}, {}, {"1 ? EA1001"}},
    {"NarrowingOffMarksItsLines", true, false, kFogLamp, {}, {}, {"1 EA1001 011010/00010 BK00100101 x"}},
    {"NarrowingDropsAnIllustrationThatDoesNotApply", true, true, {}, kFogLamp, {}, {"1 ? EA1001"}},
    {"NarrowingOffMarksItsLine", true, false, {}, kFogLamp, {}, {"1 EA1001 011010/00010 BK00100101 x"}},
    {"ABaseCodeNoOptionSetHasNeverApplies", true, false, {}, {}, kOtherBase, {"1 EA1001 011010/00010 BK00100101 x"}},
    {"LineOffDateOutsideTheLine", true, true, {}, {}, {.from = "20050101"}, {"1 ? EA1001"}},
};

class DCodeApplicability : public ::testing::TestWithParam<AppCase> {};

TEST_P(DCodeApplicability, ListsAndMarks) {
  const AppCase& c = GetParam();
  Installation inst;
  if (c.vehicle) inst.Vehicle("20040301", {{"J1", "SUNRF1"}});
  // The identified flag is set even when no vehicle is built; the first case shows that everything
  // then applies anyway.
  inst.Top().Vehicle().Job().Identified = c.narrowing;
  inst.AddSection(kSection, "K010000", c.section);
  inst.AddFigure(kSection, "00010", "K010001", "HEAD", c.figure);
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = c.line});
  inst.AddCallout("K010001", "1", "EA1001");
  EXPECT_THAT(Search(inst, {"EA1001"}), ElementsAreArray(c.lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, DCodeApplicability, ::testing::ValuesIn(kAppCases), CaseName);

// A part line applies when one of its rows does; a section's pictures are those that apply (or
// all with narrowing off), and its section pictures only when no illustration is listed.
TEST(DCodeSearch, RowsOfAPartLineAndPicturesOfASection) {
  // The part line has two rows, and the sunroof row makes the whole line apply. Illustration 00020
  // has two rows, and the applicable one supplies the file K010003 and its name. The section
  // picture is skipped because an illustration is listed.
  for (const bool narrowing : {true, false}) {
    Installation inst;
    inst.Vehicle("20040301", {{"J1", "SUNRF1"}});
    inst.Top().Vehicle().Job().Identified = narrowing;
    inst.AddSection(kSection, "K010000");
    inst.AddFigure(kSection, "00010", "K010001", "HEAD", kFogLamp);
    inst.AddFigure(kSection, "00020", "K010002", "HEAD (FOG)", kFogLamp);
    inst.AddFigure(kSection, "00020", "K010003", "HEAD (SUNROOF)", kSunroof);  // the illustration's applicable row
    inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = kFogLamp});
    inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .app = kSunroof});
    for (const char* f : {"K010000", "K010001", "K010002", "K010003"}) inst.AddCallout(f, "1", "EA1001");
    TDataDCode d(inst.Top());
    d.RunDCodeSearch({"EA1001"});
    if (narrowing) {
      ASSERT_THAT(Describe(d.Results()), ElementsAre("1 EA1001 011010/00020 BK00100101"));
      EXPECT_EQ(d.Results()[0].FileName, "K010003");
      EXPECT_EQ(d.Results()[0].IllustName, "HEAD (SUNROOF)");
    } else {
      // With narrowing off, illustration 00010 (fog lamp only) is still listed, but marked as not
      // applying.
      EXPECT_THAT(Describe(d.Results()),
                  ElementsAre("1 EA1001 011010/00010 BK00100101 x", "1 EA1001 011010/00020 BK00100101"));
    }
  }
}

TEST(DCodeSearch, ColourVariants) {
  for (const bool narrowing : {true, false}) {
    Installation inst;
    inst.Vehicle("20040301", {{"J1"}}, {}, "A3F", "K11");
    inst.Top().Vehicle().Job().Identified = narrowing;
    inst.AddSection(kSection, "K010000");
    inst.AddCallout("K010000", "1", "BA1001");
    inst.AddCallout("K010000", "1", "BA1002");
    // The part line itself does not apply; the colours are matched all the same.
    inst.AddLine(kSection, {.dcode = "BA1001", .part = "BK00300101", .app = kFogLamp, .colourFlag = "1"});
    inst.AddLine(kSection, {.dcode = "BA1002", .part = "BK00300201", .colourFlag = "1"});
    inst.AddColour(kSection, "BA1002", "BK00300201", "71", kOpenFrom, kOpenTo, "A3F");
    inst.AddColour(kSection, "BA1002", "BK00300201", "72", kOpenFrom, kOpenTo, "25D");
    inst.AddColour(kSection, "BA1002", "BK00300201", "81", kOpenFrom, kOpenTo, "K11", "1");
    inst.AddColour(kSection, "BA1002", "BK00300201", "91", kOpenFrom, kOpenTo, "");  // no colour: never listed
    inst.AddColour(kSection, "BA1001", "BK00300101", "71", kOpenFrom, kOpenTo, "A3F");
    // The conversion key is the coloured number, so it applies only to the 81 variant.
    inst.AddConversion("BK0030020181", "KS0030020181", "0", "L");
    const std::vector<std::string> lines = Search(inst, {"BA10"});
    // With narrowing, BA1001 is dropped because its line does not apply, and the 72 variant is
    // dropped too. With narrowing off, both are listed but marked.
    if (narrowing)
      EXPECT_THAT(lines, ElementsAre("1 BA1002 011010/ BK0030020171", "1 BA1002 011010/ KS0030020181 L"));
    else
      EXPECT_THAT(lines, ElementsAre("1 BA1001 011010/ BK0030010171 x", "1 BA1002 011010/ BK0030020171",
                                     "1 BA1002 011010/ BK0030020172 x", "1 BA1002 011010/ KS0030020181 L"));
  }
}

// Outside the home market the conversions and bulletin relations are the local folder's.
TEST(DCodeSearch, OtherMarketReadsTheLocalConversionsAndRelations) {
  // With market EUR, the conversion added through AddConversion is not used. Only the local tables
  // written below count.
  Installation inst(Settings{.market = "EUR"});
  inst.AddSection(kSection, "K010000");
  inst.AddCallout("K010000", "1", "EA1001");
  inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddConversion("BK00100101", "KS00100101", "0", "R");  // the CD's table: not read here
  db::Table local = inst.LocalTable(tbl::BTCEPCR);
  // Rows are added for GB and for FR, but the expected result shows only the GB conversion.
  for (const char* country : {"GB", "FR"})
    local.append({{fld::XC26EDST, country},
                  {fld::XC26ALAA, "1"},
                  {fld::XC26PN12, "BK00100101"},
                  {fld::XC26PN30, std::string("BK00100101-") + country},
                  {fld::XC26DISP, "0"},
                  {fld::XC26PNF1, "L"},
                  {fld::XC26EUGR, "A"}});
  inst.LocalTable(tbl::BTCEBRT)
      .append({{fld::XC26EDST, "GB"},
               {fld::XC26ALAA, "1"},
               {fld::XC26GPCG, kCatalogue},
               {fld::XC26PSNO, kSection},
               {fld::XC26APRT, "BK00100101-GB"},
               {fld::PCGBLTNO, "PB01"}});
  TDataDCode d(inst.Top());
  d.RunDCodeSearch({"EA1001"});
  // The local conversion gives BK00100101-GB with marker L, and the local relation table links
  // that number to kSection.
  EXPECT_THAT(Describe(d.Results()), ElementsAre("1 EA1001 011010/ BK00100101-GB L"));
  EXPECT_TRUE(d.HasBulletinRelation(kSection, "BK00100101-GB"));
}

// ---- look-ups of the selection screen -----------------------------------------------------------

TEST(DCodeSearch, BulletinRelationsOfTheCatalogue) {
  // Relations are looked up for the installation's own catalogue, kCatalogue, and for the exact
  // section value. A row under another catalogue is never found, even with the section "ALL".
  Installation inst;
  inst.AddRelation(kCatalogue, kSection, "BK00100101");
  inst.AddRelation(kCatalogue, "SVCBLT", "BK00100102");
  inst.AddRelation("OTHER1", "ALL", "BK00100103");  // another catalogue's
  TDataDCode d(inst.Top());
  EXPECT_TRUE(d.HasBulletinRelation(kSection, "BK00100101"));
  EXPECT_FALSE(d.HasBulletinRelation(kOther, "BK00100101"));
  EXPECT_TRUE(d.HasBulletinRelation("SVCBLT", "BK00100102"));
  EXPECT_FALSE(d.HasBulletinRelation("ALL", "BK00100103"));
}

TEST(DCodeSearch, MemosAgainstTheMonthOfCreation) {
  Installation inst;
  inst.AddMemo(kCatalogue, "A", "00001", kSection, "EA1001", "BK00100101", "1", 2, "0", "202405", "CHECK");
  inst.AddMemo("ALL", "A", "00002", "", "", "BK00100102", "", 0, "1", "202405", "AFTER C");
  TDataDCode d(inst.Top());
  // The clock is replaceable, so the month used for memos is fixed. CurrentYearMonth renders it as
  // six digits, year then month.
  d.SetClock([] { return QDateTime(QDate(2024, 5, 31), QTime(12, 0)); });
  EXPECT_EQ(d.CurrentYearMonth(), "202405");
  // The position memo matches on section, D-code, the number 2, "1" and the part number; changing
  // 2 to 3 stops the match.
  EXPECT_TRUE(d.HasPositionMemo(kSection, "EA1001", 2, "1", "BK00100101"));
  EXPECT_FALSE(d.HasPositionMemo(kSection, "EA1001", 3, "1", "BK00100101"));
  EXPECT_TRUE(d.HasNumberMemo("BK00100102", "C", false));
  EXPECT_FALSE(d.HasNumberMemo("BK00100102", "C", true));
  EXPECT_FALSE(d.HasNumberMemo("BK00100102", "A", false));
  // Moving the clock into the next month makes the position memo, written for the previous month,
  // no longer count.
  d.SetClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
  EXPECT_FALSE(d.HasPositionMemo(kSection, "EA1001", 2, "1", "BK00100101"));
}

}  // namespace
}  // namespace tarvo::test
