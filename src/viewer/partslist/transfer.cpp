// The transfer of a line to the newest parts of its supersession tree.
#include "viewer/partslist/tdatapartslist.h"

#include "db/names.h"
#include "viewer/partslist/pricesource.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

// Replaces the line by the leaves of the built tree, in TreeOrder. The first new leaf overwrites
// the line and later ones are inserted right after it. A leaf whose part number is already listed
// is not added again; only its line's Num is raised. Example: leaves A and B with B already
// listed, so A overwrites the line and B's line keeps the larger Num.
void TDataPartsList::TransferSS(int position) {
  if (tree_.Empty() || tree_.LinePosition != position || position < 0 || position >= Count())
    throw std::logic_error("TransferSS: the supersession tree was not built for this line");
  const TPriceSource prices(top_, SupersessionDataOn());
  std::optional<db::Table> names;
  // Without the names table, new lines keep an empty PartsName.
  if (top_.Connections().RootDB().isOpen() && top_.Connections().RootDB().tableExists(tbl::BTCEPNM))
    names = top_.Connections().RootDB().table(tbl::BTCEPNM);
  const std::string language = top_.Vehicle().Job().Language;

  // A copy, because the first placed leaf overwrites this slot while later leaves still need the
  // old line's section, quantity and kind.
  const TPartsRec old = lines_[static_cast<std::size_t>(position)];
  int placed = 0;
  for (const int index : tree_.TreeOrder()) {
    const TSSNode& node = tree_.Nodes[static_cast<std::size_t>(index)];
    // Superseded nodes are skipped; only the newest parts are placed.
    if (node.HasChildren()) continue;
    const TSSRec& n = node.Rec;
    const auto present =
        std::find_if(lines_.begin(), lines_.end(), [&](const TPartsRec& l) { return l.PartsNo == n.PartsNo; });
    if (present != lines_.end()) {
      // Num is only ever raised, never lowered.
      if (present->Num < n.Num) {
        present->Num = static_cast<std::int16_t>(n.Num);
        Notify(TLineChange::Refilled, static_cast<int>(present - lines_.begin()));
      }
      continue;
    }
    TPartsRec l;
    l.Kept = old.Kept;
    l.SecNo = old.SecNo;
    l.QtyKey = old.QtyKey;
    l.Qty = old.Qty;
    l.PartsKind = old.PartsKind;
    l.CatPartsNo = old.CatPartsNo;
    l.NoSS = false;
    l.PartsNo = n.PartsNo;
    l.SSType = n.SSType;
    l.Dcode = n.Dcode;
    l.Num = static_cast<std::int16_t>(n.Num);
    l.QtyRate = 1;
    l.PartsBltn = n.PartsBltn;
    l.SvcBltn = n.SvcBltn;
    l.MemoFlag = n.MemoFlag;
    if (names)
      if (const auto r = names->findKey(idx::PK, {language, l.Dcode})) l.PartsName = r->text(fld::XC26PRNM);
    if (const std::optional<TPriceRow> p = prices.Find(l.PartsNo)) {
      l.Price = p->Price;
      l.ACSF = p->ACSF;
      l.ACHF = p->ACHF;
    }
    if (placed == 0) {
      lines_[static_cast<std::size_t>(position)] = std::move(l);
      Notify(TLineChange::Refilled, position);
    } else {
      InsertLine(position + placed, std::move(l));
    }
    ++placed;
  }
  // When no leaf was new, the old line is removed rather than kept.
  if (placed == 0) RemoveLine(position);
  // Clearing the tree makes a second TransferSS throw until BuildSSTree runs again.
  tree_ = {};
  Notify(TLineChange::TotalsChanged, -1);
}

}  // namespace tarvo
