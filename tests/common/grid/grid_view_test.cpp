// The grid view as the user works it: tick boxes by mouse and Space, the order-quantity editor,
// cell buttons and activation, folding and moving by keyboard, the cells' colours, widths and
// heights on screen.
#include "common/grid/gridview.h"

#include "common/grid/gridmodel.h"
#include "sample_rows.h"
#include "support/app.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo {
namespace {

using test::EnsureApp;

// A shown, active grid over the sample rows with every group unfolded.
class Shown {
public:
  Shown() {
    model.SetColumns(test::SampleColumns());
    model.SetSource(&rows);
    model.SetAllFolded(false);
    view.SetGridModel(&model);
    view.resize(520, 360);
    view.show();
    view.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
  }
  void Click(int row, int column, QPoint offset = {}, bool twice = false) {
    const QRect r = view.CellRect(row, column);
    const QPoint at = offset.isNull() ? r.center() : r.topLeft() + offset;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
  }
  void ClickTick(int row, bool twice = false) {  // the box sits at the left of the cell
    Click(row, 0, {9, view.CellRect(row, 0).height() / 2}, twice);
  }
  void Key(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }
  void Type(const QString& text) {  // each key to whatever has the focus, as a user's typing
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  QApplication* app = EnsureApp();  // before any widget
  test::SampleRows rows;
  TGridModel model;
  TGridView view;
};

TEST(GridView, TicksByMouseAndSpace) {
  Shown s;
  QSignalSpy clicks(&s.view, &TGridView::CellClicked);
  s.ClickTick(1);
  EXPECT_TRUE(s.rows.lines[1].ticked);
  EXPECT_EQ(clicks.count(), 0);  // the tick box is no click on the row
  s.Click(1, 1);                 // beside the box: a click, no tick
  EXPECT_TRUE(s.rows.lines[1].ticked);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0], (QList<QVariant>{1, 1}));

  // Space ticks the current row whatever its current column
  s.view.SelectRow(4);
  s.Key(Qt::Key_Right);
  ASSERT_EQ(s.view.currentIndex().column(), 1);
  s.Key(Qt::Key_Space);
  EXPECT_TRUE(s.rows.lines[4].ticked);
  s.Key(Qt::Key_Space);
  EXPECT_FALSE(s.rows.lines[4].ticked);

  // a tick the data module refuses to take back stays
  s.view.SelectRow(6);
  s.Key(Qt::Key_Space);
  s.Key(Qt::Key_Space);
  s.ClickTick(6);
  EXPECT_TRUE(s.rows.lines[6].ticked);

  // a double click on a tick box is no activation
  QSignalSpy activated(&s.view, &TGridView::RowActivated);
  s.ClickTick(4, true);
  EXPECT_EQ(activated.count(), 0);
}

TEST(GridView, QuantityEditorTakesDigitsOnly) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"7", "7"},    {"7x", "7"}, {"123", "12"},  // at most two
      {"1a2", "12"}, {"a", ""},                   // a letter opens no editor
  };
  for (const Case& c : cases) {
    Shown s;
    s.view.SelectRow(4);
    s.Type(c.typed);
    s.Key(Qt::Key_Return);
    QApplication::processEvents();  // the editor writes back once the key is through
    EXPECT_EQ(s.rows.lines[4].quantity, c.stored) << c.typed;
    EXPECT_EQ(s.Editor(), nullptr) << c.typed;  // Enter closed it
    EXPECT_EQ(s.view.CurrentRow(), 4);
  }
}

TEST(GridView, QuantityEditorOpensOnAClickAndWritesBackOnLeaving) {
  Shown s;
  s.rows.lines[1].quantity = "3";
  s.Click(1, 3);
  ASSERT_NE(s.Editor(), nullptr);
  EXPECT_EQ(s.Editor()->text(), "3");
  s.Type("5");    // the opened text is selected: typing replaces it
  s.Click(4, 1);  // leaving writes back
  EXPECT_EQ(s.rows.lines[1].quantity, "5");
  EXPECT_EQ(s.view.SelectedRow(), 4);
  // no editor on rows that take no quantity
  s.Click(2, 1);
  s.Type("4");
  EXPECT_EQ(s.Editor(), nullptr);
}

TEST(GridView, ButtonsAndActivation) {
  Shown s;
  QSignalSpy buttons(&s.view, &TGridView::CellButtonClicked);
  QSignalSpy activated(&s.view, &TGridView::RowActivated);
  QSignalSpy selected(&s.view, &TGridView::SelectedRowChanged);
  s.Click(1, 4);
  ASSERT_EQ(buttons.count(), 1);
  EXPECT_EQ(buttons[0], (QList<QVariant>{1, 4}));
  s.Click(4, 4);  // no button on that line
  EXPECT_EQ(buttons.count(), 1);
  EXPECT_EQ(selected.count(), 2);
  EXPECT_EQ(selected.last().front().toInt(), 4);

  s.Click(4, 1, {}, true);
  s.Key(Qt::Key_Up);  // the group row above
  s.Key(Qt::Key_Enter);
  ASSERT_EQ(activated.count(), 2);
  EXPECT_EQ(activated[0].front().toInt(), 4);
  EXPECT_EQ(activated[1].front().toInt(), 3);
}

// A button over several rows (one per request of a list) is one cell: it covers the rows while
// they are shown, a click anywhere on it is the button of its first row, and folding the rows
// away and back neither leaves a stale span nor overlaps the cells below.
TEST(GridView, CellsSpanTheRowsBelowThemWhileShown) {
  Shown s;
  s.rows.lines[4].button = "ILL";
  s.rows.lines[4].buttonRows = 3;
  s.model.SetSource(&s.rows);
  s.model.SetAllFolded(false);
  const auto rowsHeight = [&] {
    return s.view.CellRect(4, 1).height() + s.view.CellRect(5, 1).height() + s.view.CellRect(6, 1).height();
  };
  EXPECT_EQ(s.view.CellRect(4, 4).height(), rowsHeight());
  EXPECT_EQ(s.view.CellRect(6, 4), s.view.CellRect(4, 4));
  EXPECT_EQ(s.view.CellRect(6, 3).height(), s.view.CellRect(6, 1).height());  // the other columns stay single

  QSignalSpy buttons(&s.view, &TGridView::CellButtonClicked);
  s.Click(4, 4, {s.view.CellRect(4, 4).width() / 2, rowsHeight() / 2});
  ASSERT_EQ(buttons.count(), 1);
  EXPECT_EQ(buttons[0], (QList<QVariant>{4, 4}));

  s.rows.lines[4].ticked = true;  // a ticked line and its note stay when the group folds
  s.model.SetFolded(3, true);
  ASSERT_TRUE(s.view.CellRect(6, 1).isEmpty());
  EXPECT_EQ(s.view.CellRect(4, 4).height(), s.view.CellRect(4, 1).height() + s.view.CellRect(5, 1).height());
  s.model.SetFolded(3, false);
  EXPECT_EQ(s.view.CellRect(4, 4).height(), rowsHeight());
}

// With nothing connected to RowActivated, Enter is the window's: a dialog's default button.
TEST(GridView, EnterGoesToTheDefaultButtonWhenRowsAreNotActivated) {
  EnsureApp();
  test::SampleRows rows;
  TGridModel model;
  model.SetColumns(test::SampleColumns());
  model.SetSource(&rows);
  model.SetAllFolded(false);
  QDialog dialog;
  auto* view = new TGridView(&dialog);
  view->SetGridModel(&model);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(view);
  layout->addWidget(ok);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  view->setFocus();
  view->SelectRow(4);
  QTest::keyClick(view, Qt::Key_5);  // Enter in the quantity editor only ends the editing
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(rows.lines[4].quantity, "5");
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(GridView, FoldsAndMovesByKeyboard) {
  Shown s;
  s.model.SetAllFolded(true);
  ASSERT_EQ(s.view.VisibleRowCount(), 2);
  struct Step {
    int key;
    int currentRow;
    int visibleRows;
  };
  const Step steps[] = {
      {Qt::Key_Plus, 0, 4},   // unfolds 11122
      {Qt::Key_End, 3, 4},    // the last row shown
      {Qt::Key_Right, 3, 7},  // unfolds 22233
      {Qt::Key_End, 6, 7},   {Qt::Key_Home, 0, 7}, {Qt::Key_Minus, 0, 5},
      {Qt::Key_Down, 3, 5},  {Qt::Key_Left, 3, 2}, {Qt::Key_Up, 0, 2},
  };
  s.view.SelectRow(0);
  for (const Step& step : steps) {
    s.Key(step.key);
    EXPECT_EQ(s.view.CurrentRow(), step.currentRow) << QKeySequence(step.key).toString().toStdString();
    EXPECT_EQ(s.view.VisibleRowCount(), step.visibleRows) << QKeySequence(step.key).toString().toStdString();
  }
}

TEST(GridView, ColoursWidthsAndHeightsOnScreen) {
  Shown s;
  s.view.SelectRow(4);
  const QImage shot = s.view.viewport()->grab().toImage();
  const auto colourAt = [&](int row, int column) {
    return shot.pixel(s.view.CellRect(row, column).center()) & 0xFFFFFF;
  };
  EXPECT_EQ(colourAt(0, 2), test::kGroupGreen);
  EXPECT_EQ(colourAt(1, 3), test::kQuantityBeige);

  EXPECT_EQ(s.view.columnWidth(1), 150);
  EXPECT_EQ(s.view.columnWidth(3), 36);
  EXPECT_TRUE(s.view.isColumnHidden(5));
  EXPECT_EQ(s.view.CellRect(1, 5), QRect());

  EXPECT_EQ(s.view.CellRect(1, 1).height(), 21);
  const int lineHeight = s.view.fontMetrics().height() + 4;
  const int wrapped = s.view.CellRect(2, 1).height();
  EXPECT_GT(wrapped, 21);
  EXPECT_EQ(wrapped % lineHeight, 0);
  EXPECT_EQ(s.view.CellRect(2, 1).width(), 150 + 30 + 36);  // the description spans three columns

  s.view.SetRowHeight(24);
  EXPECT_EQ(s.view.CellRect(1, 1).height(), 24);
}

// A screen may destroy its model before the view (children go in order of creation).
TEST(GridView, OutlivesItsModel) {
  EnsureApp();
  test::SampleRows rows;
  auto model = std::make_unique<TGridModel>();
  model->SetColumns(test::SampleColumns());
  model->SetSource(&rows);
  TGridView view;
  view.SetGridModel(model.get());
  ASSERT_EQ(view.VisibleRowCount(), 2);
  model.reset();
  EXPECT_EQ(view.GridModel(), nullptr);
  EXPECT_EQ(view.VisibleRowCount(), 0);
  EXPECT_EQ(view.SelectedRow(), -1);
  view.SelectRow(0);
}

}  // namespace
}  // namespace tarvo
