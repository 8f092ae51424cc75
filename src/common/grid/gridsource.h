// The rows of a grid as a data module provides them. A data module (or a small adapter over
// its row records) implements this; TGridModel reads it and writes the user's ticks and typed
// texts back through it. Row numbers are positions in the source's own row sequence.
//
// Contract: the row count and the kinds stay as they were at the model's last Reload(); after
// replacing rows the owner calls TGridModel::Reload(), after changing cells RowsChanged().
#pragma once

#include "common/grid/gridcell.h"

namespace tarvo {

class TGridSource {
public:
  virtual ~TGridSource() = default;

  virtual int RowCount() const = 0;
  virtual TGridCell Cell(int row, int column) const = 0;
  virtual TGridRowKind Kind(int row) const { return TGridRowKind::Item; }

  // The user ticks or unticks the row's tick box. False refuses: the box keeps its state.
  virtual bool SetTicked(int row, bool ticked) { return false; }
  // Whether a cell of a column that takes input may be edited in this row (a screen greys the
  // others through the cell's colours).
  virtual bool Editable(int row, int column) const { return true; }
  // The user typed `text` into an editable cell; the text already fits the column
  // (AcceptsInput). False refuses.
  virtual bool SetText(int row, int column, const QString& text) { return false; }

  // Whether a row of a folded group stays visible (a ticked part line and its lines, say).
  virtual bool KeptWhenFolded(int row) const { return false; }
  // Called just before the group at `groupRow` unfolds (to load its lines' details).
  virtual void Unfolding(int groupRow) {}
};

}  // namespace tarvo
