/*
 * Keeps only the grid model's visible rows: SetGrid ties VisibilityChanged to a new filter pass,
 * and ModelRow and FilterIndex translate between filter and model rows.
 */
#include "common/grid/gridvisiblerows.h"

#include "common/grid/gridmodel.h"

namespace tarvo {

TGridVisibleRows::TGridVisibleRows(QObject* parent) : QSortFilterProxyModel(parent) {}

void TGridVisibleRows::SetGrid(TGridModel* model) {
  // Drops every link from the old model, so its VisibilityChanged no longer refilters this proxy.
  if (grid_) disconnect(grid_, nullptr, this, nullptr);
  grid_ = model;
  setSourceModel(model);
  if (grid_) connect(grid_, &TGridModel::VisibilityChanged, this, &TGridVisibleRows::invalidateRowsFilter);
}

int TGridVisibleRows::ModelRow(const QModelIndex& index) const {
  const QModelIndex source = mapToSource(index);
  return source.isValid() ? source.row() : -1;
}

QModelIndex TGridVisibleRows::FilterIndex(int row, int column) const {
  return grid_ ? mapFromSource(grid_->index(row, column)) : QModelIndex();
}

bool TGridVisibleRows::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // Only top-level rows pass, and none without a model.
  return !sourceParent.isValid() && grid_ && grid_->IsVisible(sourceRow);
}

}  // namespace tarvo
