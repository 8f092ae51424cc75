// Pictures of the illustration screen on a demo installation, for looking at them: the engine
// figure of the demo's first catalogue of the market with two parts ticked, a group of every
// kind open, the pointer over a callout, and the picture zoomed by a rubber band.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_imagetext_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "common/grid/gridview.h"
#include "viewer/browse/imagetextgrid.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/imagetext/imagetextcontrols.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

TEST(ImageTextScreen, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  const auto save = [&](QWidget* w, const std::string& name) { shots.Save(w, name); };

  ASSERT_EQ(shots.OpenDemoVehicle(), "");

  TDataImageText data(top);
  TDataPartsList list(top);
  QuietRouter router;
  TFormImageText form(top, data, list, router);
  form.resize(1280, 800);
  form.show();
  form.PrepareVisit();
  data.FillFromSection("015010", "", "");
  data.FillFromSection("011010", "", "");
  form.ShowEntry(0);
  for (const auto& m : shots.Prompts()->Texts()) ADD_FAILURE() << m;
  save(&form, "imagetext");

  // Two parts ticked with quantities; every group open.
  const auto& rows = data.Rows();
  int ticked = 0;
  for (int r = 0; r < static_cast<int>(rows.size()) && ticked < 2; ++r) {
    if (!rows[static_cast<std::size_t>(r)].IsPartLine() || !rows[static_cast<std::size_t>(r)].Applicable) continue;
    form.ToggleRow(r);
    if (QLineEdit* editor = form.QtyDelegate()->Editor()) {
      editor->selectAll();
      QTest::keyClicks(editor, ticked == 0 ? "2" : "12");
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();
    }
    ++ticked;
  }
  form.ExpandAllGroups();
  // The pointer over the first parts callout: its hint, and its group current in the grid.
  if (!data.PartCallouts().empty()) {
    const TCalloutRec& c = data.PartCallouts().front().Rect;
    const QPoint at =
        Ui(form).SectImg->MapFromPicture(QRect(QPoint(c.StartX, c.StartY), QPoint(c.EndX, c.EndY))).center().toPoint();
    QTest::mouseMove(Ui(form).SectImg->viewport(), at);
    QTest::qWait(50);
  }
  save(&form, "imagetext_ticked");

  // A rubber band over the middle of the picture.
  QWidget* picture = Ui(form).SectImg->viewport();
  const QPoint from(picture->width() / 3, picture->height() / 3);
  const QPoint to(picture->width() * 2 / 3, picture->height() * 2 / 3);
  QTest::mousePress(picture, Qt::LeftButton, {}, from);
  QTest::mouseMove(picture, (from + to) / 2);
  QTest::mouseMove(picture, to);
  QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
  save(&form, "imagetext_zoomed");

  form.Next();
  save(&form, "imagetext_next");
}

}  // namespace
}  // namespace tarvo::test
