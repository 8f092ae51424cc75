// Supersession: following a part number's chain of replacements, the list of the supersession
// history window, and taking a number chosen there into a part line. The steps come from the
// local supersession table, or from the external query when the settings say so.
#include "common/appenv.h"
#include "db/names.h"
#include "viewer/core/externalqueries.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/extdb.h"

#include <charconv>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

// Parses the whole string as a decimal int and returns `otherwise` when it does not start with a
// number or overflows. A trailing non-digit is ignored: "3a" gives 3, while "" or "x" gives
// `otherwise`.
int ToInt(const std::string& s, int otherwise) {
  int v = otherwise;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : otherwise;
}

}  // namespace

// With the external switch, the first row of the query result gives the step from columns 2 to 5,
// in that order; an unparsable ratio becomes 1. A failing query throws, and fewer than 6 columns
// means no step. Otherwise the step comes from the local table.
std::optional<TSupersessionStep> TDataImageText::SupersessionStep(const std::string& number) {
  if (externalSupersession_) {
    std::vector<std::vector<std::string>> result;
    if (!ExtDB().Query(kExternalSupersessionQuery, {number}, result)) throw db::DbError(ExtDB().LastError());
    if (result.empty() || result.front().size() < 6) return std::nullopt;
    const auto& row = result.front();
    return TSupersessionStep{row[2], ToInt(row[3], 1), row[4], row[5]};
  }
  // Outside a visit `tables_` is null, so the local database is read directly; this lets the
  // lookup work without OpenCatalogTables.
  std::optional<db::Table> table;
  if (tables_)
    table = tables_->supersession;
  else if (LocalDB().isOpen() && LocalDB().tableExists(tbl::BTCEHIS))
    table = LocalDB().table(tbl::BTCEHIS);
  if (!table) return std::nullopt;
  // A number with no row ends the chain.
  const auto r = table->findKey(idx::PK, {number});
  if (!r) return std::nullopt;
  return TSupersessionStep{r->text(fld::XC26DPNO), static_cast<int>(r->integer(fld::XC26QTY2)), r->text(fld::PRTCMBID),
                           r->text(fld::XC26ZKKB)};
}

TSupersession TDataImageText::FollowSupersession(const std::string& number) {
  return tarvo::FollowSupersession(number, [this](const std::string& n) { return SupersessionStep(n); });
}

std::vector<TSupersessionItem> TDataImageText::SupersessionListOf(const std::string& number) {
  std::vector<TSupersessionItem> items;
  // The first item is the number itself with ratio 1; its sub-items are filled only if a step
  // leaves from it.
  items.push_back({PartNumberDisplay(number), number, 1, {}});
  std::string current = number;
  // `added` counts the items appended after the first, so the cap bounds the list even on a cyclic
  // chain.
  for (int added = 0; added < kMaxSupersessionSteps;) {
    const std::optional<TSupersessionStep> step = SupersessionStep(current);
    if (!step) break;
    // The type goes on the item the step leaves from. If A steps to B with a followed type and B's
    // step has type "I", B gets {"I", name} and the list ends at B.
    items.back().SubItems = {step->Type, SupersessionType(step->Type).name};
    if (!IsFollowedType(step->Type) || step->Stop == "1" || step->Type == "I" || step->Type == "J") break;
    items.push_back({PartNumberDisplay(step->Next), step->Next, static_cast<std::int16_t>(step->Ratio), {}});
    current = step->Next;
    ++added;
  }
  return items;
}

std::vector<TSupersessionItem> TDataImageText::FillSupersessionList(int row) {
  // `at` throws std::out_of_range for a row outside Rows().
  const TPartsRowRec& r = rows_.at(static_cast<std::size_t>(row));
  return SupersessionListOf(r.ListedNo.empty() ? r.Key : r.ListedNo);
}

void TDataImageText::ApplySupersessionChoice(int row, const TSupersessionItem& item) {
  TPartsRowRec& r = rows_.at(static_cast<std::size_t>(row));
  r.Cells[ColText] = item.Caption;
  r.Key = item.Number;
  r.Ratio = item.Ratio;
  // Only the first sub-item, the type code, becomes the followed type; an item without sub-items
  // clears it.
  r.SSTypeFollowed = item.SubItems.empty() ? std::string() : item.SubItems.front();
  if (r.PartKind != "2") r.Cells[ColQty] = std::to_string(ShownQuantity(r.Qty, r.Ratio));
  const int header = GroupHeaderOf(row);
  // The memo tables are closed afterwards only if this call opened them, so tables a caller
  // already opened stay open.
  const bool opened = OpenMemoTables(section_);
  LoadPrice(r);
  LoadBulletinMarks(r);
  LoadMemoMark(r, header >= 0 ? rows_[static_cast<std::size_t>(header)].Key : std::string());
  if (opened) CloseMemoTables();
  // Marked loaded so LoadAllDetails does not load this row again.
  r.DetailsLoaded = true;
}

}  // namespace tarvo
