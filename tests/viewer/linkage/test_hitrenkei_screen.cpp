// The linkage screen over a small catalogue and a request file in TEMP: the rows with their first-row
// texts and ticks, the illustration of a request handed to the router, and OK and Cancel.
#include "../browse/fixture.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "support/app.h"
#include "support/env.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "viewer/core/screenrouter.h"
#include "viewer/linkage/linkagefiles.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/linkage/tformhitrenkei.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Keeps the last section list handed to the illustration. Every other router call does nothing.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::pair<std::string, std::string>> illustration;
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return false; }
  bool HasPartsListScreen() const override { return false; }
  // Each pair is a section and its D-codes joined by ';'.
  void ShowLinkageIllustration(const std::vector<std::pair<std::string, std::string>>& sections) override {
    illustration = sections;
  }
};

// Builds a vehicle with two sections and lines for three requests, then writes the request file
// into TEMP.
class HitRenkeiScreen : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureApp();
    inst.Vehicle("20040301", {{"J1"}});
    inst.AddSection("011010", "F011010");
    inst.AddSection("022020", "F022020");
    inst.AddSectionName("011010", "ENGINE");
    // Request 1: one part, request 2: the same D-codes in two sections and twice in one, request 3:
    // nothing.
    inst.AddLine("011010", {.dcode = "EA1001", .part = "SINGLE0001"});
    inst.AddLine("011010", {.dcode = "EA2002", .part = "TWICE00001"});
    inst.AddLine("011010", {.dcode = "EA2003", .part = "TWICE00001"});
    inst.AddLine("022020", {.dcode = "EA2002", .part = "TWICE00001"});
    // SetUp runs after every member is built, so TEMP already points at `dir` when the file is
    // written and read.
    WriteFile(dir.path() / kLinkageRequestFile,
              "0000000001P001SINGLE0001\r\n0000000002P002TWICE00001\r\n0000000003P003NOTHING\r\n");
    data = std::make_unique<TDataHitRenkei>(inst.Top());
    // `screen` refers to `data` and `router`. It is declared after them, so it is destroyed before
    // them.
    screen = std::make_unique<TFormHitRenkei>(inst.Top(), *data, router);
    grid = screen->findChild<TGridView*>("Grid");
    ASSERT_NE(grid, nullptr);
  }
  const TGridModel& Model() const { return *grid->GridModel(); }
  QPushButton* Button(const char* name) const { return screen->findChild<QPushButton*>(name); }

  Installation inst;
  ScratchDir dir{"hitrenkei_screen"};
  ScopedEnv temp{"TEMP", dir.path().string()};
  ScopedScript prompts;
  RecordingRouter router;
  std::unique_ptr<TDataHitRenkei> data;
  std::unique_ptr<TFormHitRenkei> screen;
  TGridView* grid = nullptr;
};

TEST_F(HitRenkeiScreen, RowsShowTheirRequestOnceAndTickASingleFind) {
  screen->ShowRequests();
  // Five rows: one for request 1, three for request 2 and one no-part row for request 3.
  ASSERT_EQ(Model().Rows(), 5);
  struct Row {
    QString reqNo, section, partNo, illust;
    int tick;        // -1: no tick box, 0 unticked, 1 ticked
    int illustRows;  // rows the illustration cell covers (its request's), 0: covered from above
  };
  const Row expected[] = {
      {"1", "011010", "SINGLE0001", "ｲﾗｽﾄ", 1, 1},
      {"2", "011010", "TWICE00001", "ｲﾗｽﾄ", 0, 3},
      {"", "", "TWICE00001", "", 0, 0},  // same section as the row above: blank
      {"", "022020", "TWICE00001", "", 0, 0},
      {"3", "", "", "", -1, 1},  // no part: no tick box, no illustration
  };
  // The columns are request number (1), section (3), part number (7) and illustration button (9).
  // The part cell is compared after its hyphens and padding are removed.
  for (int row = 0; row < 5; ++row) {
    const Row& e = expected[row];
    SCOPED_TRACE(row);
    EXPECT_EQ(Model().Cell(row, 1).text, e.reqNo);
    EXPECT_EQ(Model().Cell(row, 3).text, e.section);
    EXPECT_EQ(Model().Cell(row, 7).text.remove('-').trimmed(), e.partNo);
    EXPECT_EQ(Model().Cell(row, 9).button, e.illust);
    // The span is checked only on rows that start one. The rows below are covered and hold no
    // button.
    if (e.illustRows > 0) EXPECT_EQ(Model().Cell(row, 9).rowSpan, e.illustRows);
    EXPECT_EQ(Model().TickColumn(row), e.tick < 0 ? -1 : 0);
    if (e.tick >= 0) EXPECT_EQ(Model().IsTicked(row), e.tick == 1);
  }
  // `Model()` is const, hence the cast. `SetTicked` returns false for a row without a tick box.
  EXPECT_FALSE(const_cast<TGridModel&>(Model()).SetTicked(4, true)) << "a no-part row takes no tick";
}

TEST_F(HitRenkeiScreen, IllustrationRegistersEachSectionRunWithItsDCodesOnce) {
  screen->ShowRequests();
  // Simulates a click on row 1's illustration cell, which belongs to request 2. Section 011010 is
  // sent once with both D-codes, and 022020 is sent with EA2002.
  emit grid->CellButtonClicked(1, 9);
  EXPECT_EQ(data->IllustrationRequest(), 2);
  using Sections = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(router.illustration, (Sections{{"011010", "EA2002;EA2003"}, {"022020", "EA2002"}}));

  // A part taken back there ticks the request's row.
  TPartsRec taken;
  taken.SecNo = "022020";
  taken.Dcode = "EA2002";
  taken.PartsNo = "TWICE00001";
  taken.Num = 3;
  // The part taken matches request 2's 022020 row, grid row 3, which becomes ticked.
  screen->TakeIllustrationSelection(taken);
  EXPECT_TRUE(Model().IsTicked(3));
}

// OK writes the answer to TEMP before the start fails. The screen then shows one prompt, emits no
// `Finished` and leaves OK enabled.
TEST_F(HitRenkeiScreen, OkWritesTheAnswerAndAFailedStartKeepsTheScreen) {
  screen->ShowRequests();
  QSignalSpy finished(screen.get(), &TFormHitRenkei::Finished);
  Button("OKBtn")->click();  // the dealer program is not on the search path here
  const std::string answer = ReadFile(dir.path() / kLinkageAnswerFile);
  // The 27 characters are a blank kind, ten request digits, the code P001 and the part number
  // padded to twelve. Request 2, with three parts and none ticked, answers E002. Request 3, with
  // no part, answers E001.
  EXPECT_EQ(answer.substr(0, 27), " 0000000001P001SINGLE0001  ");
  EXPECT_NE(answer.find("E0000000002P002E002"), std::string::npos);
  EXPECT_NE(answer.find("E0000000003P003E001"), std::string::npos);
  ASSERT_EQ(prompts->shown.size(), 1u);
  EXPECT_EQ(prompts->shown[0].text, "Startup error");
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(Button("OKBtn")->isEnabled()) << "the clerk can try again";

  // The old answer is removed so the check below shows Cancel writes none. Cancel emits `Finished`
  // once and disables OK.
  fs::remove(dir.path() / kLinkageAnswerFile);
  Button("CancelBtn")->click();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(fs::exists(dir.path() / kLinkageAnswerFile));
  EXPECT_FALSE(Button("OKBtn")->isEnabled());
}

// With no request file the grid stays empty and one prompt carries the read error.
TEST_F(HitRenkeiScreen, AnUnreadableRequestFileLeavesTheGridEmpty) {
  fs::remove(dir.path() / kLinkageRequestFile);
  screen->ShowRequests();
  EXPECT_EQ(Model().Rows(), 0);
  ASSERT_EQ(prompts->shown.size(), 1u);
  EXPECT_NE(prompts->shown[0].text.find("The linkage file could not be read."), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test
