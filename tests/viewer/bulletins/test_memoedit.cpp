// The memo registration: the checks of text and end month, the memo view's box heights, and the
// add, edit and delete with the list and the marks afterwards.
#include "viewer/browse/fixture.h"
#include "viewer/bulletins/bulletinmessages.h"
#include "viewer/bulletins/memoedit.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::IsEmpty;

namespace msg = bulletinmsg;

// A fixed clock of 15 May 2024, so the current month in the clock-driven tests is 202405.
QDateTime May2024() { return QDateTime(QDate(2024, 5, 15), QTime(10, 0)); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct InputCase {
  const char* name;
  TMemoMode mode;
  bool selected;
  std::string text, yearMonth;
  const char* message;  // nullptr: accepted
};

class MemoInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(MemoInput, ChecksTextAndEndMonth) {
  const InputCase& c = GetParam();
  // The current month is given as "202405", so end months are judged against May 2024. A null
  // result means the input is accepted.
  const char* got = CheckMemoInput(c.mode, c.selected, c.text, c.yearMonth, "202405");
  // Turns both sides into text, so a wrong result prints the message instead of a pointer.
  EXPECT_EQ(got ? std::string(got) : "accepted", c.message ? std::string(c.message) : "accepted");
}

const std::string kKanji = "\xE9\x83\xA8";  // one character, three bytes

// The cases show the rules. The limit counts characters, not bytes: 100 three-byte characters
// pass, 101 do not. Blanks outside the text are not counted. A delete with a memo chosen skips the
// text and month checks. An end month must be exactly six digits with a month from 01 to 12 and
// not before 202405, while 999999 means no end.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoInput,
    ::testing::Values(InputCase{"EditWithoutItem", TMemoMode::Edit, false, "X", "", msg::kSelectMemo},
                      InputCase{"DeleteWithoutItem", TMemoMode::Delete, false, "", "", msg::kSelectMemo},
                      InputCase{"DeleteTakesNoText", TMemoMode::Delete, true, "", "bad", nullptr},
                      InputCase{"EmptyText", TMemoMode::Add, false, " \t ", "", msg::kInputMemo},
                      InputCase{"Ascii100", TMemoMode::Add, false, std::string(100, 'A'), "", nullptr},
                      InputCase{"Ascii101", TMemoMode::Add, false, std::string(101, 'A'), "", msg::kMemoTooLong},
                      InputCase{"Ascii100WithBlanks", TMemoMode::Add, false, "  " + std::string(100, 'A') + "  ", "",
                                nullptr},
                      InputCase{"Kanji100", TMemoMode::Add, false, Repeat(kKanji, 100), "", nullptr},
                      InputCase{"Kanji101", TMemoMode::Edit, true, Repeat(kKanji, 101), "", msg::kMemoTooLong},
                      InputCase{"ThisMonth", TMemoMode::Add, false, "X", "202405", nullptr},
                      InputCase{"LastMonth", TMemoMode::Add, false, "X", "202404", msg::kEndMonth},
                      InputCase{"NoEnd", TMemoMode::Edit, true, "X", "999999", nullptr},
                      InputCase{"Month13", TMemoMode::Add, false, "X", "202413", msg::kEndMonth},
                      InputCase{"Month00", TMemoMode::Add, false, "X", "202500", msg::kEndMonth},
                      InputCase{"FiveDigits", TMemoMode::Add, false, "X", "20251", msg::kEndMonth},
                      InputCase{"SevenDigits", TMemoMode::Add, false, "X", "2025011", msg::kEndMonth},
                      InputCase{"PastedText", TMemoMode::Add, false, "X", "2025-1", msg::kEndMonth},
                      InputCase{"PastedLetters", TMemoMode::Add, false, "X", "ABCDEF", msg::kEndMonth}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanelCase {
  const char* name;
  bool home, rights;
  TMemoPanels expected;
};

class MemoPanels : public ::testing::TestWithParam<PanelCase> {};

// A view with a client area of 473 and a button panel of 33: h = 440.
TEST_P(MemoPanels, ShareTheHeight) {
  const PanelCase& c = GetParam();
  // The view height is 473, of which 33 goes to the button panel, leaving h = 440 for the boxes.
  const TMemoPanels p = MemoViewPanels(c.home, c.rights, 473, 33);
  EXPECT_EQ(p.TopShown, c.expected.TopShown);
  EXPECT_EQ(p.MiddleShown, c.expected.MiddleShown);
  // A hidden top box has no height worth checking, so Top is compared only when it is shown.
  if (p.TopShown) EXPECT_EQ(p.Top, c.expected.Top);
  EXPECT_EQ(p.Bottom, c.expected.Bottom);
}

// The shown boxes share the 440 equally, and the bottom box also takes the 33 of the button panel.
// Home shows two boxes: 440 / 2 = 220 and 220 + 33 = 253. With rights, three boxes are shown: 440
// / 3 = 146 and 146 + 33 = 179.
INSTANTIATE_TEST_SUITE_P(Markets, MemoPanels,
                         ::testing::Values(PanelCase{"Home", true, true, {true, false, 220, 253}},
                                           PanelCase{"OtherWithRights", false, true, {true, true, 146, 179}},
                                           PanelCase{"OtherWithoutRights", false, false, {false, true, 0, 253}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A D-code group with one part line of quantity 2; the row's position.
TMemoPosition PartRow(TDataImageText& it, std::int16_t ratio = 1) {
  // Row 0 is a D-code header and row 1 is a part line. The test passes only a ratio; the quantity
  // 2 is fixed.
  TPartsRowRec header;
  header.Kind = TPartsRowKind::Header;
  header.Key = "EA1001";
  TPartsRowRec part;
  part.Kind = TPartsRowKind::Part;
  part.Key = "BK00100101";
  part.QtyKey = "1";
  part.Qty = 2;
  part.Ratio = ratio;
  it.Rows() = {header, part};
  // value() throws if row 1 gives no position, so a part line must always give one.
  return RowMemoPosition(it, 1, "011010").value();
}

TEST(MemoEdit, AddEditDeleteOnARowWithTheMark) {
  Installation inst;
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  const TMemoPosition pos = PartRow(it);
  EXPECT_EQ(pos.DCode, "EA1001");
  EXPECT_EQ(pos.Qty, 2);
  EXPECT_FALSE(RowMemoPosition(it, 0, "011010").has_value());  // a header is no part line

  // On an empty register the first code is 00001. The text is trimmed, and an empty end month is
  // stored as 999999.
  const TMemoChange added = AddMemo(it, pos, "  CHECK THE SEAL  ", "");
  ASSERT_STREQ(added.Message, nullptr);
  EXPECT_EQ(added.Code, "00001");
  EXPECT_EQ(added.YearMonth, "999999");
  // After the add, the mark is found and written into the row's Memo flag.
  EXPECT_TRUE(RefreshMemoMark(it, pos));
  EXPECT_TRUE(it.Rows()[1].Memo);
  auto items = ListPositionMemos(it, pos);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Text, "CHECK THE SEAL");
  EXPECT_EQ(items[0].EndMonth, "9999.99");

  // 202404 lies before May 2024 and is refused; 202405 is accepted and listed as "2024.05".
  EXPECT_STREQ(EditMemo(it, added.Code, "SEAL", "202404").Message, msg::kEndMonth);
  EXPECT_STREQ(EditMemo(it, added.Code, "SEAL", "202405").Message, nullptr);
  EXPECT_EQ(ListPositionMemos(it, pos)[0].EndMonth, "2024.05");
  // An empty code asks for a selection, while a code with no memo fails the save.
  EXPECT_STREQ(EditMemo(it, "", "SEAL", "").Message, msg::kSelectMemo);
  EXPECT_STREQ(EditMemo(it, "00099", "SEAL", "").Message, msg::kSaveFailed);

  EXPECT_STREQ(DeleteMemo(it, "00099").Message, msg::kDeleteFailed);
  EXPECT_STREQ(DeleteMemo(it, added.Code).Message, nullptr);
  // With the memo deleted, the mark is cleared from the row as well.
  EXPECT_FALSE(RefreshMemoMark(it, pos));
  EXPECT_FALSE(it.Rows()[1].Memo);
  EXPECT_THAT(ListPositionMemos(it, pos), IsEmpty());
}

TEST(MemoEdit, ARowWithANegativeRatioKeepsTheShownQuantity) {
  Installation inst;
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  const TMemoPosition pos = PartRow(it, -2);  // two of the old number are one of the new
  // Qty 2 with ratio -2 gives a position quantity of 1, and the memo is then found under quantity
  // 1.
  EXPECT_EQ(pos.Qty, 1);
  ASSERT_STREQ(AddMemo(it, pos, "HALF", "").Message, nullptr);
  EXPECT_TRUE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "1", 1));
  EXPECT_TRUE(RefreshMemoMark(it, pos));
}

TEST(MemoEdit, SectionMemoSetsAndClearsTheSectionMark) {
  Installation inst;
  // A memo with code 00012 exists in another section of the same catalogue.
  inst.AddMemo(kCatalogue, "A", "00012", "011020", "ALL", "ALL", "", 0, "0", "999999", "OTHER SECTION");
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  const TMemoPosition pos = SectionMemoPosition("011010");
  // The other section's memo does not set this section's mark.
  EXPECT_FALSE(RefreshMemoMark(it, pos));
  const TMemoChange first = AddMemo(it, pos, "SECTION NOTE", "202405");
  // The new code is counted over the whole catalogue, not per section.
  EXPECT_EQ(first.Code, "00013");  // one more than the catalogue's highest
  EXPECT_TRUE(RefreshMemoMark(it, pos));
  // A second clerk's module adds next: its own code.
  TDataImageText other(inst.Top());
  other.SetClock(May2024);
  // A second module reads the register anew and gets 00014, not a code it kept itself.
  EXPECT_EQ(AddMemo(other, pos, "SECOND", "").Code, "00014");
  EXPECT_STREQ(DeleteMemo(it, first.Code).Message, nullptr);
  // The mark stays set after the first delete because memo 00014 is still current.
  EXPECT_TRUE(RefreshMemoMark(it, pos));
  EXPECT_STREQ(DeleteMemo(it, "00014").Message, nullptr);
  EXPECT_FALSE(RefreshMemoMark(it, pos));  // the last current section memo gone
}

}  // namespace
}  // namespace tarvo::test
