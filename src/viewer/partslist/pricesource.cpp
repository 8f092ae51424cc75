/*
 * Picks, once in the constructor, where part prices come from, and answers each lookup from that
 * pick. The constructor sets kind_ to External when both settings are "1". It sets Table when the
 * chosen database is open and has BTCEPPC, and otherwise leaves None. Find then either runs the
 * external price query through the shared connections or reads the table by its primary key, and
 * Description reports the same pick.
 */
#include "viewer/partslist/pricesource.h"

#include "common/appenv.h"
#include "db/names.h"
#include "viewer/core/externalqueries.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

TPriceSource::TPriceSource(TDataTop& top, bool supersessionData) : top_(top), connections_(top.Connections()) {
  const TAppEnv& env = top.Env();
  home_ = env.SIMUKE == db::kHomeMarket;
  if (env.External == "1" && env.Price == "1") {
    kind_ = Kind::External;
    return;
  }
  // Outside the home market, or with the supersession data switch on, the local database is read;
  // only a home-market source without the switch reads the root database.
  const db::Database& d = !home_ || supersessionData ? top.Connections().LocalDB() : top.Connections().RootDB();
  if (!d.isOpen() || !d.tableExists(tbl::BTCEPPC)) return;
  table_ = d.table(tbl::BTCEPPC);
  const db::TableDef def = table_->structure();
  // The optional columns are checked once here, so Find does not look at the structure for each
  // part.
  hasFlags_ = def.field(fld::XC26ACSF) && def.field(fld::XC26ACHF);
  hasDealerPrice_ = def.field(fld::XC26DLPR) != nullptr;
  kind_ = Kind::Table;
}

std::string TPriceSource::Description() const {
  switch (kind_) {
    case Kind::None:
      return "none";
    case Kind::External:
      return "the external price query";
    case Kind::Table:
      return std::string(tbl::BTCEPPC) + " in " + table_->file().parent_path().string();
  }
  return {};
}

std::optional<TPriceRow> TPriceSource::Find(const std::string& partNo) const {
  if (kind_ == Kind::External) {
    std::vector<std::vector<std::string>> rows;
    TExtDB& ext = connections_.ExtDB();
    if (!ext.Query(kExternalPriceQuery, {partNo}, rows)) throw db::DbError(ext.LastError());
    // A reply with fewer than four columns counts as no row; column 0 is not read, and columns 1
    // to 3 are the price, ACSF and ACHF.
    if (rows.empty() || rows.front().size() < 4) return std::nullopt;
    const auto& r = rows.front();
    // A price text that does not parse becomes a default Money rather than failing the lookup.
    return TPriceRow{Money::parseRounded(r[1], Rounding::HalfUp).value_or(Money()), r[2], r[3]};
  }
  if (kind_ != Kind::Table) return std::nullopt;
  const std::optional<db::Record> r = table_->findKey(idx::PK, {partNo});
  if (!r) return std::nullopt;
  TPriceRow p;
  p.Price = r->money(fld::XC26HNKK);
  if (hasFlags_) {
    p.ACSF = r->text(fld::XC26ACSF);
    p.ACHF = r->text(fld::XC26ACHF);
  }
  // A null dealer price keeps the XC26HNKK price, so outside the home market XC26DLPR wins only
  // where it is filled in.
  if (!home_ && hasDealerPrice_ && !r->isNull(fld::XC26DLPR)) p.Price = r->money(fld::XC26DLPR);
  return p;
}

}  // namespace tarvo
