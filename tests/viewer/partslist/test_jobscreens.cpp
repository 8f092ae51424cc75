// The save-job dialog and the job list on a small installation: which controls each market shows,
// saving (and its failure), the search's rows and buttons, deleting after the question, and a job
// that cannot be read back. With TARVO_SCREEN_SHOTS=DIR (and TARVO_SCREEN_SHOTS_QM=partview.JPN
// for Japanese) pictures of both windows are written there.
#include "fixture.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "support/app.h"
#include "viewer/controls.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tformjoblist.h"
#include "viewer/partslist/tformsavejob.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/vehicle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gmock/gmock.h>

#include <cstdlib>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Records only the routes these tests check: ShowTop as "top" and ShowPartsList as "parts list".
// Every other route does nothing.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  void ShowTop() override { calls.push_back("top"); }
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override {
    calls.push_back("parts list");
    return true;
  }
  bool HasPartsListScreen() const override { return true; }
};

// Header texts of every column in model order, embedded line breaks included, for comparison with
// the expected lists.
QStringList Headers(const TGridView* grid) {
  QStringList h;
  for (int c = 0; c < grid->GridModel()->columnCount(); ++c)
    h << grid->GridModel()->headerData(c, Qt::Horizontal).toString();
  return h;
}

// Display text of one column for every model row, in row order; callers sort it when order is not
// what they check.
std::vector<std::string> Column(const TGridView* grid, int column) {
  std::vector<std::string> v;
  for (int r = 0; r < grid->GridModel()->rowCount(); ++r)
    v.push_back(grid->GridModel()->index(r, column).data().toString().toStdString());
  return v;
}

class JobScreens : public ::testing::TestWithParam<const char*> {
protected:
  // The parameter is the market code. "TJB" is paired with country JP and the other value with US.
  // The body creates the application before any widget exists. It points SavePath at the
  // installation directory, where the export checks look. It sets a VIN on the vehicle job without
  // opening a vehicle, and fixes today's date so saved jobs carry a stable date.
  JobScreens()
      : inst_({.market = GetParam(), .country = std::string(GetParam()) == "TJB" ? "JP" : "US"}),
        list_(inst_.Top()),
        jobs_(inst_.Top(), list_) {
    EnsureApp();
    inst_.Env().SavePath = inst_.Dir().string();
    inst_.Top().Vehicle().Job().Vin = "JN1BK5P0X00238448";
    jobs_.SetToday("2024-05-01");
  }
  bool Home() const { return inst_.Home(); }
  // Saves two jobs: 00000001 with one line and remark BRAKES, and 00000002 with no lines and
  // remark EMPTY. Clearing the current job between and after the saves makes each save a new job.
  // It is also why the job list's "Part List" column shows Yes only for the first.
  void SaveJobs() {
    list_.AppendLine(Picked("KS0001", 2));
    ASSERT_EQ(jobs_.SaveJob("", "C001", "BRAKES", "T01"), TSaveJobResult::Saved);
    list_.ClearLines();
    list_.CurrentJob() = {};
    ASSERT_EQ(jobs_.SaveJob("", "C002", "EMPTY", "T02"), TSaveJobResult::Saved);
    list_.CurrentJob() = {};
  }

  // Declared first because list_ and jobs_ are built from its top object, and members are
  // initialised in declaration order.
  Installation inst_;
  ScopedScript prompts_{Unanswered::Decline};
  TDataPartsList list_;
  TDataJobs jobs_;
  RecordingRouter router_;
};

TEST_P(JobScreens, SaveJobDialogSavesExportsAndCloses) {
  list_.AppendLine(Picked("KS0001", 2));
  TFormSaveJob dialog(inst_.Top(), list_, jobs_);
  dialog.show();
  // The customer code field is visible only in the home market.
  EXPECT_EQ(Control<QLineEdit>(dialog, "wCustomerCode")->isVisible(), Home());
  EXPECT_EQ(Control<QLineEdit>(dialog, "wCustomerCode")->maxLength(), 8);
  EXPECT_EQ(Control<QLineEdit>(dialog, "wPersonCode")->maxLength(), 6);
  EXPECT_EQ(Control<QLineEdit>(dialog, "wRemarks")->maxLength(), 20);
  EXPECT_TRUE(Control<QPushButton>(dialog, "SaveBtn")->isDefault());
  // Empty until the list's current job has a number.
  EXPECT_EQ(Control<QLabel>(dialog, "wJobID")->text(), "");
  // The padding here must be trimmed in the stored header, as checked below.
  Control<QLineEdit>(dialog, "wCustomerCode")->setText(" CUST1 ");
  Control<QLineEdit>(dialog, "wPersonCode")->setText("PIC");
  Control<QLineEdit>(dialog, "wRemarks")->setText("  FRONT BRAKES ");
  QTest::mouseClick(Control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The streamed text is evaluated only when the expectation fails, that is, when some prompt was
  // shown, so front() never reads an empty list.
  EXPECT_TRUE(prompts_->shown.empty()) << prompts_->Texts().front();
  const auto h = jobs_.ReadHeader("00000001");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Remark, "FRONT BRAKES");
  // Outside the home market the hidden field's text is not stored.
  EXPECT_EQ(h->CustomerCode, Home() ? "CUST1" : "");
  // Saving also exports these two files into SavePath, which the fixture set to the installation
  // directory.
  EXPECT_TRUE(fs::exists(inst_.Dir() / "JOBLST.MT1"));
  EXPECT_TRUE(fs::exists(inst_.Dir() / "JOBCTL.MST"));

  // Saved again: the same job, the edits start with its values.
  TFormSaveJob again(inst_.Top(), list_, jobs_);
  // A dialog opened on the same list picks up job 00000001 and its remark.
  EXPECT_EQ(Control<QLabel>(again, "wJobID")->text(), "00000001");
  EXPECT_EQ(Control<QLineEdit>(again, "wRemarks")->text(), "FRONT BRAKES");
  EXPECT_TRUE(again.SaveJob());
  // Still one header: saving again wrote over job 00000001 rather than adding a job.
  EXPECT_EQ(inst_.Top().Connections().LocalDB().table(tbl::BTCEJB1).count(), 1);
}

TEST_P(JobScreens, SaveJobDialogFailures) {
  // A failed save: the message, the dialog stays.
  list_.AppendLine(Picked(std::string(31, '9'), 1));
  // With a 31-character part number of nines in the list, the save below fails.
  TFormSaveJob dialog(inst_.Top(), list_, jobs_);
  dialog.show();
  EXPECT_FALSE(dialog.SaveJob());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Failed to save Job."));

  // An export failure: its text; the job is saved and the dialog closes.
  prompts_->shown.clear();
  // Emptying the list lets the job itself save, and the missing directory then makes only the
  // export fail.
  list_.ClearLines();
  inst_.Env().SavePath = (inst_.Dir() / "missing").string();
  EXPECT_TRUE(dialog.SaveJob());
  // Exactly one prompt, the export error, whose text includes the system's message for the missing
  // directory.
  ASSERT_EQ(prompts_->shown.size(), 1u);
  EXPECT_THAT(prompts_->shown[0].text, ::testing::HasSubstr("No such file or directory"));
  // This is the first job stored, since the failed save above stored none.
  EXPECT_TRUE(jobs_.ReadHeader("00000001"));
}

TEST_P(JobScreens, JobListColumnsRowsAndButtons) {
  SaveJobs();
  TFormJobList form(inst_.Top(), jobs_, router_);
  form.show();
  if (Home())
    EXPECT_EQ(
        Headers(Control<TGridView>(form, "wJobList")),
        QStringList({"Date", "Job ID", "VIN", "Customer\nCode", "Person in\ncharge code", "Part\nList", "Remarks"}));
  else
    EXPECT_EQ(Headers(Control<TGridView>(form, "wJobList")),
              QStringList({"Date", "Job ID", "Customer", "Model\nYear", "VIN", "License\nPlate\nNo",
                           "Person in\ncharge code", "Part\nList", "Remarks"}));
  // Index of the "Part\nList" column in the header lists checked just above: the sixth column at
  // home, the eighth elsewhere.
  const int partList = Home() ? 5 : 7;

  struct Case {
    const char* no;
    const char* remark;
    std::vector<std::string> jobs;
  } cases[] = {{"", "", {"00000001", "00000002"}}, {"2", "", {"00000002"}}, {"A1", "", {}}, {"", "BRA", {"00000001"}}};
  for (const Case& c : cases) {
    // Search returns the number of rows it found.
    EXPECT_EQ(form.Search(c.no, c.remark), static_cast<int>(c.jobs.size()));
    std::vector<std::string> found = Column(Control<TGridView>(form, "wJobList"), 1);
    // Sorted because the grid's row order is not what these cases check.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.jobs) << c.no << "/" << c.remark;
    // The three buttons that act on a row are enabled exactly when there are rows; Close always
    // is.
    for (QPushButton* b : {Control<QPushButton>(form, "DeleteBtn"), Control<QPushButton>(form, "OpenBtn"),
                           Control<QPushButton>(form, "PartsListBtn")})
      EXPECT_EQ(b->isEnabled(), !c.jobs.empty()) << c.no << "/" << c.remark;
    EXPECT_TRUE(Control<QPushButton>(form, "CloseBtn")->isEnabled());
  }
  form.Search("", "");
  // Only job 00000001 was saved with a line, so only its row shows Yes.
  for (int r = 0; r < form.RowCount(); ++r)
    EXPECT_EQ(Column(Control<TGridView>(form, "wJobList"), partList)[static_cast<std::size_t>(r)],
              form.Rows()[static_cast<std::size_t>(r)].JobNo == "00000001" ? "Yes" : "No");

  // Delete asks; No keeps the job, Yes deletes it and its row.
  Control<TGridView>(form, "wJobList")->SelectRow(0);
  // Either job may be on row 0; its number is kept to check that it is gone after the Yes.
  const std::string first = form.Rows()[0].JobNo;
  // The single No answers the delete question, and both rows stay.
  prompts_->answers = {MsgResult::No};
  form.DeleteJob();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Selected job will be deleted. \nOK?"));
  // Two Yes answers: one for this delete and one for the next DeleteJob call, which asks again.
  prompts_->answers = {MsgResult::Yes, MsgResult::Yes};
  form.DeleteJob();
  EXPECT_EQ(form.RowCount(), 1);
  EXPECT_FALSE(jobs_.ReadHeader(first));
  // RowCount dropping to 0 shows that this call deleted the remaining job.
  form.DeleteJob();
  EXPECT_EQ(form.RowCount(), 0);
  EXPECT_FALSE(Control<QPushButton>(form, "OpenBtn")->isEnabled());
  // Deleting the jobs also removed the line saved with job 00000001.
  EXPECT_EQ(inst_.Top().Connections().LocalDB().table(tbl::BTCEJB2).count(), 0);

  QTest::mouseClick(Control<QPushButton>(form, "CloseBtn"), Qt::LeftButton);
  // Closing routes back to the top screen and nowhere else.
  EXPECT_THAT(router_.calls, ElementsAre("top"));
}

TEST_P(JobScreens, AJobThatCannotBeReadBackStaysInTheList) {
  SaveJobs();  // the installation has no catalogue register: no job's vehicle opens
  list_.AppendLine(Picked("MINE", 1));
  TFormJobList form(inst_.Top(), jobs_, router_);
  form.show();
  form.Search("", "");
  // Both forms of OpenJob fail and return false, since no job's vehicle opens here.
  EXPECT_FALSE(form.OpenJob(false));
  EXPECT_FALSE(form.OpenJob(true));
  // A double click acts as "&Open".
  const QRect cell = Control<TGridView>(form, "wJobList")->CellRect(0, 0);
  // Double-clicked at the centre of row 0's first cell.
  QTest::mouseDClick(Control<TGridView>(form, "wJobList")->viewport(), Qt::LeftButton, {}, cell.center());
  // One failure message per attempt: the two OpenJob calls and the double click.
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Failed to read Job.", "Failed to read Job.", "Failed to read Job."));
  // Nothing was routed, the form stays open, and the parts list keeps its own line.
  EXPECT_TRUE(router_.calls.empty());
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.Lines()[0].PartsNo, "MINE");
}

TEST_P(JobScreens, Pictures) {
  // Runs only when the output directory variable is set; otherwise the test is skipped.
  const char* out = std::getenv("TARVO_SCREEN_SHOTS");
  if (!out) GTEST_SKIP() << "TARVO_SCREEN_SHOTS not set";
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  // Translated only when a .qm file is named and loads; otherwise the pictures are untranslated
  // and get no suffix.
  const bool translated = qm && translator.load(QString::fromLocal8Bit(qm));
  if (translated) QCoreApplication::installTranslator(&translator);
  // For example, the home market with a translation writes jobs_savejob_home_ja.png and
  // jobs_joblist_home_ja.png.
  const std::string tag = std::string(Home() ? "home" : "other") + (translated ? "_ja" : "");
  const auto save = [&](QWidget* w, const std::string& name) {
    // Pending events are processed so the window is laid out and painted before grab.
    QApplication::processEvents();
    const fs::path file = fs::path(out) / ("jobs_" + name + "_" + tag + ".png");
    EXPECT_TRUE(w->grab().save(QString::fromStdString(file.string()))) << file;
  };
  SaveJobs();
  list_.AppendLine(Picked("KS0001", 2));
  // A third job, with a line and a remark holding an apostrophe and a percent sign, so the
  // pictures show such text in the list.
  ASSERT_EQ(jobs_.SaveJob("", "C003", "O'HARA 50% OFF", "T03"), TSaveJobResult::Saved);
  TFormSaveJob dialog(inst_.Top(), list_, jobs_);
  dialog.show();
  save(&dialog, "savejob");
  TFormJobList form(inst_.Top(), jobs_, router_);
  form.resize(1100, 400);
  form.show();
  form.Search("", "");
  save(&form, "joblist");
  // The translator is a local, so it is removed before it goes out of scope.
  if (translated) QCoreApplication::removeTranslator(&translator);
}

// Each test runs once per market; the name generator calls the two instances Home and Other.
INSTANTIATE_TEST_SUITE_P(Markets, JobScreens, ::testing::Values("TJB", "EUR"),
                         [](const auto& info) { return std::string(info.param) == "TJB" ? "Home" : "Other"; });

}  // namespace
}  // namespace tarvo::test
