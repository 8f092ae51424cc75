// Saving, searching, deleting and reading back jobs.
#include "viewer/partslist/tdatajobs.h"

#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/text.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/vehicle.h"

#include <QDate>

#include <charconv>
#include <cstdio>
#include <map>
#include <set>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

// "%.8lld" pads with zeros to at least eight digits without cutting longer numbers: 12 gives
// "00000012".
std::string JobNumber(long long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.8lld", n);
  return buf;
}

// The whole text as an integer.
std::optional<long long> Integer(std::string_view text) {
  long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Empty text, blanks, a leading '+', trailing text such as "12a" and values out of range all
  // give nullopt.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// Null for an empty text, so that empty fields read as blank fields.
db::Value TextOrNull(const std::string& s) { return s.empty() ? db::Value() : db::Value(s); }

// The job number is bound as a parameter, never pasted into the statement.
db::Filter OfJob(const std::string& jobNo) { return {std::string(fld::XC26JBNO) + " = ?", {jobNo}}; }

// Only the licence plate and customer number are checked for presence; every other field is read
// as it is.
TJobHeader HeaderOf(const db::Record& r) {
  TJobHeader h;
  h.JobNo = r.text(fld::XC26JBNO);
  h.CustomerCode = r.text(fld::XTOKUICD);
  h.PersonCode = r.text(fld::XC26ETAN);
  h.Remark = r.text(fld::XC26KJ20);
  h.Vin = r.text(fld::VIN);
  h.Category = r.text(fld::XC26AKAR);
  h.CatalogNo = r.text(fld::XC26GPCG);
  h.CdVersion = r.text(fld::XC26CVER);
  h.LicensePlate = r.has(fld::XC26LCNO) ? r.text(fld::XC26LCNO) : "";
  h.CustomerNo = r.has(fld::XC26CTNO) ? r.text(fld::XC26CTNO) : "";
  h.UpdateDate = r.text(fld::XC26UPTM);
  h.MadeDate = r.text(fld::XC26MKTM);
  return h;
}

TJobLine LineOf(const db::Record& r) {
  TJobLine l;
  l.LineNo = static_cast<int>(r.integer(fld::XC26ESQ4));
  l.SecNo = r.text(fld::XC26PSNO);
  l.Dcode = r.text(fld::XC20DCOD);
  l.PartsName = r.text(fld::XC26PRNM);
  l.PartsNo = r.text(fld::XC26PN30);
  l.QtyKey = r.text(fld::XC26QTYK);
  l.Qty = static_cast<int>(r.integer(fld::XC26QTY2));
  l.Num = static_cast<int>(r.integer(fld::XC26EQT2));
  l.PartsKind = r.text(fld::XC26HPNK);
  l.Price = r.money(fld::XC26HNKK);
  l.ACSF = r.text(fld::XC26ACSF);
  l.ACHF = r.text(fld::XC26ACHF);
  return l;
}

}  // namespace

TDataJobs::TDataJobs(TDataTop& top, TDataPartsList& list) : top_(top), list_(list) {}

std::string TDataJobs::Today() const {
  // Qt's ISO date is "YYYY-MM-DD", the same form SetToday expects.
  return today_.empty() ? QDate::currentDate().toString(Qt::ISODate).toStdString() : today_;
}

// ---------------------------------------------------------------------------------------------
// Saving

TSaveJobResult TDataJobs::SaveJob(const std::string& jobNo, const std::string& customerCode, const std::string& remark,
                                  const std::string& personCode) {
  // Cleared first so that LastError describes only this call.
  lastError_.clear();
  // Read once, so a new job's update date and creation date are the same.
  const std::string today = Today();
  const TJobRec& v = top_.Vehicle().Job();
  const bool home = top_.Connections().HomeMarket();
  std::string number = jobNo;
  try {
    // Both tables are written in one transaction: header and lines commit together or not at all.
    db::Transaction tx(top_.Connections().LocalDB(), {tbl::BTCEJB1, tbl::BTCEJB2});
    db::Table headers = tx.table(tbl::BTCEJB1);
    db::Table lines = tx.table(tbl::BTCEJB2);
    std::optional<db::Record> existing;
    if (!number.empty()) {
      existing = headers.findKey(idx::PK, {number});
      // Nothing has been written yet when the given number is missing.
      if (!existing) return TSaveJobResult::NotFound;
    } else {
      // The next number is taken under the write lock, so two savers never take the same one;
      // only the highest number is read, so that the lock is held briefly however many jobs there are.
      const auto last = tx.query("SELECT XC26JBNO FROM BTCEJB1 ORDER BY XC26JBNO DESC LIMIT 1");
      long long next = 1;
      // The numbers are zero-padded to eight digits, so descending text order matches numeric
      // order; a highest number that does not read as an integer leaves next at 1.
      if (!last.empty())
        if (const auto n = Integer(last.front().at(0).toString())) next = *n + 1;
      number = JobNumber(next);
    }
    // Empty texts are stored as NULL; the update date is always today.
    db::FieldValues h = {{fld::XTOKUICD, TextOrNull(customerCode)},
                         {fld::XC26ETAN, TextOrNull(personCode)},
                         {fld::XC26KJ20, TextOrNull(remark)},
                         {fld::VIN, TextOrNull(v.Vin)},
                         {fld::XC26AKAR, TextOrNull(v.Category)},
                         {fld::XC26GPCG, TextOrNull(v.CatalogNo)},
                         {fld::XC26UPTM, today},
                         {fld::XC26CVER, TextOrNull(v.CdVersion)}};
    // In the home market the licence plate and customer number columns are left out of the write.
    if (!home) {
      // How the vehicle was found: its licence plate, else its customer.
      h.push_back({fld::XC26LCNO, TextOrNull(v.LicensePlate)});
      // The customer number is stored only when there is no plate, e.g. plate "AB-1" with customer
      // "C9" stores the plate and a null customer.
      h.push_back({fld::XC26CTNO, TextOrNull(v.LicensePlate.empty() ? v.CustomerNo : std::string())});
    }
    if (existing) {
      // The old lines are removed and written again below; the header is updated in place, and
      // since h has no job number or creation date, both stay as they were.
      lines.removeWhere(OfJob(number));
      headers.update(existing->rowId(), h);
    } else {
      // A new job also gets its number, first, and a creation date equal to the update date.
      h.insert(h.begin(), {fld::XC26JBNO, number});
      h.push_back({fld::XC26MKTM, today});
      headers.append(h);
    }
    // Lines are renumbered from 1 in parts-list order on every save.
    int lineNo = 0;
    for (const TPartsRec& l : list_.Lines()) {
      // The quantity is stored already scaled by QtyRate; LoadJob relies on this and reads it back
      // with QtyRate 1.
      lines.append({{fld::XC26JBNO, number},
                    {fld::XC26ESQ4, ++lineNo},
                    {fld::XC26PSNO, TextOrNull(l.SecNo)},
                    {fld::XC20DCOD, TextOrNull(l.Dcode)},
                    {fld::XC26PRNM, TextOrNull(l.PartsName)},
                    {fld::XC26PN30, TextOrNull(l.PartsNo)},
                    {fld::XC26QTYK, TextOrNull(l.QtyKey)},
                    {fld::XC26QTY2, TDataPartsList::ScaledQuantity(l.Qty, l.QtyRate)},
                    {fld::XC26EQT2, static_cast<int>(l.Num)},
                    {fld::XC26HPNK, TextOrNull(l.PartsKind)},
                    {fld::XC26HNKK, l.Price},
                    {fld::XC26ACSF, TextOrNull(l.ACSF)},
                    {fld::XC26ACHF, TextOrNull(l.ACHF)}});
    }
    // Any exception before the commit lands in the catch below with nothing committed.
    tx.commit();
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return TSaveJobResult::Failed;
  }
  // The current job changes only after a successful commit.
  TCurrentJob& job = list_.CurrentJob();
  job.JobNo = number;
  job.CustomerCode = customerCode;
  job.PersonCode = personCode;
  job.Remark = remark;
  job.UpdateDate = today;
  return TSaveJobResult::Saved;
}

// ---------------------------------------------------------------------------------------------
// Reading, searching, deleting

std::optional<TJobHeader> TDataJobs::ReadHeader(const std::string& jobNo) const {
  // Reads outside any transaction; table errors reach the caller.
  const auto r = top_.Connections().LocalDB().table(tbl::BTCEJB1).findKey(idx::PK, {jobNo});
  if (!r) return std::nullopt;
  return HeaderOf(*r);
}

std::vector<TJobLine> TDataJobs::ReadLines(const std::string& jobNo) const {
  std::vector<TJobLine> out;
  top_.Connections()
      .LocalDB()
      .table(tbl::BTCEJB2)
      .forEach(db::Select::on(idx::PK, db::Range::equal({jobNo})), [&](const db::Record& r) {
        out.push_back(LineOf(r));
        return true;
      });
  return out;
}

std::string TDataJobs::CatalogueName(const std::string& catalogNo) const {
  const db::Database& local = top_.Connections().LocalDB();
  // No catalogue number, or no BTCECAT table, gives an empty name.
  if (catalogNo.empty() || !local.tableExists(tbl::BTCECAT)) return {};
  const TAppEnv& env = top_.Env();
  // The first language that has rows wins: the first language, then the second, then "1"; empty
  // language settings are skipped.
  for (const std::string& lang : {env.Language1, env.Language2, std::string("1")}) {
    if (lang.empty()) continue;
    const auto rows = local.table(tbl::BTCECAT)
                          .read(db::Select::on(top_.Connections().CatIndex(), db::Range::equal({catalogNo, lang})));
    if (rows.empty()) continue;
    std::string names;
    // Several rows are "/"-joined and followed by the first row's XC26CYYF, e.g. rows "X" and "Y"
    // give "X/Y " plus that value.
    for (const db::Record& r : rows) names += (names.empty() ? "" : "/") + r.text(fld::XC26CRNM);
    return names + " " + rows.front().text(fld::XC26CYYF);
  }
  return {};
}

std::vector<TJobListRow> TDataJobs::SearchJobs(const std::string& jobNoText, const std::string& remark) const {
  db::Filter filter;
  if (!jobNoText.empty()) {
    // "12" becomes job "00000012"; text that is not an integer gives no rows and no query.
    const auto n = Integer(jobNoText);
    if (!n) return {};
    filter = OfJob(JobNumber(*n));
  }
  if (!remark.empty()) {
    // Given both, a job must match the number and the remark.
    if (!filter.empty()) filter.where += " AND ";
    // Remarks that begin with the text, letter case as typed.
    filter.where += "substr(" + std::string(fld::XC26KJ20) + ", 1, length(?)) = ?";
    filter.params.emplace_back(remark);
    filter.params.emplace_back(remark);
  }
  const db::Database& local = top_.Connections().LocalDB();
  std::set<std::string> withLines;
  // The jobs with lines are read once for the whole list; a null job number counts as an empty
  // one.
  for (const db::Record& r : local.query("SELECT DISTINCT XC26JBNO FROM BTCEJB2"))
    withLines.insert(r.at(0).isNull() ? std::string() : r.at(0).toString());
  const bool home = top_.Connections().HomeMarket();
  std::map<std::string, std::string> catalogueNames;
  db::Select s = db::Select::on(idx::UPTM);
  s.filter = filter;
  std::vector<TJobListRow> rows;
  local.table(tbl::BTCEJB1).forEach(s, [&](const db::Record& r) {
    const TJobHeader h = HeaderOf(r);
    TJobListRow row;
    row.Date = h.UpdateDate;
    row.JobNo = h.JobNo;
    row.Vin = h.Vin;
    row.LicensePlate = h.LicensePlate;
    row.CustomerCode = h.CustomerCode;
    row.PersonCode = h.PersonCode;
    row.HasLines = withLines.count(h.JobNo) > 0;
    row.Remark = h.Remark;
    // The customer and catalogue names are looked up only outside the home market.
    if (!home) {
      if (!h.CustomerNo.empty())
        if (const auto c = top_.Resolver().GetCustomer(h.CustomerNo))
          row.CustomerName = c->LastName + " " + c->FirstName;
      // Names are cached by catalogue number, so each catalogue is looked up at most once per
      // search.
      auto it = catalogueNames.find(h.CatalogNo);
      if (it == catalogueNames.end()) it = catalogueNames.emplace(h.CatalogNo, CatalogueName(h.CatalogNo)).first;
      row.CatalogueName = it->second;
    }
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

// Lines go before the header, both in one transaction; a missing job removes nothing and still
// commits.
bool TDataJobs::DeleteJob(const std::string& jobNo) {
  lastError_.clear();
  try {
    db::Transaction tx(top_.Connections().LocalDB(), {tbl::BTCEJB1, tbl::BTCEJB2});
    tx.table(tbl::BTCEJB2).removeWhere(OfJob(jobNo));
    tx.table(tbl::BTCEJB1).removeWhere(OfJob(jobNo));
    tx.commit();
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading a job back

bool TDataJobs::LoadJob(const std::string& jobNo) {
  lastError_.clear();
  std::optional<TJobHeader> h;
  std::vector<TJobLine> lines;
  try {
    h = ReadHeader(jobNo);
    if (!h) return false;
    lines = ReadLines(jobNo);
    // A job of a catalogue that is gone cannot be opened: say so before anything changes.
    const db::Database& local = top_.Connections().LocalDB();
    // Only the catalogue number is given to CatIndex here; any registered row of it is enough.
    if (h->CatalogNo.empty() || !local.tableExists(tbl::BTCECAT) ||
        !local.table(tbl::BTCECAT)
             .first(db::Select::on(top_.Connections().CatIndex(), db::Range::equal({h->CatalogNo}))))
      return false;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return false;
  }

  // A snapshot of the current vehicle and input, so that they can be restored if the reopen fails.
  const TJobRec before = top_.Vehicle().Job();
  const TVehicleInput inputBefore = input_;
  bool opened = false;
  try {
    TVehicleInput in;
    // input_ changes only when the reopen succeeds.
    opened = top_.ReopenVehicle(in, h->Vin, h->Category, top_.Catalogues().SteeringSide(h->CatalogNo), h->CatalogNo);
    if (opened) input_ = in;
  } catch (const std::exception& e) {
    // A throwing reopen counts as not opened; its message stays in LastError.
    lastError_ = e.what();
  }
  // Falls back to the previous vehicle and returns false whether or not that succeeds.
  if (!opened) {
    // The vehicle the clerk had stays the current one.
    try {
      // With no previous catalogue nothing is reopened; on success the snapshot's plate, customer
      // names and search kind are copied back.
      TVehicleInput in = inputBefore;
      if (!before.CatalogNo.empty() &&
          top_.ReopenVehicle(in, before.Vin, before.Category, before.SteeringSide, before.CatalogNo)) {
        top_.Vehicle().Job().LicensePlate = before.LicensePlate;
        top_.Vehicle().Job().CustomerNo = before.CustomerNo;
        top_.Vehicle().Job().LastName = before.LastName;
        top_.Vehicle().Job().FirstName = before.FirstName;
        top_.Vehicle().Job().SearchKind = before.SearchKind;
      }
    } catch (const std::exception&) {
    }
    return false;
  }

  // Outside the home market the job's plate is used, else its customer is looked up; a failed
  // lookup is ignored, so the job still loads.
  TJobRec& v = top_.Vehicle().Job();
  if (!top_.Connections().HomeMarket()) {
    if (!h->LicensePlate.empty()) {
      v.LicensePlate = h->LicensePlate;
    } else if (!h->CustomerNo.empty()) {
      try {
        if (const auto c = top_.Resolver().GetCustomer(h->CustomerNo)) {
          v.CustomerNo = c->CustomerNo;
          v.LastName = c->LastName;
          v.FirstName = c->FirstName;
        }
      } catch (const std::exception&) {
      }
    }
  }

  std::vector<TPartsRec> recs;
  // Memo marks are looked up only for part numbers of at most 12 characters in the home market, 30
  // outside it; longer ones get no memo mark.
  const std::size_t memoWidth = top_.Connections().HomeMarket() ? 12 : 30;
  try {
    for (const TJobLine& l : lines) {
      TPartsRec r;
      r.Kept = true;
      r.SecNo = l.SecNo;
      r.Dcode = l.Dcode;
      r.PartsName = l.PartsName;
      r.PartsNo = l.PartsNo;
      r.QtyKey = l.QtyKey;
      // The stored quantities are narrowed to 16 bits.
      r.Qty = static_cast<std::int16_t>(l.Qty);
      r.Num = static_cast<std::int16_t>(l.Num);
      // The stored Qty is already scaled, so the rate is 1.
      r.QtyRate = 1;
      r.PartsKind = l.PartsKind;
      r.Price = l.Price;
      r.ACSF = l.ACSF;
      r.ACHF = l.ACHF;
      // Bulletin and memo marks are not stored with the job and are computed afresh here.
      const TDataPartsList::TBulletinMarks b = list_.FindBulletins(r.SecNo, r.PartsNo);
      r.PartsBltn = b.Parts;
      r.SvcBltn = b.Service;
      // The catalogue memo is searched only when no general memo is found; SSType and NoSS still
      // hold their defaults here.
      if (r.PartsNo.size() <= memoWidth)
        r.MemoFlag = list_.FindGeneralMemo(r.SecNo, r.Dcode, r.Qty, r.QtyKey, r.PartsNo) ||
                     list_.FindAnyCatalogMemo(r.PartsNo, r.SSType, r.NoSS);
      recs.push_back(std::move(r));
    }
  } catch (const std::exception& e) {
    // A lookup error aborts while the parts list is still as it was.
    lastError_ = e.what();
    return false;
  }
  // The parts list is replaced only once every line has been built.
  list_.ClearLines();
  for (TPartsRec& r : recs) list_.AppendLine(std::move(r));
  TCurrentJob& job = list_.CurrentJob();
  job.JobNo = h->JobNo;
  job.CustomerCode = h->CustomerCode;
  job.PersonCode = h->PersonCode;
  job.Remark = h->Remark;
  job.UpdateDate = h->UpdateDate;
  return true;
}

}  // namespace tarvo
