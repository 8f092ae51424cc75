/*
 * Turns supersession history rows from one of two sources into TSSStep values. The constructor
 * picks the source once: the external query when both settings are "1", else the local BTCEHIS
 * table if the local database is open and has it, else none. RowsOf trims the part number and
 * collects every row. FirstOf makes a single key lookup on the local table, but for the external
 * source it fetches all rows and keeps the first.
 */
#include "viewer/partslist/historysource.h"

#include "common/appenv.h"
#include "db/names.h"
#include "platform/text.h"
#include "viewer/core/externalqueries.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"

#include <charconv>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

// Returns the fallback when no leading integer parses or the value overflows int; for example ""
// gives otherwise and "3" gives 3.
int ToInt(const std::string& s, int otherwise) {
  int v = otherwise;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : otherwise;
}

TSSStep Row(const db::Record& r) {
  return {r.text(fld::XC26DPNO), static_cast<int>(r.integer(fld::XC26QTY2)), r.text(fld::PRTCMBID),
          r.text(fld::XC26ZKKB), r.text(fld::XC20DCOD)};
}

}  // namespace

THistorySource::THistorySource(TDataTop& top) : top_(top), connections_(top.Connections()) {
  const TAppEnv& env = top.Env();
  external_ = env.External == "1" && env.SuperSession == "1";
  // The external source needs no local table, so table_ stays empty.
  if (external_) return;
  const db::Database& local = top.Connections().LocalDB();
  if (local.isOpen() && local.tableExists(tbl::BTCEHIS)) table_ = local.table(tbl::BTCEHIS);
}

std::vector<TSSStep> THistorySource::RowsOf(const std::string& partNo) const {
  std::vector<TSSStep> out;
  const std::string number(platform::Trim(partNo));
  if (external_) {
    // Columns: XC26HPNO, XC26ESQ2, XC26DPNO, XC26QTY2, PRTCMBID, XC26ZKKB, XC20DCOD.
    std::vector<std::vector<std::string>> rows;
    TExtDB& ext = connections_.ExtDB();
    if (!ext.Query(kExternalSupersessionQuery, {number}, rows)) throw db::DbError(ext.LastError());
    for (const auto& r : rows)
      if (r.size() >= 7) out.push_back({r[2], ToInt(r[3], 1), r[4], r[5], r[6]});
    return out;
  }
  if (!table_) return out;
  table_->forEach(db::Select::on(idx::PK, db::Range::equal({number})), [&](const db::Record& r) {
    out.push_back(Row(r));
    return true;
  });
  return out;
}

std::optional<TSSStep> THistorySource::FirstOf(const std::string& partNo) const {
  if (!external_) {
    if (!table_) return std::nullopt;
    const std::optional<db::Record> r = table_->findKey(idx::PK, {std::string(platform::Trim(partNo))});
    if (!r) return std::nullopt;
    return Row(*r);
  }
  std::vector<TSSStep> rows = RowsOf(partNo);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace tarvo
