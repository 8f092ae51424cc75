/*
 * Keeps the visit history in table BTCEPRV of the local database. Record creates the table on
 * demand and either refreshes the time of a matching record or appends a new one. Read trims the
 * table to 99 records before returning them with customer and catalogue names filled in. The time
 * field is the unique key, so Record retries with later times when a write collides. Both methods
 * act only through the connections' LocalDB and market.
 */
#include "viewer/startup/history.h"

#include "db/names.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/resolver.h"

#include <QDateTime>

#include <map>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

std::string NowTimestamp(int addMs) {
  return QDateTime::currentDateTime().addMSecs(addMs).toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
}

}  // namespace

THistory::THistory(TConnections& connections, const TCatalogueRegister& catalogues, const TResolver& resolver)
    : connections_(connections), catalogues_(catalogues), resolver_(resolver) {}

void THistory::EnsureTable() {
  db::Database& local = connections_.LocalDB();
  // Does nothing when LocalDB is not open or the table already exists; the table layout depends on
  // the market.
  if (!local.isOpen() || local.tableExists(tbl::BTCEPRV)) return;
  local.createTable(db::tableDef(tbl::BTCEPRV, connections_.Market()));
}

void THistory::Record(const TJobRec& job) {
  EnsureTable();
  db::Table prv = connections_.LocalDB().table(tbl::BTCEPRV);
  std::optional<db::Record> r;
  db::FieldValues fields;
  if (connections_.HomeMarket()) {
    r = prv.locate({{fld::VIN, job.Vin}, {fld::XC26KAR, job.Category}, {fld::XC26GPCG, job.CatalogNo}}, {},
                   db::Select::on(idx::AIC));
    fields = {{fld::VIN, job.Vin}, {fld::XC26KAR, job.Category}, {fld::XC26GPCG, job.CatalogNo}};
  } else {
    r = prv.locate({{fld::VIN, job.Vin}, {fld::XC26GPCG, job.CatalogNo}}, {}, db::Select::on(idx::AIC));
    fields = {{fld::VIN, job.Vin}, {fld::XC26GPCG, job.CatalogNo}};
    if (!job.LicensePlate.empty())
      fields.push_back({fld::XC26LCNO, job.LicensePlate});
    else if (!job.CustomerNo.empty())
      fields.push_back({fld::XC26CTNO, job.CustomerNo});
  }
  // The time is the unique key: a use within the same millisecond as another gets the next one.
  for (int bump = 0;; ++bump) {
    const std::string now = NowTimestamp(bump);
    try {
      if (r) {
        prv.update(r->rowId(), {{fld::XC26MKTM, now}});
      } else {
        db::FieldValues v = fields;
        v.insert(v.begin(), {fld::XC26MKTM, now});
        prv.append(v);
      }
      return;
    } catch (const db::DbError&) {
      db::Select same;
      same.filter = db::Filter{std::string(fld::XC26MKTM) + " = ?", {now}};
      // Only a clash on the time is retried: a failure with no record at that time, or one on the
      // 1001st attempt, is rethrown. Example: a write at .123 that meets an existing .123 record
      // is retried at .124.
      if (bump >= 1000 || prv.count(same) == 0) throw;
    }
  }
}

std::vector<THistoryRow> THistory::Read() {
  std::vector<THistoryRow> rows;
  const db::Database& local = connections_.LocalDB();
  if (!local.isOpen() || !local.tableExists(tbl::BTCEPRV)) return rows;
  db::Table prv = local.table(tbl::BTCEPRV);
  auto all = prv.read(db::Select::on(idx::PK));
  // Records are removed from the front of the primary-index order until 99 remain, so 102 records
  // lose their first three.
  while (all.size() > 99) {
    prv.remove(all.front().rowId());
    all.erase(all.begin());
  }
  const bool home = connections_.HomeMarket();
  std::map<std::string, std::string> names;
  // Rows are built from the last record back, which reverses the primary-index order.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    THistoryRow h;
    h.Time = it->text(fld::XC26MKTM);
    h.Vin = it->text(fld::VIN);
    h.Category = it->text(fld::XC26KAR);
    h.CatalogNo = it->text(fld::XC26GPCG);
    h.LicensePlate = it->text(fld::XC26LCNO);
    h.CustomerNo = it->text(fld::XC26CTNO);
    if (!home && !h.CustomerNo.empty())
      if (const auto c = resolver_.GetCustomer(h.CustomerNo)) {
        h.LastName = c->LastName;
        h.FirstName = c->FirstName;
      }
    auto n = names.find(h.CatalogNo);
    // The map caches each catalogue's display name, so it is looked up once per catalogue number
    // however many rows share it.
    if (n == names.end()) n = names.emplace(h.CatalogNo, catalogues_.DisplayName(h.CatalogNo)).first;
    h.DisplayName = n->second;
    rows.push_back(std::move(h));
  }
  return rows;
}

}  // namespace tarvo
