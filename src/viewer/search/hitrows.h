// The rows of a hit-list screen over the search hit list of the start-up data module: which hits
// are listed, their tick boxes, the chosen-hit list the ticks keep, and the marks the ticks are
// saved into. The screens show it through a TGridModel; the tick box sits in the first column.
#pragma once

#include "common/grid/gridsource.h"
#include "viewer/startup/searchlists.h"

#include <functional>
#include <vector>

namespace tarvo {

// The section name and the figure name of a hit, each trimmed, joined by two blanks.
QString JoinedNames(const THitListRec& hit);

class THitRows final : public TGridSource {
public:
  // The texts of a hit in each column.
  using TextFn = std::function<QString(const THitListRec& hit, int column)>;

  explicit THitRows(TSearchLists& lists) : lists_(lists) {}

  void SetTexts(TextFn texts) { texts_ = std::move(texts); }

  // Lists the hits anew and empties the chosen-hit list. With an empty model list only the hits
  // that apply are listed; otherwise every hit when narrowing is off, and with narrowing on the
  // hits that apply or carry a mark. Then every listed hit with a mark is ticked (its position
  // goes into the chosen-hit list). The caller reloads its grid model.
  void List(bool modelListEmpty, bool narrowing);
  // Nothing listed (the chosen-hit list stays).
  void Clear();

  // Position in the search hit list of a listed row.
  int Position(int row) const { return positions_[row]; }
  bool Ticked(int row) const { return ticked_[row] != 0; }

  // The ticks into the marks of the listed hits: ticked -> 1 unless already 2, unticked -> 0.
  void SaveTicks();
  // Every mark 1 of the search hit list becomes 2 (opened).
  void MarkOpened();

  // TGridSource. Ticking puts the hit's position into the chosen-hit list once, unticking takes
  // it out; an opened hit (mark 2) refuses to be unticked.
  int RowCount() const override { return static_cast<int>(positions_.size()); }
  TGridCell Cell(int row, int column) const override;
  bool SetTicked(int row, bool ticked) override;

private:
  const THitListRec* Hit(int row) const;

  TSearchLists& lists_;
  TextFn texts_;
  std::vector<int> positions_;
  std::vector<char> ticked_;
};

}  // namespace tarvo
