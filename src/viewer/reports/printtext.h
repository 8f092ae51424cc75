// The printed parts text of an illustration (TRepPrintText): on every page a header with the
// vehicle line and the section line of the illustration screen and "Page : " with the page
// number, a column header, and a footer with the price date in the home market ("%s/%s現在の価格
// です。" of the data month); then the rows of the illustration text, each in the band of its
// kind:
//   D-code header (kind 0)      "D-Code" and "PartName" (grid columns 0 and 1)
//   part lines (kinds 1 and 2)  "PartNo" (column 1), "QTY" (column 2), "Info." (the P/S/M marks
//                               joined by "/"), "Super session" ("*" for kind 2), "Price" (column 6)
//   text lines (kinds 3 and 4)  "Description" (column 1: the description or the note; a loaded
//                               note prints every line of its text, one band each)
// The rows are passed as the report asks for them: each pass takes at most one header, then one
// part line, then one text line, so every row prints once and in order.
//
//   TRepPrintText rep(data.Rows(), form.VehicleTitleLine(), form.SectionTitleLine(), month);
//   rep.SetFrontPage(...);   // "Image/Text": the picture page first
#pragma once

#include "common/report/report.h"
#include "viewer/browse/imagetextrecords.h"

#include <string>
#include <vector>

namespace tarvo {

class TAppEnv;
class TDataPartsList;
class TDataTop;

class TRepPrintText : public TReport {
public:
  // dataMonth: "yyyymm..." of the catalogue's price data in the home market; empty elsewhere
  // (then the footer has no price date).
  TRepPrintText(const std::vector<TPartsRowRec>& rows, const QString& vehicleLine, const QString& sectionLine,
                const std::string& dataMonth);
  // The footer text ("" when there is none).
  const QString& PriceDate() const { return priceDate_; }

private:
  QString priceDate_;
};

// The data month for the price date of the text report: in the home market the "MKMONTH" of
// "BTCEVER.DAT" in the local folder with the local supersession data, else in the current CD's
// folder; empty outside the home market or when unknown.
std::string PrintTextDataMonth(const TDataPartsList& list, const TDataTop& top);

// The paper of the settings (PaperSize, a Windows paper code) for a report; A4 when unknown.
void UseReportPaper(TReport& report, const TAppEnv& env);

}  // namespace tarvo
