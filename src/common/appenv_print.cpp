// Printer preparation of the settings object (Qt print support).
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "common/appenv.h"

namespace tarvo {

QPrinter& CurrentPrinter() {
  // Created on first use and kept for the whole run (never destroyed after the application
  // object, which the printer's back end needs).
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

int TAppEnv::PreparePrinterPaper(int orientation, QPrinter* printer) const {
  QPrinter& target = printer ? *printer : CurrentPrinter();
  // Windows paper codes (DMPAPER_*) map onto Qt's page sizes; an unknown code leaves the
  // printer's paper as it is.
  const QPageSize::PageSizeId id = QPageSize::id(PaperSize);
  if (PaperSize > 0 && id != QPageSize::Custom) target.setPageSize(QPageSize(id));
  target.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  return ReportPaperSize(PaperSize);
}

}  // namespace tarvo
