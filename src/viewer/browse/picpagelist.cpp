/*
 * Fill maps each listed row to its position in the shared pictorial-index list and seeds the ticks
 * from the marks. SetTicked changes ticks with their cascades while the grid is shown, and
 * SaveTicks or Accept write the ticks back into the marks. positions_ and ticked_ are indexed by
 * row and always have the same length.
 */
#include "viewer/browse/picpagelist.h"

#include <QString>

#include <algorithm>

namespace tarvo {

void TPicPageList::Fill(bool modelListEmpty, bool narrowing) {
  Clear();
  for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
    const TPicListRec& r = list_[static_cast<std::size_t>(i)];
    // With models listed and narrowing on, a line that doesn't apply is still listed when it
    // carries a mark.
    const bool listed = modelListEmpty ? r.Applicable : (!narrowing || r.Applicable || r.Selected != kHitNotChosen);
    if (!listed) continue;
    positions_.push_back(i);
    ticked_.push_back(r.Selected != kHitNotChosen ? 1 : 0);
  }
}

void TPicPageList::Clear() {
  positions_.clear();
  ticked_.clear();
}

bool TPicPageList::AnyTicked() const {
  return std::any_of(ticked_.begin(), ticked_.end(), [](char t) { return t != 0; });
}

void TPicPageList::SaveTicks() {
  for (int row = 0; row < RowCount(); ++row) {
    TPicListRec& r = list_[static_cast<std::size_t>(positions_[row])];
    if (!Ticked(row))
      r.Selected = kHitNotChosen;
    else if (r.Selected != kHitOpened)
      r.Selected = kHitChosen;
  }
}

bool TPicPageList::Accept() {
  bool anyPage = false;
  // Only page lines count; a ticked group or top line alone does not accept.
  for (int row = 0; row < RowCount(); ++row) anyPage |= Ticked(row) && Level(row) == kPicEntry;
  if (!anyPage) return false;
  for (int row = 0; row < RowCount(); ++row) {
    TPicListRec& r = list_[static_cast<std::size_t>(positions_[row])];
    if (Ticked(row) && r.Level == kPicEntry) {
      if (r.Selected != kHitOpened) r.Selected = kHitChosen;
    } else {
      r.Selected = kHitNotChosen;
    }
  }
  return true;
}

TGridCell TPicPageList::Cell(int row, int column) const {
  TGridCell cell;
  if (column != 0) return cell;
  cell.text = QString::fromStdString(Line(row).Name);
  cell.tick = Ticked(row);
  // Alternate rows light green and white.
  cell.background = row % 2 == 0 ? TGridRgb(0xCEFFCE) : TGridRgb(0xFFFFFF);
  return cell;
}

int TPicPageList::CascadeEnd(int row) const {
  if (Level(row) == kPicTop) return RowCount();
  // The top line covers every later row, a page covers none, and a group runs up to the first row
  // that isn't a page.
  if (Level(row) != kPicGroup) return row + 1;
  int end = row + 1;
  while (end < RowCount() && Level(end) == kPicEntry) ++end;
  return end;
}

void TPicPageList::UntickTopLine() {
  if (RowCount() > 0 && Level(0) == kPicTop) ticked_[0] = 0;
}

bool TPicPageList::SetTicked(int row, bool ticked) {
  if (row < 0 || row >= RowCount()) return false;
  if (!ticked && Added(row)) return false;  // an added page stays ticked
  ticked_[row] = ticked ? 1 : 0;
  const int end = CascadeEnd(row);
  for (int r = row + 1; r < end; ++r)
    if (ticked || !Added(r)) ticked_[r] = ticked ? 1 : 0;
  if (ticked) return true;
  if (Level(row) == kPicGroup) {
    UntickTopLine();
  } else if (Level(row) == kPicEntry) {
    // The page's group line (never the top line) and, in turn, the top line. A page without a
    // group (listed after another group's pages) leaves that group alone.
    for (int r = row - 1; r >= 0; --r) {
      if (Level(r) == kPicTop) break;
      if (Level(r) == kPicGroup) {
        // The group codes must match, because the nearest group line above may belong to other
        // pages when this page has no group.
        if (Ticked(r) && Line(r).GroupCode == Line(row).GroupCode) {
          ticked_[r] = 0;
          UntickTopLine();
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace tarvo
