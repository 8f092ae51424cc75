// The one grid view of the system: a table view that shows a TGridModel through its visibility
// filter, whole rows selected one at a time. Operations and signals use model row numbers (the
// positions in the data module's rows), never the view's.
//
// Keyboard: arrows and PageUp/PageDown move; Home/End go to the first/last row; Space ticks the
// current row when it has a tick box; a digit on a row with a Digits column opens that cell's
// editor with the digit typed; F2 edits the current editable cell; + or Right unfolds a group
// row, - or Left folds it. Enter emits RowActivated when a receiver is connected; otherwise it
// goes on to the window, so a dialog's default button answers it.
// Mouse: a click on a tick box toggles it; a click on a cell button emits CellButtonClicked;
// any other click emits CellClicked and opens the editor of an editable cell; a double click
// outside tick boxes and buttons emits RowActivated.
// Look: report-list look (no grid lines, no row numbers, the focus on the whole current row);
// rows RowHeight() pixels high, except that a row whose wrapped text (TGridCell::wrap) is taller
// grows to ceil(text height / font height) × (font height + 4); column widths from the column
// definitions (width 0 hides the column); cells spanning columns from TGridCell::span.
#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

namespace tarvo {

class TGridDelegate;
class TGridModel;
class TGridVisibleRows;

class TGridView : public QTableView {
  Q_OBJECT
public:
  explicit TGridView(QWidget* parent = nullptr);

  // Shows `model` (kept alive by the caller; nullptr: nothing). Use this, not setModel().
  void SetGridModel(TGridModel* model);
  TGridModel* GridModel() const;

  int CurrentRow() const;   // -1: none
  int SelectedRow() const;  // -1: none selected
  // Makes the row current and selected and scrolls to it; nothing for a hidden row.
  void SelectRow(int row);
  // The cell's rectangle in viewport coordinates; empty when the row or column is hidden.
  QRect CellRect(int row, int column) const;
  int VisibleRowCount() const;

  void SetRowHeight(int pixels);  // 21 unless set
  int RowHeight() const { return rowHeight_; }

  // What the user's Space does: flips the row's tick through the model; false when refused.
  bool ToggleTick(int row);
  // Opens the editor of an editable cell of a visible row.
  void EditCell(int row, int column);

signals:
  void SelectedRowChanged(int row);  // -1: none selected any more
  void CellClicked(int row, int column);
  void CellButtonClicked(int row, int column);
  void RowActivated(int row);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // The focus mark covers the whole current row: these repaint it.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  enum class Spot { None, Cell, Tick, Button };
  Spot SpotAt(const QPoint& pos, QModelIndex* index) const;
  int ModelRow(const QModelIndex& index) const;
  QModelIndex ViewIndex(int row, int column) const;
  int FirstShownColumn() const;
  int DigitsColumn(int row) const;
  void ApplyColumns();
  void ApplyRowLayout();
  void NoteSelection();

  TGridVisibleRows* rows_;
  TGridDelegate* delegate_;
  int rowHeight_ = 21;
  int lastSelected_ = -1;
  QPersistentModelIndex pressed_;
  bool pressedOnButton_ = false;
};

}  // namespace tarvo
