// The detail dialogs ("File Interface", "Keyboard/Clipboard Interface", "Program Kick with
// Parameter") offscreen: how a stored layout is shown, the checks of "OK" in their
// order (nothing stored after one fails), what "OK" stores, and the main window's "Detail", which
// opens the dialog of the type chosen in the combo.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <utility>
#include <vector>

#include "linkfmt/editdmsform.h"
#include "linkfmt/editkbclipform.h"
#include "linkfmt/editpgmkickform.h"
#include "linkfmt/edittypeform.h"
#include "linkfmt/linkfmtrouter.h"
#include "linkfmt/tdatadms.h"
#include "support/app.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "viewer/controls.h"

namespace tarvo {
namespace {

using test::Control;

// Offers the File Interface dialog and records what is asked of it.
class RecordingRouter : public TLinkFmtRouter {
public:
  // Only type "0" reports a detail dialog, so the main window's "Detail" button shows for the File
  // Interface type and stays hidden for the keyboard type "1" used below.
  bool OffersDetail(const std::string& type) const override { return type == "0"; }
  // Records each request as a (format number, type) pair in call order instead of opening
  // anything, so a test can compare the whole list.
  void EditDetail(int no, const std::string& type) override { opened.emplace_back(no, type); }
  std::vector<std::pair<int, std::string>> opened;
};

// Each test starts with one new format of type "0" already loaded into the form. Members
// initialize in declaration order: the application exists before any widget, dms_ reads dir_'s
// path, and form_ is built after dms_ and router_.
class EditDmsScreen : public ::testing::Test {
protected:
  void SetUp() override {
    // AddFormat returns an optional number; it is dereferenced here because a failed add leaves
    // nothing to test.
    no_ = *dms_.AddFormat("FILE", "0", true);
    // ASSERT inside SetUp ends the test at once if the form cannot load the format.
    ASSERT_TRUE(form_.Load(no_, "0"));
  }
  // Finds a child control of the form by its object name, typed as T.
  template <class T>
  T* C(const char* name) {
    return Control<T>(form_, name);
  }
  // Clicks the button as a clerk would, so the dialog runs its own checks and shows its messages.
  void Ok() { C<QPushButton>("OkBtn")->click(); }

  QApplication* app_ = test::EnsureApp();
  test::ScratchDir dir_{"linkfmt-editdms"};
  TDataDMS dms_{dir_.path()};
  // The dialogs' messages are read back through Texts(); each test clears shown before a step so
  // it sees only that step's messages.
  test::ScopedScript prompts_;
  RecordingRouter router_;
  TFormEditDMS form_{dms_, router_};
  int no_ = 0;
};

// Each case saves a layout and delimiter, reloads, and checks the controls. For example, the byte
// 0x1F comes back as kind 2 (Hex) with the text "1F", TAB as kind 1 with an empty edit, and the
// fixed layout "1" clears the CSV radio.
TEST_F(EditDmsScreen, ShowsTheStoredLayout) {
  struct Case {
    const char* layout;
    const char* delimiter;
    bool csv;
    int kind;  // Character, TAB, Hex
    const char* edit;
  };
  for (const Case& c : {Case{"0", ",", true, 0, ","}, Case{"0", "\t", true, 1, ""}, Case{"0", "\x1f", true, 2, "1F"},
                        Case{"0", "\x7f", true, 2, "7F"}, Case{"1", ",", false, 0, ","}}) {
    TDmsFormat f = *dms_.Format(no_);
    f.Layout = c.layout;
    f.Delimiter = c.delimiter;
    f.RecordLength = 120;
    f.LineFeed = false;
    ASSERT_TRUE(dms_.SaveSetup(f, {{"B", 1, "/tmp/body.txt", ""}, {"P", 1, "/usr/bin/dms", ""}})) << dms_.LastError();
    // Reloading after each save makes the controls show what is stored, not what the previous case
    // left in them.
    ASSERT_TRUE(form_.Load(no_, "0"));
    EXPECT_EQ(C<QRadioButton>("CsvRadio")->isChecked(), c.csv) << c.edit;
    EXPECT_EQ(C<QComboBox>("DelimiterKind")->currentIndex(), c.kind) << c.edit;
    EXPECT_EQ(C<QLineEdit>("Delimiter")->text().toStdString(), c.edit);
    EXPECT_EQ(C<QLineEdit>("Delimiter")->isEnabled(), c.csv && c.kind != 1) << c.edit;
    EXPECT_EQ(C<QLineEdit>("Length")->isEnabled(), !c.csv) << c.edit;
    EXPECT_EQ(C<QLineEdit>("Length")->text(), "120");
    EXPECT_TRUE(C<QRadioButton>("LineFeedNo")->isChecked());
    EXPECT_EQ(C<QLineEdit>("Body")->text(), "/tmp/body.txt");
    EXPECT_EQ(C<QLineEdit>("ProgramName")->text(), "/usr/bin/dms");
    EXPECT_EQ(C<QLineEdit>("Header")->text(), "");
  }
}

// Each case fills the controls, clicks OK, and expects exactly one message while the stored format
// and files stay as they were. The order shows in the cases: the second has both an empty
// delimiter and an empty body but reports only the delimiter, and TAB or the fixed layout skips
// the delimiter check and reaches Body.
TEST_F(EditDmsScreen, OkChecksInOrderAndStoresNothingOnFailure) {
  struct Case {
    bool csv;
    int kind;
    const char* delimiter;
    const char* length;
    const char* body;
    const char* message;
  };
  // A snapshot to compare with after every failed OK.
  const TDmsFormat before = *dms_.Format(no_);
  for (const Case& c : {
           Case{true, 0, "", "80", "b.txt", "Please input 'Delimiter'"},
           Case{true, 2, "", "80", "", "Please input 'Delimiter'"},
           Case{true, 2, "4g", "80", "b.txt", "Delimiter is an invalid value."},
           Case{true, 2, "7", "80", "b.txt", "Delimiter is an invalid value."},
           Case{true, 2, "00", "80", "b.txt", "Delimiter is an invalid value."},        // NUL cannot separate text
           Case{true, 0, "\xc3\xa9", "80", "b.txt", "Delimiter is an invalid value."},  // one byte only
           Case{false, 0, ",", " ", "b.txt", "Please input 'Fixed Length'"},
           Case{false, 0, ",", "0", "b.txt", "Invalid numeric input Fixed Length"},
           Case{false, 0, ",", "-3", "b.txt", "Invalid numeric input Fixed Length"},
           Case{false, 0, ",", "8x", "b.txt", "Invalid numeric input Fixed Length"},
           Case{true, 1, "", "", "  ", "Please input 'Body'"},
           Case{false, 0, "", "80", "", "Please input 'Body'"},
       }) {
    // Clearing here means each case sees only its own message.
    prompts_->shown.clear();
    (c.csv ? C<QRadioButton>("CsvRadio") : C<QRadioButton>("FixedRadio"))->setChecked(true);
    C<QComboBox>("DelimiterKind")->setCurrentIndex(c.kind);
    C<QLineEdit>("Delimiter")->setText(QString::fromUtf8(c.delimiter));
    C<QLineEdit>("Length")->setText(c.length);
    C<QLineEdit>("Body")->setText(c.body);
    Ok();
    // Expecting a single message shows that checking stops at the first failure.
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{c.message}) << c.delimiter << "|" << c.length;
    EXPECT_EQ(*dms_.Format(no_), before);
    // The new format had no file rows, and a failed OK must not add any.
    EXPECT_TRUE(dms_.Files(no_).empty());
  }
}

TEST_F(EditDmsScreen, OkStoresLayoutAndFiles) {
  TDmsFormat f = *dms_.Format(no_);
  f.Layout = "0";
  // Seeds a header and a body row so the test can see one row dropped and one renamed.
  ASSERT_TRUE(dms_.SaveSetup(f, {{"H", 1, "/old/head.txt", ""}, {"B", 1, "/old/body.txt", ""}}));
  ASSERT_TRUE(form_.Load(no_, "0"));

  // Delimited by the hexadecimal 1F, no line ends; the header emptied, the body renamed, a trailer
  // and a program added.
  C<QComboBox>("DelimiterKind")->setCurrentIndex(2);
  C<QLineEdit>("Delimiter")->setText("1f");
  C<QRadioButton>("LineFeedNo")->setChecked(true);
  // A header of spaces only removes the H row: the expected rows below have no H.
  C<QLineEdit>("Header")->setText("   ");
  C<QLineEdit>("Body")->setText(" /new/body.txt ");
  C<QLineEdit>("Trailer")->setText("/new/tail.txt");
  C<QLineEdit>("ProgramName")->setText("/usr/bin/dms");
  Ok();
  // gtest evaluates the streamed message only when the check fails, so front() is reached only
  // when the list has an entry.
  EXPECT_TRUE(prompts_->Texts().empty()) << prompts_->Texts().front();
  f = *dms_.Format(no_);
  EXPECT_EQ(f.Layout, "0");
  EXPECT_EQ(f.Delimiter, "\x1f");
  EXPECT_FALSE(f.LineFeed);
  // The rows come back listed by kind letter, here B, P and T, not in the order they were entered.
  EXPECT_EQ(dms_.Files(no_),
            (std::vector<TDmsFile>{
                {"B", 1, "/new/body.txt", ""}, {"P", 1, "/usr/bin/dms", ""}, {"T", 1, "/new/tail.txt", ""}}));

  // Fixed length 132; the delimiter stays as it was.
  C<QRadioButton>("FixedRadio")->setChecked(true);
  C<QLineEdit>("Length")->setText("132");
  Ok();
  f = *dms_.Format(no_);
  EXPECT_EQ(f.Layout, "1");
  EXPECT_EQ(f.RecordLength, 132);
  EXPECT_EQ(f.Delimiter, "\x1f");

  // TAB and a plain character.
  C<QRadioButton>("CsvRadio")->setChecked(true);
  // TAB needs no text in the edit and is stored as "\t".
  C<QComboBox>("DelimiterKind")->setCurrentIndex(1);
  Ok();
  EXPECT_EQ(dms_.Format(no_)->Delimiter, "\t");
  C<QComboBox>("DelimiterKind")->setCurrentIndex(0);
  C<QLineEdit>("Delimiter")->setText(";");
  Ok();
  EXPECT_EQ(dms_.Format(no_)->Delimiter, ";");
  // No step of the sequence raised a message.
  EXPECT_TRUE(prompts_->Texts().empty());
}

// Unlike the detail dialogs, the main window takes the router by pointer.
TEST(EditTypeDetail, OffersTheDialogOfTheChosenType) {
  QApplication* app = test::EnsureApp();
  (void)app;
  test::ScratchDir dir{"linkfmt-detail"};
  TDataDMS dms{dir.path()};
  test::ScopedScript prompts;
  ASSERT_TRUE(dms.AddFormat("KEYS", "1", false));
  RecordingRouter router;
  TFormEditType form{dms, &router};
  auto* detail = Control<QPushButton>(form, "DetailBtn");
  // Selecting the format's row lets "Detail" follow that format's type.
  Control<QListWidget>(form, "LinkageList")->setCurrentRow(0);
  // The stored type "1" is not offered by RecordingRouter, so the button is hidden.
  EXPECT_FALSE(detail->isVisibleTo(&form)) << "no keyboard dialog offered";

  // The type changed in the combo, not yet updated: "Detail" opens the File Interface dialog.
  Control<QComboBox>(form, "LinkageType")->setCurrentIndex(0);
  ASSERT_TRUE(detail->isVisibleTo(&form));
  detail->click();
  // The router gets format number 1 and the type from the combo, not the stored one.
  EXPECT_EQ(router.opened, (std::vector<std::pair<int, std::string>>{{1, "0"}}));
  // Opening the detail dialog does not store the type chosen in the combo.
  EXPECT_EQ(dms.Format(1)->Type, "1");
}

TEST(EditPgmKickScreen, NeedsAProgramAndStoresItAsTheProgramRow) {
  QApplication* app = test::EnsureApp();
  (void)app;
  test::ScratchDir dir{"linkfmt-pgmkick"};
  TDataDMS dms{dir.path()};
  test::ScopedScript prompts;
  RecordingRouter router;
  TFormEditPgmKick form{dms, router};
  // A File Interface format not yet given a layout, chosen as Program Kick before it is updated.
  const int no = *dms.AddFormat("KICK", "0", true);
  // The form takes the type it is given ("3") rather than the stored "0".
  ASSERT_TRUE(form.Load(no, "3"));
  auto* program = Control<QLineEdit>(form, "ProgramName");
  EXPECT_EQ(program->text(), "");
  EXPECT_FALSE(Control<QPushButton>(form, "EditBtn")->isVisibleTo(&form)) << "no format definition dialog yet";

  // A name of spaces only counts as empty.
  program->setText("  ");
  Control<QPushButton>(form, "OkBtn")->click();
  EXPECT_EQ(prompts->Texts(), std::vector<std::string>{"Please input 'Program Name'"});
  EXPECT_TRUE(dms.Files(no).empty());

  prompts->shown.clear();
  program->setText(" /usr/bin/dms ");
  Control<QPushButton>(form, "OkBtn")->click();
  EXPECT_TRUE(prompts->Texts().empty()) << prompts->Texts().front();
  EXPECT_EQ(dms.Files(no), (std::vector<TDmsFile>{{"P", 1, "/usr/bin/dms", ""}}));
  EXPECT_EQ(dms.Format(no)->Layout, "0");
  EXPECT_EQ(dms.Format(no)->Delimiter, "\t");

  // Shown again and replaced, not added a second time.
  ASSERT_TRUE(form.Load(no, "3"));
  EXPECT_EQ(program->text(), "/usr/bin/dms");
  program->setText("/opt/dms/run");
  Control<QPushButton>(form, "OkBtn")->click();
  EXPECT_EQ(dms.Files(no), (std::vector<TDmsFile>{{"P", 1, "/opt/dms/run", ""}}));
}

TEST(EditKBClipScreen, ChecksThenStoresTheWindowAndLinesPerSend) {
  QApplication* app = test::EnsureApp();
  (void)app;
  test::ScratchDir dir{"linkfmt-kbclip"};
  TDataDMS dms{dir.path()};
  test::ScopedScript prompts;
  RecordingRouter router;
  TFormEditKBClip form{dms, router};
  const int keys = *dms.AddFormat("KEYS", "1", false);
  ASSERT_TRUE(form.Load(keys, "1"));
  EXPECT_EQ(form.windowTitle(), "Keyboard Interface");
  auto* window = Control<QLineEdit>(form, "WindowName");
  auto* className = Control<QLineEdit>(form, "ControlClassName");
  auto* lines = Control<QLineEdit>(form, "LinesPerSend");
  auto* ok = Control<QPushButton>(form, "OkBtn");

  struct Case {
    const char* window;
    const char* lines;
    const char* message;
  };
  // The window name is checked before Lines per Send; zero, a non-number and a negative count are
  // all rejected with the same message.
  for (const Case& c :
       {Case{" ", "", "Please input 'Window Name'"}, Case{"Orders", "0", "Invalid numeric input Lines per Send"},
        Case{"Orders", "2x", "Invalid numeric input Lines per Send"},
        Case{"Orders", "-1", "Invalid numeric input Lines per Send"}}) {
    prompts->shown.clear();
    window->setText(c.window);
    lines->setText(c.lines);
    ok->click();
    EXPECT_EQ(prompts->Texts(), std::vector<std::string>{c.message}) << c.lines;
    // A failed OK leaves the format without file rows.
    EXPECT_TRUE(dms.Files(keys).empty());
  }

  // The first store makes the header, trailer and body rows; the body names the window.
  prompts->shown.clear();
  window->setText(" Orders - Dealer ");
  className->setText("Edit");
  lines->setText("5");
  ok->click();
  EXPECT_TRUE(prompts->Texts().empty()) << prompts->Texts().front();
  EXPECT_EQ(dms.Format(keys)->LinesPerSend, 5);
  // The header and trailer rows are created empty next to the body row, which holds the window
  // name and the class name.
  EXPECT_EQ(dms.Files(keys),
            (std::vector<TDmsFile>{{"B", 1, "Orders - Dealer", "Edit"}, {"H", 1, "", ""}, {"T", 1, "", ""}}));

  // Clipboard: no window to name; empty lines per send is "all lines at once".
  const int clip = *dms.AddFormat("CLIP", "2", true);
  ASSERT_TRUE(form.Load(clip, "2"));
  EXPECT_EQ(form.windowTitle(), "Clipboard Interface");
  // The clipboard type leaves the window name and class name switched off.
  EXPECT_FALSE(window->isEnabled());
  EXPECT_FALSE(className->isEnabled());
  lines->setText("");
  ok->click();
  EXPECT_TRUE(prompts->Texts().empty()) << prompts->Texts().front();
  // An empty Lines per Send is stored as no value, not as zero.
  EXPECT_EQ(dms.Format(clip)->LinesPerSend, std::nullopt);
  // The clipboard format still gets three rows, though its window fields are off.
  EXPECT_EQ(dms.Files(clip).size(), 3u);
}

}  // namespace
}  // namespace tarvo
