// The format editor's main window offscreen: the checks of "Add" in their order, add, select,
// update, delete after the question, export and import through the file choices.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "linkfmt/edittypeform.h"
#include "linkfmt/tdatadms.h"
#include "support/app.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "viewer/controls.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using test::Control;

// The main window with its file dialogs answered by the test.
class EditType : public TFormEditType {
public:
  using TFormEditType::TFormEditType;
  // The path both file choices hand back. A test sets it before clicking Export or Import, so no
  // dialog opens offscreen, and an import right after an export reads the file just written.
  QString file;

protected:
  QString ChooseExportFile() override { return file; }
  QString ChooseImportFile() override { return file; }
};

// The members are built in declaration order: the application, the scratch directory, the store on
// that directory, the prompt script, and last the window bound to the store. The prompt script
// records every message the window shows and gives back the answers a test has queued.
class EditTypeScreen : public ::testing::Test {
protected:
  // An index of -1 leaves a combo box with no current item. The check cases use it to stand for
  // "not selected".
  void Fill(const QString& name, int type, int enabled) {
    Control<QLineEdit>(form_, "LinkageName")->setText(name);
    Control<QComboBox>(form_, "LinkageType")->setCurrentIndex(type);
    Control<QComboBox>(form_, "Enabled")->setCurrentIndex(enabled);
  }
  // Looks up a button by its object name and clicks it. The tests check the list, the store and
  // the prompts straight after, so they rely on the handler having finished by then.
  void Click(const char* button) { Control<QPushButton>(form_, button)->click(); }
  QListWidget* List() { return Control<QListWidget>(form_, "LinkageList"); }

  QApplication* app_ = test::EnsureApp();  // before the window
  test::ScratchDir dir_{"linkfmt"};
  TDataDMS dms_{dir_.path()};
  test::ScopedScript prompts_;
  EditType form_{dms_};
};

// Each case fills in one more field than the case before it. Each click must therefore stop at the
// next missing field and show only that field's message. The blank-only name "  " shows that
// blanks count as no name.
TEST_F(EditTypeScreen, AddChecksTheFieldsInOrder) {
  struct Case {
    const char* name;
    int type;
    int enabled;
    const char* message;
  };
  for (const Case& c :
       {Case{"  ", -1, -1, "Please input 'Linkage Name'"}, Case{"CSV", -1, -1, "Please select Linkage Type"},
        Case{"CSV", 0, -1, "Please select Enabled"}}) {
    // Cleared for each case so that Texts() holds only this click's messages.
    prompts_->shown.clear();
    Fill(c.name, c.type, c.enabled);
    Click("AddBtn");
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{c.message}) << c.name;
  }
  // None of the refused adds reaches the list or the store.
  EXPECT_EQ(List()->count(), 0);
  EXPECT_TRUE(dms_.ListFormats().empty());
}

TEST_F(EditTypeScreen, AddSelectUpdateDelete) {
  // Update stays disabled until a row is selected.
  EXPECT_FALSE(Control<QPushButton>(form_, "UpdateBtn")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(form_, "DetailBtn")->isVisibleTo(&form_)) << "no detail dialog behind it yet";
  Fill("CLIP", 2, 1);
  Click("AddBtn");
  ASSERT_EQ(List()->count(), 1) << ::testing::PrintToString(prompts_->Texts());
  EXPECT_EQ(List()->currentItem()->text(), "CLIP");
  EXPECT_TRUE(Control<QPushButton>(form_, "UpdateBtn")->isEnabled());
  // The first format added gets the key 1. The type index 2 chosen above is expected to give a tab
  // delimiter in the store.
  EXPECT_EQ(dms_.Format(1)->Delimiter, "\t");

  Fill("KEYS", 1, 0);
  Click("UpdateBtn");
  EXPECT_EQ(List()->item(0)->text(), "KEYS");
  // The store keeps the type as the text of the combo index, and Enabled index 0 as false.
  EXPECT_EQ(dms_.Format(1)->Type, "1");
  EXPECT_FALSE(dms_.Format(1)->Enabled);

  // Another selection shows its fields; none clears them.
  ASSERT_TRUE(dms_.AddFormat("FILE", "0", true));
  // Reloading the list leaves it with no current row, so the fields are empty.
  form_.ListFormats();
  EXPECT_EQ(Control<QLineEdit>(form_, "LinkageName")->text(), "");
  // Selecting the second row fills the fields from its format: type "0" gives index 0, and enabled
  // true gives index 1.
  List()->setCurrentRow(1);
  EXPECT_EQ(Control<QLineEdit>(form_, "LinkageName")->text(), "FILE");
  EXPECT_EQ(Control<QComboBox>(form_, "LinkageType")->currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>(form_, "Enabled")->currentIndex(), 1);

  // The queued answer is used by the question the Delete button asks. Cancel keeps both formats;
  // Ok removes the selected one and clears the fields.
  prompts_->answers = {MsgResult::Cancel};
  Click("DeleteBtn");
  EXPECT_EQ(prompts_->Texts().back(), "Delete applicable data. \rOK?");
  EXPECT_EQ(dms_.ListFormats().size(), 2u);
  prompts_->answers = {MsgResult::Ok};
  Click("DeleteBtn");
  EXPECT_EQ(List()->count(), 1);
  EXPECT_EQ(dms_.ListFormats().size(), 1u);
  EXPECT_EQ(Control<QLineEdit>(form_, "LinkageName")->text(), "");
}

// The export writes the selected format to def.txt. Importing that same file adds a second "FILE"
// row and leaves nothing selected.
TEST_F(EditTypeScreen, ExportAndImport) {
  ASSERT_TRUE(dms_.AddFormat("FILE", "0", true));
  form_.ListFormats();
  List()->setCurrentRow(0);
  form_.file = QString::fromStdString((dir_ / "def.txt").string());
  Click("ExportBtn");
  ASSERT_TRUE(fs::exists(dir_ / "def.txt")) << ::testing::PrintToString(prompts_->Texts());
  Click("ImportBtn");
  ASSERT_EQ(List()->count(), 2);
  EXPECT_EQ(List()->item(1)->text(), "FILE");
  EXPECT_TRUE(List()->selectedItems().isEmpty());

  // A file that is refused: its message, nothing listed.
  form_.file = QString::fromStdString((dir_ / "missing.txt").string());
  // A file that does not exist gives an error-kind message, and the list keeps its two rows.
  Click("ImportBtn");
  EXPECT_EQ(List()->count(), 2);
  EXPECT_EQ(prompts_->shown.back().kind, MsgKind::Error);
}

}  // namespace
}  // namespace tarvo
