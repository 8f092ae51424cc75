// Pictures of the two D-code search screens on a demo installation, for looking at them: the
// entry screen with the demo's several-codes example typed in, and the selection screen of that
// search with one more line ticked.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_dcodescreens_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"
#include "viewer/controls.h"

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

TEST(DCodeScreens, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  const auto save = [&](QWidget* w, const std::string& name) { shots.Save(w, name); };

  ASSERT_EQ(shots.OpenDemoVehicle(), "");

  TDataPartsList list(top);
  struct SelectionRouter : QuietRouter {
    TFormDCodeSel* sel = nullptr;
    void ShowDCodeSelection(TDataDCode& d) override { sel->Fill(d); }
  } router;
  TFormDCodeEntry entry(top, router);
  TFormDCodeSel sel(top, list, router);
  router.sel = &sel;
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

  Control<QPushButton>(entry, "SearchBtn")->click();
  for (const auto& m : shots.Prompts()->Texts()) ADD_FAILURE() << m;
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
}

}  // namespace
}  // namespace tarvo::test
