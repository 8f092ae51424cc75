// What the screen tests share: a modal-dialog script, grid helpers, the two demo installations
// (home market and another) and a shown, active top screen on a fresh vehicle state.
#pragma once

#include "viewer/startup/fixture.h"

#include "support/app.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/startup/tformtop.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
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
  for (int c = 0; c < grid->GridModel()->columnCount(); ++c) h << grid->GridModel()->headerData(c, Qt::Horizontal).toString();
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
    gOther->top->LocalDB().table("BTCECST").append(
        {{"XC26CTNO", "00002001"}, {"XC26LTNM", "SMITHERS"}, {"XC26FTNM", "ANN"}, {"XC26EDST", "GB"},
         {"VIN", "   BK5P    238448"}, {"XC26EUGR", "D"}});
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
    inst_.top->SetChooser(&inst_.chooser);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  std::vector<std::string> Messages() const { return inst_.prompts->Texts(); }
  TDataTop& top() { return *inst_.top; }
  void ClearMessages() { inst_.prompts->shown.clear(); }

  std::unique_ptr<TFormTop> form;

private:
  Installation& inst_;
};

}  // namespace tarvo::testing
