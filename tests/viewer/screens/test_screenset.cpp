// The viewer's real screen set on the demo installation: what one vehicle's visit leaves behind
// for the next vehicle.
#include "screenfixture.h"

#include "viewer/imagetext/imagetextcontrols.h"

#include "viewer/app/screens.h"
#include "viewer/app/tpartviewmainform.h"
#include "viewer/browse/imagetextgrid.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/core/navigation.h"
#include "viewer/linkage/linkagefiles.h"
#include "viewer/linkage/tformhitrenkei.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/tformaic.h"
#include "viewer/startup/vehicle.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

bool Shown(QWidget* screen) {
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  return sub && sub->isVisible();
}

// The main window with the screen set, on a fresh vehicle state of the installation.
struct Viewer {
  explicit Viewer(Installation& installation) : inst(installation), screens(*inst.top) {
    inst.prompts = InstallScript();
    inst.top->ClearVehicle();
    inst.top->NavStack().Clear();
    main.resize(1200, 800);
    main.show();
    screens.Create(main);
  }
  TFormTop& Top() { return *screens.Top(); }
  TFormImageText& Image() { return *screens.ImageText(); }
  QWidget* Active() const {
    QMdiSubWindow* sub = main.Workspace()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
  }
  // Types a vehicle into the top screen and searches a section in it.
  void SearchSection(const char* model, const char* serial, const char* section) {
    TFormTop& top = Top();
    Type(Ui(top).wVDS, model);
    Type(Ui(top).wVIS3, serial);
    Ui(top).wSection->setText(QString::fromLatin1(section));
    QTest::mouseClick(Ui(top).SearchBtn, Qt::LeftButton);
  }
  // The part lines of the illustration screen that are ticked, with their order quantities.
  std::vector<std::string> Ticked() {
    std::vector<std::string> out;
    const auto& rows = screens.ImageTextData().Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      if (rows[static_cast<std::size_t>(r)].IsPartLine() && rows[static_cast<std::size_t>(r)].Selected)
        out.push_back(rows[static_cast<std::size_t>(r)].Key + " " + Image().OrderQty(r).toStdString());
    return out;
  }
  // The first part line of the illustration screen, -1 when there is none.
  int FirstPartLine() {
    const auto& rows = screens.ImageTextData().Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      if (rows[static_cast<std::size_t>(r)].IsPartLine()) return r;
    return -1;
  }

  ~Viewer() { inst.top->Resolver().SetChooser(&inst.chooser); }

  Installation& inst;
  const bool app = (EnsureApp(), true);
  TViewerScreens screens;
  TPartviewMainForm main;
};

// A part ticked with a quantity for one vehicle, Back, "Clear Screen", another vehicle and the
// same section: nothing is ticked, and "Parts List" hands nothing to the new customer's list.
TEST(ScreenSet, ClearedVehicleLeavesNoTicksForTheNext) {
  Viewer v(HomeInstallation());
  v.SearchSection("BK3P", "101110", "071510");
  ASSERT_TRUE(Shown(&v.Image()));
  const int row = v.FirstPartLine();
  ASSERT_GE(row, 0);
  ASSERT_TRUE(v.Image().SetTick(row, true, false));
  v.Image().GridModel()->setData(v.Image().GridModel()->index(row, ColOrderQty), "5");
  const std::string key = v.screens.ImageTextData().Rows()[static_cast<std::size_t>(row)].Key;
  EXPECT_EQ(v.Ticked(), std::vector<std::string>{key + " 5"});

  QTest::mouseClick(test::Ui(v.Image()).BackBtn, Qt::LeftButton);
  ASSERT_EQ(v.Active(), &v.Top());
  QTest::mouseClick(Ui(v.Top()).ClearBtn, Qt::LeftButton);
  v.SearchSection("BK5P", "105336", "071510");
  ASSERT_TRUE(Shown(&v.Image()));
  ASSERT_GE(v.FirstPartLine(), 0);
  EXPECT_EQ(v.Ticked(), std::vector<std::string>{});
  EXPECT_TRUE(v.Image().Selections().empty());

  QTest::mouseClick(test::Ui(v.Image()).ListBtn, Qt::LeftButton);
  EXPECT_EQ(v.screens.PartsListData().Count(), 0);
}

// A hit list takes the keyboard on its first hit however it shows: after the search and again
// after Back from the figure it opened, where Space ticks the first hit (and never switches
// narrowing off).
TEST(ScreenSet, HitListOpensWithTheFocusOnItsFirstHit) {
  Viewer v(HomeInstallation());
  v.main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v.main));
  auto* hits = v.main.findChild<TFormHitList*>();
  ASSERT_NE(hits, nullptr);
  TGridView* list = hits->HitList();
  const auto expectFocusOnFirstHit = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(v.Active(), hits);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->CurrentRow(), 0);
  };
  v.SearchSection("BK3P", "101110", "0110");
  QCoreApplication::processEvents();
  expectFocusOnFirstHit("search");
  ASSERT_GE(Rows(list), 2);

  QTest::keyClick(list, Qt::Key_Space);
  ASSERT_TRUE(Screens::Ticked(*hits, 0));
  QTest::mouseClick(hits->OkButton(), Qt::LeftButton);
  ASSERT_EQ(v.Active(), &v.Image());
  QTest::mouseClick(test::Ui(v.Image()).BackBtn, Qt::LeftButton);
  QCoreApplication::processEvents();
  expectFocusOnFirstHit("back");

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(hits->MatchOn()->isChecked());
  EXPECT_TRUE(v.screens.Top()->isVisible());
  EXPECT_EQ(v.Active(), hits);
}

// The screens have no frame of their own: the main window's title names the one in front, and the
// illustration screen shows which vehicle it works on.
TEST(ScreenSet, TheFrameNamesTheScreenInFront) {
  Viewer v(HomeInstallation());
  const QString program = "Tarvo Electronic Parts Catalog";
  v.SearchSection("BK3P", "101110", "071510");
  ASSERT_EQ(v.Active(), &v.Image());
  EXPECT_TRUE(v.Image().windowTitle().startsWith("Catalog Image/Text "));
  EXPECT_EQ(v.main.windowTitle(), program + " - [" + v.Image().windowTitle() + "]");
  const QLabel* vehicle = test::Control<QLabel>(v.Image(), "VehicleTitle");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_TRUE(vehicle->isVisible());
  EXPECT_EQ(vehicle->text(), v.Image().VehicleTitleLine());
  EXPECT_TRUE(vehicle->text().contains("101110")) << vehicle->text().toStdString();

  QTest::mouseClick(test::Ui(v.Image()).BackBtn, Qt::LeftButton);
  ASSERT_EQ(v.Active(), &v.Top());
  const QString top = v.Top().windowTitle().trimmed();
  EXPECT_EQ(v.main.windowTitle(), top.isEmpty() ? program : program + " - [" + top + "]");
}

// "Clear Screen" drops the parts list with the vehicle: while the list has lines, only after the
// question that closing the list asks; No keeps the vehicle and the lines.
TEST(ScreenSet, ClearScreenAsksBeforeDroppingThePartsList) {
  const std::string question = "All contents since saving the last Job will be discarded.\nOK?";
  struct Case {
    bool lines;
    MsgResult answer;
    bool cleared;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {true, MsgResult::No, false, {question}},
      {true, MsgResult::Yes, true, {question}},
      {false, MsgResult::No, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines ? "lines" : "no lines");
    Viewer v(HomeInstallation());
    Type(Ui(v.Top()).wVDS, "BK3P");
    Type(Ui(v.Top()).wVIS3, "101110");
    Enter(Ui(v.Top()).wVIS3);
    ASSERT_FALSE(v.inst.top->Vehicle().Job().Vin.empty());
    if (c.lines) {
      TPartsRec line;
      line.PartsNo = "BK0RR00001";
      line.Num = 1;
      v.screens.PartsListData().AppendLine(line);
    }
    v.inst.prompts->answers = {c.answer};
    QTest::mouseClick(Ui(v.Top()).ClearBtn, Qt::LeftButton);
    EXPECT_EQ(v.inst.prompts->Texts(), c.asked);
    EXPECT_EQ(Ui(v.Top()).wVDS->text().isEmpty(), c.cleared);
    EXPECT_EQ(v.inst.top->Vehicle().Job().Vin.empty(), c.cleared);
    EXPECT_EQ(v.screens.PartsListData().Count(), c.lines && !c.cleared ? 1 : 0);
  }
}

// Start mode 4: a stale answer goes, the linkage screen alone shows the requests of the vehicle on
// the command line; its illustration button leads to the illustration screen and Back returns.
TEST(ScreenSet, LinkageStartShowsTheRequestsAndItsIllustrationComesBack) {
  Installation& inst = HomeInstallation();
  test::ScratchDir dir("screenset_linkage");
  test::ScopedEnv temp("TEMP", dir.path().string());
  test::WriteFile(dir.path() / kLinkageRequestFile, "0000000001P001BK00700001\r\n");
  test::WriteFile(dir.path() / kLinkageAnswerFile, "stale");
  ASSERT_EQ(inst.top->StartMode({"4", "BK5P", "105336", "X"}), 4);
  {
    Viewer v(inst);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kLinkageAnswerFile));
    EXPECT_EQ(v.screens.Top(), nullptr);
    auto* linkage = v.main.findChild<TFormHitRenkei*>();
    ASSERT_NE(linkage, nullptr);
    QTest::qWait(50);  // the screen opens once the event loop runs
    auto* grid = linkage->findChild<TGridView*>("Grid");
    ASSERT_EQ(grid->GridModel()->Rows(), 1);
    EXPECT_TRUE(grid->GridModel()->IsTicked(0));
    EXPECT_TRUE(linkage->windowTitle().startsWith("VIN:BK5P10533-5P105336 - ")) << linkage->windowTitle().toStdString();

    emit grid->CellButtonClicked(0, 9);
    ASSERT_EQ(v.Active(), &v.Image());
    EXPECT_EQ(v.Image().CurrentSection(), "050110");
    QTest::mouseClick(test::Ui(v.Image()).BackBtn, Qt::LeftButton);
    EXPECT_EQ(v.Active(), linkage);

    // Without a top screen the vehicle dialog still shows the resolved vehicle.
    auto* vehicleBtn = linkage->findChild<QPushButton*>("AICBtn");
    ASSERT_NE(vehicleBtn, nullptr);
    EXPECT_TRUE(vehicleBtn->isVisible() && vehicleBtn->isEnabled());
    QString shownVin;
    QTimer::singleShot(0, [&] {
      if (auto* aic = qobject_cast<TFormAIC*>(QApplication::activeModalWidget())) {
        shownVin = aic->BasicInf()->item(0, 1)->text();
        aic->reject();
      }
    });
    QTest::mouseClick(vehicleBtn, Qt::LeftButton);
    EXPECT_EQ(shownVin, "BK5P-105336");
  }
  inst.top->StartMode({});
}

}  // namespace
}  // namespace tarvo
