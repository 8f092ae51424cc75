// The parts list screens as the clerk works them: deleting ticked lines, typing a part in, typing
// quantities and prices into the grid, the totals line per country, leaving the screen, the
// parts information window and the supersession history with its transfer.
#include "fixture.h"

#include "support/app.h"
#include "viewer/controls.h"
#include "support/env.h"
#include "support/names.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/core/moneytext.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/partslistrows.h"
#include "viewer/partslist/tformpartsadd.h"
#include "viewer/partslist/tformpartsinfo.h"
#include "viewer/partslist/tformpartslist.h"
#include "viewer/partslist/tformsshistory.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <deque>
#include <functional>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Records where the screen sends the clerk.
class RecordingRouter : public TScreenRouter {
public:
  // Each routing call appends a readable name, so tests compare the route taken as a list of
  // strings.
  std::vector<std::string> calls;
  void ShowTop() override { calls.push_back("top"); }
  void ImageTextTop() override { calls.push_back("illustration top"); }
  // Only the illustration and D code selection screens get their own names; every other kind is
  // "other screen".
  void ShowScreen(TScreenKind screen) override {
    calls.push_back(screen == TScreenKind::ImageText     ? "illustration"
                    : screen == TScreenKind::DCodeSelect ? "dcode selection"
                                                         : "other screen");
  }
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }

  // The windows of the parts information window's buttons, as a test plugs them in.
  std::function<void(const TPartsInfoItem&)> partsBulletin, serviceBulletin, memo;
  // A feature is offered only when the test has set its callback, so the information window's
  // buttons follow what a test plugs in. With memo unset, its button is hidden.
  bool Offers(TFeature feature) const override {
    return (feature == TFeature::PartsBulletins && partsBulletin) ||
           (feature == TFeature::ServiceBulletins && serviceBulletin) || (feature == TFeature::Memos && memo);
  }
  // These call the callback without checking it, so they must only be reached for a feature that
  // Offers reports.
  void ShowPartsBulletins(const TPartsInfoItem& item) override { partsBulletin(item); }
  void ShowServiceBulletins(const TPartsInfoItem& item) override { serviceBulletin(item); }
  void ShowMemo(const TPartsInfoItem& item) override { memo(item); }
};

// Plays the next modal windows: each step gets the window once it is shown and must close it.
class ModalScript {
public:
  // Polls every 5 ms on the event loop, which keeps running inside a modal dialog's exec. The
  // steps therefore act while the code under test is blocked showing its window.
  ModalScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Only a visible QDialog that is the active modal widget is handled; with no steps left, a
      // tick does nothing.
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || steps.empty()) return;
      // The step is taken off the queue before it runs, so a tick inside the step's own nested
      // loop cannot run it twice.
      auto step = std::move(steps.front());
      steps.pop_front();
      // If the step does not close the dialog, the call that opened it does not return until a
      // later step does.
      step(d);
    });
    timer_.start();
  }
  // Used in order, one step per modal window shown.
  std::deque<std::function<void(QDialog*)>> steps;

private:
  // Destroyed with the script, which stops the polling.
  QTimer timer_;
};

// Money in the form of a locale with two currency decimals and "." as the point.
class EnglishLocale {
public:
  // before_ is default-constructed before this body runs, so it holds the default locale in force
  // until now. The destructor restores it, even after a test changes the default midway.
  EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishLocale() { QLocale::setDefault(before_); }

private:
  QLocale before_;
};

// Unwraps the parse result without checking it, so use it only for well-formed amounts.
Money M(const char* text) { return Money::parse(text).value(); }
// The screen's own money formatting, so expected cells follow the current locale.
std::string Amount(Money m) { return MoneyText(m); }

// A parts list screen over a small installation, refreshed as the illustration screen's
// "Parts List" does before showing it.
class Screen {
public:
  // Builds the installation now; the form is made later, on first use.
  explicit Screen(const Settings& s = {}) : inst(s) {}
  // Made and refreshed on the first call, so the first rows show whatever lines and types were
  // added to the installation before it.
  TFormPartsList& Form() {
    if (!form_) {
      form_ = std::make_unique<TFormPartsList>(inst.Top(), list, router);
      form_->resize(1200, 500);
      form_->Refresh();
    }
    return *form_;
  }
  // Editing grid cells needs the form active and focused. The ASSERT here ends only this helper on
  // failure.
  void Show() {
    Form().show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  std::string Cell(int row, int column) { return Form().Grid()->Cell(row, column).text.toStdString(); }
  std::string Totals() { return Control<QLabel>(Form(), "wPriceTTL")->text().toStdString(); }
  // Each line as part number, "x" and count, for example KS0001x1.
  std::vector<std::string> Parts() const {
    std::vector<std::string> out;
    for (const TPartsRec& l : list.Lines()) out.push_back(l.PartsNo + "x" + std::to_string(l.Num));
    return out;
  }

  // Members are built in this order: the application before any widget, the locale before any
  // money is shown, and the installation before the list that uses its top object.
  QApplication* app = EnsureApp();
  EnglishLocale locale;
  TempWinDir win;  // no menu-pricing program
  Installation inst;
  TDataPartsList list{inst.Top()};
  RecordingRouter router;
  ScopedScript prompts;

private:
  // Declared last, so it is destroyed first, before the list and router it was given.
  std::unique_ptr<TFormPartsList> form_;
};

// ---- lines ----------------------------------------------------------------------------------

TEST(PartsList, RowsShowTheLines) {
  Screen s;
  TPartsRec l = Picked("BK0A101A01", 3, "011010", "EA1001", "C");
  l.PartsName = "DAMPER";
  l.Price = M("1234.5");
  l.PartsBltn = l.MemoFlag = true;
  s.list.AppendLine(l);
  s.list.AddManualLine("9928510647", "CLIP", "", "", M("0.25"), 4);
  // The type name is added before the form is first built, so the notes column reads CHANGE.
  s.inst.AddType("C", "CHANGE");
  TFormPartsList& f = s.Form();
  ASSERT_EQ(f.Grid()->Rows(), 2);
  EXPECT_EQ(s.Cell(0, kColPart), "EA-1001 DAMPER\n   BK0A-10-1A01 ");
  EXPECT_EQ(s.Cell(1, kColPart), "        CLIP\n   99285-10647");
  EXPECT_EQ(s.Cell(0, kColNum), "3");
  EXPECT_EQ(f.Grid()->Cell(0, kColSS).button, "C");
  EXPECT_EQ(s.Cell(0, kColNotes), "CHANGE");
  // P/M, because the line carries both the parts bulletin and the memo mark.
  EXPECT_EQ(f.Grid()->Cell(0, kColInfo).button, "P/M");
  EXPECT_EQ(f.Grid()->Cell(1, kColSS).button, "");
  // The English locale gives a thousands separator and two decimals; the amount is 1234.5 by 3, or
  // 3,703.50.
  EXPECT_EQ(s.Cell(0, kColPrice), "1,234.50");
  EXPECT_EQ(s.Cell(0, kColAmount), "3,703.50");
  // The typed line: 0.25 by 4 is 1.00.
  EXPECT_EQ(s.Cell(1, kColAmount), "1.00");
  EXPECT_EQ(*f.Grid()->Cell(0, kColPart).background, kPartsListWhite);
  // A picked line is white, a typed-in one green.
  EXPECT_EQ(*f.Grid()->Cell(1, kColPart).background, kPartsListGreen);
  // price flags only in the home market
  EXPECT_EQ(f.Grid()->Columns()[kColACSF].width, 0);
  // A second screen in the home market shows the column 24 wide.
  Screen home({.market = "TJB", .country = "JP"});
  EXPECT_EQ(home.Form().Grid()->Columns()[kColACSF].width, 24);
}

TEST(PartsList, DeleteNeedsATickAndRemovesTheTickedLines) {
  Screen s;
  for (const char* part : {"KS0001", "KS0002", "KS0003", "KS0004"}) s.list.AddManualLine(part, "", "", "", M("1"), 1);
  TFormPartsList& f = s.Form();
  // With no line ticked there is only the prompt, and nothing is removed.
  f.DeleteChecked();
  EXPECT_EQ(s.prompts->Texts(), std::vector<std::string>{"Please select part"});
  EXPECT_EQ(s.list.Count(), 4);

  // Rows 1 and 3, KS0002 and KS0004, are ticked.
  ASSERT_TRUE(f.Grid()->SetTicked(1, true));
  ASSERT_TRUE(f.Grid()->SetTicked(3, true));
  f.DeleteChecked();
  EXPECT_THAT(s.Parts(), ElementsAre("KS0001x1", "KS0003x1"));
  // Ticks do not carry over to the lines that moved up.
  EXPECT_FALSE(f.IsTicked(0) || f.IsTicked(1));
  // Two lines of 1.00 are left and no taxes are set, so the total is 2.00.
  EXPECT_EQ(s.Totals(), "Tax1 : 0.00  Tax2 : 0.00  Total : 2.00");

  f.SelectAll();
  EXPECT_TRUE(f.IsTicked(0) && f.IsTicked(1));
  f.DeleteChecked();
  EXPECT_EQ(s.list.Count(), 0);
  EXPECT_EQ(f.Grid()->Rows(), 0);
}

TEST(PartsList, ClearAsksFirst) {
  Screen s;
  s.list.AddManualLine("KS0001", "", "", "", M("1"), 1);
  TFormPartsList& f = s.Form();
  // Answers are used in order: No for the first clear, which keeps the line, and Yes for the
  // second.
  s.prompts->answers = {MsgResult::No, MsgResult::Yes};
  f.ClearLines();
  EXPECT_EQ(s.list.Count(), 1);
  f.ClearLines();
  EXPECT_EQ(s.list.Count(), 0);
  EXPECT_EQ(s.prompts->Texts(), std::vector<std::string>(2, "All parts will be deleted.\nOK?"));
}

// ---- typing a part in -------------------------------------------------------------------------

struct AddCase {
  const char* name;
  const char* partNo;  // typed
  const char* num;
  const char* price;
  const char* message;  // empty: the line is added
  // The stored fields are checked only when message is empty.
  const char* storedNo;
  int storedNum;
  const char* storedPrice;
};
class AddParts : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddParts, ChecksAndAddsTheTypedPart) {
  const AddCase& c = GetParam();
  Screen s;
  // false means not the home market, so the ACSF field stays hidden (see
  // AddFieldsTakeTheirLengths).
  TFormPartsAdd dialog(s.list, false);
  // Keys are typed one at a time, so the fields' input filters apply as they would to a clerk's
  // typing.
  QTest::keyClicks(Control<QLineEdit>(dialog, "wPartsNo"), QString::fromUtf8(c.partNo));
  QTest::keyClicks(Control<QLineEdit>(dialog, "wPartsName"), " CLIP ");
  QTest::keyClicks(Control<QLineEdit>(dialog, "wNum"), c.num);
  QTest::keyClicks(Control<QLineEdit>(dialog, "wPrice"), c.price);
  const bool added = dialog.AddPart();
  // The part is added exactly when no message is expected.
  EXPECT_EQ(added, std::string(c.message).empty());
  if (!added) {
    EXPECT_EQ(s.prompts->Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.list.Count(), 0);
    // A refused part leaves the dialog open and not accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    return;
  }
  EXPECT_TRUE(s.prompts->Texts().empty());
  ASSERT_EQ(s.list.Count(), 1);
  const TPartsRec& l = s.list.Lines()[0];
  EXPECT_EQ(l.PartsNo, c.storedNo);
  EXPECT_EQ(l.PartsName, "CLIP");
  EXPECT_EQ(l.Num, c.storedNum);
  EXPECT_EQ(l.Price, M(c.storedPrice));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Hyphens are removed and lower case is raised. Letters typed into number and price are not taken,
// so "1x2" gives 12 and "3y.5" gives 3.5. An empty quantity becomes 1 with a non-zero price, else
// 0. "12.345" has more decimals than the currency, and "1.2.3" and "." are not numbers at all.
constexpr AddCase kAddCases[] = {
    {"HyphensRemoved", "D001-55-225A", "2", "1.5", "", "D00155225A", 2, "1.5"},
    {"TypedInUpperCase", "d00155225a", "1", "", "", "D00155225A", 1, "0"},
    {"EmptyQuantityWithPrice", "D00155225A", "", "10", "", "D00155225A", 1, "10"},
    {"EmptyQuantityWithoutPrice", "D00155225A", "", "", "", "D00155225A", 0, "0"},
    {"EmptyQuantityWithZeroPrice", "D00155225A", "", "0.00", "", "D00155225A", 0, "0"},
    {"LettersNotTaken", "D00155225A", "1x2", "3y.5", "", "D00155225A", 12, "3.5"},
    {"NoPartNumber", "  ", "1", "1", "Please input part number", "", 0, "0"},
    {"PriceOutOfRange", "D00155225A", "1", "12.345", "Value of field \"Price\" is out of range", "", 0, "0"},
    {"PointTooFarRight", "D00155225A", "1", "123456789.5", "Value of field \"Price\" is out of range", "", 0, "0"},
    {"PriceNoNumber", "D00155225A", "1", "1.2.3", "Invalid numeric input Price", "", 0, "0"},
    {"PriceOnlyAPoint", "D00155225A", "1", ".", "Invalid numeric input Price", "", 0, "0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AddParts, ::testing::ValuesIn(kAddCases), CaseName);

TEST(PartsList, AddFieldsTakeTheirLengths) {
  Screen s;
  TFormPartsAdd other(s.list, false);
  EXPECT_EQ(Control<QLineEdit>(other, "wPrice")->maxLength(), 11);  // 9 and two currency decimals
  EXPECT_EQ(Control<QLineEdit>(other, "wNum")->maxLength(), 4);
  EXPECT_EQ(Control<QLineEdit>(other, "wPartsNo")->maxLength(), 30);
  EXPECT_TRUE(Control<QLineEdit>(other, "wACSF")->isHidden());
  TFormPartsAdd home(s.list, true);
  EXPECT_FALSE(Control<QLineEdit>(home, "wACSF")->isHidden());
  QTest::keyClicks(Control<QLineEdit>(home, "wACSF"), "ab");
  // Only one character is taken, upper-cased.
  EXPECT_EQ(Control<QLineEdit>(home, "wACSF")->text(), "A");
  // a locale without currency decimals takes 8 characters and no point
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Made after the default changed, so it takes the width for a currency without decimals; the
  // Screen's EnglishLocale restores the default when the test ends.
  TFormPartsAdd yen(s.list, false);
  EXPECT_EQ(Control<QLineEdit>(yen, "wPrice")->maxLength(), 8);
  QTest::keyClicks(Control<QLineEdit>(yen, "wPrice"), "1500");
  QTest::keyClicks(Control<QLineEdit>(yen, "wPartsNo"), "KS0001");
  // Part number and price alone are enough, and an empty quantity with a non-zero price becomes 1.
  EXPECT_TRUE(yen.AddPart());
  EXPECT_EQ(s.list.Lines()[0].Price, M("1500"));
}

TEST(PartsList, AddedPartShowsWithTheTotals) {
  Screen s;
  // Arguments as in TotalsCase: tax1 of 10, no tax2, onTax1 "0", rounding "2", 2 figures.
  s.inst.Taxes("10", "", "0", "2", 2);
  TFormPartsList& f = s.Form();
  ModalScript script;
  // The step fills the add dialog and clicks Add, which closes it so that AddParts returns.
  script.steps.push_back([](QDialog* d) {
    auto* add = qobject_cast<TFormPartsAdd*>(d);
    ASSERT_NE(add, nullptr);
    QTest::keyClicks(Control<QLineEdit>(*add, "wPartsNo"), "D001-55-225A");
    QTest::keyClicks(Control<QLineEdit>(*add, "wPrice"), "9.99");
    QTest::mouseClick(Control<QPushButton>(*add, "AddBtn"), Qt::LeftButton);
  });
  EXPECT_TRUE(f.AddParts());
  ASSERT_EQ(f.Grid()->Rows(), 1);
  EXPECT_EQ(s.Cell(0, kColPart), "        \n   D001-55-225A ");
  EXPECT_EQ(s.Cell(0, kColNum), "1");
  // 10% of 9.99 is 0.999, shown as 1.00, and 9.99 plus 1.00 is 10.99.
  EXPECT_EQ(s.Totals(), "Tax1 : 1.00  Tax2 : 0.00  Total : 10.99");
}

// ---- quantities and prices typed into the grid --------------------------------------------------

TEST(PartsList, QuantityAndPriceTypedIntoTheGrid) {
  struct Case {
    int column;
    const char* typed;
    int num;
    const char* price;
  };
  // Truncation, not rounding: "12.345" keeps 12.34. "1a.5" loses its letter and gives 1.5, and an
  // emptied price gives 0.
  const Case cases[] = {
      {kColNum, "12", 12, "2.5"},     {kColNum, "12345", 1234, "2.5"},    // at most 4 digits
      {kColNum, "", 0, "2.5"},                                            // emptied
      {kColPrice, "7.25", 2, "7.25"}, {kColPrice, "12.345", 2, "12.34"},  // no more decimals than the currency
      {kColPrice, "1a.5", 2, "1.5"},  {kColPrice, "", 2, "0"},
  };
  // Each case starts from a fresh screen whose one line has price 2.5 and count 2.
  for (const Case& c : cases) {
    Screen s;
    s.list.AddManualLine("KS0001", "", "", "", M("2.5"), 2);
    // Shown and active, so the cell editor gets focus and can be found as the focus widget.
    s.Show();
    TFormPartsList& f = s.Form();
    Control<TGridView>(f, "wPartsList")->EditCell(0, c.column);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << c.typed;
    // Select and Delete clear the old value, Return commits the new one, and the events are
    // processed so the list sees the change.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const TPartsRec& l = s.list.Lines()[0];
    EXPECT_EQ(l.Num, c.num) << c.typed;
    EXPECT_EQ(l.Price, M(c.price)) << c.typed;
    // The amount cell and the total follow the new values; for example, 12 by 2.5 is 30.00.
    EXPECT_EQ(s.Cell(0, kColAmount), Amount(l.Price * l.Num)) << c.typed;
    EXPECT_THAT(s.Totals(), ::testing::EndsWith("Total : " + Amount(l.Price * l.Num))) << c.typed;
    // Cut-down input is not an error, so no case shows a message.
    EXPECT_TRUE(s.prompts->Texts().empty()) << c.typed;
  }
}

// ---- totals ------------------------------------------------------------------------------------

struct TotalsCase {
  const char* name;
  const char* market;
  const char* country;
  const char* tax1;
  const char* tax2;
  const char* onTax1;
  const char* rounding;
  int figures;
  const char* line;  // of 3 x 9.99
};
class TotalsLine : public ::testing::TestWithParam<TotalsCase> {};

// Every case prices 3 at 9.99, which is 29.97 before tax.
TEST_P(TotalsLine, PerCountry) {
  const TotalsCase& c = GetParam();
  Screen s({.market = c.market, .country = c.country, .hiseibi = "Y"});
  s.inst.Taxes(c.tax1, c.tax2, c.onTax1, c.rounding, c.figures);
  // The Japanese totals lines print the month from this file, as the expected "2004/06" shows.
  WriteFile(s.inst.Local() / "BTCEVER.DAT", "MKMONTH=200406\r\n");
  s.list.AddManualLine("KS0001", "", "", "", M("9.99"), 3);
  EXPECT_EQ(s.Totals(), c.line);
}

// United States: tax1 is 10% of 29.97 = 2.997, shown as 3.00. tax2 is 5% of 29.97 plus 3.00 =
// 1.6485, shown as 1.65, for a total of 34.62. Britain: 20% is 5.994, shown as 6.00, for a total
// of 35.97.
constexpr TotalsCase kTotalsCases[] = {
    {"UnitedStates", "EUR", "US", "10", "5", "1", "2", 2, "Tax1 : 3.00  Tax2 : 1.65  Total : 34.62"},
    {"BritainTax1RoundedUp", "EUR", "GB", "20", "", "0", "0", 0, "Tax1 : 6.00  Tax2 : 0.00  Total : 35.97"},
    {"NoTaxes", "EUR", "GB", "", "", "0", "0", 2, "Tax1 : 0.00  Tax2 : 0.00  Total : 29.97"},
    // Japan: no tax whatever the settings, the price-date note before the total
    {"JapanHome", "TJB", "JP", "10", "5", "1", "2", 2,
     "(2004/06 Current Price. Consumption tax not included.)    Total : 29.97"},
    {"JapanOtherMarket", "EUR", "JP", "10", "", "0", "2", 2,
     "(2004/06 Current Price. Consumption tax not included.)    Total : 29.97"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TotalsLine, ::testing::ValuesIn(kTotalsCases), CaseName);

// ---- leaving the screen ---------------------------------------------------------------------------

TEST(PartsList, CloseDropsLinesNotKeptAndGoesBack) {
  struct Case {
    std::vector<TScreenKind> before;  // the navigation stack when the list was shown
    MsgResult answer;
    std::vector<std::string> parts;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {{TScreenKind::HitList, TScreenKind::ImageText}, MsgResult::Yes, {"KEPT01x1"}, {"illustration"}},
      {{TScreenKind::DCodeSelect, TScreenKind::ImageText}, MsgResult::Yes, {"KEPT01x1"}, {"dcode selection"}},
      {{}, MsgResult::Yes, {"KEPT01x1"}, {"top"}},
      {{TScreenKind::ImageText}, MsgResult::No, {"KEPT01x1", "TYPED1x1"}, {}},
  };
  for (const Case& c : cases) {
    Screen s;
    TPartsRec kept = Picked("KEPT01", 1);
    kept.Kept = true;
    s.list.AppendLine(kept);
    s.list.AddManualLine("TYPED1", "", "", "", M("1"), 1);
    for (TScreenKind k : c.before) s.inst.Top().NavStack().Push(k);
    TFormPartsList& f = s.Form();
    // Building the form pushes the parts list onto the navigation stack.
    EXPECT_EQ(s.inst.Top().NavStack().Top(), TScreenKind::PartsList);
    // One answer, for the discard question.
    s.prompts->answers = {c.answer};
    f.CloseList();
    EXPECT_EQ(s.prompts->Texts(),
              std::vector<std::string>{"All contents since saving the last Job will be discarded.\nOK?"});
    // Yes drops the typed line that was not kept; No keeps both lines.
    EXPECT_EQ(s.Parts(), c.parts);
    // With Yes, the route follows the stack. The illustration screen is used when it lies below,
    // and D code selection when that lies under the illustration. The top screen is used on an
    // empty stack, and No routes nowhere.
    EXPECT_EQ(s.router.calls, c.calls);
    EXPECT_EQ(
        s.inst.Top().NavStack().Items(), c.answer == MsgResult::Yes ? c.before : [&] {
          auto v = c.before;
          v.push_back(TScreenKind::PartsList);
          return v;
        }());
    // The grid shows only the lines that remain.
    EXPECT_EQ(f.Grid()->Rows(), static_cast<int>(c.parts.size()));
  }
}

TEST(PartsList, TopLeavesThroughTheScreenBelow) {
  struct Case {
    std::vector<TScreenKind> before;  // the navigation stack when the list was shown
    bool keptHere;                    // this screen keeps the lines (else the illustration screen)
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {{TScreenKind::HitList, TScreenKind::ImageText}, false, {"illustration top"}},
      {{TScreenKind::DCodeSelect, TScreenKind::ImageText}, true, {"top"}},
      {{}, false, {"top"}},
  };
  for (const Case& c : cases) {
    Screen s;
    for (TScreenKind k : c.before) s.inst.Top().NavStack().Push(k);
    s.list.AddManualLine("TYPED1", "", "", "", M("1"), 1);
    // Asks nothing. Under an illustration reached from a hit list it goes to the illustration's
    // top, and from D code selection it routes to the top and empties the stack. With an empty
    // stack it goes straight to the top.
    s.Form().GoTop();
    EXPECT_EQ(s.list.Lines()[0].Kept, c.keptHere);
    EXPECT_EQ(s.router.calls, c.calls);
    if (c.keptHere) EXPECT_TRUE(s.inst.Top().NavStack().Empty());
    EXPECT_TRUE(s.prompts->Texts().empty());
  }
}

// ---- parts information --------------------------------------------------------------------------

TEST(PartsInfo, ShowsThePartAndOffersWhatItsMarksAllow) {
  Screen s;
  TPartsRec l = Picked("BK0A101A01", 1, "011010", "EA1001", "");
  l.SvcBltn = true;
  s.list.AppendLine(l);
  std::vector<std::string> opened;
  // Both bulletin callbacks are set and memo is left empty, so Offers reports only the first two.
  s.router.partsBulletin = [&](const TPartsInfoItem& i) { opened.push_back("P " + i.PartNo); };
  s.router.serviceBulletin = [&](const TPartsInfoItem& i) { opened.push_back("S " + i.PartNo); };
  // The information window's router is static and outlives this test, so it is reset at the end.
  TFormPartsInfo::SetRouter(&s.router);
  s.Form().OpenPartsInfo(0);
  TFormPartsInfo* info = TFormPartsInfo::Current();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Control<QLabel>(*info, "SectionText")->text(), "011010");
  EXPECT_EQ(Control<QLabel>(*info, "DcodeText")->text(), "EA-1001");
  EXPECT_EQ(Control<QLabel>(*info, "PartNoText")->text(), "BK0A-10-1A01 ");
  // Disabled, since the line has no parts bulletin mark, even though the router offers bulletins.
  EXPECT_FALSE(Control<QPushButton>(*info, "PartsBltnBtn")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(*info, "SvcBltnBtn")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(*info, "MemoBtn")->isHidden()) << "no memo viewer yet";
  // The callback receives the part number without the display hyphens.
  QTest::mouseClick(Control<QPushButton>(*info, "SvcBltnBtn"), Qt::LeftButton);
  EXPECT_EQ(opened, std::vector<std::string>{"S BK0A101A01"});
  // one window: the next part refills it
  s.list.AddManualLine("KS0001", "", "", "", M("1"), 1);
  s.Form().OpenPartsInfo(1);
  // The same window object, refilled for the typed line.
  EXPECT_EQ(TFormPartsInfo::Current(), info);
  EXPECT_EQ(Control<QLabel>(*info, "PartNoText")->text(), "KS00-01-     ");
  // The static window is closed so that later tests start without one.
  TFormPartsInfo::CloseCurrent();
  EXPECT_EQ(TFormPartsInfo::Current(), nullptr);
  TFormPartsInfo::SetRouter(nullptr);
}

// ---- supersession history ----------------------------------------------------------------------

class History : public ::testing::Test {
protected:
  void SetUp() override {
    // OLD001 is superseded by NEW001 and NEW002; NEW001 has a parts bulletin.
    s_.inst.AddStep("OLD001", 1, "NEW001", "C", 1);
    // The second step has quantity 2, so the transfer doubles the line's count for NEW002.
    s_.inst.AddStep("OLD001", 2, "NEW002", "C", 2);
    s_.inst.AddRelation(kCatalogue, "011010", "NEW001");
    // Local prices, which apply outside the home market with supersession data on.
    s_.inst.AddLocalPrice("NEW001", "10");
    s_.inst.AddLocalPrice("NEW002", "20");
    s_.inst.AddType("C", "CHANGE");
    // Appended with an empty type; the form's refresh fills it in from the history.
    s_.list.AppendLine(Picked("OLD001", 3, "011010", "EA1001", ""));
    // Show builds the form, so each test's Form() returns this same refreshed one.
    s_.Show();
  }
  // The node of the tree window with this part number.
  static QTreeWidgetItem* Node(TFormSSHistory* h, const std::string& partNo) {
    // Matched on the start because a node's text continues with quantity and type. Every level is
    // searched, and null is returned when nothing matches.
    const auto found =
        Control<QTreeWidget>(*h, "ViewSS")
            ->findItems(QString::fromStdString(PartNumberDisplay(partNo)), Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // Outside the home market with hiseibi Y, so supersession data is on and local prices apply.
  Screen s_{{.market = "EUR", .country = "US", .hiseibi = "Y"}};
};

TEST_F(History, TheButtonShowsTheTypeRefreshedFromTheHistory) {
  TFormPartsList& f = s_.Form();
  EXPECT_EQ(f.Grid()->Cell(0, kColSS).button, "C");
  EXPECT_EQ(s_.Cell(0, kColNotes), "CHANGE");
}

TEST_F(History, TreeAndTransfer) {
  TFormPartsList& f = s_.Form();
  ModalScript script;
  script.steps.push_back([](QDialog* d) {
    auto* h = qobject_cast<TFormSSHistory*>(d);
    ASSERT_NE(h, nullptr);
    // The window reports 1 for the first grid line.
    EXPECT_EQ(h->Row(), 1);
    QTreeWidgetItem* root = Control<QTreeWidget>(*h, "ViewSS")->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 2);
    // The root shows the old number, count 3 and type C.
    EXPECT_EQ(root->text(0).toStdString(), PartNumberDisplay("OLD001") + "   3  C");
    EXPECT_EQ(root->foreground(0).color(), QColor(0xFF, 0x00, 0xFF)) << "superseded: fuchsia";
    EXPECT_FALSE(root->font(0).bold());
    for (int i = 0; i < 2; ++i) {
      EXPECT_NE(root->child(i)->foreground(0).color(), QColor(0xFF, 0x00, 0xFF)) << "newest: black";
      EXPECT_TRUE(root->child(i)->font(0).bold());
      EXPECT_TRUE(root->child(i)->isExpanded() || root->child(i)->childCount() == 0);
    }
    EXPECT_TRUE(root->isExpanded());
    // a node without marks opens nothing; one with a mark the parts information
    QTreeWidgetItem* plain = Node(h, "NEW002");
    QTreeWidgetItem* marked = Node(h, "NEW001");
    ASSERT_TRUE(plain && marked);
    EXPECT_FALSE(TFormSSHistory::ShowsMemoImage(plain));
    EXPECT_TRUE(TFormSSHistory::ShowsMemoImage(marked));
    // NEW002 has no marks, so clicking it opens nothing.
    h->NodeClicked(plain);
    EXPECT_EQ(TFormPartsInfo::Current(), nullptr);
    // NEW001's mark opens the parts information for it.
    h->NodeClicked(marked);
    ASSERT_NE(TFormPartsInfo::Current(), nullptr);
    EXPECT_EQ(Control<QLabel>(*TFormPartsInfo::Current(), "PartNoText")->text().toStdString(),
              PartNumberDisplay("NEW001"));
    // Transfer replaces the line and closes the window.
    QTest::mouseClick(Control<QPushButton>(*h, "TransferBtn"), Qt::LeftButton);
  });
  // Clicking the S/S button cell opens the history window modally, and the script's step runs
  // while it is shown.
  const QRect button = Control<TGridView>(f, "wPartsList")->CellRect(0, kColSS);
  QTest::mouseClick(Control<TGridView>(f, "wPartsList")->viewport(), Qt::LeftButton, {}, button.center());
  // The step was used up, so the window was shown.
  EXPECT_TRUE(script.steps.empty());
  // OLD001x3 becomes NEW001 at 3 by 1 and NEW002 at 3 by 2, which is 6.
  EXPECT_EQ(s_.Parts(), (std::vector<std::string>{"NEW001x3", "NEW002x6"}));
  EXPECT_EQ(f.Grid()->Rows(), 2);
  EXPECT_EQ(s_.Cell(1, kColPrice), "20.00");
  // 3 by 10 plus 6 by 20 is 150.00, with no taxes set.
  EXPECT_EQ(s_.Totals(), "Tax1 : 0.00  Tax2 : 0.00  Total : 150.00");
  EXPECT_EQ(f.SSHistory(), nullptr) << "freed after S/S";
  EXPECT_NE(TFormPartsInfo::Current(), nullptr) << "S/S leaves the parts information open";
  // Closed here because the window is static.
  TFormPartsInfo::CloseCurrent();
}

TEST_F(History, CloseChangesNothingAndAnotherEndKeepsTheWindow) {
  TFormPartsList& f = s_.Form();
  ModalScript script;
  script.steps.push_back([](QDialog* d) {
    QTest::mouseClick(Control<QPushButton>(*qobject_cast<TFormSSHistory*>(d), "CloseBtn"), Qt::LeftButton);
  });
  // "&Close" frees the window.
  f.OpenSSHistory(0);
  EXPECT_EQ(f.SSHistory(), nullptr);
  script.steps.push_back([](QDialog* d) { d->reject(); });  // the close box
  f.OpenSSHistory(0);
  EXPECT_NE(f.SSHistory(), nullptr) << "kept, to be shown again";
  // Neither way of closing changes the lines.
  EXPECT_EQ(s_.Parts(), std::vector<std::string>{"OLD001x3"});
}

// A bulletin opened from a node of the tree takes the history window's place; closing the
// bulletins brings the window back until it ends with "S/S" or "&Close".
TEST_F(History, BulletinsFromTheTreeBringTheWindowBack) {
  TFormPartsList& f = s_.Form();
  std::vector<std::string> searched;
  s_.router.partsBulletin = [&](const TPartsInfoItem& i) { searched.push_back(i.PartNo); };
  // Reset at the end, since the router is static to the information window.
  TFormPartsInfo::SetRouter(&s_.router);
  ModalScript script;
  script.steps.push_back([&](QDialog* d) {
    auto* h = qobject_cast<TFormSSHistory*>(d);
    // Clicking the parts bulletin button hands NEW001 to the router's callback. The history window
    // then steps aside, which ends OpenSSHistory.
    h->NodeClicked(Node(h, "NEW001"));
    ASSERT_NE(TFormPartsInfo::Current(), nullptr);
    QTest::mouseClick(Control<QPushButton>(*TFormPartsInfo::Current(), "PartsBltnBtn"), Qt::LeftButton);
  });
  // OpenSSHistory returns after the step, with the window kept.
  f.OpenSSHistory(0);
  EXPECT_EQ(searched, std::vector<std::string>{"NEW001"});
  ASSERT_NE(f.SSHistory(), nullptr) << "stepped aside, not freed";
  script.steps.push_back([](QDialog* d) {
    QTest::mouseClick(Control<QPushButton>(*qobject_cast<TFormSSHistory*>(d), "CloseBtn"), Qt::LeftButton);
  });
  // Shows the kept window again, and the queued step closes it with "&Close".
  EXPECT_TRUE(f.ReopenSSHistory());
  EXPECT_EQ(f.SSHistory(), nullptr);
  EXPECT_EQ(TFormPartsInfo::Current(), nullptr) << "\"&Close\" closes the parts information";
  EXPECT_FALSE(f.ReopenSSHistory()) << "freed: nothing to bring back";
  TFormPartsInfo::SetRouter(nullptr);
}

}  // namespace
}  // namespace tarvo::test
