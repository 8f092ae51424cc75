// Pictures of the pictorial index on a demo installation, for looking at them: the page list with
// the first group ticked, the pictorial index screen on its first page, and a callout clicked
// (its group ticked and hatched, a row selected and its callout framed).
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_picindex_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/imageview/imageview.h"
#include "viewer/browse/tformpicidxlist.h"
#include "viewer/browse/tformpicindex.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

TEST(PicIndexScreen, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  const auto save = [&](QWidget* w, const std::string& name) { shots.Save(w, name); };

  ASSERT_EQ(shots.OpenDemoVehicle(), "");
  ASSERT_GT(top.Searches().BuildPictorialIndex(), 0);

  // The page list: the first group ticked.
  TFormPicIdxList pageList(top);
  pageList.OpenPageList();
  for (int row = 0; row < pageList.Lines().RowCount(); ++row)
    if (pageList.Lines().Line(row).Level == kPicGroup) {
      pageList.List()->GridModel()->SetTicked(row, true);
      break;
    }
  pageList.show();
  save(&pageList, "picidx_list");
  pageList.accept();

  struct PageListRouter : QuietRouter {
    TFormPicIdxList* pageList = nullptr;
    bool ShowPictorialIndexPages() override { return pageList->exec() == QDialog::Accepted; }
  } router;
  router.pageList = &pageList;
  TFormPicIndex form(top, router);
  form.resize(1280, 800);
  form.show();
  form.PrepareIndex();
  form.SetReturnMode(false);
  form.OpenIndex();
  for (const auto& m : shots.Prompts()->Texts()) ADD_FAILURE() << m;
  save(&form, "picindex");

  // A callout clicked: its group ticked and hatched; the last ticked row selected and framed.
  ASSERT_FALSE(form.Data().Callouts().empty());
  const TCalloutRec& c = form.Data().Callouts().front().Rect;
  const QPoint at =
      form.Picture()->MapFromPicture(QRect(QPoint(c.StartX, c.StartY), QPoint(c.EndX, c.EndY))).center().toPoint();
  QTest::mouseClick(form.Picture()->viewport(), Qt::LeftButton, {}, at);
  for (int row = 0; row < form.SectionModel()->Rows(); ++row)
    if (form.SectionModel()->IsTicked(row)) form.SectionList()->SelectRow(row);
  save(&form, "picindex_ticked");

  form.NextButton()->click();
  save(&form, "picindex_next");
}

}  // namespace
}  // namespace tarvo::test
