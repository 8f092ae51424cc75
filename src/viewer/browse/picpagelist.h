// The page list of the pictorial index: which lines of the pictorial-index list are listed, their
// tick boxes with the group cascades, and the marks the ticks are saved into. The dialog shows it
// through a grid model; the tick box sits in its one column.
//
// Marks of a TPicListRec: 0 not chosen, 1 chosen and not yet added to the pictorial index
// screen's pages, 2 added (such a page cannot be unticked).
//
// Ticking: the top line ticks every line after it; a group line ticks its pages (up to the next
// group line); a page ticks itself. Unticking the top line or a group line unticks the same lines
// except added pages, and unticking a group line also unticks the top line; unticking a page
// unticks its group line and the top line (their other pages stay ticked).
#pragma once

#include "common/grid/gridsource.h"
#include "viewer/core/hitrecords.h"

#include <vector>

namespace tarvo {

class TPicPageList final : public TGridSource {
public:
  explicit TPicPageList(std::vector<TPicListRec>& list) : list_(list) {}

  // Lists the lines anew: with an empty model list only the lines that apply; otherwise every
  // line when narrowing is off, and with narrowing on the lines that apply or carry a mark. Every
  // listed line with a mark is ticked (no cascade). The caller reloads its grid model.
  void Fill(bool modelListEmpty, bool narrowing);
  // Nothing listed; the marks stay.
  void Clear();

  int Position(int row) const { return positions_[row]; }  // in the pictorial-index list
  const TPicListRec& Line(int row) const { return list_[positions_[row]]; }
  bool Ticked(int row) const { return ticked_[row] != 0; }
  bool AnyTicked() const;

  // The ticks into the marks of the listed lines: ticked -> 1 unless 2, unticked -> 0.
  void SaveTicks();
  // OK: false, and nothing changed, when no page is ticked. Otherwise each ticked page gets mark
  // 1 unless it has 2, every other listed line 0; lines not listed keep their marks.
  bool Accept();

  // TGridSource: the user's tick with its cascade; an added page refuses to be unticked.
  int RowCount() const override { return static_cast<int>(positions_.size()); }
  TGridCell Cell(int row, int column) const override;
  bool SetTicked(int row, bool ticked) override;

private:
  int Level(int row) const { return Line(row).Level; }
  bool Added(int row) const { return Level(row) == kPicEntry && Line(row).Selected == kHitOpened; }
  // Rows the cascade of `row` covers: [row + 1, end).
  int CascadeEnd(int row) const;
  void UntickTopLine();

  std::vector<TPicListRec>& list_;
  std::vector<int> positions_;
  std::vector<char> ticked_;
};

}  // namespace tarvo
