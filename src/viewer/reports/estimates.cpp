/*
 * Builds the two printed quotations of a parts list and the header values they show.
 * EstimateHeaderOf gathers the current job's vehicle fields and, for a vehicle with a VIN, a
 * licence plate and a customer, asking the resolver's chooser when several are registered. Each
 * report constructor fills its own title band with Field calls and then calls the shared Build for
 * the column header, one detail per line, the Total summary and the page footer. It then appends
 * its own summary bands, so those print below the total. Build sets total_, and TRepEstimate2
 * reads it for its tax block.
 */
#include "viewer/reports/estimates.h"

#include "viewer/core/moneytext.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QCoreApplication>
#include <QLocale>

namespace tarvo {

namespace {

QString M(Money m) { return Q(MoneyText(m)); }
std::string Trimmed(const std::string& s) { return Q(s).trimmed().toStdString(); }

// Translates in the "TRepEstimate" context, the same context the labels marked with
// QT_TRANSLATE_NOOP below are extracted under, so they are found at print time.
QString Text(const char* source) { return QCoreApplication::translate("TRepEstimate", source); }

// Columns of the column header and the details (millimetres).
struct Column {
  // Left edge and width in millimetres from the band's left edge; align is a Qt alignment flag
  // set.
  double x, width;
  int align;
};
// Neighbouring columns leave a small gap: kName ends at 58 and kNumber starts at 59; kAmount ends
// at 166 and kDcode starts at 169.
constexpr Column kName{0, 58, Qt::AlignLeft | Qt::AlignVCenter};
constexpr Column kNumber{59, 35, Qt::AlignLeft | Qt::AlignVCenter};
constexpr Column kQty{94, 16, Qt::AlignRight | Qt::AlignVCenter};
constexpr Column kUnit{111, 26, Qt::AlignRight | Qt::AlignVCenter};
constexpr Column kAmount{138, 28, Qt::AlignRight | Qt::AlignVCenter};
constexpr Column kDcode{169, 17, Qt::AlignLeft | Qt::AlignVCenter};

void Put(TBand& band, const Column& c, const QString& text, bool bold = false) {
  band.Text(c.x, c.width, text, c.align, 1.0, bold);
}

// TRepEstimate2 adds 4 to this because its last field row reaches exactly this height.
constexpr double kTitleHeight = 58;  // both titles
constexpr double kRow = 6;           // one detail

}  // namespace

TEstimateHeader EstimateHeaderOf(TDataTop& top, const TDataPartsList& list) {
  const TJobRec& job = top.Vehicle().Job();
  TEstimateHeader h;
  const TCurrentJob& current = list.CurrentJob();
  h.CustomerCode = current.CustomerCode;
  h.ChargeCode = current.PersonCode;
  h.Remarks = current.Remark;
  h.Vin = top.Display().VinText(job.Vin);
  h.ModelCategory = CategoryDisplay(job.Category);
  h.ModelYear = job.CarNames + ' ' + job.ModelYear;
  h.ExtColour = job.ExtColour;
  h.IntColour = job.IntColour;
  // Without a VIN the lookups below are skipped, so licence plate and customer fields stay empty.
  if (job.Vin.empty()) return h;
  TChooser* chooser = top.Resolver().Chooser();
  // Licence plate: the vehicle's own, else the one registered for the VIN (chosen from the list
  // when there are several; none when the choice is cancelled).
  if (!Trimmed(job.LicensePlate).empty()) {
    // An all-blank plate on the job counts as none, so the plate registered for the VIN is looked
    // up instead.
    h.LicensePlate = Trimmed(job.LicensePlate);
  } else if (top.Connections().HasLicensePlates()) {
    if (const auto plate = top.Resolver().FindLicencePlatesOfVin(job.Vin)) {
      h.LicensePlate = Trimmed(plate->LicensePlate);
    } else if (const auto& plates = top.HitLists().LicenseHits(); chooser && plates.size() > 1) {
      const int i = chooser->ChooseLicensePlate(h.Vin, plates);
      // A cancelled choice, or any index outside the list such as -1, leaves the plate empty.
      if (i >= 0 && i < static_cast<int>(plates.size()))
        h.LicensePlate = Trimmed(plates[static_cast<std::size_t>(i)].LicensePlate);
    }
  }
  // Customer: the vehicle's own, else the one registered for the VIN, chosen the same way.
  std::optional<TCustomerHitRec> customer;
  if (!job.CustomerNo.empty()) {
    // A customer number on the job is looked up directly; if that finds nothing the customer
    // fields stay empty and no VIN lookup follows.
    customer = top.Resolver().GetCustomer(job.CustomerNo);
  } else if (top.Connections().HasCustomers()) {
    customer = top.Resolver().FindCustomersOfVin(job.Vin);
    if (const auto& customers = top.HitLists().CustomerHits(); !customer && chooser && customers.size() > 1) {
      const int i = chooser->ChooseCustomer(h.Vin, customers);
      if (i >= 0 && i < static_cast<int>(customers.size())) customer = customers[static_cast<std::size_t>(i)];
    }
  }
  if (customer) {
    h.ZipCode = customer->PostCode;
    h.Address = customer->Address;
    h.Tel1 = customer->Tel1;
    h.Tel2 = customer->Tel2;
    // Trimmed last and first names joined by one space: "Smith " and " Ann" give "Smith Ann"; two
    // blank names give a single space.
    h.CustomerName = Trimmed(customer->LastName) + ' ' + Trimmed(customer->FirstName);
  }
  return h;
}

// Puts a bold label in a 6 mm high box at (x, y) and the value in the rest of width, underlined at
// y + 6 and stopping 2 mm short. With x 0, labelWidth 34 and width 90: label 0–34, value 34–90,
// line from 34 with length 54.
void TEstimateReport::Field(double x, double y, double labelWidth, double width, const QString& label,
                            const std::string& value) {
  TBand& t = Title();
  t.texts.push_back(TBandText{QRectF(x, y, labelWidth, 6), label, Qt::AlignLeft | Qt::AlignVCenter, 1.0, true, false});
  t.texts.push_back(TBandText{QRectF(x + labelWidth, y, width - labelWidth, 6), Q(value),
                              Qt::AlignLeft | Qt::AlignVCenter, 1.0, false, false});
  t.HLine(x + labelWidth, width - labelWidth - 2, y + 6);
}

void TEstimateReport::Build(const std::vector<TPartsRec>& lines) {
  TBand& header = ColumnHeader();
  // The rules at 0.5 and 7.5 frame the bold labels inside the 8 mm band.
  header.height = 8;
  Put(header, kName, QCoreApplication::translate("TRepEstimate", "Part Name"), true);
  Put(header, kNumber, QCoreApplication::translate("TRepEstimate", "Part No"), true);
  Put(header, kQty, QCoreApplication::translate("TRepEstimate", "Ord Qty"), true);
  Put(header, kUnit, QCoreApplication::translate("TRepEstimate", "Unit Price"), true);
  Put(header, kAmount, QCoreApplication::translate("TRepEstimate", "Amount"), true);
  Put(header, kDcode, QCoreApplication::translate("TRepEstimate", "D-Code"), true);
  header.HLine(0, Width(), 0.5);
  header.HLine(0, Width(), 7.5);

  // total_ starts at zero and adds Price × Num of each line in order, so an empty list prints a
  // total of 0 and a line with quantity 0 adds nothing.
  total_ = Money();
  for (const TPartsRec& line : lines) {
    const Money amount = line.Price * line.Num;
    total_ += amount;
    TBand& d = AddDetail(kRow);
    // Each column's position comes from its Column, not from the order of the Put calls, so the
    // D-code still prints in the last column.
    Put(d, kDcode, Q(DCodeDisplay(line.Dcode)));
    Put(d, kName, Q(line.PartsName));
    Put(d, kNumber, Q(PartNumberDisplay(line.PartsNo)));
    Put(d, kQty, QString::number(line.Num));
    Put(d, kUnit, M(line.Price));
    Put(d, kAmount, M(amount));
  }

  // The rule at 1 mm separates the details; "Total" sits in the unit-price column and the sum in
  // the amount column, both bold.
  TBand& sum = AddSummary(9);
  sum.HLine(0, Width(), 1);
  sum.texts.push_back(TBandText{QRectF(kUnit.x, 2, kUnit.width, 7),
                                QCoreApplication::translate("TRepEstimate", "Total"), kUnit.align, 1.0, true, false});
  sum.texts.push_back(TBandText{QRectF(kAmount.x, 2, kAmount.width, 7), M(total_), kAmount.align, 1.0, true, false});

  TBand& footer = PageFooter();
  footer.height = 6;
  footer.PageNumber(0, Width(), QCoreApplication::translate("TRepEstimate", "Page : "));
}

// Home-market quotation. It has a centred title at twice the size, a yy/MM/dd date at the right
// and job fields in two half-width columns, with the price-date note after the total.
TRepEstimate::TRepEstimate(const TEstimateHeader& h, const std::vector<TPartsRec>& lines,
                           const std::string& priceDateNote) {
  TBand& t = Title();
  t.height = kTitleHeight;
  t.texts.push_back(TBandText{QRectF(0, 0, Width(), 14), QCoreApplication::translate("TRepEstimate", "Quotation"),
                              Qt::AlignCenter, 2.0, true, false});
  // Starts 30 mm left of the centre so the 60 mm rule is centred under the title.
  t.HLine(Width() / 2 - 30, 60, 14);
  t.texts.push_back(TBandText{QRectF(Width() - 50, 16, 50, 6), h.Date.toString(QStringLiteral("yy/MM/dd")),
                              Qt::AlignRight | Qt::AlignVCenter, 1.0, false, false});
  const double half = Width() / 2;
  Field(0, 24, 34, half, QCoreApplication::translate("TRepEstimate", "VIN"), h.Vin);
  Field(0, 31, 34, half, QCoreApplication::translate("TRepEstimate", "Model Category"), h.ModelCategory);
  Field(0, 38, 34, half, QCoreApplication::translate("TRepEstimate", "Exterior Color"), h.ExtColour);
  Field(0, 45, 34, half, QCoreApplication::translate("TRepEstimate", "Interior Color"), h.IntColour);
  Field(half, 24, 34, half, QCoreApplication::translate("TRepEstimate", "Customer Code"), h.CustomerCode);
  Field(half, 31, 34, half, QCoreApplication::translate("TRepEstimate", "Charge Code"), h.ChargeCode);
  Field(half, 38, 34, half, QCoreApplication::translate("TRepEstimate", "Remarks"), h.Remarks);
  Build(lines);
  // Added after Build, so the note prints under the Total band; an empty note still takes a 7 mm
  // band.
  TBand& note = AddSummary(7);
  note.Text(0, Width(), Q(priceDateNote), Qt::AlignRight | Qt::AlignVCenter);
}

// Quotation for the other markets, with customer and vehicle fields and the tax block after the
// total.
TRepEstimate2::TRepEstimate2(const TEstimateHeader& h, const std::vector<TPartsRec>& lines, const TTaxSettings& taxes) {
  TBand& t = Title();
  t.height = kTitleHeight;
  t.texts.push_back(TBandText{QRectF(0, 0, Width(), 14), QCoreApplication::translate("TRepEstimate", "Quotation"),
                              Qt::AlignCenter, 2.0, true, false});
  t.HLine(Width() / 2 - 30, 60, 14);
  t.texts.push_back(TBandText{QRectF(Width() - 60, 16, 20, 6), QCoreApplication::translate("TRepEstimate", "Date"),
                              Qt::AlignLeft | Qt::AlignVCenter, 1.0, true, false});
  // Locale short date format with a bold "Date" label, where TRepEstimate uses a fixed pattern.
  t.texts.push_back(TBandText{QRectF(Width() - 40, 16, 40, 6), QLocale().toString(h.Date, QLocale::ShortFormat),
                              Qt::AlignRight | Qt::AlignVCenter, 1.0, false, false});
  const double half = Width() / 2;
  Field(0, 24, 34, half, QCoreApplication::translate("TRepEstimate", "Customer Name"), h.CustomerName);
  Field(0, 31, 34, half, QCoreApplication::translate("TRepEstimate", "Zip code"), h.ZipCode);
  Field(0, 38, 34, half, QCoreApplication::translate("TRepEstimate", "Address"), h.Address);
  Field(0, 45, 34, half, QCoreApplication::translate("TRepEstimate", "Tel No1."), h.Tel1);
  Field(0, 52, 34, half, QCoreApplication::translate("TRepEstimate", "Tel No2."), h.Tel2);
  // Labels in the right column get 36 mm instead of 34 for the longer captions.
  Field(half, 24, 36, half, QCoreApplication::translate("TRepEstimate", "License Plate No."), h.LicensePlate);
  Field(half, 31, 36, half, QCoreApplication::translate("TRepEstimate", "VIN"), h.Vin);
  Field(half, 38, 36, half, QCoreApplication::translate("TRepEstimate", "Model Year"), h.ModelYear);
  Field(half, 45, 36, half, QCoreApplication::translate("TRepEstimate", "Exterior Color"), h.ExtColour);
  Field(half, 52, 36, half, QCoreApplication::translate("TRepEstimate", "Interior Color"), h.IntColour);
  // The last field row starts at y 52 and its underline lies at 58, exactly kTitleHeight, so 4 mm
  // more leaves a gap above the column header.
  t.height = kTitleHeight + 4;
  Build(lines);
  // The taxes of the printed sum, as the parts list computes them.
  TPartsRec whole;
  // A single line of quantity 1 priced at the printed total, so ComputeTotals taxes the sum rather
  // than each line; its Price × Num gives back total_.
  whole.Num = 1;
  whole.Price = total_;
  totals_ = ComputeTotals({whole}, taxes, false);
  // QT_TRANSLATE_NOOP only marks the labels for extraction; Text translates each one when its band
  // is built.
  const struct {
    const char* label;
    Money amount;
    bool bold;
  } block[] = {{QT_TRANSLATE_NOOP("TRepEstimate", "Tax1"), totals_.Tax1, false},
               {QT_TRANSLATE_NOOP("TRepEstimate", "Tax2"), totals_.Tax2, false},
               {QT_TRANSLATE_NOOP("TRepEstimate", "Total (including Tax)"), totals_.Total, true}};
  for (const auto& row : block) {
    TBand& b = AddSummary(6);
    // The label box starts 30 mm left of the unit-price column and ends where it ends, 56 mm wide,
    // to fit "Total (including Tax)"; only the grand total's amount is bold.
    b.Text(kUnit.x - 30, kUnit.width + 30, Text(row.label), kUnit.align, 1.0, true);
    b.Text(kAmount.x, kAmount.width, M(row.amount), kAmount.align, 1.0, row.bold);
  }
}

}  // namespace tarvo
