// tarvo estimate: the market's printed estimate of a parts list as PDF: of a saved job (its
// vehicle, job fields and lines), or of lines from a file in the input format of `tarvo price`
// (priced the same way) with the header of the vehicle given.
#include "cli/amounts.h"
#include "cli/call.h"
#include "cli/joblines.h"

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

// Declared here so ReadPricedLines can run the price command in the same process.
int RunPrice(Call& call);

namespace {

// The estimate of the saved job jobNo, or of the lines given (with the vehicle of the options).
int Estimate(const Call& call, const std::string& jobNo, std::vector<TPartsRec> lines, const std::string& pdf,
             int copies) {
  // With a job number, the job's lines replace the lines passed in. The header comes from the top
  // module and the parts list either way.
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  TDataPartsList list(top);
  if (!jobNo.empty()) {
    if (const int rc = LoadJobLines(call, top, list, jobNo); rc != kOk) return rc;
    lines = list.Lines();
  }
  const TEstimateHeader header = EstimateHeaderOf(top, list);
  std::unique_ptr<TEstimateReport> report;
  TTotals totals;
  // The home market prints with the price date note and no tax totals. Other markets print with
  // tax settings, which are loaded unless the market is Japan.
  if (list.HomeMarket()) {
    report = std::make_unique<TRepEstimate>(header, lines, list.PriceDateNote());
  } else {
    if (!list.Japan()) list.LoadTaxSettings();
    auto rep = std::make_unique<TRepEstimate2>(header, lines, list.TaxSettings());
    // Totals are read through rep before ownership moves into report.
    totals = rep->Totals();
    report = std::move(rep);
  }
  UseReportPaper(*report, top.Env());
  QPdfWriter writer(Q(pdf));
  writer.setCreator(QStringLiteral("tarvo"));
  writer.setResolution(300);
  // Prints the requested number of copies into the PDF. A failed write gives kFailed.
  if (!report->Print(writer, copies)) {
    err << call.Prefix() << "cannot write " << pdf << '\n';
    return kFailed;
  }
  const int pages = report->PageCount();
  if (call.json) {
    QJsonObject o{{"pdf", Q(pdf)},
                  {"pages", pages},
                  {"copies", copies},
                  {"lines", static_cast<int>(lines.size())},
                  {"total", Q(DecimalText(report->Total()))}};
    // Tax fields are added only outside the home market, since only that branch fills totals.
    if (!list.HomeMarket()) {
      o["tax1"] = Q(DecimalText(totals.Tax1));
      o["tax2"] = Q(DecimalText(totals.Tax2));
      o["totalIncludingTax"] = Q(DecimalText(totals.Total));
    }
    call.PrintJson(o);
  } else {
    out << "Estimate of " << lines.size() << (lines.size() == 1 ? " line" : " lines") << ", total "
        << DecimalText(report->Total()) << ": " << pages << (pages == 1 ? " page" : " pages")
        << (copies > 1 ? " x " + std::to_string(copies) + " copies" : "") << " written to " << pdf << '\n';
  }
  return kOk;
}

}  // namespace

// Runs the price command with the same vehicle options, JSON output and the file as its only
// operand, capturing its output. The "lines" array is then rebuilt into parts records. A missing
// or unreadable price becomes a zero Money, and the quantity is narrowed to 16 bits.
int ReadPricedLines(const Call& call, const std::string& file, std::vector<TPartsRec>& lines) {
  std::ostringstream priced;
  Call price(call.command, priced, call.err);
  price.vehicle = call.vehicle;
  price.json = true;
  price.operands = {file};
  // On failure the captured output is passed on, together with the price command's return code.
  if (const int rc = RunPrice(price); rc != kOk) {
    call.out << priced.str();  // the vehicles to choose from, when the options leave a choice
    return rc;
  }
  // Output that does not parse as a JSON object yields an empty object, so no lines are read and
  // kOk is still returned.
  const QJsonObject pricedJson = QJsonDocument::fromJson(QByteArray::fromStdString(priced.str())).object();
  lines.clear();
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
  return kOk;
}

// Requires --pdf and exactly one of --job or --lines. --copies defaults to 1.
int RunEstimate(Call& call) {
  const std::string linesFile = call.Value("--lines"), pdf = call.Value("--pdf");
  std::string jobNo = call.Value("--job");
  for (const char* option : {"--lines", "--job", "--pdf"})
    if (call.Has(option) && call.Value(option).empty()) return call.BadOption(option);
  const std::string n = call.Has("--copies") ? call.Value("--copies") : "1";
  // Only 1 to 3 digits with a value of at least 1 are accepted, so "0" and "1000" are rejected and
  // "007" gives 7. The digit and length checks run first, so stoi only ever sees a short digit
  // string and cannot throw.
  if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() >= 4 || std::stoi(n) < 1)
    return call.BadOption("--copies");
  const int copies = std::stoi(n);
  // Vehicle options are refused together with --job, because the job supplies its own vehicle.
  if (linesFile.empty() == jobNo.empty() || pdf.empty() || (!jobNo.empty() && call.vehicle.AnyGiven()))
    return call.Usage("--pdf and either --job or --lines (with the vehicle) are required");
  // A job number as typed ("12") is the stored "00000012".
  if (!jobNo.empty()) return Estimate(call, StoredJobNumber(jobNo), {}, pdf, copies);

  std::vector<TPartsRec> lines;
  if (const int rc = ReadPricedLines(call, linesFile, lines); rc != kOk) return rc;
  return Estimate(call, {}, lines, pdf, copies);
}

}  // namespace tarvo::cli
