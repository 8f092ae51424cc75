// The link program's send planner and link files, headless: batches by lines per send with the
// header first and the trailer last, the keystrokes, clipboard text and arguments a press makes,
// the reading of the link files, and which window is the target.
#include "dmsbridge/linkplan.h"
#include "dmsbridge/linksink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/names.h"

namespace tarvo {
namespace {

using Kind = TLinkEvent::Kind;

// Builds one format item from its section kind, instruction code and optional literal.
TDmsItem Item(const char* kind, const char* code, const char* data = "") {
  return TDmsItem{.Kind = kind, .Code = code, .Data = data};
}

// n body records, where record i (counting from 1) holds the fields "Pi" and "i".
std::vector<TLinkRecord> Bodies(int n) {
  std::vector<TLinkRecord> out;
  for (int i = 1; i <= n; ++i) out.push_back({"P" + std::to_string(i), std::to_string(i)});
  return out;
}

// A keyboard or clipboard format: header "HDR" Return, body part number Tab quantity Return,
// trailer "END".
TLinkDefinition Batches(TLinkType type, std::optional<int> lines) {
  // Codes 90 with data "HDR" and "END" are literals, 71 is Return, 70 is Tab, and 20 and 23 are
  // the record's first and second fields.
  TLinkDefinition d;
  d.Type = type;
  d.Name = "DMS";
  d.Window = "PARTS";
  d.LinesPerSend = lines;
  d.CodePage = "CP1252";
  d.Header = {Item("H", "90", "HDR"), Item("H", "71")};
  d.Body = {Item("B", "20"), Item("B", "70"), Item("B", "23"), Item("B", "71")};
  d.Trailer = {Item("T", "90", "END")};
  return d;
}

// One batching scenario. counts are the body records each press must carry; counters and captions
// are the expected state after each press.
struct BatchCase {
  const char* name;
  TLinkType type;
  std::optional<int> lines;
  int bodies;
  std::vector<int> counts;  // body records per press
  std::vector<std::string> counters;
  std::vector<std::string> captions;  // after each press
};

// 25 records at 10 per send split into 10, 10 and 5, and the caption reads "Continue" after each
// press. A single batch, whether unlimited or exactly full, keeps "Batch Copy". With no bodies
// there is still one press carrying the header and trailer.
const BatchCase kBatchCases[] = {
    {"Keyboard25By10",
     TLinkType::Keyboard,
     10,
     25,
     {10, 10, 5},
     {" 10 /  25", " 20 /  25", " 25 /  25"},
     {"Continue", "Continue", "Continue"}},
    {"Clipboard25By10",
     TLinkType::Clipboard,
     10,
     25,
     {10, 10, 5},
     {" 10 /  25", " 20 /  25", " 25 /  25"},
     {"Continue", "Continue", "Continue"}},
    {"AllAtOnce", TLinkType::Keyboard, std::nullopt, 3, {3}, {"  3 /   3"}, {"Batch Copy"}},
    {"ExactlyOneBatch", TLinkType::Clipboard, 5, 5, {5}, {"  5 /   5"}, {"Batch Copy"}},
    {"NoBodyRecords", TLinkType::Keyboard, 10, 0, {0}, {"  0 /   0"}, {"Batch Copy"}},
};

class LinkBatches : public ::testing::TestWithParam<BatchCase> {};

TEST_P(LinkBatches, HeaderFirstTrailerLastThenTheButtonIsDisabled) {
  const BatchCase& c = GetParam();
  // Header and trailer each have one empty record, so their items produce only their literals.
  TLinkRecords records{.Header = {{}}, .Body = Bodies(c.bodies), .Trailer = {{}}};
  TLinkPlanner p(Batches(c.type, c.lines), records);
  // The expected text pads the total to width 3: 25 gives "  0 /  25" and 3 gives "  0 /   3".
  EXPECT_EQ(p.CounterText(), "  0 / " + std::string(c.bodies < 10 ? "  " : " ") + std::to_string(c.bodies));
  EXPECT_STREQ(p.ButtonCaption(), "Batch Copy");
  for (std::size_t i = 0; i < c.counts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(p.ButtonEnabled());
    const std::optional<TLinkPress> press = p.Next();
    ASSERT_TRUE(press);
    EXPECT_EQ(press->Count, c.counts[i]);
    EXPECT_EQ(press->Header, i == 0);
    EXPECT_EQ(press->Trailer, i + 1 == c.counts.size());
    // What the press sends, in the clerk's terms: the header line, the parts, the trailer.
    std::string expected = i == 0 ? "HDR\r" : "";
    for (int r = press->First; r < press->First + press->Count; ++r)
      expected += "P" + std::to_string(r + 1) + "\t" + std::to_string(r + 1) + "\r";
    if (i + 1 == c.counts.size()) expected += "END";
    if (c.type == TLinkType::Clipboard) {
      EXPECT_EQ(press->Clipboard, expected);
      EXPECT_TRUE(press->Events.empty());
    } else {
      // Events are mapped back to text: Text as it is, the Tab and Return keys as \t and \r, and
      // any other event as "?", which makes the comparison fail.
      std::string typed;
      for (const TLinkEvent& e : press->Events)
        typed += e.What == Kind::Text ? e.Text : e.Text == "Tab" ? "\t" : e.Text == "Return" ? "\r" : "?";
      EXPECT_EQ(typed, expected);
    }
    p.Done(*press);
    EXPECT_EQ(p.CounterText(), c.counters[i]);
    EXPECT_STREQ(p.ButtonCaption(), c.captions[i].c_str());
  }
  // Once every record is done, the button is disabled and Next yields no press.
  EXPECT_FALSE(p.ButtonEnabled());
  EXPECT_FALSE(p.Next());
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkBatches, ::testing::ValuesIn(kBatchCases), test::CaseName);

TEST(LinkPress, ClipboardTextHasTabsAndCarriageReturnsOnly) {
  // Without header or trailer items, the clipboard holds only the body records.
  TLinkDefinition d = Batches(TLinkType::Clipboard, std::nullopt);
  d.Header.clear();
  d.Trailer.clear();
  TLinkPlanner p(d, {.Body = {{"P1", "2"}, {"P2", "5"}}});
  EXPECT_EQ(p.Next()->Clipboard, "P1\t2\rP2\t5\r");
}

// Code 60 gives a function key and then a wait of SleepSeconds. Codes 20 and 22 give the first and
// second fields, and 90 gives a literal; adjacent text merges into one event. 61 gives Ctrl with
// the letter in upper case, 91 gives a hexadecimal character read through the code page, and 70
// and 71 give Tab and Return. The items 91 "4g" and 60 "13" add nothing to the expected list.
TEST(LinkPress, KeyboardEventsOfEveryInstruction) {
  TLinkDefinition d;
  d.Type = TLinkType::Keyboard;
  d.SleepSeconds = 2;
  d.CodePage = "CP1252";
  d.Body = {Item("B", "60", "5"),  Item("B", "20"),       Item("B", "90", "/"),  Item("B", "22"),
            Item("B", "61", "s"),  Item("B", "91", "41"), Item("B", "91", "E9"), Item("B", "91", "4g"),
            Item("B", "60", "13"), Item("B", "70"),       Item("B", "71")};
  // More values than data items: the rest is not used; fewer would give empty values.
  TLinkPlanner p(d, {.Body = {{"P1", "Oil filter", "spare"}}});
  const std::vector<TLinkEvent> expected = {
      {Kind::Key, "F5", 0},         {Kind::Wait, "", 2},   {Kind::Text, "P1/Oil filter", 0}, {Kind::Ctrl, "S", 0},
      {Kind::Text, "A\xC3\xA9", 0}, {Kind::Key, "Tab", 0}, {Kind::Key, "Return", 0}};
  EXPECT_EQ(p.Next()->Events, expected);
}

// With MenuPricing set, the item codes are read as hexadecimal instructions.
TEST(LinkPress, MenuPricingCodesAreHexadecimal) {
  TLinkDefinition d;
  d.Type = TLinkType::Clipboard;
  d.MenuPricing = true;
  d.CodePage = "CP1252";
  // B1 OpeCode_PartsNo, 46 Tab, B6 Qty, 5A literal, 47 Return.
  d.Body = {Item("B", "B1"), Item("B", "46"), Item("B", "B6"), Item("B", "5A", "pcs"), Item("B", "47")};
  // The 5A literal "pcs" follows the quantity directly, and 47 closes the record with a CR.
  TLinkPlanner p(d, {.Body = {{"OP-1", "3"}}});
  EXPECT_EQ(p.Next()->Clipboard, "OP-1\t3pcs\r");
}

// Each press starts the program once for one record. Items 20, 70 and 23 would give first field,
// Tab, second field, yet the expected arguments hold no Tab.
TEST(LinkPress, ProgramStartGivesOneArgumentPerValueAndOneRecordPerPress) {
  TLinkDefinition d;
  d.Type = TLinkType::ProgramStart;
  d.Program = "dmsimport";
  d.CodePage = "CP1252";
  d.Parameter = {Item("P", "20"), Item("P", "70"), Item("P", "23"), Item("P", "90", "/Q")};
  TLinkPlanner p(d, {.Parameter = {{"P1", "2"}, {"OIL FILTER 1", ""}}});
  EXPECT_STREQ(p.ButtonCaption(), "Link");
  std::optional<TLinkPress> first = p.Next();
  EXPECT_EQ(first->Arguments, (std::vector<std::string>{"P1", "2", "/Q"}));
  p.Done(*first);
  EXPECT_EQ(p.CounterText(), "  1 /   2");
  EXPECT_TRUE(p.ButtonEnabled());
  // A value with blanks stays one argument; an empty value is an empty argument in its place.
  std::optional<TLinkPress> second = p.Next();
  EXPECT_EQ(second->Arguments, (std::vector<std::string>{"OIL FILTER 1", "", "/Q"}));
  p.Done(*second);
  EXPECT_STREQ(p.ButtonCaption(), "Link");
  EXPECT_FALSE(p.ButtonEnabled());

  // Without a program there is nothing to press.
  d.Program.clear();
  // A program-start format with an empty program name never enables the button.
  EXPECT_FALSE(TLinkPlanner(d, {.Parameter = {{"P1", "2"}}}).ButtonEnabled());
}

// Lines end in CR LF or LF, and a last line without an ending still counts. A trailing Tab gives
// an empty field, and the bytes are converted from the code page to UTF-8.
TEST(LinkFiles, RecordsOfLinesAndTabsInTheCodePage) {
  std::vector<TLinkRecord> r;
  ASSERT_TRUE(ParseLinkFile("P1\t2\r\nP\xE9\t\r\nLAST", "CP1252", r, nullptr));
  EXPECT_EQ(r, (std::vector<TLinkRecord>{{"P1", "2"}, {"P\xC3\xA9", ""}, {"LAST"}}));
  ASSERT_TRUE(ParseLinkFile("A\nB\n", "CP1252", r, nullptr));
  // A final line ending adds no empty record, and empty input yields no records.
  EXPECT_EQ(r, (std::vector<TLinkRecord>{{"A"}, {"B"}}));
  ASSERT_TRUE(ParseLinkFile("", "CP1252", r, nullptr));
  EXPECT_TRUE(r.empty());
  std::string why;
  // Bytes the code page cannot read make parsing fail and fill in the reason.
  EXPECT_FALSE(ParseLinkFile("\x81\x20", "CP932", r, &why));
  EXPECT_FALSE(why.empty());
}

struct MatchCase {
  const char* name;
  const char* title;
  const char* window;
  bool matches;
};

// The window name is trimmed and must be a prefix of the title in any letter case, including
// non-ASCII letters. A name that is empty or all blanks matches nothing.
const MatchCase kMatchCases[] = {
    {"BeginningAnyCase", "PARTS ENTRY - Branch 1", "parts", true},
    {"WholeTitle", "PARTS ENTRY - Branch 1", "Parts Entry - Branch 1", true},
    {"NameBlanksTrimmed", "PARTS ENTRY", "  Parts ", true},
    {"NotAtTheBeginning", "Open parts", "parts", false},
    {"LongerThanTitle", "PARTS", "PARTS ENTRY", false},
    {"NonAsciiCase", "\xC3\x84NDERUNG Teile", "\xC3\xA4nderung", true},
    {"EmptyNameMatchesNothing", "xterm", "", false},
    {"BlankNameMatchesNothing", "xterm", "   ", false},
};

class LinkWindowMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LinkWindowMatch, TitleBeginning) {
  EXPECT_EQ(WindowMatches(GetParam().title, GetParam().window), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkWindowMatch, ::testing::ValuesIn(kMatchCases), test::CaseName);

// Windows are searched from the top. Window 1 carries the 42 passed as the last argument and is
// skipped even though its title matches. A non-empty class must equal either class field exactly,
// so "wine" finds window 2, while "dmsmain" in lower case finds nothing.
TEST(LinkTarget, FirstFromTheTopWithTheClassOutsideThisProgram) {
  const std::vector<TLinkWindow> windows = {
      {1, "PARTS ENTRY (link)", "dmsbridge", "dmsbridge", 42},  // our own window on top
      {2, "PARTS ENTRY - Branch 1", "wine", "Wine", 7},
      {3, "PARTS ENTRY - Branch 2", "dms", "DmsMain", 8},
  };
  EXPECT_EQ(FindTarget(windows, "parts entry", "", 42)->Id, 2u);
  EXPECT_EQ(FindTarget(windows, "parts entry", "DmsMain", 42)->Id, 3u);
  EXPECT_EQ(FindTarget(windows, "parts entry", "wine", 42)->Id, 2u);
  EXPECT_FALSE(FindTarget(windows, "parts entry", "dmsmain", 42));  // class names exactly
  EXPECT_FALSE(FindTarget(windows, "", "", 42));
}

}  // namespace
}  // namespace tarvo
