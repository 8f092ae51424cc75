// The two screens of the multiple D-code search, driven through their controls on a small
// installation with a recording router and recording hooks: what the entry screen refuses, which
// lines come ticked, which order quantity a tick proposes, the illustration round trip, and what
// "Parts List" hands the parts list.
//
// Section 011010, figure 00010 "HEAD" (K010001) calls out:
//   EA-1001 BK00100101 qty 2                      one line: ticked with 1
//   EA-1002 BK00100201 qty 3 key 1, BK00100202 qty 1 key 2
//   EA-1003 BK00100301 qty 3, superseded by BK00100302 with ratio -2 (shows 2)
// The search is EA1001, EA1002, EA1003, ZZ9999 (no such code): rows 0, 1-2, 3 and 4.
#include "support/app.h"
#include "viewer/controls.h"
#include "support/names.h"
#include "viewer/browse/fixture.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/search/dcodeselrows.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/search/tformdcodeentry.h"
#include "viewer/search/tformdcodesel.h"
#include "viewer/startup/vehicle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kSection = "011010";

class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  void ShowTop() override { calls.push_back("top"); }
  void ShowScreen(TScreenKind screen) override { calls.push_back("screen " + std::to_string(int(screen))); }
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool) override { calls.push_back("visit"); }
  void ShowHitList(bool) override { calls.push_back("hit list"); }
  void ShowPartNameHits(const QString&) override { calls.push_back("part names"); }
  void ShowDescription(const QString&, const QString&) override { calls.push_back("description"); }
  bool ShowPartsList() override {
    calls.push_back("parts list");
    return true;
  }
  bool HasPartsListScreen() const override { return true; }

  // What the two screens ask of the viewer, as each test plugs it in.
  std::function<void(TDataDCode&)> showSelection;
  std::function<void()> clearIllustrations, closeSelection, aicWindow, entryScreen, closed;
  std::function<void(const TDCodeIllustration&)> showIllustration;
  void ShowDCodeSelection(TDataDCode& search) override {
    if (showSelection) showSelection(search);
  }
  void ClearImageEntries() override {
    if (clearIllustrations) clearIllustrations();
  }
  void CloseDCodeSelection() override {
    if (closeSelection) closeSelection();
  }
  void ShowDCodeIllustration(const TDCodeIllustration& request) override {
    if (showIllustration) showIllustration(request);
  }
  void ShowAicWindow() override {
    if (aicWindow) aicWindow();
  }
  void ReturnToDCodeEntry() override {
    if (entryScreen) entryScreen();
  }
  void DCodeSelectionClosed() override {
    if (closed) closed();
  }
};

// Both screens on the installation, their hooks writing down what they were asked.
class Screens {
public:
  explicit Screens(const std::string& market = "TJB") : inst(Settings{.market = market}) {
    inst.AddSection(kSection, "K010000");
    inst.AddFigure(kSection, "00010", "K010001", "HEAD");
    inst.AddSectionName(kSection, "ENGINE");
    inst.AddLine(kSection, {.dcode = "EA1001", .part = "BK00100101", .qty = 2});
    inst.AddLine(kSection, {.dcode = "EA1002", .part = "BK00100201", .qty = 3, .qtyKey = "1"});
    inst.AddLine(kSection, {.dcode = "EA1002", .part = "BK00100202", .qty = 1, .qtyKey = "2"});
    inst.AddLine(kSection, {.dcode = "EA1003", .part = "BK00100301", .qty = 3});
    inst.AddStep("BK00100301", "BK00100302", "A", -2);
    for (const char* d : {"EA1001", "EA1002", "EA1003"}) {
      inst.AddCallout("K010001", "1", d);
      inst.AddName(d, std::string("PART ") + d);
    }
    router.showSelection = [this](TDataDCode& d) {
      hooks.push_back("selection");
      sel.Fill(d);
    };
    router.clearIllustrations = [this] { hooks.push_back("clear illustrations"); };
    router.closeSelection = [this] { hooks.push_back("close selection"); };
    router.showIllustration = [this](const TDCodeIllustration& r) { illustrations.push_back(r); };
    router.aicWindow = [this] { hooks.push_back("aic"); };
    router.entryScreen = [this] { hooks.push_back("entry"); };
    router.closed = [this] { hooks.push_back("closed"); };
    sel.resize(1200, 600);
    sel.show();
    entry.resize(900, 700);
    entry.show();
  }

  // Types the codes into the boxes from box 1 and presses "Search".
  void Search(const std::vector<QString>& codes = {"EA1001", "EA1002", "EA1003", "ZZ9999"}) {
    entry.Open();
    for (std::size_t i = 0; i < codes.size(); ++i) entry.Box(int(i) + 1)->setText(codes[i]);
    QTest::mouseClick(Control<QPushButton>(entry, "SearchBtn"), Qt::LeftButton);
  }

  QApplication* app = EnsureApp();
  Installation inst;
  ScopedScript prompts;
  TDataPartsList partsList{inst.Top()};
  RecordingRouter router;
  TFormDCodeEntry entry{inst.Top(), router};
  TFormDCodeSel sel{inst.Top(), partsList, router};
  std::vector<std::string> hooks;
  std::vector<TDCodeIllustration> illustrations;

  const TDCodeSelRows& Rows() const { return sel.Rows(); }
  TGridModel& Model() const { return *sel.GridModel(); }
};

// ---- the entry screen ----------------------------------------------------------------------------

struct EntryCase {
  const char* name;
  std::vector<QString> codes;
  std::vector<std::string> messages;
  bool searched;
};

const EntryCase kEntryCases[] = {
    {"NothingEntered", {}, {dcodemsg::kNoEntry}, false},
    {"OnlyBlanks", {"  ", "", " "}, {dcodemsg::kNoEntry}, false},
    {"OneCodeInALaterBox", {"", "", "EA1001"}, {}, true},
    {"ACodeWithoutResultsIsStillASearch", {"ZZ9999"}, {}, true},
};

class DCodeEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DCodeEntry, SearchNeedsOneCode) {
  Screens s;
  s.Search(GetParam().codes);
  EXPECT_EQ(s.prompts->Texts(), GetParam().messages);
  if (!GetParam().messages.empty()) {
    EXPECT_EQ(s.prompts->shown[0].kind, MsgKind::Error);
  }
  EXPECT_EQ(s.hooks, GetParam().searched ? std::vector<std::string>{"selection"} : std::vector<std::string>{});
  EXPECT_EQ(s.inst.Top().NavStack().Size(), GetParam().searched ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DCodeEntry, ::testing::ValuesIn(kEntryCases), CaseName);

TEST(DCodeEntryBoxes, SixCharactersUpperCaseAndEnterGoesOn) {
  Screens s;
  s.entry.Open();
  QLineEdit* box = s.entry.Box(1);
  box->setFocus();
  QTest::keyClicks(box, "ea10019");
  EXPECT_EQ(box->text(), "EA1001");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(s.entry.focusWidget(), s.entry.Box(2));

  // Box 21 starts the second column.
  EXPECT_EQ(s.entry.Box(21)->pos(), QPoint(190, 4));
  EXPECT_EQ(s.entry.Box(20)->pos(), QPoint(40, 27 * 19 + 4));

  QTest::mouseClick(Control<QPushButton>(s.entry, "ClearBtn"), Qt::LeftButton);
  EXPECT_TRUE(box->text().isEmpty());
}

TEST(DCodeEntryBoxes, BackShowsTheTopAndFreesTheSearch) {
  Screens s;
  s.Search();
  ASSERT_NE(s.entry.SearchData(), nullptr);
  s.hooks.clear();
  QTest::mouseClick(Control<QPushButton>(s.entry, "BackBtn"), Qt::LeftButton);
  EXPECT_THAT(s.router.calls, ElementsAre("top"));
  EXPECT_THAT(s.hooks, ElementsAre("close selection", "clear illustrations"));
  EXPECT_EQ(s.entry.SearchData(), nullptr);
  EXPECT_TRUE(s.entry.Box(1)->text().isEmpty());
}

// ---- the selection grid ------------------------------------------------------------------------

TEST(DCodeSelection, SingleResultsComeTickedAndTheNotFoundLineHasNoTick) {
  Screens s;
  s.Search();
  ASSERT_EQ(s.Model().Rows(), 5);
  // ticked, order quantity per row
  std::vector<std::string> state;
  for (int r = 0; r < 5; ++r)
    state.push_back((s.Rows().IsTicked(r) ? "x " : "- ") + s.Rows().OrderQty(r).toStdString());
  EXPECT_THAT(state, ElementsAre("x 1", "- ", "- ", "x 1", "- "));

  const TGridCell notFound = s.Model().Cell(4, DCodeSelCol::PartName);
  EXPECT_EQ(notFound.text.toStdString(), dcodemsg::kNotFound);
  EXPECT_FALSE(s.Model().Cell(4, DCodeSelCol::Tick).tick.has_value());
  EXPECT_TRUE(s.Model().Cell(4, DCodeSelCol::Illust).button.isEmpty());
  EXPECT_EQ(s.Model().Cell(4, DCodeSelCol::Dcode).text, "ZZ-9999");
  EXPECT_EQ(s.Model().Cell(4, DCodeSelCol::Position).text, "4");
  EXPECT_FALSE(s.Model().IsEditable(4, DCodeSelCol::OrderQty));
  EXPECT_FALSE(s.Model().SetTicked(4, true));

  // The D-code, part name and position on the first line of each; one "Illust." per run.
  EXPECT_EQ(s.Model().Cell(1, DCodeSelCol::Dcode).text, "EA-1002");
  EXPECT_EQ(s.Model().Cell(1, DCodeSelCol::PartName).text, "PART EA1002");
  EXPECT_TRUE(s.Model().Cell(2, DCodeSelCol::Dcode).text.isEmpty());
  EXPECT_TRUE(s.Model().Cell(2, DCodeSelCol::Position).text.isEmpty());
  EXPECT_FALSE(s.Model().Cell(1, DCodeSelCol::Illust).button.isEmpty());
  EXPECT_TRUE(s.Model().Cell(2, DCodeSelCol::Illust).button.isEmpty());
  EXPECT_EQ(s.Model().Cell(1, DCodeSelCol::SectionName).text, "ENGINE  HEAD");

  // The superseded line shows its new number, the quantity by its ratio, in pink.
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::PartNo).text.trimmed(), "BK00-10-0302");
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::Qty).text, "2");
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::Section).background, kDCodeRowPink);
  EXPECT_EQ(s.Model().Cell(1, DCodeSelCol::Section).background, kDCodeRowWhite);
}

// Every header reads whole, and the section names take the room the grid has beside the other
// columns.
TEST(DCodeSelection, HeadersReadWholeAndSectionNamesTakeTheRoom) {
  Screens s;
  s.Search();
  QCoreApplication::processEvents();
  auto* grid = Control<TGridView>(s.sel, "DCodeGrid");
  ASSERT_NE(grid, nullptr);
  const QHeaderView* header = grid->horizontalHeader();
  for (int c = 0; c < DCodeSelCol::Count; ++c) {
    const QString text = s.Model().headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(grid->columnWidth(c), header->fontMetrics().horizontalAdvance(text)) << text.toStdString();
  }
  int columns = 0;
  for (int c = 0; c < DCodeSelCol::Count; ++c) columns += grid->columnWidth(c);
  EXPECT_EQ(columns, grid->viewport()->width());

  s.sel.resize(1500, 600);
  QCoreApplication::processEvents();
  columns = 0;
  for (int c = 0; c < DCodeSelCol::Count; ++c) columns += grid->columnWidth(c);
  EXPECT_EQ(columns, grid->viewport()->width());
}

struct MarketCase {
  const char* name;
  const char* market;
  const char* proposedQty3;   // ticking the line of quantity 3
  const char* proposedRatio;  // ticking the superseded line (3 with ratio -2)
};

const MarketCase kMarketCases[] = {
    {"HomeMarketProposesOne", "TJB", "1", "1"},
    {"OtherMarketsProposeTheShownQuantity", "EUR", "3", "2"},
};

class DCodeSelectionMarket : public ::testing::TestWithParam<MarketCase> {};

TEST_P(DCodeSelectionMarket, TickingProposesTheOrderQuantity) {
  Screens s(GetParam().market);
  s.Search();
  // A single result is ticked with 1 in every market.
  EXPECT_EQ(s.Rows().OrderQty(0), "1");

  // A click on the D-code column ticks; the editor opens on the proposal.
  const QRect cell = Control<TGridView>(s.sel, "DCodeGrid")->CellRect(1, DCodeSelCol::Dcode);
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseClick(Control<TGridView>(s.sel, "DCodeGrid")->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(s.Rows().IsTicked(1));
  EXPECT_EQ(s.Rows().OrderQty(1), GetParam().proposedQty3);
  QApplication::processEvents();
  const auto* editor = Control<TGridView>(s.sel, "DCodeGrid")->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), GetParam().proposedQty3);
  EXPECT_EQ(Control<TGridView>(s.sel, "DCodeGrid")->currentIndex().column(), DCodeSelCol::OrderQty);
  s.sel.CloseQtyEditor();

  // Unticking empties the quantity; ticking again proposes anew.
  s.sel.ToggleRow(3);
  EXPECT_TRUE(s.Rows().OrderQty(3).isEmpty());
  s.sel.ToggleRow(3);
  EXPECT_EQ(s.Rows().OrderQty(3), GetParam().proposedRatio);
  s.sel.CloseQtyEditor();
}

INSTANTIATE_TEST_SUITE_P(Cases, DCodeSelectionMarket, ::testing::ValuesIn(kMarketCases), CaseName);

// ---- the illustration round trip --------------------------------------------------------------

TEST(DCodeSelection, IllustrationGetsTheRunAndGivesBackTicksQuantitiesAndChoices) {
  Screens s;
  s.Search();
  s.sel.ToggleRow(1);
  s.sel.CloseQtyEditor();
  s.Model().setData(s.Model().index(1, DCodeSelCol::OrderQty), "5");
  ASSERT_EQ(s.Rows().OrderQty(1), "5");

  // The button of the run (rows 1 and 2) opens the illustration with both lines.
  const QRect button = Control<TGridView>(s.sel, "DCodeGrid")->CellRect(1, DCodeSelCol::Illust);
  QTest::mouseClick(Control<TGridView>(s.sel, "DCodeGrid")->viewport(), Qt::LeftButton, {}, button.center());
  ASSERT_EQ(s.illustrations.size(), 1u);
  const TDCodeIllustration& r = s.illustrations[0];
  EXPECT_EQ(r.Section, kSection);
  EXPECT_EQ(r.Illust, "00010");
  EXPECT_THAT(r.Dcodes, ElementsAre("EA1002"));
  ASSERT_EQ(r.Parts.size(), 2u);
  EXPECT_EQ(r.Parts[0].Number, "BK00100201");
  EXPECT_TRUE(r.Parts[0].Ticked);
  EXPECT_EQ(r.Parts[0].OrderQty, 5);
  EXPECT_EQ(r.Parts[1].Number, "BK00100202");
  EXPECT_EQ(r.Parts[1].QtyKey, "2");
  EXPECT_FALSE(r.Parts[1].Ticked);
  EXPECT_EQ(r.Parts[1].OrderQty, 0);
  EXPECT_EQ(s.sel.LastIllustRow(), 1);

  // Back on the illustration screen: each part line of it.
  EXPECT_TRUE(s.sel.TakeBackSelection("BK00100201", "", false, -1, 3, "1"));
  EXPECT_TRUE(s.sel.TakeBackSelection("BK00100202", "", true, 4, 1, "2"));
  EXPECT_FALSE(s.Rows().IsTicked(1));
  EXPECT_TRUE(s.Rows().IsTicked(2));
  EXPECT_EQ(s.Rows().OrderQty(2), "4");
  // A line of another run, or with another quantity key, is not taken.
  EXPECT_FALSE(s.sel.TakeBackSelection("BK00100101", "", true, 1, 2, "1"));
  EXPECT_FALSE(s.sel.TakeBackSelection("BK00100202", "", true, 1, 1, "1"));

  // The superseded line: another choice on the illustration screen becomes its new number.
  s.sel.OpenIllustration(3);
  EXPECT_THAT(s.illustrations.back().Parts[0].Number, "BK00100301");
  EXPECT_TRUE(s.sel.TakeBackSelection("BK00100301", "BK00100303", true, 2, 3, "1"));
  EXPECT_EQ(s.Rows().Line(3).NewNumber, "BK00100303");
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::PartNo).text.trimmed(), "BK00-10-0303");
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::Section).background, kDCodeRowPink);
  EXPECT_TRUE(s.sel.TakeBackSelection("BK00100301", "BK00100301", true, 2, 3, "1"));
  EXPECT_EQ(s.Model().Cell(3, DCodeSelCol::Section).background, kDCodeRowBlue);
  EXPECT_THAT(s.prompts->Texts(), IsEmpty());
}

// ---- "Parts List" ---------------------------------------------------------------------------

TEST(DCodeSelection, PartsListAppendsNothingWhileATickedLineLacksAQuantity) {
  Screens s;
  s.Search();
  s.sel.ToggleRow(1);
  s.sel.ToggleRow(2);
  s.sel.CloseQtyEditor();
  s.Model().setData(s.Model().index(2, DCodeSelCol::OrderQty), "");

  QTest::mouseClick(Control<QPushButton>(s.sel, "ListBtn"), Qt::LeftButton);
  EXPECT_THAT(s.prompts->Texts(), ElementsAre(dcodemsg::kNoQuantity));
  EXPECT_EQ(s.partsList.Count(), 0);
  EXPECT_THAT(s.router.calls, IsEmpty());

  // The editor waits on the line; with the quantity typed, every ticked line goes over once, in
  // grid order.
  auto* editor = Control<TGridView>(s.sel, "DCodeGrid")->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Control<TGridView>(s.sel, "DCodeGrid")->currentIndex().row(), 2);
  QTest::keyClicks(editor, "7");
  QTest::mouseClick(Control<QPushButton>(s.sel, "ListBtn"), Qt::LeftButton);
  EXPECT_THAT(s.prompts->Texts(), ElementsAre(dcodemsg::kNoQuantity));
  EXPECT_THAT(s.router.calls, ElementsAre("parts list"));
  const std::vector<TPartsRec>& lines = s.partsList.Lines();
  std::vector<std::string> got;
  for (const TPartsRec& l : lines)
    got.push_back(l.Dcode + " " + l.PartsNo + "/" + l.CatPartsNo + " x" + std::to_string(l.Num) + " q" +
                  std::to_string(l.Qty) + " r" + std::to_string(l.QtyRate) + (l.Kept ? " kept" : ""));
  EXPECT_THAT(got, ElementsAre("EA1001 BK00100101/ x1 q2 r1", "EA1002 BK00100201/ x1 q3 r1",
                               "EA1002 BK00100202/ x7 q1 r1", "EA1003 BK00100302/BK00100301 x1 q3 r-2"));
  EXPECT_EQ(lines[0].SecNo, kSection);
  EXPECT_EQ(lines[0].PartsName, "PART EA1001");
  EXPECT_EQ(lines[3].SSType, "A");
}

// ---- the other controls ---------------------------------------------------------------------

TEST(DCodeSelection, AicNeedsAVinAndBackReturnsToTheEntry) {
  Screens s;
  s.Search();
  s.hooks.clear();
  QTest::mouseClick(Control<QPushButton>(s.sel, "AICBtn"), Qt::LeftButton);
  EXPECT_THAT(s.prompts->Texts(), ElementsAre("Please specify VIN"));
  s.inst.Top().Vehicle().Job().Vin = "BK5P11111A0101110";
  s.inst.Top().Vehicle().Job().Category = "0BK5P0FA1";
  s.Search();
  EXPECT_EQ(Control<QLineEdit>(s.sel, "wVDS")->text(), "BK5P11111");
  EXPECT_EQ(Control<QLineEdit>(s.sel, "wVIS3")->text(), "A0101110");
  EXPECT_EQ(Control<QLineEdit>(s.sel, "wCategory")->text(), "0BK5P-0FA1");
  QTest::mouseClick(Control<QPushButton>(s.sel, "AICBtn"), Qt::LeftButton);
  EXPECT_THAT(s.hooks, ElementsAre("selection", "aic"));

  QTest::mouseClick(Control<QPushButton>(s.sel, "BackBtn"), Qt::LeftButton);
  EXPECT_THAT(s.hooks, ElementsAre("selection", "aic", "entry", "closed"));
  EXPECT_TRUE(s.inst.Top().NavStack().Empty());
  EXPECT_EQ(s.Model().Rows(), 0);
}

}  // namespace
}  // namespace tarvo::test
