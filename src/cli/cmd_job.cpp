// tarvo job: the saved jobs of the local database as the job screens see them: the job list of a
// search, one job with its lines, and the two export files for the dealer's other systems.
#include "cli/amounts.h"
#include "cli/call.h"
#include "cli/texttable.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

// This is the translation context of the job messages, and it matches the context given to
// QT_TRANSLATE_NOOP so the marked text is found under it.
constexpr const char* kContext = "tarvo job";

// The job number of a number given on the command line ("12" -> "00000012").
std::optional<std::string> JobNumber(const std::string& text) {
  long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars takes no leading blanks or '+', and the end-pointer check refuses trailing text, so
  // "12a", " 12" and "+12" fail, as do negatives and values beyond long long.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0) return std::nullopt;
  char buf[32];
  // The precision in %.8lld pads with zeros to at least eight digits: 12 gives "00000012", while a
  // nine-digit number keeps all nine.
  std::snprintf(buf, sizeof buf, "%.8lld", v);
  return std::string(buf);
}

int List(TDataTop& top, TDataJobs& jobs, const std::string& number, const std::string& remark, const Call& call) {
  std::ostream& out = call.out;
  const std::vector<TJobListRow> rows = jobs.SearchJobs(number, remark);
  // Outside the home market each row also carries customer name, model and licence plate, and in
  // the home market these are left out of both the JSON and the table.
  const bool home = top.Connections().HomeMarket();
  if (call.json) {
    QJsonArray a;
    for (const TJobListRow& r : rows) {
      QJsonObject o{{"date", Q(r.Date)},
                    {"job", Q(r.JobNo)},
                    {"vin", Q(r.Vin)},
                    {"customerCode", Q(r.CustomerCode)},
                    {"personInCharge", Q(r.PersonCode)},
                    {"partList", r.HasLines},
                    {"remark", Q(r.Remark)}};
      if (!home) {
        o["customer"] = Q(r.CustomerName);
        o["model"] = Q(r.CatalogueName);
        o["plate"] = Q(r.LicensePlate);
      }
      a.append(o);
    }
    return call.PrintJson(a);
  }
  if (home) {
    TextTable t({"Date", "Job ID", "VIN", "Customer code", "Person in charge", "Part list", "Remarks"});
    // The table shows the VIN through the display formatting, while the JSON keeps it as stored.
    for (const TJobListRow& r : rows)
      t.Add({r.Date, r.JobNo, top.Display().VinText(r.Vin), r.CustomerCode, r.PersonCode, r.HasLines ? "Yes" : "No",
             r.Remark});
    t.Print(out);
  } else {
    TextTable t({"Date", "Job ID", "Customer", "Model year", "VIN", "Licence plate", "Person in charge", "Part list",
                 "Remarks"});
    for (const TJobListRow& r : rows)
      t.Add({r.Date, r.JobNo, r.CustomerName, r.CatalogueName, top.Display().VinText(r.Vin), r.LicensePlate,
             r.PersonCode, r.HasLines ? "Yes" : "No", r.Remark});
    t.Print(out);
  }
  return kOk;
}

int Show(TDataTop& top, TDataJobs& jobs, const std::string& number, const Call& call) {
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  const auto h = jobs.ReadHeader(number);
  // A missing header is reported on the error output with kFailed, and the job's lines are then
  // not read.
  if (!h) {
    err << TranslatedText(kContext, QT_TRANSLATE_NOOP("tarvo job", "There is no job %s."), number) << '\n';
    return kFailed;
  }
  const std::vector<TJobLine> lines = jobs.ReadLines(number);
  const bool home = top.Connections().HomeMarket();
  if (call.json) {
    QJsonArray a;
    // Prices go out as DecimalText strings rather than JSON numbers, so the JSON holds the same
    // text the table prints.
    for (const TJobLine& l : lines)
      a.append(QJsonObject{{"line", l.LineNo},
                           {"section", Q(l.SecNo)},
                           {"dcode", Q(l.Dcode)},
                           {"partNumber", Q(l.PartsNo)},
                           {"partName", Q(l.PartsName)},
                           {"quantityKey", Q(l.QtyKey)},
                           {"quantity", l.Qty},
                           {"orderQuantity", l.Num},
                           {"partKind", Q(l.PartsKind)},
                           {"price", Q(DecimalText(l.Price))},
                           {"priceCategory", Q(l.ACSF)},
                           {"directShipment", Q(l.ACHF)}});
    QJsonObject o{{"job", Q(h->JobNo)},
                  {"customerCode", Q(h->CustomerCode)},
                  {"personInCharge", Q(h->PersonCode)},
                  {"remark", Q(h->Remark)},
                  {"vin", Q(h->Vin)},
                  {"category", Q(h->Category)},
                  {"catalogue", Q(h->CatalogNo)},
                  {"cdVersion", Q(h->CdVersion)},
                  {"updated", Q(h->UpdateDate)},
                  {"made", Q(h->MadeDate)},
                  {"lines", a}};
    // Licence plate and customer number are added only outside the home market, in the JSON here
    // and in the text header below.
    if (!home) {
      o["plate"] = Q(h->LicensePlate);
      o["customerNumber"] = Q(h->CustomerNo);
    }
    return call.PrintJson(o);
  }
  out << "Job ID: " << h->JobNo << "\nUpdated: " << h->UpdateDate << "\nMade: " << h->MadeDate
      << "\nCustomer code: " << h->CustomerCode << "\nPerson in charge: " << h->PersonCode << "\nRemarks: " << h->Remark
      << "\nVIN: " << top.Display().VinText(h->Vin) << "\nCategory: " << h->Category << "\nCatalogue: " << h->CatalogNo
      << "\nCD version: " << h->CdVersion << '\n';
  if (!home) out << "Licence plate: " << h->LicensePlate << "\nCustomer number: " << h->CustomerNo << '\n';
  out << '\n';
  // Cat and Ship are the price category and direct-shipment fields, which the JSON calls
  // priceCategory and directShipment.
  TextTable t({"No", "Section", "D-code", "Part number", "Part name", "Qty", "Ord qty", "Price", "Cat", "Ship"});
  for (const TJobLine& l : lines)
    t.Add({std::to_string(l.LineNo), l.SecNo, l.Dcode, l.PartsNo, l.PartsName, std::to_string(l.Qty),
           std::to_string(l.Num), DecimalText(l.Price), l.ACSF, l.ACHF});
  t.Print(out);
  return kOk;
}

// A search field as the job list takes it from its box: blanks around dropped.
std::string AsTyped(const std::string& text) { return Q(text).trimmed().toStdString(); }

// Runs work on the job register of the local database, opened as the job screens open it.
template <typename Work>
int WithJobs(const Call& call, Work work) {
  TopSession session(call);
  // If the session fails to open, its exit code is returned and work never runs.
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataPartsList list(session.top);
  // TDataJobs is given the parts list as well as the top. Because it is declared after the list,
  // it is destroyed before it.
  TDataJobs jobs(session.top, list);
  return work(session.top, jobs);
}

}  // namespace

int RunJobList(Call& call) {
  return WithJobs(call, [&](TDataTop& top, TDataJobs& jobs) {
    // Both filters are trimmed, so "  12 " searches for "12", and an absent option gives an empty
    // filter.
    return List(top, jobs, AsTyped(call.Value("--number")), AsTyped(call.Value("--remark")), call);
  });
}

int RunJobShow(Call& call) {
  const std::string& job = call.operands.front();
  // The operand is checked before any database is opened, so a bad job number costs no session.
  const std::optional<std::string> jobNo = JobNumber(job);
  if (!jobNo) return call.Usage("the job number '" + job + "' is no number");
  return WithJobs(call, [&](TDataTop& top, TDataJobs& jobs) { return Show(top, jobs, *jobNo, call); });
}

int RunJobExport(Call& call) {
  // Only the presence of --dir is checked, and its value is taken as it stands.
  if (!call.Has("--dir")) return call.Usage("--dir DIR is missing");
  const std::filesystem::path dir = call.Value("--dir");
  return WithJobs(call, [&](TDataTop&, TDataJobs& jobs) {
    const TJobExportResult r = jobs.ExportJobs(dir);
    if (!r.ok) {
      // An export failure prints the module's error text without the call prefix and returns
      // kFailed.
      call.err << r.error << '\n';
      return kFailed;
    }
    // The two paths printed are the fixed names JOBLST.MT1 and JOBCTL.MST joined to --dir.
    call.out << "Wrote " << (dir / "JOBLST.MT1").string() << " and " << (dir / "JOBCTL.MST").string() << '\n';
    return kOk;
  });
}

}  // namespace tarvo::cli
