// A grid source over a copy of a row vector and one cell function: the plain lists (pick lists,
// hit lists) need nothing more. Every row is an Item; nothing is editable or tickable.
#pragma once

#include "common/grid/gridsource.h"

#include <functional>
#include <utility>
#include <vector>

namespace tarvo {

template <class Row>
class TGridRowsOf final : public TGridSource {
public:
  using CellFn = std::function<TGridCell(const Row& row, int column)>;

  TGridRowsOf(std::vector<Row> rows, CellFn cell) : rows_(std::move(rows)), cell_(std::move(cell)) {}

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  TGridCell Cell(int row, int column) const override { return cell_(rows_[row], column); }
  const std::vector<Row>& Rows() const { return rows_; }

private:
  std::vector<Row> rows_;
  CellFn cell_;
};

}  // namespace tarvo
