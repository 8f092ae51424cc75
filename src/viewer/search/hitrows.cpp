/*
 * Keeps the rows of a hit-list screen as positions into the search hit list, with one tick byte
 * per row held in step with them. List rebuilds the positions and ticks every listed hit that
 * carries a mark. SetTicked keeps the chosen-hit list in step with each tick, and SaveTicks later
 * writes the ticks back into the Selected marks; MarkOpened then turns chosen marks into opened
 * ones. Hit and SaveTicks check each position against the current hit list size, because that list
 * may have been replaced since listing.
 */
#include "viewer/search/hitrows.h"

#include <algorithm>

namespace tarvo {

QString JoinedNames(const THitListRec& hit) {
  return QString::fromStdString(hit.SectionName).trimmed() + QStringLiteral("  ") +
         QString::fromStdString(hit.FigureName).trimmed();
}

void THitRows::Clear() {
  positions_.clear();
  ticked_.clear();
}

// Clearing first lets positions_ and ticked_ grow in step from empty; ticks start at 0 and are set
// through SetTicked below, so the chosen-hit list is refilled as well.
void THitRows::List(bool modelListEmpty, bool narrowing) {
  Clear();
  lists_.Chosen.clear();
  const std::vector<THitListRec>& hits = lists_.Hits;
  for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
    const THitListRec& h = hits[i];
    // Example: with a model list and narrowing on, a hit that does not apply but carries a mark is
    // listed; with an empty model list that same hit is dropped, mark or not.
    const bool listed = modelListEmpty ? h.Applicable : (!narrowing || h.Applicable || h.Selected != kHitNotChosen);
    if (!listed) continue;
    positions_.push_back(i);
    ticked_.push_back(0);
  }
  for (int row = 0; row < RowCount(); ++row)
    if (hits[positions_[row]].Selected != kHitNotChosen) SetTicked(row, true);
}

const THitListRec* THitRows::Hit(int row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const int pos = positions_[row];
  // The search hit list may have been replaced by a later search while this list stood.
  return pos < static_cast<int>(lists_.Hits.size()) ? &lists_.Hits[pos] : nullptr;
}

TGridCell THitRows::Cell(int row, int column) const {
  TGridCell cell;
  const THitListRec* hit = Hit(row);
  if (!hit) return cell;
  if (texts_) cell.text = texts_(*hit, column);
  if (column == 0) cell.tick = Ticked(row);
  return cell;
}

bool THitRows::SetTicked(int row, bool ticked) {
  const THitListRec* hit = Hit(row);
  if (!hit) return false;
  std::vector<int>& chosen = lists_.Chosen;
  const int pos = positions_[row];
  if (ticked) {
    if (std::find(chosen.begin(), chosen.end(), pos) == chosen.end()) chosen.push_back(pos);
  } else {
    // An opened hit stays ticked: its tick byte and the chosen-hit list are left unchanged, and
    // false tells the caller the change was refused.
    if (hit->Selected == kHitOpened) return false;
    chosen.erase(std::remove(chosen.begin(), chosen.end(), pos), chosen.end());
  }
  ticked_[row] = ticked ? 1 : 0;
  return true;
}

void THitRows::SaveTicks() {
  for (int row = 0; row < RowCount(); ++row) {
    const int pos = positions_[row];
    // Skips positions left over from a hit list that has since shrunk.
    if (pos >= static_cast<int>(lists_.Hits.size())) continue;
    std::uint8_t& mark = lists_.Hits[pos].Selected;
    if (Ticked(row)) {
      // A tick never lowers an opened mark back to chosen, while an untick clears any mark.
      if (mark != kHitOpened) mark = kHitChosen;
    } else {
      mark = kHitNotChosen;
    }
  }
}

void THitRows::MarkOpened() {
  for (THitListRec& h : lists_.Hits)
    if (h.Selected == kHitChosen) h.Selected = kHitOpened;
}

}  // namespace tarvo
