// The one table model of the system's grids: columns declared by the screen, rows read from a
// TGridSource, group rows that fold. Folding never rebuilds rows: it only changes which rows
// IsVisible() reports, and TGridVisibleRows (the filter a grid view shows the model through)
// follows. Every row starts with its group folded.
//
// A screen puts data-module rows into a grid with
//   model->SetColumns({{tr("Catalog #"), 113}, {tr("CD #"), 102}});
//   model->SetRows(catalogues, [](const TCatalogRow& r, int column) -> TGridCell {
//     return {.text = QString::fromStdString(column == 0 ? r.CatalogNo : r.CdId)};
//   });
// or, for rows that tick, fold or take input, with SetSource() over its own TGridSource.
#pragma once

#include "common/grid/gridcell.h"
#include "common/grid/gridcolumn.h"
#include "common/grid/gridrows.h"
#include "common/grid/gridsource.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tarvo {

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TGridModel(QObject* parent = nullptr);
  ~TGridModel() override;

  // Columns. SetColumns resets attached views (rows and fold states stay); SetHeaders only
  // replaces header texts in order (for a language switch) and keeps selection and scrolling.
  void SetColumns(std::vector<TGridColumn> columns);
  void SetHeaders(const QStringList& texts);
  const std::vector<TGridColumn>& Columns() const { return columns_; }

  // Rows. SetSource shows a source the caller keeps alive (nullptr: no rows); SetRows shows a
  // copy of `rows`, each cell from `cell`. Both read the rows anew with every group folded.
  void SetSource(TGridSource* source);
  template <class Row>
  void SetRows(std::vector<Row> rows, std::type_identity_t<std::function<TGridCell(const Row&, int column)>> cell) {
    SetOwnedSource(std::make_unique<TGridRowsOf<Row>>(std::move(rows), std::move(cell)));
  }
  void Clear();                           // no rows; the columns stay
  void Reload();                          // the source's rows were replaced: read anew, every group folded
  void RowsChanged(int first, int last);  // cells of these rows changed in the source
  int Rows() const { return rows_; }
  TGridCell Cell(int row, int column) const;  // empty for a row or column out of range

  // Groups. GroupOf gives the group row heading `row` (a group row heads itself), -1 for rows
  // before the first group; those are always visible.
  TGridRowKind Kind(int row) const;
  int GroupOf(int row) const;
  bool IsFolded(int groupRow) const;
  void SetFolded(int groupRow, bool folded);  // no effect on rows that are no group rows
  void SetAllFolded(bool folded);
  bool IsVisible(int row) const;

  // Ticks. TickColumn is the column holding the row's tick box, -1 without one. SetTicked acts
  // as the user's tick (through the source) and tells whether the source took it.
  int TickColumn(int row) const;
  bool IsTicked(int row) const;
  bool SetTicked(int row, bool ticked);

  // Whether the user may edit the cell: its column takes input, the row is an Item and the source
  // lets the cell be edited.
  bool IsEditable(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
  // Rows became visible or hidden without any row changing place.
  void VisibilityChanged();

private:
  void SetOwnedSource(std::unique_ptr<TGridSource> source);
  void RowChanged(int row);
  bool InFoldedGroup(int row) const;

  std::vector<TGridColumn> columns_;
  TGridSource* source_ = nullptr;
  std::unique_ptr<TGridSource> owned_;
  int rows_ = 0;
  std::vector<int> groupOf_;  // per row
  std::vector<char> folded_;  // per row, meaningful on group rows
};

}  // namespace tarvo
