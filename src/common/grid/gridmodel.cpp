/*
 * Adapts a TGridSource, which supplies row kinds, cells and edits, to a flat Qt table model.
 * Column declarations, the row count, each row's group and the groups' fold flags are kept here.
 * Reload rebuilds these cached values and resets all views. Folding hides no rows by itself: it
 * emits VisibilityChanged, and views then ask IsVisible for each row. Edits and ticks go through
 * the source and are followed by RowChanged, which refreshes the whole row.
 */
#include "common/grid/gridmodel.h"

#include "common/grid/gridroles.h"

#include <QLocale>

#include <algorithm>

namespace tarvo {

TGridModel::TGridModel(QObject* parent) : QAbstractTableModel(parent) {}
TGridModel::~TGridModel() = default;

void TGridModel::SetColumns(std::vector<TGridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void TGridModel::SetHeaders(const QStringList& texts) {
  const int n = std::min(static_cast<int>(columns_.size()), static_cast<int>(texts.size()));
  for (int i = 0; i < n; ++i) columns_[i].header = texts[i];
  if (n > 0) emit headerDataChanged(Qt::Horizontal, 0, n - 1);
}

void TGridModel::SetSource(TGridSource* source) {
  // The previously owned source is moved into a local, so it is destroyed only when this function
  // returns, after Reload's reset has made the views drop their indexes into it.
  const std::unique_ptr<TGridSource> old = std::move(owned_);  // lives until the views let go
  source_ = source;
  Reload();
}

void TGridModel::SetOwnedSource(std::unique_ptr<TGridSource> source) {
  source_ = source.get();
  Reload();
  // Ownership is taken only after the reset. Assigning earlier would destroy the old owned source
  // while views still referred to it.
  owned_ = std::move(source);  // after Reload: the old owned source lived until the reset
}

void TGridModel::Clear() { SetSource(nullptr); }

void TGridModel::Reload() {
  beginResetModel();
  rows_ = source_ ? source_->RowCount() : 0;
  // groupOf_ maps each row to the nearest group row at or above it, or to -1. For the kinds Item,
  // Group, Item, Group, Item, it becomes −1, 1, 1, 3, 3.
  groupOf_.assign(rows_, -1);
  // Every group starts folded after a reload, so earlier fold states are lost.
  folded_.assign(rows_, 1);
  int group = -1;
  for (int r = 0; r < rows_; ++r) {
    if (source_->Kind(r) == TGridRowKind::Group) group = r;
    groupOf_[r] = group;
  }
  endResetModel();
}

void TGridModel::RowsChanged(int first, int last) {
  first = std::max(first, 0);
  // The range is clamped to the existing rows. With 10 rows, RowsChanged(−5, 100) refreshes rows 0
  // to 9, and a range that is empty after clamping emits nothing.
  last = std::min(last, rows_ - 1);
  if (first > last || columns_.empty()) return;
  emit dataChanged(index(first, 0), index(last, columnCount() - 1));
  for (int r = first; r <= last; ++r)
    if (InFoldedGroup(r)) {
      emit VisibilityChanged();
      break;
    }
}

void TGridModel::RowChanged(int row) { RowsChanged(row, row); }

TGridCell TGridModel::Cell(int row, int column) const {
  // Out-of-range requests and a missing source give a default, empty cell instead of reaching the
  // source.
  if (!source_ || row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return {};
  return source_->Cell(row, column);
}

TGridRowKind TGridModel::Kind(int row) const {
  if (!source_ || row < 0 || row >= rows_) return TGridRowKind::Item;
  return source_->Kind(row);
}

int TGridModel::GroupOf(int row) const { return row >= 0 && row < rows_ ? groupOf_[row] : -1; }

bool TGridModel::IsFolded(int groupRow) const { return Kind(groupRow) == TGridRowKind::Group && folded_[groupRow]; }

bool TGridModel::InFoldedGroup(int row) const {
  const int g = GroupOf(row);
  // A group row is its own group in groupOf_, so it is excluded here and stays visible while
  // folded.
  return g >= 0 && g != row && folded_[g];
}

void TGridModel::SetFolded(int groupRow, bool folded) {
  if (Kind(groupRow) != TGridRowKind::Group || static_cast<bool>(folded_[groupRow]) == folded) return;
  // The source is told about the unfolding before the flag changes and before the views are
  // notified.
  if (!folded) source_->Unfolding(groupRow);
  folded_[groupRow] = folded;
  // Only the group row's Folded role is announced. The rows below it are covered by
  // VisibilityChanged.
  emit dataChanged(index(groupRow, 0), index(groupRow, std::max(columnCount() - 1, 0)), {TGridRole::Folded});
  emit VisibilityChanged();
}

void TGridModel::SetAllFolded(bool folded) {
  bool changed = false;
  for (int r = 0; r < rows_; ++r) {
    if (source_->Kind(r) != TGridRowKind::Group || static_cast<bool>(folded_[r]) == folded) continue;
    if (!folded) source_->Unfolding(r);
    folded_[r] = folded;
    changed = true;
  }
  if (!changed) return;
  // Emits a single dataChanged over all rows, followed by one visibility signal, and only when at
  // least one group actually changed.
  if (columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {TGridRole::Folded});
  emit VisibilityChanged();
}

bool TGridModel::IsVisible(int row) const {
  if (row < 0 || row >= rows_) return false;
  // A row in a folded group is hidden unless the source keeps it. Rows before the first group are
  // always visible.
  return !InFoldedGroup(row) || source_->KeptWhenFolded(row);
}

int TGridModel::TickColumn(int row) const {
  // The tick column is the first column whose cell has a tick box, so each call fetches cells from
  // the source until one is found.
  for (int c = 0; c < columnCount(); ++c)
    if (Cell(row, c).tick) return c;
  return -1;
}

bool TGridModel::IsTicked(int row) const {
  const int c = TickColumn(row);
  return c >= 0 && *Cell(row, c).tick;
}

bool TGridModel::SetTicked(int row, bool ticked) {
  // Fails without a tick box in the row, or when the source refuses the change. On success the
  // whole row is refreshed.
  if (TickColumn(row) < 0 || !source_->SetTicked(row, ticked)) return false;
  RowChanged(row);
  return true;
}

bool TGridModel::IsEditable(int row, int column) const {
  // Editable only when the column allows input, the row is an Item row, and the source agrees.
  // Group, Description and Note rows are never editable.
  return column >= 0 && column < columnCount() && columns_[column].edit != TGridEdit::None && row >= 0 && row < rows_ &&
         Kind(row) == TGridRowKind::Item && source_->Editable(row, column);
}

// A flat table: any valid parent has no children.
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
  const int row = index.row();
  const int column = index.column();
  // The first switch answers roles that need no cell data and returns nothing for unknown roles,
  // so the source's Cell is fetched only for cell roles.
  switch (role) {
    case TGridRole::Kind:
      return static_cast<int>(Kind(row));
    case TGridRole::Folded:
      return Kind(row) == TGridRowKind::Group ? QVariant(IsFolded(row)) : QVariant();
    case Qt::TextAlignmentRole:
      return columns_[column].align.toInt();
    case TGridRole::MaxLength:
      return IsEditable(row, column) ? QVariant(columns_[column].maxLength) : QVariant();
    case TGridRole::Decimals:
      return IsEditable(row, column) && columns_[column].edit == TGridEdit::Decimal
                 ? QVariant(columns_[column].decimals)
                 : QVariant();
    case TGridRole::Choices:
      return IsEditable(row, column) && columns_[column].edit == TGridEdit::Choice ? QVariant(columns_[column].choices)
                                                                                   : QVariant();
    case Qt::EditRole:
      // Non-editable cells give no edit text.
      if (!IsEditable(row, column)) return {};
      break;
    case Qt::DisplayRole:
    case Qt::CheckStateRole:
    case TGridRole::Background:
    case TGridRole::Foreground:
    case TGridRole::Bold:
    case TGridRole::Underline:
    case TGridRole::Button:
    case TGridRole::Span:
    case TGridRole::Wrap:
      break;
    default:
      return {};
  }
  const TGridCell cell = source_->Cell(row, column);
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case Qt::EditRole:
      // An amount is edited without the grouping it is shown with.
      if (columns_[column].edit == TGridEdit::Decimal) return QString(cell.text).remove(QLocale().groupSeparator());
      return cell.text;
    case Qt::CheckStateRole:
      // A cell without a tick box returns a null variant, so the view draws no check indicator.
      return cell.tick ? QVariant(*cell.tick ? Qt::Checked : Qt::Unchecked) : QVariant();
    case TGridRole::Background:
      return cell.background ? QVariant(*cell.background) : QVariant();
    case TGridRole::Foreground:
      return cell.foreground ? QVariant(*cell.foreground) : QVariant();
    case TGridRole::Bold:
      return cell.bold;
    case TGridRole::Underline:
      return cell.underline;
    case TGridRole::Button:
      return cell.button;
    case TGridRole::Span:
      return cell.span;
    case TGridRole::Wrap:
      return cell.wrap;
  }
  return {};
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return false;
  const int row = index.row();
  const int column = index.column();
  if (role == Qt::CheckStateRole) {
    // A check change is accepted only in the row's tick column.
    if (TickColumn(row) != column) return false;
    return SetTicked(row, value.toInt() == Qt::Checked);
  }
  if (role == Qt::EditRole) {
    const QString text = value.toString();
    // The text is checked against the column rules here, independently of the editor's validator,
    // before the source sees it.
    if (!IsEditable(row, column) || !AcceptsInput(columns_[column], text)) return false;
    if (!source_->SetText(row, column, text)) return false;
    RowChanged(row);
    return true;
  }
  return false;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only cells with a tick box become checkable, and only cells that pass IsEditable become
  // editable.
  if (Cell(index.row(), index.column()).tick) f |= Qt::ItemIsUserCheckable;
  if (IsEditable(index.row(), index.column())) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers have data. Vertical headers get nothing.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return columns_[section].header;
  if (role == Qt::TextAlignmentRole) return columns_[section].headerAlign.toInt();
  return {};
}

}  // namespace tarvo
