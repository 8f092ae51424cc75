// The job export files "JOBLST.MT1" and "JOBCTL.MST": fixed-width records ended by CR LF, in the
// system code page of the market.
//
// JOBLST.MT1, for each job with lines in job number order: the vehicle record "1", characters 4
// to 9 of the VIN right-aligned in 6, the VIN's last 6 characters, category (9), catalogue (6);
// then one record "2" per line: section (6), D-code (6), part number (12), stored quantity
// ("%.3d"), order quantity ("%.2d"), price category (1), unit price ("%6.0f"), part name (30).
// JOBCTL.MST: "1", the number of job headers ("%.4d"), "1"; then for each job of JOBLST.MT1 "2",
// customer code (10), person in charge (5), remark (20), update date "yymmdd", time "000000",
// CD version (6), the sum of the unit prices ("%6.0f") and the number of lines ("%.4d").
// Texts are cut or blank-padded to their width in bytes of the code page (a double-byte
// character is never split); numbers wider than their field are written in full.
#include "viewer/partslist/tdatajobs.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "viewer/core/recordwriter.h"
#include "viewer/startup/connections.h"

#include <map>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

constexpr const char* kContext = "TDataJobs";

// "yymmdd" of "YYYY-MM-DD".
std::string ShortDate(const std::string& iso) {
  if (iso.size() < 10) return std::string(6, ' ');
  return iso.substr(2, 2) + iso.substr(5, 2) + iso.substr(8, 2);
}

std::string Substr(const std::string& s, std::size_t from, std::size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}

}  // namespace

TJobExportResult TDataJobs::BuildExport(std::string& joblst, std::string& jobctl) const {
  TJobExportResult result;
  joblst.clear();
  jobctl.clear();
  const std::string codePage = platform::SystemCodePage(top_.Env().SIMUKE);
  TRecordWriter list(codePage, joblst), control(codePage, jobctl);
  std::string jobNo;  // the job being written, for the message
  try {
    const db::Database& local = top_.Connections().LocalDB();
    const db::Table headers = local.table(tbl::BTCEJB1);
    control.Raw("1");
    control.Number(headers.count(), 4);
    control.Raw("1");
    control.End();
    // The lines of every job, read in one pass in key order (job, line).
    std::map<std::string, std::vector<TJobLine>> lines;
    local.table(tbl::BTCEJB2).forEach(db::Select::on(idx::PK), [&](const db::Record& r) {
      TJobLine l;
      l.SecNo = r.text(fld::XC26PSNO);
      l.Dcode = r.text(fld::XC20DCOD);
      l.PartsNo = r.text(fld::XC26PN30);
      l.Qty = static_cast<int>(r.integer(fld::XC26QTY2));
      l.Num = static_cast<int>(r.integer(fld::XC26EQT2));
      l.ACSF = r.text(fld::XC26ACSF);
      l.Price = r.money(fld::XC26HNKK);
      l.PartsName = r.text(fld::XC26PRNM);
      lines[r.text(fld::XC26JBNO)].push_back(std::move(l));
      return true;
    });
    headers.forEach(db::Select::on(idx::PK), [&](const db::Record& r) {
      jobNo = r.text(fld::XC26JBNO);
      const auto it = lines.find(jobNo);
      if (it == lines.end()) return true;
      const std::string vin = r.text(fld::VIN);
      list.Raw("1");
      list.Text(Substr(vin, 3, 6), 6, false);
      list.Text(vin.size() > 6 ? vin.substr(vin.size() - 6) : vin, 6, false);
      list.Text(r.text(fld::XC26AKAR), 9);
      list.Text(r.text(fld::XC26GPCG), 6);
      list.End();
      Money sum;
      for (const TJobLine& l : it->second) {
        list.Raw("2");
        list.Text(l.SecNo, 6);
        list.Text(l.Dcode, 6);
        list.Text(l.PartsNo, 12);
        list.Number(l.Qty, 3);
        list.Number(l.Num, 2);
        list.Text(l.ACSF, 1, false);
        list.Amount(l.Price);
        list.Text(l.PartsName, 30);
        list.End();
        sum += l.Price;
      }
      control.Raw("2");
      control.Text(r.text(fld::XTOKUICD), 10);
      control.Text(r.text(fld::XC26ETAN), 5);
      control.Text(r.text(fld::XC26KJ20), 20);
      control.Raw(ShortDate(r.text(fld::XC26UPTM)));
      control.Raw("000000");
      control.Text(r.text(fld::XC26CVER), 6);
      control.Amount(sum);
      control.Number(static_cast<long long>(it->second.size()), 4);
      control.End();
      return true;
    });
  } catch (const TUnwritableCharacter& u) {
    result.error = TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataJobs", "Job %s cannot be exported:"), jobNo) + " " +
                   TranslatedText(kContext,
                                  QT_TRANSLATE_NOOP("TDataJobs",
                                                    "the character \"%s\" cannot be written in the "
                                                    "code page of the export files."),
                                  u.character) +
                   " (" + codePage + ")";
    return result;
  } catch (const platform::CodePageError& e) {
    result.error = e.what();
    return result;
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  result.ok = true;
  return result;
}

TJobExportResult TDataJobs::ExportJobs(const std::filesystem::path& folder) const {
  std::string joblst, jobctl;
  TJobExportResult r = BuildExport(joblst, jobctl);
  if (!r.ok) return r;
  std::string error;
  // Both files or neither: the dealer's system reads them as a pair.
  if (!platform::WriteFilesReplacing({{folder / "JOBLST.MT1", joblst}, {folder / "JOBCTL.MST", jobctl}}, &error)) {
    r.ok = false;
    r.error = error;
  }
  return r;
}

}  // namespace tarvo
