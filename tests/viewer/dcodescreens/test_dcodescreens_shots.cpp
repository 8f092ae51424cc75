// Pictures of the two D-code search screens on a demo installation, for looking at them: the
// entry screen with the demo's several-codes example typed in, and the selection screen of that
// search with one more line ticked.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_dcodescreens_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/app.h"
#include "support/env.h"
#include "support/prompts.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/search/tformdcodeentry.h"
#include "viewer/search/tformdcodesel.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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

TEST(DCodeScreens, Screenshots) {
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
  top.Env().Hiseibi = "Y";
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

  TDataPartsList list(top);
  QuietRouter router;
  TFormDCodeEntry entry(top, router);
  TFormDCodeSel sel(top, list, router);
  entry.ShowSelection = [&](TDataDCode& d) { sel.Fill(d); };
  entry.resize(1280, 800);
  sel.resize(1280, 800);
  entry.show();
  entry.Open();
  int k = 1;
  for (const char* code : {"EA1001", "EA10", "EM1006", "EM1007", "ZZ9999"}) {
    entry.Box(k)->setFocus();
    QTest::keyClicks(entry.Box(k), QString::fromLatin1(code).toLower());
    ++k;
  }
  save(&entry, "dcodeentry");

  entry.SearchBtn->click();
  for (const auto& m : prompts->Texts()) ADD_FAILURE() << m;
  entry.hide();
  sel.show();
  // One more line ticked: the first real line that is not.
  for (int r = 0; r < sel.Rows().RowCount(); ++r) {
    if (sel.Rows().Line(r).NotFound || sel.Rows().IsTicked(r)) continue;
    sel.ToggleRow(r);
    break;
  }
  QApplication::processEvents();
  save(&sel, "dcodesel");
  sel.CloseQtyEditor();
  if (translated) QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace tarvo::test
