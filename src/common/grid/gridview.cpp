/*
 * Shows a TGridModel through a TGridVisibleRows filter as a table of whole rows, and turns keys
 * and clicks into model-row operations and signals. Every public row number is a model row;
 * rows_->ModelRow and FilterIndex translate between it and the filter's row, and a row folded away
 * has no filter index, so operations on it do nothing. Whenever the filter resets, gains, loses,
 * reorders or changes rows, ApplyRowLayout recomputes spans and heights, and a reset also
 * reapplies column widths. Mouse handling pairs press and release: the press records the cell and
 * whether it hit a button, and the release acts only on that same cell.
 */
#include "common/grid/gridview.h"

#include "common/grid/griddelegate.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridroles.h"
#include "common/grid/gridvisiblerows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>
#include <vector>
#include <climits>
#include <utility>

namespace tarvo {

TGridView::TGridView(QWidget* parent)
    : QTableView(parent), rows_(new TGridVisibleRows(this)), delegate_(new TGridDelegate(this)) {
  setItemDelegate(delegate_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  // Editing opens by typing or F2, never by double click, which stays free for RowActivated.
  setEditTriggers(AnyKeyPressed | EditKeyPressed);
  // Tab leaves the grid instead of moving from cell to cell.
  setTabKeyNavigation(false);
  setShowGrid(false);
  setWordWrap(false);
  verticalHeader()->hide();
  // A minimum of 1 lets SetRowHeight go below the style's own minimum section size.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight_);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The filter is the view's only model, set once; SetGridModel swaps the filter's source instead.
  QTableView::setModel(rows_);
  // setModel replaces the selection model, so this connection must come after it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGridView::NoteSelection);
  // A reset can bring other columns and clears the selection without selectionChanged, so widths,
  // layout and the selected row are all taken again.
  connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
    ApplyColumns();
    ApplyRowLayout();
    NoteSelection();
  });
  connect(rows_, &QAbstractItemModel::rowsInserted, this, &TGridView::ApplyRowLayout);
  connect(rows_, &QAbstractItemModel::rowsRemoved, this, [this] {
    ApplyRowLayout();
    NoteSelection();
  });
  connect(rows_, &QAbstractItemModel::layoutChanged, this, &TGridView::ApplyRowLayout);
  // Changed cells may carry another span, row span or wrapped text, so the whole layout is redone.
  connect(rows_, &QAbstractItemModel::dataChanged, this, &TGridView::ApplyRowLayout);
}

void TGridView::SetGridModel(TGridModel* model) { rows_->SetGrid(model); }

TGridModel* TGridView::GridModel() const { return rows_->Grid(); }

int TGridView::ModelRow(const QModelIndex& index) const { return rows_->ModelRow(index); }

QModelIndex TGridView::ViewIndex(int row, int column) const { return rows_->FilterIndex(row, column); }

int TGridView::CurrentRow() const { return ModelRow(currentIndex()); }

// With single selection of whole rows every selected index lies on one row, so the first is
// enough.
int TGridView::SelectedRow() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : ModelRow(selected.front());
}

// The first shown column keeps the current index off hidden columns; under single whole-row
// selection setCurrentIndex also selects the row.
void TGridView::SelectRow(int row) {
  const QModelIndex index = ViewIndex(row, FirstShownColumn());
  if (!index.isValid()) return;
  setCurrentIndex(index);
  scrollTo(index);
}

QRect TGridView::CellRect(int row, int column) const {
  const QModelIndex index = ViewIndex(row, column);
  return index.isValid() && !isColumnHidden(column) ? visualRect(index) : QRect();
}

int TGridView::VisibleRowCount() const { return rows_->rowCount(); }

void TGridView::SetRowHeight(int pixels) {
  rowHeight_ = pixels;
  verticalHeader()->setDefaultSectionSize(pixels);
  ApplyRowLayout();
}

bool TGridView::ToggleTick(int row) {
  TGridModel* model = GridModel();
  return model && model->SetTicked(row, !model->IsTicked(row));
}

void TGridView::EditCell(int row, int column) {
  const QModelIndex index = ViewIndex(row, column);
  // ViewIndex is invalid when no model is set, so GridModel() is only dereferenced while one is
  // present.
  if (!index.isValid() || !GridModel()->IsEditable(row, column)) return;
  setCurrentIndex(index);
  edit(index);
}

int TGridView::FirstShownColumn() const {
  const int columns = rows_->columnCount();
  for (int c = 0; c < columns; ++c)
    if (!isColumnHidden(c)) return c;
  return 0;
}

int TGridView::DigitsColumn(int row) const {
  const TGridModel* model = GridModel();
  for (int c = 0; model && c < model->columnCount(); ++c)
    if (!isColumnHidden(c) && model->IsEditable(row, c) && model->Columns()[c].edit == TGridEdit::Digits) return c;
  return -1;
}

void TGridView::ApplyColumns() {
  const TGridModel* model = GridModel();
  if (!model) return;
  const std::vector<TGridColumn>& columns = model->Columns();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    // A width of 0 or less hides the column; a hidden column keeps its last width.
    setColumnHidden(c, columns[c].width <= 0);
    if (columns[c].width > 0) setColumnWidth(c, columns[c].width);
  }
}

// The one place that gives rows their height and cells their spans.
void TGridView::ApplyRowLayout() {
  const TGridModel* model = GridModel();
  // Spans are placed by filter row and folding moves filter rows, so every old span goes before
  // new ones are set.
  clearSpans();
  if (!model) return;
  const int columns = model->columnCount();
  // An inset taken off each side of the cell before wrapped text is measured.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int shown = rows_->rowCount();
  // per column, the first shown row not yet covered by a cell above it
  std::vector<int> freeFrom(static_cast<std::size_t>(columns), 0);
  // A shown row's height starts at rowHeight_ and grows only for wrapped text in cells that start
  // in that row.
  for (int v = 0; v < shown; ++v) {
    const int row = ModelRow(rows_->index(v, 0));
    int height = rowHeight_;
    for (int c = 0; c < columns;) {
      // Columns covered by a span from a row above are skipped; their own cells are neither
      // spanned nor measured.
      if (v < freeFrom[static_cast<std::size_t>(c)]) {
        ++c;
        continue;
      }
      const TGridCell cell = model->Cell(row, c);
      // The span stops at the last column and at any column still covered from above: span 3 at
      // column 1 of 5, with column 3 covered, becomes 2.
      int span = 1;
      while (span < std::min(cell.span, columns - c) && v >= freeFrom[static_cast<std::size_t>(c + span)]) ++span;
      // Rows span down only while the next shown row is the next model row, so a span ends where
      // folded rows are hidden.
      int down = 1;
      while (down < cell.rowSpan && v + down < shown && ModelRow(rows_->index(v + down, 0)) == row + down) ++down;
      // Columns under the span stay covered up to the first row below it.
      for (int s = c; s < c + span; ++s)
        freeFrom[static_cast<std::size_t>(s)] = std::max(freeFrom[static_cast<std::size_t>(s)], v + down);
      if (span > 1 || down > 1) setSpan(v, c, down, span);
      // Wrapped text is measured in the summed width of the span's shown columns, in bold when the
      // cell is bold.
      if (cell.wrap && !cell.text.isEmpty()) {
        int width = 0;
        for (int s = c; s < c + span; ++s) width += isColumnHidden(s) ? 0 : columnWidth(s);
        QFont f = font();
        f.setBold(cell.bold);
        const QFontMetrics fm(f);
        const int textHeight =
            fm.boundingRect(QRect(0, 0, std::max(width - 2 * margin, 1), INT_MAX / 2), Qt::TextWordWrap, cell.text)
                .height();
        // Taller text gives ceil(textHeight / font height) lines of font height + 4 each: a
        // 15-pixel font and 45 pixels of text give 3 lines, 57 pixels.
        if (textHeight > rowHeight_) {
          const int lines = (textHeight + fm.height() - 1) / fm.height();
          height = std::max(height, lines * (fm.height() + 4));
        }
      }
      c += span;
    }
    // Only a changed height is set, sparing a relayout per row.
    if (rowHeight(v) != height) setRowHeight(v, height);
  }
}

// Also runs after resets and removals, where the selected row can vanish without selectionChanged;
// comparing with lastSelected_ emits only real changes of the model row.
void TGridView::NoteSelection() {
  const int row = SelectedRow();
  if (row == lastSelected_) return;
  lastSelected_ = row;
  emit SelectedRowChanged(row);
}

// The button is tested before the tick box and only on cells with a caption; the tick rectangle
// comes from the delegate given the view's own paint options.
TGridView::Spot TGridView::SpotAt(const QPoint& pos, QModelIndex* index) const {
  *index = indexAt(pos);
  if (!index->isValid()) return Spot::None;
  const QRect cell = visualRect(*index);
  if (!index->data(TGridRole::Button).toString().isEmpty() && TGridDelegate::ButtonRect(cell).contains(pos))
    return Spot::Button;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = cell;
  if (delegate_->TickRect(option, *index).contains(pos)) return Spot::Tick;
  return Spot::Cell;
}

void TGridView::keyPressEvent(QKeyEvent* event) {
  const TGridModel* model = GridModel();
  const int row = CurrentRow();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // Ctrl, Alt or Meta, no model, no current row or an open editor leave the key to the table;
  // Shift counts as plain, so a shifted + still unfolds.
  if (!model || row < 0 || !plain || state() == EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  const bool group = model->Kind(row) == TGridRowKind::Group;
  switch (event->key()) {
    case Qt::Key_Space:
      // Without a tick box Space only selects the current row.
      if (model->TickColumn(row) >= 0)
        ToggleTick(row);
      else
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      event->accept();
      return;
    case Qt::Key_Plus:
    case Qt::Key_Right:
    case Qt::Key_Minus:
    case Qt::Key_Left:
      // On rows that are no group rows these keys go on to the table, where Right and Left move
      // between cells.
      if (group) {
        const bool fold = event->key() == Qt::Key_Minus || event->key() == Qt::Key_Left;
        GridModel()->SetFolded(row, fold);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      // Without a receiver Enter goes on to the table and the window, so a dialog's default button
      // can take it.
      if (isSignalConnected(QMetaMethod::fromSignal(&TGridView::RowActivated))) {
        emit RowActivated(row);
        event->accept();
        return;
      }
      break;
    default: {
      const QString text = event->text();
      // Only a single printable character is handled here; F2, PageUp and other keys fall through
      // to the table.
      if (text.size() != 1 || !text[0].isPrint()) break;
      // Only a digit on a row with an editable shown Digits column opens an editor; every other
      // printable character searches the rows, and either way the key is consumed.
      const int column = text[0] >= u'0' && text[0] <= u'9' ? DigitsColumn(row) : -1;
      if (column >= 0) {
        const QModelIndex index = ViewIndex(row, column);
        setCurrentIndex(index);
        edit(index, AnyKeyPressed, event);  // the editor opens with the digit typed
      } else {
        keyboardSearch(text);  // no editor for other keys
      }
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

QModelIndex TGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // Home and End go to the first and last shown row, keeping the current column or else the first
  // shown one; an empty grid gives an invalid index.
  if (action != MoveHome && action != MoveEnd) return QTableView::moveCursor(action, modifiers);
  const int count = rows_->rowCount();
  if (count == 0) return {};
  const int column = currentIndex().isValid() ? currentIndex().column() : FirstShownColumn();
  return rows_->index(action == MoveHome ? 0 : count - 1, column);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  viewport()->update();
}

void TGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void TGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void TGridView::mousePressEvent(QMouseEvent* event) {
  QModelIndex index;
  const Spot spot = SpotAt(event->position().toPoint(), &index);
  // pressed_ is persistent, so it still names the pressed cell if rows move before the release.
  pressed_ = index;
  pressedOnButton_ = spot == Spot::Button;
  QTableView::mousePressEvent(event);
}

void TGridView::mouseReleaseEvent(QMouseEvent* event) {
  QModelIndex index;
  const Spot spot = SpotAt(event->position().toPoint(), &index);
  const bool sameCell = index.isValid() && index == pressed_;
  // The button flag is cleared on every release, whatever follows.
  const bool onButton = std::exchange(pressedOnButton_, false);
  // State, row and column are read before the base handler, whose tick toggle can change the
  // model.
  const bool editing = state() == EditingState;
  const int row = ModelRow(index);
  const int column = index.column();
  QTableView::mouseReleaseEvent(event);  // a tick box toggles here
  // A right click, a release that ends an open editor or a release on another cell emits nothing.
  if (event->button() != Qt::LeftButton || !sameCell || editing || !GridModel()) return;
  if (spot == Spot::Button) {
    // A button click needs the press on the button as well.
    if (onButton) emit CellButtonClicked(row, column);
    return;
  }
  // A tick release only toggles in the base handler.
  if (spot != Spot::Cell) return;
  if (GridModel()->IsEditable(row, column)) EditCell(row, column);
  emit CellClicked(row, column);
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  QModelIndex index;
  const Spot spot = SpotAt(event->position().toPoint(), &index);
  if (spot == Spot::Button) {  // a double click on a button is one click
    event->accept();
    return;
  }
  // The row is read before the base handler, which hands a double click on a tick box to the
  // delegate.
  const int row = ModelRow(index);
  QTableView::mouseDoubleClickEvent(event);  // on a tick box the tick delegate takes it
  // Edit triggers exclude double clicks, so a cell double click normally ends as RowActivated,
  // emitted even with no receiver.
  if (spot == Spot::Cell && event->button() == Qt::LeftButton && state() != EditingState) emit RowActivated(row);
}

}  // namespace tarvo
