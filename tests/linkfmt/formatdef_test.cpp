// The "Format Definition" dialog offscreen over a scratch local folder: the pages and columns by
// type and layout, the cells a clerk may edit, the checks of "OK" with their messages (nothing
// stored after one fails), what "OK" stores, and the "Select Instruction" dialog's checks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "linkfmt/formatdefform.h"
#include "linkfmt/linkfmtrouter.h"
#include "linkfmt/selinstrform.h"
#include "linkfmt/tdatadms.h"
#include "support/app.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "viewer/controls.h"

namespace tarvo {
namespace {

using test::Control;

// Answers the instruction choices from a list; records what it was shown.
class ChoosingRouter : public TLinkFmtRouter {
public:
  // Records the code and data the dialog starts from, and whether the menu-pricing family was
  // asked for, then answers with the next queued choice through the out parameters.
  bool SelectInstruction(bool menuPricing, int& code, std::string& data) override {
    asked.emplace_back(code, data);
    menu = menuPricing;
    // An empty queue acts as a cancelled dialog: false is returned and code and data are left as
    // they came in.
    if (choices.empty()) return false;
    std::tie(code, data) = choices.front();
    choices.pop_front();
    return true;
  }
  // Choices are taken from the front, in the order the test queued them.
  std::deque<std::pair<int, std::string>> choices;
  std::vector<std::pair<int, std::string>> asked;
  bool menu = false;
};

// Each test builds formats in a fresh folder and loads them into one dialog; members initialize in
// declaration order, so the application comes before form_.
class FormatDefScreen : public ::testing::Test {
protected:
  // Adds a format of the given type, sets its layout, and saves its file rows and items; the
  // returned number is passed to Load.
  int Format(const std::string& type, const std::string& layout, std::vector<TDmsFile> files,
             std::vector<TDmsItem> items = {}) {
    const std::optional<int> no = dms_.AddFormat("F", type, false);
    EXPECT_TRUE(no) << dms_.LastError();
    TDmsFormat f = *dms_.Format(*no);
    f.Layout = layout;
    // Layout "1" is the fixed layout, the one that takes a record length; these tests use 40.
    if (layout == "1") f.RecordLength = 40;
    EXPECT_TRUE(dms_.SaveSetup(f, files)) << dms_.LastError();
    EXPECT_TRUE(dms_.SaveItems(*no, items)) << dms_.LastError();
    return *no;
  }
  QTabWidget* Tabs() { return Control<QTabWidget>(form_, "Pages"); }
  TGridView* Grid(const char* name) { return Control<TGridView>(form_, name); }
  void Click(const char* name) { Control<QPushButton>(form_, name)->click(); }
  // The pages as tabs, by their grids: "HeaderGrid" ...
  static constexpr const char* kGrids[] = {"HeaderGrid", "BodyGrid", "TrailerGrid", "ParameterGrid"};
  // A hidden page's grid is not a tab, so indexOf gives -1; the result is in the order header,
  // body, trailer, parameter.
  std::vector<bool> ShownTabs() {
    std::vector<bool> out;
    for (const char* g : kGrids) out.push_back(Tabs()->indexOf(Grid(g)) >= 0);
    return out;
  }
  // Gives the current page as an index into kGrids, or -1 if the current tab is none of the four
  // grids.
  int CurrentPage() {
    for (int i = 0; i < 4; ++i)
      if (Tabs()->currentWidget() == Grid(kGrids[i])) return i;
    return -1;
  }
  void ShowPage(int page) { Tabs()->setCurrentWidget(Grid(kGrids[page])); }
  // Reads each column's width from the grid model, so a test can see which columns a type or
  // layout gives space to.
  std::vector<int> Widths(const char* grid) {
    std::vector<int> out;
    for (const TGridColumn& c : Grid(grid)->GridModel()->Columns()) out.push_back(c.width);
    return out;
  }

  QApplication* app_ = test::EnsureApp();
  test::ScratchDir dir_{"linkfmt-formatdef"};
  TDataDMS dms_{dir_.path()};
  test::ScopedScript prompts_;
  ChoosingRouter router_;
  TFormFormatDef form_{dms_, router_};
};

// The tabs follow the file rows, and the first shown page becomes the current one in every case.
// The fixed layout widens columns 5 to 7, and type "2" widens column 8 instead.
TEST_F(FormatDefScreen, PagesAndColumnsFollowTheTypeAndLayout) {
  struct Case {
    const char* type;
    const char* layout;
    std::vector<TDmsFile> files;
    std::vector<bool> tabs;
    int current;
    std::vector<int> widths;
  };
  const std::vector<int> delimited = {14, 160, 140, 76, 64, 0, 0, 0, 0};
  const std::vector<int> fixed = {14, 160, 140, 76, 64, 64, 64, 94, 0};
  const std::vector<int> keys = {14, 160, 140, 76, 64, 0, 0, 0, 64};
  for (const Case& c :
       {Case{"0", "0", {{"B", 1, "b", ""}}, {false, true, false, false}, 1, delimited},
        Case{"0", "1", {{"H", 1, "h", ""}, {"B", 1, "b", ""}, {"T", 1, "t", ""}}, {true, true, true, false}, 0, fixed},
        Case{"2", "0", {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, "", ""}}, {true, true, true, false}, 0, keys},
        Case{"3", "0", {{"P", 1, "kick", ""}}, {false, false, false, true}, 3, delimited}}) {
    // Each case adds its own format and loads it with that format's type.
    ASSERT_TRUE(form_.Load(Format(c.type, c.layout, c.files), c.type));
    EXPECT_EQ(ShownTabs(), c.tabs) << c.type << c.layout;
    EXPECT_EQ(CurrentPage(), c.current) << c.type << c.layout;
    EXPECT_EQ(Widths("BodyGrid"), c.widths) << c.type << c.layout;
  }
}

// Code 20 shows as "Parts No". An empty alignment shows as Left and "1" as Right.
TEST_F(FormatDefScreen, ItemsAreShownAndOnlyTheirNumbersAreEditable) {
  const int no = Format("0", "1", {{"B", 1, "b", ""}},
                        {{.Kind = "B", .Code = "20", .Start = 2, .Count = 3, .From = 1, .To = 12},
                         {.Kind = "B", .Code = "90", .Data = "X", .From = 13, .To = 13, .Alignment = "1"}});
  ASSERT_TRUE(form_.Load(no, "0"));
  TGridModel* m = Grid("BodyGrid")->GridModel();
  ASSERT_EQ(m->Rows(), 2);
  EXPECT_EQ(m->Cell(0, kColInstruction).text, "Parts No");
  EXPECT_EQ(m->Cell(0, kColStart).text, "2");
  EXPECT_EQ(m->Cell(0, kColAlign).text, "Left");
  EXPECT_EQ(m->Cell(1, kColData).text, "X");
  EXPECT_EQ(m->Cell(1, kColAlign).text, "Right");
  // Start and Len only for the codes 1 to 29; the instruction and its data never.
  EXPECT_TRUE(m->IsEditable(0, kColStart));
  EXPECT_FALSE(m->IsEditable(1, kColStart));
  EXPECT_FALSE(m->IsEditable(0, kColInstruction));
  EXPECT_FALSE(m->IsEditable(0, kColData));
  EXPECT_TRUE(m->IsEditable(1, kColTo));
  EXPECT_TRUE(m->Cell(1, kColLen).background.has_value()) << "greyed";
  // A number cell takes an integer; the alignment one of its choices.
  EXPECT_FALSE(m->setData(m->index(0, kColFrom), "1a"));
  EXPECT_TRUE(m->setData(m->index(0, kColFrom), "3"));
  EXPECT_FALSE(m->setData(m->index(0, kColAlign), "Middle"));
  EXPECT_TRUE(m->setData(m->index(0, kColAlign), "Right"));
  // Page 1 is the body, and "Right" is held as 1 in its row.
  EXPECT_EQ(form_.Rows(1).Rows()[0].Alignment, 1);
  // The one delegate edits the alignment in a drop-down list.
  TGridView* v = Grid("BodyGrid");
  // The delegate is called directly with a default style option; no view takes the editor, so
  // unique_ptr owns and frees it.
  std::unique_ptr<QWidget> editor(
      v->itemDelegate()->createEditor(v->viewport(), QStyleOptionViewItem(), v->model()->index(0, kColAlign)));
  ASSERT_NE(qobject_cast<QComboBox*>(editor.get()), nullptr);
  // The list holds exactly two choices, Left and Right.
  EXPECT_EQ(qobject_cast<QComboBox*>(editor.get())->count(), 2);
}

// Each case starts a fresh format whose header page already has an item, and blanks or half-fills
// one body cell. Store fails with a single message, turns to the body page and puts the cursor on
// the faulty column: a Start without a Len asks for Len, and a Len without a Start asks for Start.
TEST_F(FormatDefScreen, OkChecksInOrderAndStoresNothingOnFailure) {
  struct Case {
    std::vector<std::pair<int, QString>> cells;  // of row 0 of the body
    const char* message;
    int column;
  };
  for (const Case& c :
       {Case{{{kColFrom, ""}}, "Please input 'from'", kColFrom}, Case{{{kColTo, ""}}, "Please input 'to'", kColTo},
        Case{{{kColStart, "2"}}, "Please input 'Len'", kColLen},
        Case{{{kColLen, "2"}}, "Please input 'Start'", kColStart}}) {
    const int no =
        Format("0", "1", {{"H", 1, "h", ""}, {"B", 1, "b", ""}},
               {{.Kind = "H", .Code = "01", .From = 1, .To = 8}, {.Kind = "B", .Code = "20", .From = 1, .To = 12}});
    ASSERT_TRUE(form_.Load(no, "0"));
    TGridModel* m = Grid("BodyGrid")->GridModel();
    for (const auto& [column, text] : c.cells) ASSERT_TRUE(m->setData(m->index(0, column), text));
    prompts_->shown.clear();
    EXPECT_FALSE(form_.Store());
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(CurrentPage(), 1);
    EXPECT_EQ(Grid("BodyGrid")->currentIndex().column(), c.column) << c.message;
    // Both saved items start at 1, so index 0 still reading 1 shows nothing was written.
    EXPECT_EQ(dms_.Items(no)[0].From, 1) << "nothing stored";
  }
  // A shown page without items.
  const int empty = Format("0", "0", {{"H", 1, "h", ""}, {"B", 1, "b", ""}}, {{.Kind = "B", .Code = "20"}});
  ASSERT_TRUE(form_.Load(empty, "0"));
  prompts_->shown.clear();
  EXPECT_FALSE(form_.Store());
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Please input 'Header'"});
  EXPECT_EQ(CurrentPage(), 0);
}

// The three queued choices are used in turn: Insert puts 20 above the selected 23, and the two
// Adds append 90 "END" and 50, giving four rows.
TEST_F(FormatDefScreen, InsertAddDeleteAndOkStoreTheItemsInOrder) {
  const int no = Format("0", "0", {{"B", 1, "b", ""}, {"P", 1, "prog", ""}}, {{.Kind = "B", .Code = "23"}});
  ASSERT_TRUE(form_.Load(no, "0"));
  router_.choices = {{20, ""}, {90, "END"}, {50, "yyyymmdd"}};
  Grid("BodyGrid")->SelectRow(0);
  Click("InsertBtn");  // Parts No above Order Qty
  Click("AddBtn");     // ASCII END at the end
  Click("AddBtn");     // Date/Time, then deleted after the question
  // Insert starts the choice from code 0 with no data.
  EXPECT_EQ(router_.asked.front(), std::make_pair(0, std::string()));
  // The answers are used in order: the first delete is cancelled, and the second confirms.
  prompts_->answers = {MsgResult::Cancel, MsgResult::Ok};
  Click("DeleteBtn");
  EXPECT_EQ(form_.Rows(1).RowCount(), 4) << "cancelled";
  Click("DeleteBtn");
  // The question is shown both times, including the cancelled one.
  EXPECT_EQ(prompts_->Texts(),
            (std::vector<std::string>{"Delete applicable data. \rOK?", "Delete applicable data. \rOK?"}));
  // "Edit" (a double click) chooses the current row's item anew, starting at it.
  router_.choices = {{21, ""}};
  Grid("BodyGrid")->SelectRow(0);
  form_.EditItem();
  // Editing passes the row's own code (20) to the router as its starting point; 21 then replaces
  // it.
  EXPECT_EQ(router_.asked.back(), std::make_pair(20, std::string()));
  ASSERT_TRUE(form_.Store()) << dms_.LastError();
  const std::vector<TDmsItem> items = dms_.Items(no);
  ASSERT_EQ(items.size(), 3u) << "an empty parameter page stores nothing";
  EXPECT_EQ(items[0].Code, "21");
  EXPECT_EQ(items[1].Code, "23");
  EXPECT_EQ(items[2].Code, "90");
  EXPECT_EQ(items[2].Data, "END");
  // Order is the item's 1-based position on its page.
  EXPECT_EQ(items[2].Order, 3);
  // No alignment is stored for this item under the delimited layout.
  EXPECT_EQ(items[2].Alignment, "");
}

// The three queued choices go to the pages in the order they are shown: header 71, body 60 with
// "5", trailer 70.
TEST_F(FormatDefScreen, KeyboardFormatsStoreTheirDelay) {
  const int no = Format("1", "0", {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, "WIN", ""}}, {});
  ASSERT_TRUE(form_.Load(no, "1"));
  router_.choices = {{71, ""}, {60, "5"}, {70, ""}};
  ShowPage(0);
  Click("AddBtn");
  ShowPage(1);
  Click("AddBtn");
  ShowPage(2);
  Click("AddBtn");
  TGridModel* m = Grid("BodyGrid")->GridModel();
  // The delay is set on the body's only row, the 60 added to page 1.
  ASSERT_TRUE(m->setData(m->index(0, kColDelay), "2"));
  // The streamed message is evaluated only on failure, when a message was shown.
  ASSERT_TRUE(form_.Store()) << prompts_->Texts().front();
  const std::vector<TDmsItem> items = dms_.Items(no);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Kind, "B");  // table order: the kinds as stored
  EXPECT_EQ(items[0].Code, "60");
  EXPECT_EQ(items[0].Delay, 2);
}

// ---------------------------------------------------------------------------------------------

class SelInstrScreen : public ::testing::Test {
protected:
  // Finds a child control of the selection dialog by its object name.
  template <class T>
  T* C(const char* name) {
    return Control<T>(form_, name);
  }
  QApplication* app_ = test::EnsureApp();
  test::ScopedScript prompts_;
  TFormSelInstr form_;
};

TEST_F(SelInstrScreen, ShowsTheIncomingItemOnItsPage) {
  form_.Load(TDataDMS::Family::PartsList, 61, "K");
  EXPECT_TRUE(C<QRadioButton>("Instr61")->isChecked());
  EXPECT_EQ(C<QTabWidget>("Pages")->currentIndex(), 2);
  EXPECT_EQ(C<QComboBox>("CtrlLetter")->currentText(), "K");
  EXPECT_TRUE(C<QComboBox>("CtrlLetter")->isEnabled());
  EXPECT_FALSE(C<QLineEdit>("HexText")->isEnabled());
  EXPECT_TRUE(C<QTabWidget>("Pages")->isTabVisible(0));
  EXPECT_FALSE(C<QTabWidget>("Pages")->isTabVisible(1));

  // Checking a button on another page unchecks it.
  C<QRadioButton>("Instr20")->setChecked(true);
  EXPECT_FALSE(C<QRadioButton>("Instr61")->isChecked());
  EXPECT_FALSE(C<QComboBox>("CtrlLetter")->isEnabled());

  form_.Load(TDataDMS::Family::MenuPricing, 163, "");
  EXPECT_TRUE(C<QRadioButton>("Instr163")->isChecked());
  EXPECT_EQ(C<QTabWidget>("Pages")->currentIndex(), 1);
  EXPECT_FALSE(C<QTabWidget>("Pages")->isTabVisible(0));
  // Loading code 0 turns to page 0 and clears the check left from before.
  form_.Load(TDataDMS::Family::PartsList, 0, "");
  EXPECT_EQ(C<QTabWidget>("Pages")->currentIndex(), 0);
  EXPECT_FALSE(C<QRadioButton>("Instr20")->isChecked());
}

// A null message means Choose accepts, and then Code and Data are compared. Worked values:
// date/time index 2 gives "yyyy/mm/dd hh:nn:ss", function key index 11 gives "12", letter index 25
// gives "Z", and hex "0d" is kept as typed.
TEST_F(SelInstrScreen, OkChecksTheDataOfTheChosenItem) {
  struct Case {
    const char* radio;
    std::function<void(TFormSelInstr&)> fill;
    const char* message;  // nullptr: accepted
    int code;
    const char* data;
  };
  const auto hex = [](const char* t) {
    return [t](TFormSelInstr& f) { Control<QLineEdit>(f, "HexText")->setText(t); };
  };
  const auto nothing = [](TFormSelInstr&) {};
  for (const Case& c : std::vector<Case>{
           {nullptr, nothing, "Please select Instruction", 0, ""},
           {"Instr50", nothing, "Please input 'Date/Time'", 0, ""},
           {"Instr50", [](TFormSelInstr& f) { Control<QComboBox>(f, "DateTimeFormat")->setCurrentIndex(2); }, nullptr,
            50, "yyyy/mm/dd hh:nn:ss"},
           {"Instr60", nothing, "Please select Function Key", 0, ""},
           {"Instr60", [](TFormSelInstr& f) { Control<QComboBox>(f, "FunctionKey")->setCurrentIndex(11); }, nullptr, 60,
            "12"},
           {"Instr61", [](TFormSelInstr& f) { Control<QComboBox>(f, "CtrlLetter")->setCurrentIndex(25); }, nullptr, 61,
            "Z"},
           {"Instr90", [](TFormSelInstr& f) { Control<QLineEdit>(f, "AsciiText")->setText("  "); },
            "Please input 'ASCII'", 0, ""},
           {"Instr91", nothing, "Please input 'HEX'", 0, ""},
           {"Instr91", hex("4g"), "4g is an invalid value.", 0, ""},
           {"Instr91", hex("00"), "00 is an invalid value.", 0, ""},
           {"Instr91", hex("0d"), nullptr, 91, "0d"},
           {"Instr24", nothing, nullptr, 24, ""},
       }) {
    // Reloading with code 0 first means no radio from the previous case stays checked.
    form_.Load(TDataDMS::Family::PartsList, 0, "");
    if (c.radio) C<QRadioButton>(c.radio)->setChecked(true);
    c.fill(form_);
    prompts_->shown.clear();
    const bool ok = form_.Choose();
    // Choose succeeds exactly when no message is expected.
    EXPECT_EQ(ok, c.message == nullptr) << (c.radio ? c.radio : "none");
    if (c.message) {
      EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{c.message});
    } else {
      // Code and Data are read only after an accepted choice.
      EXPECT_EQ(form_.Code(), c.code);
      EXPECT_EQ(form_.Data(), c.data);
    }
  }
}

}  // namespace
}  // namespace tarvo
