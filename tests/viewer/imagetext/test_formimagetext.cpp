// The illustration screen through its form: showing entries, folding groups, ticking parts and
// their order quantities, the selections across entries and their hand-over to the parts list,
// navigation, the picture's callouts and the screen's messages.
#include "viewer/imagetext/screen.h"

#include "common/report/reportprint.h"
#include "viewer/browse/tformsavebm.h"
#include "viewer/core/navigation.h"
#include "viewer/linkage/tformtransferhistory.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The message the screen shows when a ticked line's order quantity is empty.
// AMissingQuantityKeepsTheEntry expects it once for each refused action.
const char* const kNoQuantity = "Quantity not yet entered";

// The visible rows as short texts (Describe of the browse tests, only what shows).
std::vector<std::string> ShownRows(const Screen& s) {
  std::vector<std::string> out;
  // Describe gives one text per row of the data, in row order, so index i is also the grid row
  // that IsRowVisible checks. Part and note lines of folded groups drop out.
  const std::vector<std::string> all = Describe(s.data.Rows());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (s.form.IsRowVisible(static_cast<int>(i))) out.push_back(all[i]);
  return out;
}

// Returns the highlight flag of the first part callout with that name.
bool Highlighted(const Screen& s, const std::string& callout) {
  for (const TCalloutItem& c : s.data.PartCallouts())
    if (c.Name == callout) return c.Rect.Highlighted;
  // A name with no callout is reported as a test failure here, not only through the caller's
  // expectation.
  ADD_FAILURE() << "no callout " << callout;
  return false;
}

// Where a callout of the picture shows in the picture's viewport: its middle, or a point with
// the given offset from its top-left corner (picture pixels).
QPoint OnPicture(const Screen& s, int x, int y) {
  // Maps a 1x1 rectangle at picture pixel (x, y) into viewport coordinates and takes its centre.
  // The fixture's EA-1001 callout covers 10..60 x 20..46, so (45, 33) falls inside it and also
  // inside the 011020 link that starts at 30.
  return Ui(s.form).SectImg->MapFromPicture(QRect(x, y, 1, 1)).center().toPoint();
}

TEST(ImageTextScreen, ShowsAnEntryWithItsGroupsFolded) {
  Screen s;
  s.Open();
  // The count after each header is its number of part lines. EA-1003's line shows as BK00100402
  // with the letter S, because the fixture's step supersedes BK00100401 with it.
  EXPECT_THAT(Describe(s.data.Rows()),
              ElementsAre("H EA-1001 CYLINDER HEAD (2)", "P BK00100101 2", "P BK00100201 1", "H EA-1002 GASKET (1)",
                          "P BK00100301 4", "N N00101", "H EA-1003 BOLT (1)", "S BK00100402 1"));
  EXPECT_THAT(ShownRows(s), ElementsAre("H EA-1001 CYLINDER HEAD (2)", "H EA-1002 GASKET (1)", "H EA-1003 BOLT (1)"));
  EXPECT_THAT(s.Messages(), IsEmpty());
  EXPECT_TRUE(Ui(s.form).SectImg->PictureLoaded());
  // Three entries: the two figures of 011010 and the page of 011020.
  EXPECT_EQ(Ui(s.form).SelectCmb->count(), 3);
  EXPECT_EQ(Ui(s.form).SelectCmb->currentText().toStdString(), "011010 00010 CYLINDER HEAD HEAD");
  EXPECT_TRUE(s.form.windowTitle().startsWith(QStringLiteral("Catalog Image/Text ")));
  EXPECT_EQ(s.form.CurrentSection(), "011010");
  std::string header;
  // FindGroupHeader goes from a part row up to its header row and writes the header's dashed
  // D-code into header.
  EXPECT_EQ(s.form.FindGroupHeader(s.Row("BK00100201"), &header), s.Row("EA1001"));
  EXPECT_EQ(header, "EA-1001");
  // Showing the entry pushes ImageText onto the navigation stack exactly once.
  EXPECT_EQ(s.inst.Top().NavStack().Items(), std::vector<TScreenKind>{TScreenKind::ImageText});
}

TEST(ImageTextScreen, TickingAPartLineSelectsItAndAsksForItsQuantity) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1001");  // two parts: the group opens, nothing is ticked
  EXPECT_TRUE(s.Shown("BK00100101"));
  EXPECT_FALSE(s.Ticked("BK00100101"));
  // "Parts List" stays disabled while nothing is selected.
  EXPECT_FALSE(Ui(s.form).ListBtn->isEnabled());

  s.ClickTick("BK00100101");
  EXPECT_TRUE(s.Ticked("BK00100101"));
  ASSERT_EQ(s.form.Selections().size(), 1u);
  const TPartsRec& sel = s.form.Selections()[0];
  EXPECT_EQ(sel.SecNo, "011010");
  EXPECT_EQ(sel.IllustNo, "00010");
  EXPECT_EQ(sel.Dcode, "EA1001");
  EXPECT_EQ(sel.PartsNo, "BK00100101");
  EXPECT_EQ(sel.CatPartsNo, "");
  EXPECT_EQ(sel.PartsName, "CYLINDER HEAD");
  EXPECT_EQ(sel.Qty, 2);
  // The proposal here is 1, although the catalogue quantity in sel.Qty is 2. ProposedQuantity
  // shows which market proposes which value.
  EXPECT_EQ(s.Qty("BK00100101"), "1");
  EXPECT_TRUE(Ui(s.form).ListBtn->isEnabled());
  // Neither EA-1001 part has a callout of its own, so the D-code's callout is the one highlighted.
  EXPECT_TRUE(Highlighted(s, "EA1001"));
  s.TypeQty("3");
  EXPECT_EQ(s.Qty("BK00100101"), "3");

  s.ClickTick("BK00100101");  // unticked: the selection, its quantity and highlight go
  EXPECT_FALSE(s.Ticked("BK00100101"));
  EXPECT_THAT(s.form.Selections(), IsEmpty());
  EXPECT_EQ(s.Qty("BK00100101"), "");
  EXPECT_FALSE(Highlighted(s, "EA1001"));
  EXPECT_FALSE(Ui(s.form).ListBtn->isEnabled());
  EXPECT_THAT(s.Messages(), IsEmpty());
}

TEST(ImageTextScreen, ClickOnColumnOneAndTheKeyboardTickToo) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1001");
  // A click on the text column of a part line ticks it, as the tick box does.
  s.ClickCell(s.Row("BK00100201"), ColText);
  EXPECT_TRUE(s.Ticked("BK00100201"));
  s.TypeQty("2");

  Ui(s.form).Grid->setFocus();
  Ui(s.form).Grid->SelectRow(s.Row("BK00100101"));
  QTest::keyClick(Ui(s.form).Grid, Qt::Key_Space);
  EXPECT_TRUE(s.Ticked("BK00100101"));
  // Escape closes the editor that the tick opened. The proposed quantity stays, and the grid can
  // take keys again.
  QTest::keyClick(s.form.QtyDelegate()->Editor(), Qt::Key_Escape);
  Ui(s.form).Grid->setFocus();
  QTest::keyClick(Ui(s.form).Grid, Qt::Key_7);  // a digit opens the editor with it
  ASSERT_NE(s.form.QtyDelegate()->Editor(), nullptr);
  // Return keeps the 7 that the digit put into the editor. processEvents lets the editor write it
  // back, as TypeQty does.
  QTest::keyClick(s.form.QtyDelegate()->Editor(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(s.Qty("BK00100101"), "7");
  EXPECT_EQ(s.Qty("BK00100201"), "2");

  Ui(s.form).Grid->SelectRow(s.Row("EA1002"));
  QTest::keyClick(Ui(s.form).Grid, Qt::Key_Space);  // on a header: as a click
  EXPECT_TRUE(s.Ticked("BK00100301"));
}

TEST(ImageTextScreen, TheOrderQuantityTakesAtMostTwoDigits) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1002");
  QLineEdit* editor = s.form.QtyDelegate()->Editor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  // The editor keeps digits only, and at most two of them. From "1a-23" the letter and the minus
  // are dropped, and the 3 would be a third digit, which leaves "12".
  QTest::keyClicks(editor, "1a-23");
  EXPECT_EQ(editor->text(), "12");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(s.Qty("BK00100301"), "12");
  // The typed quantity reaches Num in Selections only through CommitSelections.
  ASSERT_TRUE(s.form.CommitSelections());
  EXPECT_EQ(s.form.Selections()[0].Num, 12);
}

TEST(ImageTextScreen, ASinglePartGroupTicksAndUnticksWithItsHeader) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1002");
  // A group with a single part opens and ticks that part on one header click. Its note line shows
  // as well.
  EXPECT_TRUE(s.form.IsExpanded(s.Row("EA1002")));
  EXPECT_TRUE(s.Ticked("BK00100301"));
  EXPECT_TRUE(s.Shown("N00101"));
  EXPECT_EQ(s.Qty("BK00100301"), "1");
  s.TypeQty("4");

  // A second header click unticks the part, folds the group and removes the selection.
  s.ClickHeader("EA1002");
  EXPECT_FALSE(s.Ticked("BK00100301"));
  EXPECT_FALSE(s.form.IsExpanded(s.Row("EA1002")));
  EXPECT_FALSE(s.Shown("BK00100301"));
  EXPECT_FALSE(s.Shown("N00101"));
  EXPECT_THAT(s.form.Selections(), IsEmpty());
}

TEST(ImageTextScreen, TickedLinesStayWhenTheirGroupFolds) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1001");
  s.ClickTick("BK00100201");
  s.TypeQty("1");
  s.ClickHeader("EA1001");  // folds: the ticked line stays
  EXPECT_FALSE(s.Shown("BK00100101"));
  EXPECT_TRUE(s.Shown("BK00100201"));
  s.ClickTick("BK00100201");  // unticked while folded: it goes
  EXPECT_FALSE(s.Shown("BK00100201"));

  // A group whose every line is ticked has nothing to hide and stays open.
  s.ClickHeader("EA1001");
  s.ClickTick("BK00100101");
  s.TypeQty("1");
  s.ClickTick("BK00100201");
  s.TypeQty("1");
  s.ClickHeader("EA1001");
  EXPECT_TRUE(s.form.IsExpanded(s.Row("EA1001")));

  // A click on a D-code's callout toggles its group as the header does: a single part is ticked.
  s.form.PartCalloutClicked("EA1003");
  EXPECT_TRUE(s.Ticked("BK00100402"));
  EXPECT_THAT(s.Messages(), IsEmpty());
}

TEST(ImageTextScreen, PartNumbersButtonOpensAndFoldsEveryGroup) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1002");  // ticks its single part
  s.TypeQty("1");
  Ui(s.form).PNoBtn->click();
  // After the part-numbers button every row shows, so the shown rows equal all rows.
  EXPECT_EQ(ShownRows(s).size(), s.data.Rows().size());
  EXPECT_TRUE(s.form.AllGroupsExpanded());
  for (const TPartsRowRec& r : s.data.Rows()) {
    if (r.IsPartLine()) {
      // Expanding everything loads the details of every part line.
      EXPECT_TRUE(r.DetailsLoaded) << r.Key;
    }
  }
  Ui(s.form).PNoBtn->click();
  // After folding again, only the ticked BK00100301 and its note stay under EA-1002. The note row
  // now reads its first text line instead of its code, because the details are loaded.
  EXPECT_THAT(ShownRows(s), ElementsAre("H EA-1001 CYLINDER HEAD (2)", "H EA-1002 GASKET (1)", "P BK00100301 4",
                                        "N REPLACE WITH GASKET", "H EA-1003 BOLT (1)"));
}

// Ticking proposes 1 in the home market and the catalogue quantity elsewhere.
struct QuantityCase {
  // The market given to the Screen's Settings.
  const char* market;
  // The order quantity expected in the cell and in Num.
  const char* proposed;
};

class ProposedQuantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(ProposedQuantity, ByMarket) {
  // Each case builds its own Screen with the market in its Settings. The ticked line has catalogue
  // quantity 2, so "1" is the fixed proposal and "2" is the copied catalogue quantity.
  Screen s({.market = GetParam().market});
  s.Open();
  s.ClickHeader("EA1001");
  s.ClickTick("BK00100101");  // catalogue quantity 2
  EXPECT_EQ(s.Qty("BK00100101"), GetParam().proposed);
  ASSERT_EQ(s.form.Selections().size(), 1u);
  // The proposal is already in Num of the selection, without a commit.
  EXPECT_EQ(std::to_string(s.form.Selections()[0].Num), GetParam().proposed);
}

// The name generator names each case after its market, so the runs read TJB and EUR.
INSTANTIATE_TEST_SUITE_P(Markets, ProposedQuantity,
                         ::testing::Values(QuantityCase{"TJB", "1"}, QuantityCase{"EUR", "2"}),
                         [](const auto& info) { return std::string(info.param.market); });

TEST(ImageTextScreen, AMissingQuantityKeepsTheEntry) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1002");
  s.TypeQty("");  // the proposed quantity erased
  EXPECT_EQ(s.Qty("BK00100301"), "");

  // The user picks another figure from the list: refused, the list goes back.
  Ui(s.form).SelectCmb->setCurrentIndex(1);
  // setCurrentIndex alone never emits activated, which Qt sends only for user picks. The signal is
  // emitted by hand after the box is moved, as a user's pick would do.
  emit Ui(s.form).SelectCmb->activated(1);
  EXPECT_THAT(s.Messages(), ElementsAre(kNoQuantity));
  // The refused change leaves LastIndex at 0 and moves the box back to the first entry.
  EXPECT_EQ(s.form.LastIndex(), 0);
  EXPECT_EQ(Ui(s.form).SelectCmb->currentIndex(), 0);
  EXPECT_TRUE(s.Ticked("BK00100301"));
  EXPECT_NE(s.form.QtyDelegate()->Editor(), nullptr);  // the focus is on the cell

  // Next, "Parts List", Top and Back are refused the same way.
  s.ForgetMessages();
  Ui(s.form).NextBtn->click();
  Ui(s.form).ListBtn->click();
  Ui(s.form).TopBtn->click();
  Ui(s.form).BackBtn->click();
  // Each of the four buttons shows the message once and does nothing else: there is no router call
  // and no hand-over to the parts list.
  EXPECT_THAT(s.Messages(), ElementsAre(kNoQuantity, kNoQuantity, kNoQuantity, kNoQuantity));
  EXPECT_EQ(s.form.LastIndex(), 0);
  EXPECT_THAT(s.router.calls, IsEmpty());
  EXPECT_THAT(s.partsList.Lines(), IsEmpty());

  // Once the quantity is filled in again, Next goes through.
  s.TypeQty("2");
  Ui(s.form).NextBtn->click();
  EXPECT_EQ(s.form.LastIndex(), 1);
}

TEST(ImageTextScreen, PrevAndNextStopAtTheEndsOfTheList) {
  Screen s;
  s.Open();
  EXPECT_FALSE(Ui(s.form).PrevBtn->isEnabled());
  EXPECT_TRUE(Ui(s.form).NextBtn->isEnabled());
  // Prev at the first entry changes nothing, just as Next at the last entry does below.
  s.form.Prev();
  EXPECT_EQ(s.form.LastIndex(), 0);
  Ui(s.form).NextBtn->click();
  Ui(s.form).NextBtn->click();
  EXPECT_EQ(s.form.LastIndex(), 2);
  EXPECT_TRUE(Ui(s.form).PrevBtn->isEnabled());
  EXPECT_FALSE(Ui(s.form).NextBtn->isEnabled());
  s.form.Next();
  EXPECT_EQ(s.form.LastIndex(), 2);
  EXPECT_EQ(Ui(s.form).SelectCmb->currentIndex(), 2);
  Ui(s.form).PrevBtn->click();
  EXPECT_EQ(s.form.LastIndex(), 1);
}

// One figure opened from a section search: Prev and Next walk the search's hits, round at the
// ends, adding figures to the list as they are reached.
TEST(ImageTextScreen, SingleEntryModeWalksTheSectionHits) {
  Screen s;
  TDataTop& top = s.inst.Top();
  ASSERT_EQ(top.Searches().SearchSections(""), 3);  // every section: kind 2
  ASSERT_EQ(top.Searches().SelectFirstApplicable(), 0);
  // OpenVisit(true) opens only the chosen hit, so the list holds one entry. Prev and Next are both
  // enabled, because they wrap around the hits.
  s.form.OpenVisit(true);
  ASSERT_EQ(s.data.Entries().size(), 1u);
  EXPECT_TRUE(s.form.SingleEntryMode());
  EXPECT_TRUE(Ui(s.form).PrevBtn->isEnabled());
  EXPECT_TRUE(Ui(s.form).NextBtn->isEnabled());

  const auto shown = [&] { return Ui(s.form).SelectCmb->currentText().toStdString(); };
  s.form.Next();
  EXPECT_EQ(shown(), "011010 00020 CYLINDER HEAD COVER");
  s.form.Prev();
  EXPECT_EQ(shown(), "011010 00010 CYLINDER HEAD HEAD");
  s.form.Prev();  // round to the last hit
  // The page entry has no figure number or figure name, so those parts of the box text are empty
  // between the spaces.
  EXPECT_EQ(shown(), "011020  CYLINDER BLOCK ");
  // Each hit that is reached is appended to the list: the first plus the two reached make three.
  EXPECT_EQ(s.data.Entries().size(), 3u);
  EXPECT_THAT(s.Messages(), IsEmpty());
}

TEST(ImageTextScreen, SelectionsSurviveAChangeOfEntryAndGoToThePartsList) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1001");
  s.ClickTick("BK00100101");
  s.TypeQty("3");
  s.form.Next();  // figure 00020 shows EA-1001 too, but its own lines are not the ones ticked
  ASSERT_EQ(s.form.LastIndex(), 1);
  // Figure 00020 has its own BK00100101 row, and that row is unticked.
  EXPECT_FALSE(s.Ticked("BK00100101"));
  s.form.Prev();
  // Going back to the first figure restores its tick, quantity, expansion and callout highlight.
  EXPECT_TRUE(s.Ticked("BK00100101"));
  EXPECT_EQ(s.Qty("BK00100101"), "3");
  EXPECT_TRUE(s.form.IsExpanded(s.Row("EA1001")));
  EXPECT_TRUE(Highlighted(s, "EA1001"));

  Ui(s.form).ListBtn->click();
  EXPECT_THAT(s.router.calls, ElementsAre("parts list"));
  ASSERT_EQ(s.partsList.Lines().size(), 1u);
  const TPartsRec& line = s.partsList.Lines()[0];
  EXPECT_EQ(line.SecNo, "011010");
  EXPECT_EQ(line.Dcode, "EA1001");
  EXPECT_EQ(line.PartsNo, "BK00100101");
  EXPECT_EQ(line.PartsName, "CYLINDER HEAD");
  // Num carries the typed 3, not the catalogue quantity.
  EXPECT_EQ(line.Num, 3);
  EXPECT_EQ(s.form.Selections().size(), 1u);  // kept

  // Handing over again updates the line instead of adding one.
  s.ClickCell(s.Row("BK00100101"), ColOrderQty);
  s.TypeQty("5");
  // PartsList() hands over without the button. It matches the existing line, so Num becomes 5 and
  // no line is added.
  s.form.PartsList();
  ASSERT_EQ(s.partsList.Lines().size(), 1u);
  EXPECT_EQ(s.partsList.Lines()[0].Num, 5);
}

// The match of a selection with the parts list's lines: section, D-code, quantity key and
// quantity, and the part number against the line's number or listed number. The figure is no
// part of it.
struct HandOverCase {
  const char* name;
  TPartsRec line;                     // already in the parts list
  std::vector<std::string> expected;  // "number qty" of every line afterwards
};

// Builds a selection for D-code EA1001 in section 011010 with quantity key "1". Qty and Num are
// narrowed to std::int16_t.
TPartsRec Pick(const char* figure, const char* number, int qty, int num, const char* listed = "") {
  TPartsRec r;
  r.SecNo = "011010";
  r.IllustNo = figure;
  r.Dcode = "EA1001";
  r.PartsNo = number;
  r.CatPartsNo = listed;
  r.QtyKey = "1";
  r.Qty = static_cast<std::int16_t>(qty);
  r.Num = static_cast<std::int16_t>(num);
  return r;
}

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, MatchesLinesOfTheList) {
  Screen s;
  // The list starts with the case's line. Then the one selection, BK00100101 of figure 00010 with
  // catalogue quantity 2 and order 3, is pushed straight into Selections, without any ticking.
  s.partsList.AppendLine(GetParam().line);
  s.form.Selections().push_back(Pick("00010", "BK00100101", 2, 3));
  s.form.HandOverSelections();
  std::vector<std::string> lines;
  for (const TPartsRec& l : s.partsList.Lines()) lines.push_back(l.PartsNo + " " + std::to_string(l.Num));
  EXPECT_EQ(lines, GetParam().expected);
  // Handing over leaves the selections in place.
  EXPECT_EQ(s.form.Selections().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOver,
    ::testing::Values(
        HandOverCase{"SameNumberOtherFigure", Pick("00020", "BK00100101", 2, 1), {"BK00100101 3"}},
        HandOverCase{"ListedNumberOfATransferredLine", Pick("", "BK00100109", 2, 1, "BK00100101"), {"BK00100109 1"}},
        HandOverCase{"OtherQuantity", Pick("00010", "BK00100101", 1, 1), {"BK00100101 1", "BK00100101 3"}},
        HandOverCase{"OtherNumber", Pick("00010", "BK00100201", 2, 1), {"BK00100201 1", "BK00100101 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageTextScreen, TopHandsOverAndKeepsTheLinesBackDoesNot) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1002");
  s.TypeQty("2");
  // Back asks for the navigation top and hands nothing over. The selection is kept, the stack is
  // emptied and the catalogue tables are closed.
  Ui(s.form).BackBtn->click();
  EXPECT_THAT(s.router.calls, ElementsAre("navigation top"));
  EXPECT_TRUE(s.inst.Top().NavStack().Empty());
  EXPECT_THAT(s.partsList.Lines(), IsEmpty());
  EXPECT_EQ(s.form.Selections().size(), 1u);
  EXPECT_FALSE(s.data.CatalogTablesOpen());

  s.router.calls.clear();
  s.Open();  // the selection is still there
  EXPECT_TRUE(s.Ticked("BK00100301"));
  EXPECT_EQ(s.Qty("BK00100301"), "2");
  // Top hands the selection over with Kept set, then routes to the top screen and clears the part
  // callouts.
  Ui(s.form).TopBtn->click();
  EXPECT_THAT(s.router.calls, ElementsAre("top"));
  ASSERT_EQ(s.partsList.Lines().size(), 1u);
  EXPECT_EQ(s.partsList.Lines()[0].Num, 2);
  EXPECT_TRUE(s.partsList.Lines()[0].Kept);
  EXPECT_TRUE(s.inst.Top().NavStack().Empty());
  EXPECT_THAT(s.data.PartCallouts(), IsEmpty());
  EXPECT_FALSE(s.data.CatalogTablesOpen());
  EXPECT_THAT(s.Messages(), IsEmpty());
}

// Hits of a D-code search open their figures with the hit's group open and a single part ticked.
TEST(ImageTextScreen, HitsOfADCodeSearchOpenTheirGroups) {
  Screen s;
  TDataTop& top = s.inst.Top();
  ASSERT_GT(top.Searches().SearchDCode("EA1002"), 0);
  TSearchLists& lists = top.Searches().Lists();
  for (std::size_t i = 0; i < lists.Hits.size(); ++i) {
    // Every hit is marked chosen and listed in Chosen, so that OpenVisit(true) opens them.
    lists.Hits[i].Selected = kHitChosen;
    lists.Chosen.push_back(static_cast<int>(i));
  }
  s.form.OpenVisit(true);
  EXPECT_EQ(Ui(s.form).SelectCmb->currentText().toStdString(), "011010 00010 CYLINDER HEAD HEAD");
  EXPECT_TRUE(s.form.IsExpanded(s.Row("EA1002")));
  EXPECT_TRUE(s.Ticked("BK00100301"));
  EXPECT_FALSE(s.form.IsExpanded(s.Row("EA1001")));
  // The entry no longer has hits pending once they have opened its group.
  EXPECT_FALSE(s.data.Entries()[0].PendingHits);
  EXPECT_THAT(s.Messages(), IsEmpty());
}

TEST(ImageTextScreen, CalloutHighlightsFollowTheTicks) {
  Screen s;
  s.Open();
  s.ClickHeader("EA1001");
  s.ClickTick("BK00100101");
  s.TypeQty("1");
  s.ClickTick("BK00100201");
  s.TypeQty("1");
  EXPECT_TRUE(Highlighted(s, "EA1001"));
  // Neither line has a callout of its own: the D-code's stays while one of them is ticked.
  s.ClickTick("BK00100101");
  EXPECT_TRUE(Highlighted(s, "EA1001"));
  s.ClickTick("BK00100201");
  EXPECT_FALSE(Highlighted(s, "EA1001"));
}

// However a line is ticked, the clerk types its quantity at once: the editor has the keyboard,
// with the proposed quantity selected, so the digits replace it and Enter keeps it.
TEST(ImageTextScreen, EveryWayOfTickingHandsTheKeyboardToTheQuantity) {
  struct Case {
    const char* name;
    std::string part;
    std::function<void(Screen&)> tick;
  };
  const Case cases[] = {
      {"callout", "BK00100301",
       [](Screen& s) { QTest::mouseClick(Ui(s.form).SectImg->viewport(), Qt::LeftButton, {}, OnPicture(s, 125, 33)); }},
      {"tick box", "BK00100101",
       [](Screen& s) {
         s.ClickHeader("EA1001");
         s.ClickTick("BK00100101");
       }},
      {"cell", "BK00100201",
       [](Screen& s) {
         s.ClickHeader("EA1001");
         s.ClickCell(s.Row("BK00100201"), ColText);
       }},
      {"space", "BK00100101",
       [](Screen& s) {
         s.ClickHeader("EA1001");
         Ui(s.form).Grid->SelectRow(s.Row("BK00100101"));
         QTest::keyClick(Ui(s.form).Grid, Qt::Key_Space);
       }},
  };
  for (const Case& c : cases)
    [&] {
      SCOPED_TRACE(c.name);
      Screen s;
      // The focus checks need an active window, so each fresh Screen is activated and the test
      // waits for it.
      s.form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
      s.Open();
      Ui(s.form).Grid->setFocus();
      c.tick(s);
      QCoreApplication::processEvents();
      ASSERT_TRUE(s.Ticked(c.part));
      QLineEdit* editor = s.form.QtyDelegate()->Editor();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(QApplication::focusWidget(), editor);
      // The whole proposal is selected, so the typed 3 replaces the 1 instead of being added to
      // it.
      EXPECT_EQ(editor->selectedText(), editor->text());
      EXPECT_EQ(editor->text(), "1");
      QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &s.form;
      QTest::keyClicks(keys, "3");
      QTest::keyClick(keys, Qt::Key_Return);
      QCoreApplication::processEvents();
      EXPECT_EQ(s.Qty(c.part), "3");
      EXPECT_TRUE(s.Ticked(c.part));
      EXPECT_TRUE(s.Shown(c.part));
      EXPECT_THAT(s.Messages(), IsEmpty());
    }();
}

TEST(ImageTextScreen, PictureClicksReachTheGridAndOtherSections) {
  Screen s;
  // Only 011010 is filled, so the list holds its two figures and 011020 is not yet an entry.
  s.form.PrepareVisit();
  s.data.FillFromSection("011010", "", "");
  s.form.ShowEntry(0);
  ASSERT_TRUE(Ui(s.form).SectImg->PictureLoaded());
  QWidget* picture = Ui(s.form).SectImg->viewport();

  // Where the EA-1001 callout lies over the link to 011020, the part wins.
  QTest::mouseClick(picture, Qt::LeftButton, {}, OnPicture(s, 45, 33));
  EXPECT_TRUE(s.form.IsExpanded(s.Row("EA1001")));
  EXPECT_EQ(s.form.LastIndex(), 0);

  // Hovering over a callout makes its group the grid's current row.
  QTest::mouseMove(picture, OnPicture(s, 125, 33));
  EXPECT_EQ(Ui(s.form).Grid->CurrentRow(), s.Row("EA1002"));

  QTest::mouseClick(picture, Qt::LeftButton, {}, OnPicture(s, 325, 33));  // section 099
  EXPECT_THAT(s.Messages(), ElementsAre("No corresponding section found"));
  EXPECT_EQ(s.form.LastIndex(), 0);

  // (72, 33) is inside the 011020 link only. The click appends that section as a third entry and
  // shows it.
  QTest::mouseClick(picture, Qt::LeftButton, {}, OnPicture(s, 72, 33));  // 011020, not yet listed
  EXPECT_EQ(s.form.CurrentSection(), "011020");
  EXPECT_EQ(s.data.Entries().size(), 3u);
}

TEST(ImageTextScreen, MatchOnListsLinesThatDoNotApply) {
  Screen s;
  // This line applies only to option SUNRF1. The vehicle below has only PWRWN1, so while narrowing
  // is on, the line is left out of the rows.
  s.inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100501", .app = {.options = {"SUNRF1"}}});
  s.inst.Vehicle("20040301", {{"", "PWRWN1"}});
  s.Open();
  EXPECT_TRUE(Ui(s.form).wMatchOn->isEnabled());
  EXPECT_TRUE(Ui(s.form).wMatchOn->isChecked());
  EXPECT_EQ(s.Row("BK00100501"), -1);

  Ui(s.form).wMatchOn->click();  // narrowing off
  // Turning narrowing off clears Identified on the vehicle's job.
  EXPECT_FALSE(s.inst.Top().Vehicle().Job().Identified);
  ASSERT_GE(s.Row("BK00100501"), 0);
  s.ClickHeader("EA1001");
  const TGridCell cell = s.form.GridModel()->Cell(s.Row("BK00100501"), ColText);
  // A line that does not apply shows in magenta and underlined.
  EXPECT_EQ(cell.foreground, imagetext_colour::kMagenta);
  EXPECT_TRUE(cell.underline);
}

TEST(ImageTextScreen, GridColoursByRowKind) {
  Screen s;
  s.Open();
  s.form.ExpandAllGroups();
  const TGridModel& m = *s.form.GridModel();
  struct Expect {
    const char* key;
    int column;
    std::optional<TGridRgb> background, foreground;
  };
  // Header colours depend on the group's size: green for two parts, blue for a single part.
  const Expect cases[] = {
      {"EA1001", ColDcode, imagetext_colour::kHeader, imagetext_colour::kGreen},  // two parts
      {"EA1002", ColText, imagetext_colour::kHeader, imagetext_colour::kBlue},    // one part
      {"BK00100101", ColText, imagetext_colour::kWhite, std::nullopt},
      {"BK00100101", ColOrderQty, imagetext_colour::kOrderQty, std::nullopt},
      {"BK00100402", ColPrice, imagetext_colour::kReplaced, std::nullopt},  // superseded
  };
  for (const Expect& e : cases) {
    const TGridCell cell = m.Cell(s.Row(e.key), e.column);
    EXPECT_EQ(cell.background, e.background) << e.key << " " << e.column;
    EXPECT_EQ(cell.foreground, e.foreground) << e.key << " " << e.column;
  }
  // A header's text cell spans six columns.
  EXPECT_EQ(m.Cell(s.Row("EA1001"), ColText).span, 6);
  EXPECT_EQ(m.Cell(s.Row("BK00100402"), ColSS).button, QStringLiteral("*"));
  EXPECT_EQ(m.Cell(s.Row("N00101"), ColDcode).button, QStringLiteral("..."));
  // Only part lines take an order quantity. The note line's quantity cell is not editable.
  EXPECT_TRUE(m.IsEditable(s.Row("BK00100101"), ColOrderQty));
  EXPECT_FALSE(m.IsEditable(s.Row("N00101"), ColOrderQty));
}

TEST(ImageTextScreen, GridButtonsOpenTheirWindows) {
  Screen s;
  std::vector<int> history;
  // The history window is replaced, so the "*" click only records its row.
  s.form.transferHistory = [&](int row) { history.push_back(row); };
  std::vector<TPartsInfoRequest> infos;
  s.router.partsInfo = [&](const TPartsInfoRequest& r) { infos.push_back(r); };
  // With this relation for BK00100402 in section 011010, the info request below carries
  // PartsBulletin.
  s.inst.AddRelation(kCatalogue, "011010", "BK00100402");
  s.Open();
  s.form.ExpandAllGroups();

  s.ClickCell(s.Row("N00101"), ColDcode);
  // The note's lines are joined, each one followed by CR LF, under the caption "Application
  // Description".
  EXPECT_THAT(s.router.calls,
              ElementsAre("description Application Description: REPLACE WITH GASKET\r\nAPPLY SEALANT\r\n"));
  s.ClickCell(s.Row("BK00100402"), ColSS);
  EXPECT_THAT(history, ElementsAre(s.Row("BK00100402")));
  s.ClickCell(s.Row("BK00100402"), ColInfo);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].Section, "011010");
  EXPECT_EQ(infos[0].GroupText, "EA-1003");
  EXPECT_TRUE(infos[0].PartsBulletin);
  EXPECT_EQ(infos[0].Number, "BK00100402");
  EXPECT_EQ(infos[0].Quantity, 1);
}

// "*" opens the supersession history window; its transfer makes the chosen number the line's.
TEST(ImageTextScreen, TheSupersessionWindowTransfersTheChosenNumber) {
  Screen s;
  s.Open();
  s.form.ExpandAllGroups();
  const int row = s.Row("BK00100402");
  EXPECT_EQ(s.form.GridModel()->Cell(row, ColText).background, imagetext_colour::kReplaced);
  std::string title;
  // The window is modal, so ClickCell blocks until it closes. The zero-delay timer runs inside the
  // window's event loop, reads its title and clicks Transfer.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TFormTransferHistory*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    title = window->windowTitle().toStdString();
    window->TransferButton()->click();  // the first item, the listed number, is selected
  });
  s.ClickCell(row, ColSS);
  EXPECT_EQ(title, "Supersession History");
  // The row's key becomes the listed number, and the colour changes from replaced to superseded.
  EXPECT_EQ(s.data.Rows()[static_cast<std::size_t>(row)].Key, "BK00100401");
  EXPECT_EQ(s.form.GridModel()->Cell(row, ColText).background, imagetext_colour::kSuperseded);
}

// Back outside the normal mode gives the lines back to the screen the figure came from.
TEST(ImageTextScreen, BackInTheDCodeSelectionAndLinkageModes) {
  Screen s;
  std::vector<std::string> taken;
  s.router.dcodeTakeBack = [&](const TDCodeTakeBack& b) {
    // Each take-back reads "Number/SecondNumber Ticked OrderQty", followed by Qty with QtyKey
    // written directly after it.
    taken.push_back(b.Number + "/" + b.SecondNumber + " " + std::to_string(b.Ticked) + " " +
                    std::to_string(b.OrderQty) + " " + std::to_string(b.Qty) + b.QtyKey);
  };
  s.form.SetMode(TFormImageText::Mode::DCodeSelection);
  s.Open();
  EXPECT_FALSE(Ui(s.form).SelectCmb->isEnabled());
  EXPECT_FALSE(Ui(s.form).ListBtn->isVisible());
  EXPECT_FALSE(Ui(s.form).wMatchOn->isVisible());
  EXPECT_FALSE(Ui(s.form).AddRefBtn->isEnabled());
  EXPECT_FALSE(Ui(s.form).PrevBtn->isEnabled());
  EXPECT_FALSE(Ui(s.form).NextBtn->isEnabled());
  // In this mode the screen does not push ImageText onto the navigation stack.
  EXPECT_TRUE(s.inst.Top().NavStack().Empty());
  s.ClickHeader("EA1002");
  s.TypeQty("3");
  Ui(s.form).BackBtn->click();
  // Every part line of the entry is handed back in row order. Unticked lines come with OrderQty
  // -1, and the superseded line gives its listed number and its successor. For BK00100301, "41" is
  // its catalogue quantity 4 followed by its quantity key.
  EXPECT_THAT(taken, ElementsAre("BK00100101/ 0 -1 21", "BK00100201/ 0 -1 11", "BK00100301/ 1 3 41",
                                 "BK00100401/BK00100402 0 -1 11"));
  // After handing back, the screen routes to DCodeSelect.
  EXPECT_THAT(s.router.calls, ElementsAre("screen " + std::to_string(int(TScreenKind::DCodeSelect))));

  std::vector<std::string> linked;
  int linkageScreen = 0;
  s.router.linkageTakeBack = [&](const TPartsRec& r) { linked.push_back(r.PartsNo + " " + std::to_string(r.Num)); };
  s.router.linkageScreen = [&] { ++linkageScreen; };
  s.form.SetMode(TFormImageText::Mode::Linkage);
  s.Open();
  EXPECT_TRUE(Ui(s.form).SelectCmb->isEnabled());
  EXPECT_FALSE(Ui(s.form).TopBtn->isVisible());
  s.form.ExpandAllGroups();
  // The supersession "*" is not offered in linkage mode.
  EXPECT_TRUE(s.form.GridModel()->Cell(s.Row("BK00100402"), ColSS).button.isEmpty());  // no "*"
  Ui(s.form).BackBtn->click();
  // The tick and quantity 3 made in the D-code mode are still there, and Back hands them to the
  // linkage screen.
  EXPECT_THAT(linked, ElementsAre("BK00100301 3"));
  EXPECT_EQ(linkageScreen, 1);
}

TEST(ImageTextScreen, ThePriceHeaderSwitchesToNetPricesOutsideTheHomeMarket) {
  Screen s({.market = "EUR"});
  // A price row for BK00100301 with two different amounts, so switching the column visibly changes
  // the text.
  s.inst.LocalTable(tbl::BTCEPPC)
      .append({{fld::XC26PN12, "BK00100301"},
               {fld::XC26HNKK, Money::fromUnits(100)},
               {fld::XC26DNPR, Money::fromUnits(70)}});
  s.Open();
  s.ClickHeader("EA1002");
  const auto price = [&] { return s.form.GridModel()->Cell(s.Row("BK00100301"), ColPrice).text.toStdString(); };
  const std::string list = price();
  // Emitting the header's sectionClicked stands for a click on the price column's header.
  emit Ui(s.form).Grid->horizontalHeader()->sectionClicked(ColPrice);
  EXPECT_TRUE(s.form.NetPrices());
  EXPECT_NE(price(), list);
  EXPECT_EQ(s.form.GridModel()->headerData(ColPrice, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  s.form.Next();  // another entry: list prices again
  EXPECT_FALSE(s.form.NetPrices());
}

// Messages after an entry is shown.
struct ShowCase {
  const char* name;
  std::function<void(Screen&)> arrange;
  std::vector<std::string> messages;
};

class ShowingMessages : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowingMessages, Shown) {
  Screen s;
  GetParam().arrange(s);
  s.form.PrepareVisit();
  s.data.FillFromSection("011010", "", "");
  s.form.ShowEntry(0);
  EXPECT_EQ(s.Messages(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowingMessages,
    ::testing::Values(
        ShowCase{"NoPicture",
                 [](Screen& s) {
                   // Removing the first figure's picture file makes showing the entry report that
                   // the illustration file is missing.
                   fs::remove(s.inst.Top().Connections().RootDB().folder() / "image" / "K01" / "K010001.TIF");
                 },
                 {"No illustration file exists"}},
        ShowCase{"NoParts",
                 [](Screen& s) {
                   // An entry for D-code EA9999, which has no lines in the fixture.
                   s.data.AddListEntry(true, "011010", "00010", "CYLINDER HEAD", "HEAD", "K010001", "EA9999");
                 },
                 {"No corresponding appropriate part exists"}},
        ShowCase{"SpecialColour",
                 [](Screen& s) {
                   // The vehicle's exterior colour is registered as a special colour, so showing
                   // the entry warns about painting.
                   s.inst.AddSpecialColour("A3F");
                   s.inst.Top().Vehicle().Job().ExtColour = "A3F";
                 },
                 {"Special color (exclusive color for fleet vehicles)\nThis vehicle has an exclusive body color "
                  "according to the customer's request\nPlease note that it may be necessary to paint parts that "
                  "replicate the body color in the exclusive color."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageTextScreen, PreselectPartTicksWithTheGivenQuantity) {
  Screen s;
  s.Open();
  EXPECT_TRUE(s.form.PreselectPart("EA1003", "BK00100401", "1", 1, true, 6));  // by its listed number
  EXPECT_TRUE(s.Ticked("BK00100402"));
  EXPECT_TRUE(s.Shown("BK00100402"));
  ASSERT_TRUE(s.form.CommitSelections());
  ASSERT_EQ(s.form.Selections().size(), 1u);
  EXPECT_EQ(s.form.Selections()[0].Num, 6);
  EXPECT_EQ(s.form.Selections()[0].PartsNo, "BK00100402");
  EXPECT_EQ(s.form.Selections()[0].CatPartsNo, "BK00100401");
  // With 2 instead of 1 as the fourth argument, the call finds no line to tick and returns false.
  EXPECT_FALSE(s.form.PreselectPart("EA1003", "BK00100401", "1", 2, true, 6));
}

TEST(ImageTextScreen, OtherButtons) {
  Screen s;
  s.Open();
  Ui(s.form).AICBtn->click();
  // Without a VIN the AIC button only shows this message, and the window is not opened.
  EXPECT_THAT(s.Messages(), ElementsAre("Please specify VIN"));
  int aic = 0;
  s.router.aicWindow = [&] { ++aic; };
  s.inst.Top().Vehicle().Job().Vin = "BK5P     00012345";
  Ui(s.form).AICBtn->click();
  EXPECT_EQ(aic, 1);

  // "All Index" runs a search over all three sections and asks the router for the hit list in
  // return mode.
  Ui(s.form).AllIdxItem->trigger();
  EXPECT_THAT(s.router.calls, ElementsAre("hit list return"));
  EXPECT_EQ(s.inst.Top().Vehicle().Job().SearchKind, TSearchKind::AllSections);
  EXPECT_EQ(s.inst.Top().Searches().Lists().Hits.size(), 3u);

  EXPECT_FALSE(Ui(s.form).PicIdxItem->isVisible());
  EXPECT_FALSE(Ui(s.form).BookmarkSrchItem->isVisible());
  EXPECT_TRUE(Ui(s.form).TextOnlyItem->isVisible());
  EXPECT_TRUE(Ui(s.form).ImageTextItem->isVisible());
  EXPECT_FALSE(Ui(s.form).MemoBtn->isVisible());
  EXPECT_TRUE(Ui(s.form).ListBtn->isVisible());
  // Help reads as help in every style, never as a style's icon that may look like "close".
  EXPECT_EQ(Ui(s.form).HelpBtn->text(), "?");
  EXPECT_TRUE(Ui(s.form).HelpBtn->icon().isNull());
}

TEST(ImageTextScreen, PrintsThePicturePageOncePerCopy) {
  Screen s;
  s.Open();
  const fs::path pdf = s.inst.Top().Connections().RootDB().folder() / "page.pdf";
  // The print dialog is replaced: it writes to a PDF file with two copies and reports acceptance.
  s.form.printDialog = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setCopyCount(2);
    return true;
  };
  Ui(s.form).ImageOnlyItem->trigger();
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The picture page is printed once per copy. Matching "/Type /Page" followed by a newline does
  // not count "/Type /Pages".
  EXPECT_EQ(file.readAll().count("/Type /Page\n"), 2);
  EXPECT_EQ(s.form.SectionTitleLine().toStdString(), "Section:011010 00010 CYLINDER HEAD HEAD");
  s.inst.Top().Vehicle().Job().CarNames = "SOLARA";
  s.inst.Top().Vehicle().Job().ModelYear = "2004";
  s.inst.Top().Vehicle().Job().LicensePlate = " AB12 CDE ";
  // The plate is trimmed before it goes into the vehicle title line.
  EXPECT_EQ(s.form.VehicleTitleLine().toStdString(), "License Plate:AB12 CDE Model/Year:SOLARA 2004");
}

// "Text Only" and "Image/Text": the dialog's copies each print the whole text (after the picture
// page with "Image/Text"); the preview comes before anything is printed, and closing it prints
// nothing.
TEST(ImageTextScreen, PrintsTheTextOncePerCopyAfterThePreview) {
  Screen s;
  s.Open();
  const fs::path pdf = s.inst.Top().Connections().RootDB().folder() / "text.pdf";
  int copies = 1;
  s.form.printDialog = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setCopyCount(copies);
    return true;
  };
  int previews = 0, textPages = 0;
  bool print = true;
  // The global preview step is saved here and put back at the end of the test.
  const TReportPreviewStep preview = ReportPreviewStep();
  // The replacement counts the previews, records the report's page count and returns print, which
  // decides whether anything is printed.
  ReportPreviewStep() = [&](QWidget*, const TReport& report) {
    ++previews;
    textPages = report.PageCount();
    return print;
  };
  const auto pagesPrinted = [&] {
    QFile file(QString::fromStdString(pdf.string()));
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count("/Type /Page\n")) : 0;
  };
  const struct {
    QAction* item;
    int copies;
    bool picture;
  } cases[] = {{Ui(s.form).TextOnlyItem, 3, false}, {Ui(s.form).ImageTextItem, 2, true}};
  for (const auto& c : cases) {
    fs::remove(pdf);
    copies = c.copies;
    c.item->trigger();
    // With "Image/Text" the report has the picture page as well as the text, so at least two
    // pages.
    ASSERT_GE(textPages, c.picture ? 2 : 1);
    // The PDF holds the report's pages once per copy: with 3 copies and a one-page text, that is 3
    // pages.
    EXPECT_EQ(pagesPrinted(), c.copies * textPages) << c.item->objectName().toStdString();
  }
  EXPECT_EQ(previews, 2);

  fs::remove(pdf);
  print = false;  // "Close" in the preview
  Ui(s.form).TextOnlyItem->trigger();
  // When the preview returns false, no PDF is written, so the count falls back to 0.
  EXPECT_EQ(pagesPrinted(), 0);
  ReportPreviewStep() = preview;
}

TEST(BookmarkWindow, SavesTheTrimmedNameAndShowsAnExistingOne) {
  Screen s;
  {
    TFormSaveBM dialog(s.data, "011010", "00010");
    EXPECT_FALSE(dialog.ExistsLabel()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.SaveButton()->isEnabled());
    dialog.NameEdit()->setText("  ");
    // A name of blanks only still leaves Save disabled.
    EXPECT_FALSE(dialog.SaveButton()->isEnabled());
    dialog.NameEdit()->setText("  HEAD GASKET ");
    dialog.SaveButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // The note is stored with its leading and trailing blanks trimmed.
  EXPECT_EQ(s.data.GetBookmarkNote("011010", "00010"), "HEAD GASKET");
  TFormSaveBM again(s.data, "011010", "00010");
  // A second dialog for the same figure shows the "exists" label and the saved name.
  EXPECT_TRUE(again.ExistsLabel()->isVisibleTo(&again));
  EXPECT_EQ(again.NameEdit()->text(), "HEAD GASKET");
}

}  // namespace
}  // namespace tarvo::test
