// Pictures of the pictorial index on a demo installation, for looking at them: the page list with
// the first group ticked, the pictorial index screen on its first page, and a callout clicked
// (its group ticked and hatched, a row selected and its callout framed).
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_picindex_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/app.h"
#include "support/env.h"
#include "support/prompts.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/imageview/imageview.h"
#include "viewer/browse/tformpicidxlist.h"
#include "viewer/browse/tformpicindex.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/tdatatop.h"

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

class QuietRouter : public TScreenRouter {
public:
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
};

TEST(PicIndexScreen, Screenshots) {
  const char* demo = std::getenv("TARVO_DEMO_DIR");
  const char* out = std::getenv("TARVO_SCREEN_SHOTS");
  if (!demo || !out) GTEST_SKIP() << "TARVO_DEMO_DIR and TARVO_SCREEN_SHOTS not set";
  EnsureApp();
  ScopedScript prompts;
  ScopedEnv windows("TARVO_WINDIR", (fs::path(demo) / "windows").string());
  fs::create_directories(out);
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  const bool translated = qm && translator.load(QString::fromLocal8Bit(qm));
  if (translated) QCoreApplication::installTranslator(&translator);

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  const bool home = top.Env().SIMUKE == "TJB";
  const std::string suffix = std::string(home ? "_home" : "_other") + (translated ? "_ja" : "");
  const auto save = [&](QWidget* w, const std::string& name) {
    QApplication::processEvents();
    const fs::path file = fs::path(out) / (name + suffix + ".png");
    EXPECT_TRUE(w->grab().save(QString::fromStdString(file.string()))) << file;
  };

  std::ostringstream cliOut, cliErr;
  cli::VehicleSession session(top, "shots", 0, false, cliOut, cliErr);
  cli::VehicleOptions o;
  if (home) {
    o.model = "BK3P";
    o.serial = "101110";
  } else {
    o.plate = "TRV 1001";
  }
  ASSERT_EQ(cli::OpenVehicle(top, session, o, true, false, "shots", cliErr), 0) << cliErr.str();
  ASSERT_GT(top.BuildPictorialIndex(), 0);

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

  QuietRouter router;
  TFormPicIndex form(top, router);
  form.ShowPageList = [&] { return pageList.exec() == QDialog::Accepted; };
  form.resize(1280, 800);
  form.show();
  form.PrepareIndex();
  form.SetReturnMode(false);
  form.OpenIndex();
  for (const auto& m : prompts->Texts()) ADD_FAILURE() << m;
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
  if (translated) QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace tarvo::test
