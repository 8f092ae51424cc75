// tarvo estimate: the market's printed estimate of a parts list as PDF: of a saved job (its
// vehicle, job fields and lines), or of lines from a file in the input format of `tarvo price`
// (priced the same way) with the header of the vehicle given.
#include "cli/amounts.h"
#include "cli/cli.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/reports/estimates.h"
#include "viewer/reports/printtext.h"
#include "viewer/startup/tdatatop.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>

#include <memory>
#include <ostream>
#include <sstream>

namespace tarvo::cli {

int RunPrice(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo estimate (--job N | --lines FILE [vehicle options | --catalogue NO --cd ID])\n"
    "                      --pdf FILE [--copies N] [--json]\n"
    "Writes the printed estimate of the market (home market: job fields and the price-date note;\n"
    "other markets: customer fields and the tax block) as PDF. --job: the saved job N with its\n"
    "vehicle and its lines as they were saved. --lines: the lines come from FILE (\"-\":\n"
    "standard input) in the input format of tarvo price (PARTNO,QTY[,PRICE] per line or a JSON\n"
    "array), priced as tarvo price prices them; the header comes from the vehicle. --copies prints\n"
    "the estimate that many times, one after the other. --json prints one object with \"pdf\",\n"
    "\"pages\", \"copies\", \"lines\", \"total\" and, outside the home market, \"tax1\", \"tax2\" and\n"
    "\"totalIncludingTax\".\n";


// The estimate of the saved job jobNo, or of the lines given (with the vehicle of the options).
int Estimate(const std::string& jobNo, std::vector<TPartsRec> lines, const VehicleOptions& options,
             const std::string& pdf, int copies, bool json, std::ostream& out, std::ostream& err) {
  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "estimate", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, true, "estimate", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  try {
    TDataPartsList list(top);
    if (!jobNo.empty()) {
      TDataJobs jobs(top, list);
      if (!jobs.LoadJob(jobNo)) {
        err << TranslatedText("TFormJobList", QT_TRANSLATE_NOOP("TFormJobList", "Failed to read Job."))
            << (jobs.LastError().empty() ? "" : " " + jobs.LastError()) << '\n';
        return kFailed;
      }
      lines = list.Lines();
    }
    const TEstimateHeader header = EstimateHeaderOf(top, list);
    std::unique_ptr<TEstimateReport> report;
    TTotals totals;
    if (list.HomeMarket()) {
      report = std::make_unique<TRepEstimate>(header, lines, list.PriceDateNote());
    } else {
      if (!list.Japan()) list.LoadTaxSettings();
      auto rep = std::make_unique<TRepEstimate2>(header, lines, list.TaxSettings());
      totals = rep->Totals();
      report = std::move(rep);
    }
    UseReportPaper(*report, top.Env());
    QPdfWriter writer(Q(pdf));
    writer.setCreator(QStringLiteral("tarvo"));
    writer.setResolution(300);
    if (!report->Print(writer, copies)) {
      err << "tarvo estimate: cannot write " << pdf << '\n';
      return kFailed;
    }
    const int pages = report->PageCount();
    if (json) {
      QJsonObject o{{"pdf", Q(pdf)},
                    {"pages", pages},
                    {"copies", copies},
                    {"lines", static_cast<int>(lines.size())},
                    {"total", Q(DecimalText(report->Total()))}};
      if (!list.HomeMarket()) {
        o["tax1"] = Q(DecimalText(totals.Tax1));
        o["tax2"] = Q(DecimalText(totals.Tax2));
        o["totalIncludingTax"] = Q(DecimalText(totals.Total));
      }
      out << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
    } else {
      out << "Estimate of " << lines.size() << (lines.size() == 1 ? " line" : " lines") << ", total "
          << DecimalText(report->Total()) << ": " << pages << (pages == 1 ? " page" : " pages")
          << (copies > 1 ? " x " + std::to_string(copies) + " copies" : "") << " written to " << pdf << '\n';
    }
  } catch (const std::exception& ex) {
    err << ex.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace

int RunEstimate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  std::vector<std::string> vehicleArgs;  // handed to the pricing as they are
  std::string linesFile, pdf, jobNo;
  int copies = 1;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return !target.empty();
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--json")
      json = true;
    else if (a == "--lines")
      ok = value(linesFile);
    else if (a == "--job")
      ok = value(jobNo);
    else if (a == "--pdf")
      ok = value(pdf);
    else if (a == "--copies") {
      std::string n;
      ok = value(n) && n.find_first_not_of("0123456789") == std::string::npos && n.size() < 4;
      if (ok) copies = std::stoi(n);
      ok = ok && copies >= 1;
    } else {
      const std::size_t first = i;
      ok = options.Take(args, i).value_or(false);
      if (ok)
        vehicleArgs.insert(vehicleArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(first),
                           args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (!ok) {
      err << "tarvo estimate: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }
  if (linesFile.empty() == jobNo.empty() || pdf.empty() || (!jobNo.empty() && !vehicleArgs.empty())) {
    err << "tarvo estimate: --pdf and either --job or --lines (with the vehicle) are required\n" << kUsageText;
    return kUsage;
  }
  // A job number as typed ("12") is the stored "00000012".
  if (!jobNo.empty() && jobNo.size() < 8 && jobNo.find_first_not_of("0123456789") == std::string::npos)
    jobNo.insert(0, 8 - jobNo.size(), '0');
  if (!jobNo.empty()) return Estimate(jobNo, {}, options, pdf, copies, json, out, err);

  // The lines, priced as tarvo price does it.
  std::vector<std::string> priceArgs{linesFile};
  priceArgs.insert(priceArgs.end(), vehicleArgs.begin(), vehicleArgs.end());
  priceArgs.push_back("--json");
  std::ostringstream priced;
  if (const int rc = RunPrice(priceArgs, priced, err); rc != kOk) {
    out << priced.str();  // the vehicles to choose from, when the options leave a choice
    return rc;
  }
  const QJsonObject pricedJson = QJsonDocument::fromJson(QByteArray::fromStdString(priced.str())).object();
  std::vector<TPartsRec> lines;
  for (const QJsonValue& v : pricedJson["lines"].toArray()) {
    const QJsonObject o = v.toObject();
    TPartsRec l;
    l.PartsNo = o["partNumber"].toString().toStdString();
    l.Num = static_cast<std::int16_t>(o["quantity"].toInt());
    l.Price = Money::parse(o["price"].toString().toStdString()).value_or(Money());
    l.ACSF = o["priceCategory"].toString().toStdString();
    l.ACHF = o["directShipment"].toString().toStdString();
    l.PartsKind = o["partsKind"].toString().toStdString();
    lines.push_back(std::move(l));
  }

  return Estimate({}, lines, options, pdf, copies, json, out, err);
}

}  // namespace tarvo::cli
