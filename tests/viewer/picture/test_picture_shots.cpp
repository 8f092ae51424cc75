// Pictures of the illustration screen's picture on a demo installation, for looking at them: the
// engine figure with two parts highlighted, the current group outlined and the hint of a hovered
// callout; the same zoomed to a rubber band; the printed picture page; and the supersession
// history window of a superseded part.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_picture_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/linkage/tformtransferhistory.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

QRect RectOf(const TCalloutRec& r) { return QRect(QPoint(r.StartX, r.StartY), QPoint(r.EndX, r.EndY)); }

TEST(PictureShots, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  const auto file = [&](const std::string& name) { return shots.File(name); };

  ASSERT_EQ(shots.OpenDemoVehicle(), "");

  TDataImageText data(top);
  data.OpenCatalogTables();
  const int index = data.FillFromSection("015010", "", "");
  ASSERT_GE(index, 0);
  const TImgTxtListItem entry = data.Entries()[static_cast<std::size_t>(index)];
  data.BuildPartsText(entry.Applicable, entry.SectionNo, entry.IllustNo, entry.DcodeFilter, entry.FileName);
  ASSERT_FALSE(data.PartCallouts().empty());

  TImageTextPicture picture;
  picture.resize(900, 700);
  picture.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
  picture.SetCallouts(&data.PartCallouts(), &data.SectionCallouts());
  const fs::path folder = (top.Connections().CdFolder().empty() ? top.Connections().RootDB().folder()
                                                                : fs::path(top.Connections().CdFolder())) /
                          "image";
  ASSERT_TRUE(picture.LoadEntryPicture(folder, entry.FileName)) << folder << " " << entry.FileName;

  // Two keys ticked, the third current, the pointer over the first callout.
  const auto& callouts = data.PartCallouts();
  EXPECT_TRUE(picture.HighlightKey(callouts[0].Name, true));
  if (callouts.size() > 1) picture.HighlightKey(callouts[1].Name, true);
  if (callouts.size() > 2) picture.ShowCurrentKeys({callouts[2].Name});
  const QPoint at = picture.MapFromPicture(RectOf(callouts[0].Rect)).center().toPoint();
  QTest::mouseMove(picture.viewport(), at);
  QTest::qWait(50);
  // The hint is a window of its own: painted into the shot where it stands.
  const auto shot = [&](const std::string& name) {
    QApplication::processEvents();
    QImage image = picture.grab().toImage();
    if (const QLabel* hint = picture.HintWindow(); hint && hint->isVisible()) {
      QPainter p(&image);
      p.drawImage(picture.mapFromGlobal(hint->pos()), const_cast<QLabel*>(hint)->grab().toImage());
    }
    EXPECT_TRUE(image.save(file(name))) << name;
  };
  shot("picture_highlights");

  // Zoomed to a band around the first callout, as the clerk drags it.
  const QRectF c = picture.MapFromPicture(RectOf(callouts[0].Rect));
  const QPoint from = (c.topLeft() - QPointF(60, 40)).toPoint(), to = (c.bottomRight() + QPointF(60, 40)).toPoint();
  QTest::mousePress(picture.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(picture.viewport(), (from + to) / 2);
  QTest::mouseMove(picture.viewport(), to);
  QTest::mouseRelease(picture.viewport(), Qt::LeftButton, {}, to);
  shot("picture_zoomed");

  // The printed page: A4 at 150 dots per inch.
  QImage page(1240, 1754, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    QFont font = QApplication::font();
    font.setPixelSize(22);
    picture.PaintPicturePage(painter, page.rect(), font, QStringLiteral("Model/Year:BK3P 2002"),
                             QString::fromStdString("Section:" + entry.SectionNo + " " + entry.IllustNo + " " +
                                                    entry.SectionName + " " + entry.IllustName));
  }
  EXPECT_TRUE(page.save(file("picture_page")));

  // The supersession history of the first superseded line of any figure.
  for (int r = 0; r < static_cast<int>(data.Rows().size()); ++r) {
    if (data.Rows()[static_cast<std::size_t>(r)].Kind != TPartsRowKind::SuperPart) continue;
    TFormTransferHistory window;
    window.Fill(data.FillSupersessionList(r));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(file("transferhistory")));
    break;
  }
  for (const auto& m : shots.Prompts()->Texts()) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace tarvo::test
