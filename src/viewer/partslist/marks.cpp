// The bulletin and memo marks of a part: the bulletin register of the country and catalogue
// language, and the memos of the catalogue and of every catalogue that have not ended before this
// month.
#include "viewer/partslist/tdatapartslist.h"

#include "common/appenv.h"
#include "db/names.h"
#include "viewer/partslist/marktables.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

// A closed database or a missing table gives nullopt, so callers treat the table as absent and
// compute no marks instead of failing.
std::optional<db::Table> IfExists(const db::Database& d, const char* table) {
  if (!d.isOpen() || !d.tableExists(table)) return std::nullopt;
  return d.table(table);
}

// Memos current in the year-month: their end month is not before it.
db::Filter Current(const std::string& yearMonth) { return {std::string(fld::XC26DEYM) + " >= ?", {yearMonth}}; }

}  // namespace

// The register comes from the root database in the home market and from the local one elsewhere;
// the memos always come from the local one.
TDataPartsList::MarkTables::MarkTables(const TDataTop& top, const std::string& lineSection) : section(lineSection) {
  const bool home = top.Env().SIMUKE == db::kHomeMarket;
  country = top.Env().Country;
  language = top.Vehicle().Job().Language;
  catalogue = top.Vehicle().Job().CatalogNo;
  relations = IfExists(home ? top.Connections().RootDB() : top.Connections().LocalDB(), tbl::BTCEBRT);
  if (relations) {
    const db::TableDef def = relations->structure();
    const db::FieldDef* f = def.field(fld::XC26APRT);
    // Without an XC26APRT field the width stays 0, and Bulletins then returns no marks for any
    // non-empty part number.
    relationWidth = f ? static_cast<std::size_t>(f->width) : 0;
    // The rows of this catalogue or of every catalogue, for the line's section, every section or
    // the service bulletins.
    const std::string gpcg = fld::XC26GPCG, psno = fld::XC26PSNO;
    // The parameters follow the placeholders in order: catalogue "ALL" or this one, then section
    // equal to the line's, "ALL" or "SVCBLT".
    filter = {"(" + gpcg + " = ? OR " + gpcg + " = ?) AND (" + psno + " = ? OR " + psno + " = ? OR " + psno + " = ?)",
              {"ALL", catalogue, section, "ALL", "SVCBLT"}};
  }
  memos = IfExists(top.Connections().LocalDB(), tbl::BTCEMEM);
}

bool TDataPartsList::MarkTables::RelationExists(const std::string& psno, const std::string& partNo) const {
  // Narrows the index range of country, language and section with a copy of the shared filter plus
  // the part number, leaving the shared filter unchanged.
  db::Select s = db::Select::on(idx::SECTION, db::Range::equal({country, language, psno}));
  s.filter = filter;
  s.filter.where = "(" + s.filter.where + ") AND " + fld::XC26APRT + " = ?";
  s.filter.params.emplace_back(partNo);
  return relations->first(s).has_value();
}

TDataPartsList::TBulletinMarks TDataPartsList::MarkTables::Bulletins(const std::string& psno,
                                                                     const std::string& partNo) const {
  TBulletinMarks m;
  // A part number longer than the register column makes no lookup at all.
  if (!relations || partNo.size() > relationWidth) return m;
  m.Parts = RelationExists(psno, partNo) || RelationExists("ALL", partNo);
  m.Service = RelationExists("SVCBLT", partNo);
  return m;
}

TDataPartsList::TBulletinMarks TDataPartsList::FindBulletins(const std::string& section, const std::string& partNo) {
  // The tables of the tree being built are reused only for the same section; any other section
  // opens a fresh set for this one call.
  if (marks_ && marks_->section == section) return marks_->Bulletins(section, partNo);
  return MarkTables(top_, section).Bulletins(section, partNo);
}

bool TDataPartsList::FindGeneralMemo(const std::string& section, const std::string& dcode, int qty,
                                     const std::string& qtyKey, const std::string& partNo) {
  // Outside a tree build the memo table is opened again on every call.
  const std::optional<db::Table> memos = marks_ ? marks_->memos : IfExists(top_.Connections().LocalDB(), tbl::BTCEMEM);
  if (!memos) return false;
  // The key is kind "0", the vehicle's catalogue, section, D-code, part number, quantity key and
  // quantity; Current keeps only memos ending in or after curYearMonth_.
  db::Select s = db::Select::on(
      idx::GENERAL, db::Range::equal({"0", top_.Vehicle().Job().CatalogNo, section, dcode, partNo, qtyKey, qty}));
  s.filter = Current(curYearMonth_);
  return memos->first(s).has_value();
}

bool TDataPartsList::FindAnyCatalogMemo(const std::string& partNo, const std::string& ssType, bool noSS) {
  const std::optional<db::Table> memos = marks_ ? marks_->memos : IfExists(top_.Connections().LocalDB(), tbl::BTCEMEM);
  if (!memos) return false;
  const auto any = [&](const char* kind) {
    db::Select s = db::Select::on(idx::CATALL, db::Range::equal({"ALL", kind, partNo}));
    s.filter = Current(curYearMonth_);
    return memos->first(s).has_value();
  };
  // Kind "0" memos for all catalogues always count; kind "1" memos count only when the part's
  // supersession type is active.
  return any("0") || (IsActiveType(ssType, noSS) && any("1"));
}

void TDataPartsList::ComputeMarks(TSSNode& node, const std::string& section, const std::string& qtyKey) {
  TSSRec& r = node.Rec;
  const TBulletinMarks b = FindBulletins(section, r.PartsNo);
  r.PartsBltn = b.Parts;
  r.SvcBltn = b.Service;
  // The any-catalogue lookup runs only when no general memo is found.
  r.MemoFlag = FindGeneralMemo(section, r.Dcode, r.ShowQty, qtyKey, r.PartsNo) ||
               FindAnyCatalogMemo(r.PartsNo, r.SSType, r.NoSSText == "1");
  node.ImageIndex = r.PartsBltn || r.SvcBltn || r.MemoFlag ? 0 : -1;
}

}  // namespace tarvo
