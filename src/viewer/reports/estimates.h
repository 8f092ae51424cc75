// The printed estimates of the parts list: TRepEstimate for the home market (job fields and the
// price-date note under the total) and TRepEstimate2 for the other markets (customer fields and
// the tax block under the total). Both are band reports: a title with the header values, a
// column header "Part Name", "Part No", "Ord Qty", "Unit Price", "Amount", "D-Code" repeated on
// every page, one detail per line (a line with quantity 0 prints an amount of 0), "Total" and
// page numbers. An empty list prints the title, the column header and a total of 0.
//
//   TEstimateHeader h = EstimateHeaderOf(top, list);     // the current vehicle and job
//   TRepEstimate2 rep(h, list.Lines(), list.TaxSettings());
//   PrintReport(this, rep, CurrentPrinter());
//
// Amounts are shown in the money format of the user's locale without a currency symbol.
#pragma once

#include "common/report/report.h"
#include "db/money.h"
#include "viewer/core/partsrec.h"
#include "viewer/partslist/taxes.h"

#include <QDate>

#include <string>
#include <vector>

namespace tarvo {

class TDataPartsList;
class TDataTop;

// The values of an estimate's title band.
struct TEstimateHeader {
  std::string Vin;            // as the header shows it (VIN-field mode: as entered)
  std::string ModelCategory;  // model/category display form (home market)
  std::string ModelYear;      // car names and model year, "%s %s" (other markets)
  std::string ExtColour, IntColour;
  // Home market: the current job's.
  std::string CustomerCode, ChargeCode, Remarks;
  // Other markets: the customer and licence plate chosen for this print.
  std::string ZipCode, Address, Tel1, Tel2, CustomerName, LicensePlate;
  QDate Date = QDate::currentDate();
};

// The header values of the current vehicle and job, and the customer and licence plate: the
// vehicle's own when it was found by them, else the one registered for the VIN; when several are
// registered the start-up data module's chooser picks one (none when it is cancelled).
TEstimateHeader EstimateHeaderOf(TDataTop& top, const TDataPartsList& list);

// What both estimates share: the title band is left to each.
class TEstimateReport : public TReport {
public:
  // The sum of Num × Price of the printed lines.
  Money Total() const { return total_; }

protected:
  // Column header, details, "Total", page numbers; the title band comes from the derived report.
  void Build(const std::vector<TPartsRec>& lines);
  // One "label  value" pair of the title at (x, y) in millimetres.
  void Field(double x, double y, double labelWidth, double width, const QString& label, const std::string& value);
  TBand& SummaryBand(double height) { return AddSummary(height); }

  Money total_;
};

class TRepEstimate : public TEstimateReport {
public:
  // priceDateNote: the parts list's price-date note, printed under the total (may be empty).
  TRepEstimate(const TEstimateHeader& header, const std::vector<TPartsRec>& lines, const std::string& priceDateNote);
};

class TRepEstimate2 : public TEstimateReport {
public:
  // The tax block "Tax1", "Tax2", "Total (including Tax)" from the printed total with these
  // settings (ComputeTotals).
  TRepEstimate2(const TEstimateHeader& header, const std::vector<TPartsRec>& lines, const TTaxSettings& taxes);
  const TTotals& Totals() const { return totals_; }

private:
  TTotals totals_;
};

}  // namespace tarvo
