/*
 * Builds the printed parts text of an illustration as a band report and finds the data month for
 * its price-date footer, plus a helper that picks report paper from the settings. The constructor
 * sets the page header and the column header. When given a data month of at least six characters
 * it also sets the footer. It then walks the rows once, turning each into one or more detail bands
 * according to its kind. The caller gets the month from PrintTextDataMonth and passes it in.
 */
#include "viewer/reports/printtext.h"

#include "common/appenv.h"
#include "viewer/core/namevaluefile.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "platform/qtext.h"

#include <QCoreApplication>

#include <filesystem>

namespace tarvo {

namespace {

// Millimetre height of one detail band; D-code header bands get 1 mm more.
constexpr double kRow = 5.5;

// True when the row's kind is among kinds; an empty list gives false.
bool IsKind(const TPartsRowRec& row, std::initializer_list<TPartsRowKind> kinds) {
  for (const TPartsRowKind k : kinds)
    if (row.Kind == k) return true;
  return false;
}

}  // namespace

TRepPrintText::TRepPrintText(const std::vector<TPartsRowRec>& rows, const QString& vehicleLine,
                             const QString& sectionLine, const std::string& dataMonth) {
  const double w = Width();
  TBand& head = PageHeader();
  head.height = 14;
  // Each text box is cut to 6 mm, so the vehicle line and the page number share the top line of
  // the 14 mm header, with the section line at 6 and the rule at 13.
  head.Text(0, w - 30, vehicleLine).box.setHeight(6);
  head.PageNumber(w - 30, 30, QCoreApplication::translate("TRepPrintText", "Page : ")).box.setHeight(6);
  head.texts.push_back(TBandText{QRectF(0, 6, w, 6), sectionLine, Qt::AlignLeft | Qt::AlignVCenter, 1.0, false, false});
  head.HLine(0, w, 13);

  TBand& columns = ColumnHeader();
  columns.height = 7;
  columns.Text(0, 26, QCoreApplication::translate("TRepPrintText", "D-Code"), Qt::AlignLeft | Qt::AlignVCenter, 1.0,
               true);
  columns.Text(26, 70, QCoreApplication::translate("TRepPrintText", "Part Name / Part No / Description"),
               Qt::AlignLeft | Qt::AlignVCenter, 1.0, true);
  columns.Text(96, 14, QCoreApplication::translate("TRepPrintText", "QTY"), Qt::AlignRight | Qt::AlignVCenter, 1.0,
               true);
  columns.Text(114, 24, QCoreApplication::translate("TRepPrintText", "Info."), Qt::AlignLeft | Qt::AlignVCenter, 1.0,
               true);
  columns.Text(138, 10, QCoreApplication::translate("TRepPrintText", "S/S"), Qt::AlignHCenter | Qt::AlignVCenter, 1.0,
               true);
  columns.Text(148, w - 148, QCoreApplication::translate("TRepPrintText", "Price"), Qt::AlignRight | Qt::AlignVCenter,
               1.0, true);
  columns.HLine(0, w, 6.5);

  // Each pass: a part-name band, then a part-number band, then a description band, each only
  // when the row at the counter is of its kind (and then the counter moves on).
  std::size_t counter = 0;
  // Trace with rows Header, Part, Part, Description: the first pass prints the header and the
  // first part and stops at the second Part; the second pass prints that part and the description.
  while (counter < rows.size()) {
    const std::size_t before = counter;
    if (counter < rows.size() && IsKind(rows[counter], {TPartsRowKind::Header})) {
      const TPartsRowRec& r = rows[counter++];
      TBand& b = AddDetail(kRow + 1);
      b.Text(0, 26, Q(r.Cells[ColDcode]), Qt::AlignLeft | Qt::AlignBottom, 1.0, true);
      b.Text(26, w - 26, Q(r.Cells[ColText]), Qt::AlignLeft | Qt::AlignBottom, 1.0, true);
    }
    if (counter < rows.size() && IsKind(rows[counter], {TPartsRowKind::Part, TPartsRowKind::SuperPart})) {
      const TPartsRowRec& r = rows[counter++];
      TBand& b = AddDetail(kRow);
      // Part text starts at 30, 4 mm in from its column; description text starts at 34.
      b.Text(30, 66, Q(r.Cells[ColText]));
      b.Text(96, 14, Q(r.Cells[ColQty]), Qt::AlignRight | Qt::AlignVCenter);
      b.Text(114, 24, Q(r.InfoMarks()));
      b.Text(138, 10, r.Kind == TPartsRowKind::SuperPart ? QStringLiteral("*") : QString(),
             Qt::AlignHCenter | Qt::AlignVCenter);
      b.Text(148, w - 148, Q(r.Cells[ColPrice]), Qt::AlignRight | Qt::AlignVCenter);
    }
    if (counter < rows.size() && IsKind(rows[counter], {TPartsRowKind::Description, TPartsRowKind::Note})) {
      const TPartsRowRec& r = rows[counter++];
      // A loaded note prints every line, one band each (the grid shows only the first).
      const bool note = r.Kind == TPartsRowKind::Note && !r.NoteLines.empty();
      // A description, or a note without loaded lines, prints its text cell as one band.
      for (const std::string& line : note ? r.NoteLines : std::vector<std::string>{r.Cells[ColText]}) {
        TBand& b = AddDetail(kRow);
        b.Text(34, w - 34, Q(line));
      }
    }
    // A row of none of the three kinds would otherwise never advance the counter and the loop
    // would not end.
    if (counter == before) ++counter;  // a row of no known kind is skipped
  }

  // At least six characters so substr(4, 2) gets both month digits: "yyyymm..." becomes "yyyy/mm"
  // plus the fixed suffix; a shorter month leaves no footer and PriceDate empty.
  if (dataMonth.size() >= 6) {
    priceDate_ = QStringLiteral("%1/%2").arg(Q(dataMonth.substr(0, 4)), Q(dataMonth.substr(4, 2))) +
                 QString::fromUtf8("現在の価格です。");
    TBand& foot = PageFooter();
    foot.height = 6;
    foot.HLine(0, w, 0.5);
    foot.Text(0, w, priceDate_, Qt::AlignRight | Qt::AlignVCenter);
  }
}

std::string PrintTextDataMonth(const TDataPartsList& list, const TDataTop& top) {
  if (!list.HomeMarket()) return {};
  // With supersession data on, the month comes from the local folder, otherwise from the current
  // CD folder; an empty folder gives no month.
  const std::filesystem::path folder = list.SupersessionDataOn() ? std::filesystem::path(top.Env().LocalPath)
                                                                 : std::filesystem::path(top.Connections().CdFolder());
  if (folder.empty()) return {};
  return GetDataMonth(folder);
}

void UseReportPaper(TReport& report, const TAppEnv& env) {
  // QPageSize::id(int) maps a Windows paper code; zero or negative settings, or codes that map to
  // Custom, fall back to A4.
  const QPageSize::PageSizeId id = env.PaperSize > 0 ? QPageSize::id(env.PaperSize) : QPageSize::A4;
  report.SetPage(QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id), QMarginsF(12, 12, 12, 12));
}

}  // namespace tarvo
