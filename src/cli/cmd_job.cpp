// tarvo job: the saved jobs of the local database as the job screens see them: the job list of a
// search, one job with its lines, and the two export files for the dealer's other systems.
#include "cli/amounts.h"
#include "cli/cli.h"
#include "cli/texttable.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo job list [--number N] [--remark TEXT] [--json]\n"
    "       tarvo job show N [--json]\n"
    "       tarvo job export --dir DIR\n"
    "list: the jobs, newest update first, as the job list shows them: with --number the job of that\n"
    "number (an integer, \"12\" is job 00000012), with --remark those whose remark begins with TEXT.\n"
    "show: the job's header and lines (quantity: the stored catalogue quantity; order quantity;\n"
    "unit price). export: writes JOBLST.MT1 and JOBCTL.MST of every job into DIR in the code page\n"
    "of the market (TARVO_CODEPAGE overrides it).\n"
    "--json prints the list as an array of objects with \"date\", \"job\", \"customer\", \"model\",\n"
    "\"vin\", \"plate\", \"customerCode\", \"personInCharge\", \"partList\" and \"remark\"; a job as an\n"
    "object with its header fields and \"lines\".\n";

constexpr const char* kContext = "tarvo job";

// The job number of a number given on the command line ("12" -> "00000012").
std::optional<std::string> JobNumber(const std::string& text) {
  long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.8lld", v);
  return std::string(buf);
}

int Usage(std::ostream& err, const std::string& what) {
  err << "tarvo job: " << what << '\n' << kUsageText;
  return kUsage;
}

int List(TDataTop& top, TDataJobs& jobs, const std::string& number, const std::string& remark, bool json,
         std::ostream& out) {
  const std::vector<TJobListRow> rows = jobs.SearchJobs(number, remark);
  const bool home = top.Connections().HomeMarket();
  if (json) {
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
    out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
    return kOk;
  }
  if (home) {
    TextTable t({"Date", "Job ID", "VIN", "Customer code", "Person in charge", "Part list", "Remarks"});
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

int Show(TDataTop& top, TDataJobs& jobs, const std::string& number, bool json, std::ostream& out, std::ostream& err) {
  const auto h = jobs.ReadHeader(number);
  if (!h) {
    err << TranslatedText(kContext, QT_TRANSLATE_NOOP("tarvo job", "There is no job %s."), number) << '\n';
    return kFailed;
  }
  const std::vector<TJobLine> lines = jobs.ReadLines(number);
  const bool home = top.Connections().HomeMarket();
  if (json) {
    QJsonArray a;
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
    if (!home) {
      o["plate"] = Q(h->LicensePlate);
      o["customerNumber"] = Q(h->CustomerNo);
    }
    out << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
    return kOk;
  }
  out << "Job ID: " << h->JobNo << "\nUpdated: " << h->UpdateDate << "\nMade: " << h->MadeDate
      << "\nCustomer code: " << h->CustomerCode << "\nPerson in charge: " << h->PersonCode << "\nRemarks: " << h->Remark
      << "\nVIN: " << top.Display().VinText(h->Vin) << "\nCategory: " << h->Category << "\nCatalogue: " << h->CatalogNo
      << "\nCD version: " << h->CdVersion << '\n';
  if (!home) out << "Licence plate: " << h->LicensePlate << "\nCustomer number: " << h->CustomerNo << '\n';
  out << '\n';
  TextTable t({"No", "Section", "D-code", "Part number", "Part name", "Qty", "Ord qty", "Price", "Cat", "Ship"});
  for (const TJobLine& l : lines)
    t.Add({std::to_string(l.LineNo), l.SecNo, l.Dcode, l.PartsNo, l.PartsName, std::to_string(l.Qty),
           std::to_string(l.Num), DecimalText(l.Price), l.ACSF, l.ACHF});
  t.Print(out);
  return kOk;
}

}  // namespace

int RunJob(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, "which job command?");
  if (args[0] == "--help" || args[0] == "-h") {
    out << kUsageText;
    return kOk;
  }
  const std::string action = args[0];
  if (action != "list" && action != "show" && action != "export")
    return Usage(err, "unknown job command '" + action + "'");
  bool json = false;
  std::optional<std::string> number, remark, dir, job;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::optional<std::string>& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--json" && action != "export") {
      json = true;
    } else if (a == "--number" && action == "list") {
      ok = value(number);
    } else if (a == "--remark" && action == "list") {
      ok = value(remark);
    } else if (a == "--dir" && action == "export") {
      ok = value(dir);
    } else if (action == "show" && !job && !a.starts_with("-")) {
      job = a;
    } else {
      ok = false;
    }
    if (!ok) return Usage(err, "bad or incomplete option '" + a + "'");
  }
  if (action == "show" && !job) return Usage(err, "which job?");
  if (action == "export" && !dir) return Usage(err, "--dir DIR is missing");
  std::optional<std::string> jobNo;
  if (job && !(jobNo = JobNumber(*job))) return Usage(err, "the job number '" + *job + "' is no number");

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "job", 0, json, out, err);
  if (const int rc = OpenVehicle(top, session, VehicleOptions{}, false, true, "job", err); rc != kOk) return rc;
  TDataPartsList list(top);
  TDataJobs jobs(top, list);
  try {
    if (action == "list") return List(top, jobs, number.value_or(""), remark.value_or(""), json, out);
    if (action == "show") return Show(top, jobs, *jobNo, json, out, err);
    const TJobExportResult r = jobs.ExportJobs(*dir);
    if (!r.ok) {
      err << r.error << '\n';
      return kFailed;
    }
    out << "Wrote " << (std::filesystem::path(*dir) / "JOBLST.MT1").string() << " and "
        << (std::filesystem::path(*dir) / "JOBCTL.MST").string() << '\n';
    return kOk;
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }
}

}  // namespace tarvo::cli
