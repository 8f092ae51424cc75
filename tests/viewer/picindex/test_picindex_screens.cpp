// The pictorial index screens offscreen: the page list dialog, the picture buttons of a page,
// callouts clicked on the picture, the section list, OK and Back through a recording router, the
// splitter ratio setting and the messages.
#include "viewer/picindex/fixture.h"

#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/imageview/imageview.h"
#include "viewer/browse/tformpicidxlist.h"
#include "viewer/browse/tformpicindex.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/topsearches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSplitter>
#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Screen router that records each navigation call as text, so tests check which screen the form
// asked for; onVisit runs inside OpenVisit so a test can read the form's state while a visit is
// open.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  std::function<void()> onVisit;
  void ShowTop() override { calls.push_back("top"); }
  void ShowScreen(TScreenKind screen) override { calls.push_back("screen " + std::to_string(int(screen))); }
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool fromHits) override {
    calls.push_back(fromHits ? "visit hits" : "visit index");
    if (onVisit) onVisit();
  }
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return false; }
  bool HasPartsListScreen() const override { return false; }
  std::function<bool()> pageList;
  // With no pageList hook set, the page list counts as not accepted.
  bool ShowPictorialIndexPages() override { return pageList && pageList(); }
};

class PicIndexScreen : public ::testing::Test {
protected:
  PicIndexScreen() {
    // The hook runs the real page list dialog modally and counts each showing;
    // IndexButtonAddsPagesAndMatchOnNarrows relies on that count.
    form = std::make_unique<TFormPicIndex>(inst.Top(), router);
    router.pageList = [this] {
      pageListShown++;
      return pageList.exec() == QDialog::Accepted;
    };
    form->resize(1000, 700);
    form->show();
    // The form must be exposed before tests read geometry or map mouse positions onto the picture.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  // The top screen's way in: the page list with these pages ticked, then the screen.
  void Open(std::initializer_list<const char*> pages) {
    // The order matters: accept writes the ticks back as marks before PrepareIndex and OpenIndex
    // read the chosen pages, and SetReturnMode(false) sets the Back behaviour.
    pageList.OpenPageList();
    for (const char* page : pages) Tick(page);
    pageList.accept();
    form->PrepareIndex();
    form->SetReturnMode(false);
    form->OpenIndex();
  }
  void Tick(const std::string& number) {
    // Ticks through the grid model, as a user tick would, so group and top-line cascades apply; a
    // number not listed ticks nothing.
    for (int row = 0; row < pageList.Lines().RowCount(); ++row)
      if (pageList.Lines().Line(row).Number == number) pageList.List()->GridModel()->SetTicked(row, true);
  }
  std::vector<std::string> Buttons() const {
    std::vector<std::string> out;
    // Button texts in order, with "*" after the checked one.
    for (QToolButton* b : form->PictureButtons()) out.push_back(b->text().toStdString() + (b->isChecked() ? "*" : ""));
    return out;
  }
  std::vector<std::string> Ticked() const {
    std::vector<std::string> out;
    TGridModel* m = form->SectionModel();
    for (int row = 0; row < m->Rows(); ++row)
      if (m->IsTicked(row))
        out.push_back(m->Cell(row, 0).text.toStdString() + "=" + m->Cell(row, 1).text.toStdString());
    return out;
  }
  std::vector<THighlightStyle::Shape> Drawn() const {
    std::vector<THighlightStyle::Shape> out;
    // One entry per highlight on the picture, so a hatched group of two callouts gives two shapes.
    for (const THighlight& h : form->Picture()->Highlights()) out.push_back(h.style.shape);
    return out;
  }
  // A click on the middle of a callout's rectangle, through the view.
  void ClickCallout(const TPicIdxCallout& c, bool twice = false) {
    // Built from the callout's picture coordinates, then mapped into viewport coordinates so the
    // click lands on the callout, e.g. 0110 at (100,100)-(160,130) has its picture centre at
    // (130,115).
    const QRect r(QPoint(c.Rect.StartX, c.Rect.StartY), QPoint(c.Rect.EndX, c.Rect.EndY));
    const QPoint at = form->Picture()->MapFromPicture(r).center().toPoint();
    if (twice)
      QTest::mouseDClick(form->Picture()->viewport(), Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(form->Picture()->viewport(), Qt::LeftButton, {}, at);
  }
  std::vector<std::string> Messages() const { return inst.prompts->Texts(); }

  PicIndexInstallation inst;
  RecordingRouter router;
  TFormPicIdxList pageList{inst.Top()};
  std::unique_ptr<TFormPicIndex> form;
  int pageListShown = 0;
};

TEST_F(PicIndexScreen, PageButtonsAndFirstPicture) {
  // Page 11 has pictures 00, 01 and 02; 00 is the overview, and 01 (P110001) is the one shown
  // first.
  Open({"11", "12"});
  EXPECT_EQ(form->windowTitle().toStdString(), "Pictorial index Image/Text " + inst.Top().Display().Caption());
  EXPECT_EQ(form->PageSelector()->count(), 2);
  EXPECT_EQ(form->PageSelector()->currentText(), "ENGINE");
  EXPECT_THAT(Buttons(), ElementsAre("Overview Illustration", "Pictorial Index1*", "Pictorial Index2"));
  EXPECT_FALSE(form->PrevButton()->isEnabled());
  EXPECT_TRUE(form->NextButton()->isEnabled());
  EXPECT_TRUE(form->Picture()->HasPicture());
  EXPECT_EQ(form->Data().Callouts().size(), 3u) << "the callouts of P110001";

  // Showing the overview drops the callouts of P110001.
  form->PictureButtons()[0]->click();
  EXPECT_TRUE(form->Data().Callouts().empty()) << "the overview has none";
  EXPECT_THAT(Buttons(), ElementsAre("Overview Illustration*", "Pictorial Index1", "Pictorial Index2"));

  // Page 12 has only P120001 with its single callout 0210.
  form->NextButton()->click();  // a page with one picture shows it
  EXPECT_THAT(Buttons(), ElementsAre("Pictorial Index1*"));
  EXPECT_EQ(form->Data().Callouts().size(), 1u);
  EXPECT_TRUE(form->PrevButton()->isEnabled());
  EXPECT_FALSE(form->NextButton()->isEnabled());
  EXPECT_TRUE(Messages().empty());
}

// Every button of the tool bar is whole inside the screen, at least as wide as its text needs,
// down to the narrowest main window.
TEST_F(PicIndexScreen, ToolBarButtonsAreWhole) {
  Open({"11", "12"});
  // 780 x 540 is the narrowest main window this test checks.
  form->resize(780, 540);
  QCoreApplication::processEvents();
  // The minimum size hint must fit, or the resize would not give exactly 780.
  EXPECT_LE(form->minimumSizeHint().width(), 780);
  EXPECT_EQ(form->width(), 780);
  const QRect screen = form->rect();
  const auto buttons = form->findChildren<QAbstractButton*>();
  ASSERT_FALSE(buttons.empty());
  for (const QAbstractButton* b : buttons) {
    if (!b->isVisible()) continue;
    // Each button's rectangle in form coordinates, so it can be checked against the form's own
    // rectangle.
    const QRect at(b->mapTo(form.get(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(screen.contains(at)) << b->objectName().toStdString();
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
  }
}

TEST_F(PicIndexScreen, MissingPictureKeepsThePreviousOne) {
  // Page 13's P130001 has no picture file, so showing it gives the message and leaves P110001 with
  // its three callouts.
  Open({"11", "13"});
  form->PageSelector()->setCurrentIndex(1);
  form->ShowPage();
  EXPECT_THAT(Messages(), ElementsAre("No Pictorial Index file exists"));
  EXPECT_TRUE(form->Picture()->HasPicture());
  EXPECT_EQ(form->Data().Callouts().size(), 3u) << "the previous callouts stay";
}

TEST_F(PicIndexScreen, CalloutClicksTickAndHatchTheGroup) {
  Open({"11"});
  // Callouts are sorted by label, so index 0 is one of the two 0110s.
  const TPicIdxCallout head = form->Data().Callouts()[0];  // "0110"
  ClickCallout(head);
  // The group 0110 covers page 11's first three rows: both figures of 011010 and 011020.
  EXPECT_THAT(Ticked(), ElementsAre("011010=00010", "011010=00020", "011020="));
  EXPECT_EQ(Drawn(), (std::vector{THighlightStyle::Shape::Hatch, THighlightStyle::Shape::Hatch}))
      << "both callouts labelled 0110";
  EXPECT_TRUE(form->OkButton()->isEnabled());

  ClickCallout(head);
  EXPECT_THAT(Ticked(), ::testing::IsEmpty());
  EXPECT_TRUE(Drawn().empty());
  EXPECT_FALSE(form->OkButton()->isEnabled());

  // A tick in the list hatches the group; selecting a row frames its callout.
  form->SectionModel()->SetTicked(3, true);
  EXPECT_EQ(Drawn(), (std::vector{THighlightStyle::Shape::Hatch}));
  form->SectionList()->SelectRow(3);
  EXPECT_EQ(Drawn(), (std::vector{THighlightStyle::Shape::Hatch, THighlightStyle::Shape::Outline}));
}

TEST_F(PicIndexScreen, OkOpensTheTicksOfEveryPage) {
  Open({"11", "12"});
  // OK is enabled by hand only to reach the message for an empty selection; nothing is routed.
  form->OkButton()->setEnabled(true);
  form->OpenSelection();
  EXPECT_THAT(Messages(), ElementsAre("Please select section No"));
  EXPECT_TRUE(router.calls.empty());

  form->SectionModel()->SetTicked(3, true);  // 012010 on page 11
  form->NextButton()->click();
  form->SectionModel()->SetTicked(0, true);  // 021010 on page 12
  form->PrevButton()->click();
  // Only the current page is in the model; the tick on page 12 is held elsewhere and comes back in
  // the selection below.
  EXPECT_THAT(Ticked(), ElementsAre("012010=00010")) << "the tick of page 11 is kept";

  std::vector<std::string> opened;
  router.onVisit = [&] {
    for (const TPicIdxSelection& e : *form->Selection())
      opened.push_back(e.SectionNo + "=" + e.IllustNo + (e.Handled ? " opened" : ""));
  };
  form->OkButton()->click();
  EXPECT_THAT(router.calls, ElementsAre("visit index"));
  EXPECT_THAT(opened, ElementsAre("012010=00010", "021010=00010"));
  EXPECT_TRUE(form->Selection()->at(0).Handled) << "opened once OK is through";
  EXPECT_FALSE(form->SectionModel()->SetTicked(3, false)) << "an opened section cannot be unticked";
  EXPECT_EQ(form->BackButton()->text(), "Ba&ck");
}

TEST_F(PicIndexScreen, DoubleClicksTickAndOpen) {
  Open({"11"});
  // Index 2 after sorting is 0120: a double click ticks 012010 and opens the visit at once.
  ClickCallout(form->Data().Callouts()[2], true);  // "0120"
  EXPECT_THAT(Ticked(), ElementsAre("012010=00010"));
  EXPECT_THAT(router.calls, ElementsAre("visit index"));

  router.calls.clear();
  // Column 2 of row 0 (011010 00010); the earlier tick of 012010 stays.
  const QRect row = form->SectionList()->CellRect(0, 2);
  QTest::mouseDClick(form->SectionList()->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_THAT(Ticked(), ElementsAre("011010=00010", "012010=00010"));
  EXPECT_THAT(router.calls, ElementsAre("visit index"));
}

TEST_F(PicIndexScreen, BackAndCancelByReturnMode) {
  Open({"11"});
  EXPECT_THAT(inst.Top().NavStack().Items(), ElementsAre(TScreenKind::PicIndex));
  // Return mode turns Back into Cancel, which goes to the screen on top of the stack.
  inst.Top().NavStack().Push(TScreenKind::ImageText);
  form->SetReturnMode(true);  // reached again from the illustration screen
  EXPECT_EQ(form->BackButton()->text(), "&Cancel");
  form->BackButton()->click();
  EXPECT_THAT(router.calls, ElementsAre("screen " + std::to_string(int(TScreenKind::ImageText))));
  EXPECT_EQ(form->BackButton()->text(), "Ba&ck");
  // Back again, now in normal mode, leaves for the top screen and empties the stack.
  form->BackButton()->click();
  EXPECT_EQ(router.calls.back(), "top");
  EXPECT_TRUE(inst.Top().NavStack().Empty());
}

TEST_F(PicIndexScreen, IndexButtonAddsPagesAndMatchOnNarrows) {
  // The vehicle lacks SUNRF1, so COVER is hidden while matching is on: 3 rows instead of 4.
  inst.Vehicle();
  Open({"11"});
  EXPECT_TRUE(form->MatchOn()->isEnabled());
  EXPECT_TRUE(form->MatchOn()->isChecked());
  EXPECT_EQ(form->SectionModel()->Rows(), 3) << "COVER does not apply";
  form->MatchOn()->click();
  EXPECT_EQ(form->SectionModel()->Rows(), 4);

  // "Pictorial Index": the page list as it stands; OK adds the newly ticked page and shows it.
  QTimer::singleShot(0, [this] {
    Tick("12");
    pageList.OkButton()->click();
  });
  form->IndexButton()->click();
  EXPECT_EQ(pageListShown, 1);
  EXPECT_EQ(form->PageSelector()->count(), 2);
  // The newly added page 12 is shown.
  EXPECT_EQ(form->PageSelector()->currentText(), "TRANSMISSION");
}

TEST_F(PicIndexScreen, SplitterRatioReadAndWrittenBack) {
  form.reset();
  // Set before the form is made, so its constructor reads 30.
  inst.Top().Env().PicIdxRatio = 30;
  form = std::make_unique<TFormPicIndex>(inst.Top(), router);
  form->resize(1000, 700);
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->ApplyRatio();
  const int together = form->SectionList()->height() + form->Picture()->height();
  // About 30 % of list plus picture, allowing 1.5 pixels for rounding.
  EXPECT_NEAR(form->SectionList()->height(), together * 0.3, 1.5);

  // The user drags the splitter: a list of 20 pixels or less is hidden.
  const int available = form->Splitter()->height() - form->Splitter()->handleWidth();
  // This leaves 15 pixels for the list beside the button panel, under the 20 or less that hides
  // it.
  form->Splitter()->setSizes({available - picidx::kButtonPanel - 15, picidx::kButtonPanel + 15});
  form->SplitterMoved();
  EXPECT_FALSE(form->SectionList()->isVisible());
  form->Splitter()->setSizes({available / 2, available - available / 2});
  form->SplitterMoved();
  EXPECT_TRUE(form->SectionList()->isVisible());
  const int ratio = form->Ratio();
  // The ratio counts the list's share of the second pane without the button panel.
  EXPECT_NEAR(ratio, 100.0 * (available - available / 2 - picidx::kButtonPanel) / (available - picidx::kButtonPanel),
              1);

  form.reset();  // written back when the screen goes
  // Destroying the form writes the ratio to TRVEPC.INI; a fresh TAppEnv reads it back.
  TAppEnv reread(AppProgram::Viewer, inst.Dir() / "TRVEPC.INI");
  EXPECT_EQ(reread.PicIdxRatio, ratio);
}

TEST_F(PicIndexScreen, PageListDialog) {
  pageList.OpenPageList();
  EXPECT_EQ(pageList.windowTitle(), "Pictorial index Hit List");
  // Without a vehicle, matching cannot be switched on, and OK starts disabled with nothing ticked.
  EXPECT_FALSE(pageList.MatchOn()->isEnabled()) << "no vehicle";
  EXPECT_FALSE(pageList.OkButton()->isEnabled());
  // Runs inside exec: a forced OK with nothing ticked shows the message and keeps the dialog open;
  // ticking group 1 also ticks pages 11 to 13 and enables OK.
  QTimer::singleShot(0, [this] {
    pageList.OkButton()->setEnabled(true);
    pageList.OkButton()->click();  // nothing ticked: the dialog stays
    EXPECT_TRUE(pageList.isVisible());
    Tick("1");
    EXPECT_TRUE(pageList.OkButton()->isEnabled());
    const QRect row = pageList.List()->CellRect(0, 0);  // a double click on the top line ticks and accepts
    QTest::mouseDClick(pageList.List()->viewport(), Qt::LeftButton, {}, row.center() + QPoint(100, 0));
  });
  EXPECT_EQ(pageList.exec(), QDialog::Accepted);
  EXPECT_THAT(Messages(), ElementsAre("Please select items from Pictorial Index"));
  std::vector<int> marks;
  for (const TPicListRec& r : inst.Top().Searches().Lists().PicList) marks.push_back(r.Selected);
  // Only pages get marks (11, 12, 13 and 91); the top line and groups get none, and page 21 is not
  // listed without a vehicle.
  EXPECT_THAT(marks, ElementsAre(0, 0, 1, 1, 1, 0, 0, 1));
  // Rows alternate light green and white.
  EXPECT_EQ(pageList.Lines().Cell(0, 0).background, TGridRgb(0xCEFFCE));
  EXPECT_EQ(pageList.Lines().Cell(1, 0).background, TGridRgb(0xFFFFFF));
}

}  // namespace
}  // namespace tarvo::test
