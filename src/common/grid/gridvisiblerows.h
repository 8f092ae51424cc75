// The rows of a TGridModel that are visible (TGridModel::IsVisible), in model order. Grid views
// show the model through this filter, so folding a group adds and removes filter rows while the
// model's rows stay in place. Row numbers towards screens are always the model's.
#pragma once

#include "common/grid/gridmodel.h"

#include <QPointer>
#include <QSortFilterProxyModel>

namespace tarvo {

class TGridVisibleRows : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit TGridVisibleRows(QObject* parent = nullptr);

  void SetGrid(TGridModel* model);
  TGridModel* Grid() const { return grid_; }

  // Model row of a filter index (-1 for an invalid one), and the filter index of a model cell
  // (invalid when the row is hidden).
  int ModelRow(const QModelIndex& index) const;
  QModelIndex FilterIndex(int row, int column) const;

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  QPointer<TGridModel> grid_;  // null once the model is gone
};

}  // namespace tarvo
