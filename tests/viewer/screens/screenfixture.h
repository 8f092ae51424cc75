// What the screen tests share: a modal-dialog script, grid helpers, the two demo installations
// (home market and another), a shown, active top screen on a fresh vehicle state, and that screen
// with the hit lists behind a router that records where the screens lead.
#pragma once

#include "viewer/startup/fixture.h"

#include "support/app.h"
#include "viewer/screens/topcontrols.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/core/screenrouter.h"
#include "viewer/search/tformhitlist.h"
#include "viewer/search/tformpartnamehit.h"
#include "viewer/startup/tdlgselcatalog.h"
#include "viewer/startup/tformtop.h"
#include "viewer/startup/topsearches.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarvo::testing {

using test::EnsureApp;

// Plays the next modal dialogs: each step gets the dialog once it is shown and must close it.
// A dialog with no step left is rejected and counted.
class ModalScript {
public:
  ModalScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      ++shown;
      titles.push_back(d->windowTitle().toStdString());
      if (steps.empty()) {
        ++unexpected;
        d->reject();
        return;
      }
      auto step = std::move(steps.front());
      steps.pop_front();
      step(d);
      if (d->isVisible()) d->reject();
    });
    timer_.start();
  }
  std::deque<std::function<void(QDialog*)>> steps;
  int shown = 0;
  int unexpected = 0;
  std::vector<std::string> titles;

private:
  QTimer timer_;
};

template <class T>
T* Find(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

inline void Type(QLineEdit* e, const QString& text) {
  e->setFocus();
  QTest::keyClicks(e, text);
}

inline void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// Clicks a row of a grid (selects it as the user would).
inline void ClickRow(TGridView* grid, int row) {
  const QRect r = grid->CellRect(row, 0);
  ASSERT_FALSE(r.isEmpty()) << row;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

inline int Rows(const TGridView* grid) { return grid->GridModel()->rowCount(); }

// The texts of one column of a grid, top to bottom.
inline std::vector<std::string> Column(const TGridView* grid, int column) {
  std::vector<std::string> v;
  for (int r = 0; r < Rows(grid); ++r) v.push_back(grid->GridModel()->index(r, column).data().toString().toStdString());
  return v;
}

inline QStringList Headers(const TGridView* grid) {
  QStringList h;
  for (int c = 0; c < grid->GridModel()->columnCount(); ++c)
    h << grid->GridModel()->headerData(c, Qt::Horizontal).toString();
  return h;
}

// The first row whose first column reads `text`, else -1.
inline int FindRow(const TGridView* grid, const char* text) {
  const std::vector<std::string> texts = Column(grid, 0);
  const auto it = std::find(texts.begin(), texts.end(), text);
  return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
}

inline db::FieldValues Values(const db::Record& r) {
  db::FieldValues v;
  for (std::size_t i = 0; i < r.size(); ++i) v.push_back({r.name(i), r.at(i)});
  return v;
}

inline Installation* gHome = nullptr;
inline Installation* gOther = nullptr;

inline Installation& HomeInstallation() {
  if (!gHome) {
    gHome = new Installation;
    Install(*gHome, DemoCds(), "screens_home");
  }
  return *gHome;
}

inline Installation& OtherInstallation() {
  if (!gOther) {
    gOther = new Installation;
    Install(*gOther, DemoCds("EU"), "screens_other");
    gOther->top->Connections().LocalDB().table("BTCECST").append({{"XC26CTNO", "00002001"},
                                                                  {"XC26LTNM", "SMITHERS"},
                                                                  {"XC26FTNM", "ANN"},
                                                                  {"XC26EDST", "GB"},
                                                                  {"VIN", "   BK5P    238448"},
                                                                  {"XC26EUGR", "D"}});
  }
  return *gOther;
}

// A top screen, shown and active, on a fresh vehicle state of the installation.
class Screen {
public:
  explicit Screen(Installation& inst) : inst_(inst) {
    EnsureApp();
    inst.prompts = InstallScript();
    inst.top->ClearVehicle();
    form = std::make_unique<TFormTop>(*inst.top);
    form->resize(1000, 700);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  ~Screen() {
    form.reset();
    inst_.top->Resolver().SetChooser(&inst_.chooser);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  std::vector<std::string> Messages() const { return inst_.prompts->Texts(); }
  TDataTop& top() { return *inst_.top; }
  void ClearMessages() { inst_.prompts->shown.clear(); }

  std::unique_ptr<TFormTop> form;

private:
  Installation& inst_;
};

// ---- the top screen behind a recording router -----------------------------------------------

inline std::string KindName(TScreenKind k) {
  switch (k) {
    case TScreenKind::ImageText:
      return "ImageText";
    case TScreenKind::HitList:
      return "HitList";
    case TScreenKind::PartNameHit:
      return "PartNameHit";
    default:
      return "other";
  }
}

// Records where the screens lead. The hit-list requests fill the real hit lists, as the viewer's
// screen set does; a visit records the chosen hits it would open.
class RecordingRouter : public TScreenRouter {
public:
  explicit RecordingRouter(TDataTop& top) : top_(top) {}

  void ShowTop() override { calls.push_back("ShowTop"); }
  void ShowScreen(TScreenKind screen) override { calls.push_back("ShowScreen " + KindName(screen)); }
  void ShowNavigationTop() override { calls.push_back("ShowNavigationTop"); }
  void OpenVisit(bool fromHits) override {
    calls.push_back(fromHits ? "OpenVisit" : "OpenVisit index");
    visited.clear();
    for (int pos : top_.Searches().Lists().Chosen) visited.push_back(top_.Searches().Lists().Hits.at(pos).Selected);
    visitKind = top_.Vehicle().Job().SearchKind;
    top_.NavStack().Push(TScreenKind::ImageText, true);
  }
  void ShowHitList(bool returnMode) override {
    calls.push_back(returnMode ? "ShowHitList return" : "ShowHitList");
    if (!hitList) return;
    hitList->SetReturnMode(returnMode);
    hitList->SetUpColumns();
  }
  void ShowPartNameHits(const QString& primaryKey) override {
    calls.push_back("ShowPartNameHits " + primaryKey.toStdString());
    if (!partNameHit) return;
    partNameHit->SetPrimaryKey(primaryKey);
    partNameHit->OpenPartNameHits();
  }
  void ShowDescription(const QString& caption, const QString&) override {
    calls.push_back("ShowDescription " + caption.toStdString());
  }
  bool ShowPartsList() override { return false; }
  bool HasPartsListScreen() const override { return false; }
  // The screens that join later: offered as the test says, each request recorded.
  bool Offers(TFeature feature) const override { return offered.count(feature) > 0; }
  void ShowHistory() override { calls.push_back("ShowHistory"); }
  void ShowBookmarks() override { calls.push_back("ShowBookmarks"); }
  void ShowPictorialIndexList() override { calls.push_back("ShowPictorialIndexList"); }
  void ShowDCodeEntry() override { calls.push_back("ShowDCodeEntry"); }
  void ShowSaveJob() override { calls.push_back("ShowSaveJob"); }
  void ShowJobList(const QString& jobId, const QString& remark) override {
    calls.push_back("ShowJobList " + jobId.toStdString() + "|" + remark.toStdString());
  }
  void ShowSettings() override { calls.push_back("ShowSettings"); }
  void ShowBackupReload() override { calls.push_back("ShowBackupReload"); }
  void ShowImportCd() override { calls.push_back("ShowImportCd"); }

  std::set<TFeature> offered;

  std::vector<std::string> calls;
  std::vector<int> visited;  // marks of the chosen hits when the visit opened
  TSearchKind visitKind = TSearchKind::Cleared;
  TFormHitList* hitList = nullptr;
  TFormPartNameHit* partNameHit = nullptr;

private:
  TDataTop& top_;
};

// The top screen with the hit lists behind a recording router.
class Screens : public Screen {
public:
  explicit Screens(Installation& inst)
      : Screen(inst), router(top()), hitList(top(), router), partNameHit(top(), router) {
    top().NavStack().Clear();
    router.hitList = &hitList;
    router.partNameHit = &partNameHit;
    form->SetRouter(&router);
    for (QWidget* w : std::initializer_list<QWidget*>{&hitList, &partNameHit}) {
      w->resize(1000, 500);
      w->show();
    }
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // A vehicle typed in (resolved when the search runs).
  void Vehicle(const char* model, const char* serial) {
    Type(Ui(*form).wVDS, model);
    Type(Ui(*form).wVIS3, serial);
  }
  // "Model Name": the catalogue of that car name and number, without a vehicle.
  void ChooseByName(const char* carName, const char* catalogue) {
    ModalScript script;
    script.steps.push_back([&](QDialog*) {
      TDlgSelCatalog* dlg = form->DlgSelCatalog();
      dlg->ListCarName()->SelectRow(FindRow(dlg->ListCarName(), carName));
      const std::vector<std::string> numbers = Column(dlg->ListCatalog(), 3);
      const auto it = std::find(numbers.begin(), numbers.end(), catalogue);
      ASSERT_NE(it, numbers.end()) << catalogue;
      dlg->ListCatalog()->SelectRow(static_cast<int>(it - numbers.begin()));
      QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    form->ChooseCatalogueByName();
    ASSERT_EQ(top().Vehicle().Job().CatalogNo, catalogue);
  }
  // Fills the four search fields and presses "Search".
  void SearchFor(const char* section, const char* partName, const char* dcode, const char* partNumber) {
    Ui(*form).wSection->setText(QString::fromUtf8(section));
    Ui(*form).wPName->setText(QString::fromUtf8(partName));
    Ui(*form).wDCode->setText(QString::fromUtf8(dcode));
    Ui(*form).wPNo->setText(QString::fromUtf8(partNumber));
    QTest::mouseClick(Ui(*form).SearchBtn, Qt::LeftButton);
  }
  // The first column of the listed rows of a hit list.
  static std::vector<std::string> Listed(const THitListScreen& list, int column = 0) {
    return Column(list.HitList(), column);
  }
  // The row whose first column reads `text` (blanks around it aside), else -1.
  static int RowOf(const THitListScreen& list, const std::string& text) {
    const std::vector<std::string> texts = Listed(list);
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (QString::fromStdString(texts[i]).trimmed().toStdString() == text) return static_cast<int>(i);
    return -1;
  }
  static bool Ticked(const THitListScreen& list, int row) { return list.HitList()->GridModel()->IsTicked(row); }
  static void ClickTick(const THitListScreen& list, int row, bool twice = false) {
    TGridView* grid = list.HitList();
    const QRect r = grid->CellRect(row, 0);
    const QPoint at = r.topLeft() + QPoint(9, r.height() / 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
  static void ClickCell(const THitListScreen& list, int row, int column, bool twice = false) {
    TGridView* grid = list.HitList();
    const QPoint at = grid->CellRect(row, column).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }
  }

  RecordingRouter router;
  TFormHitList hitList;
  TFormPartNameHit partNameHit;
};

}  // namespace tarvo::testing
