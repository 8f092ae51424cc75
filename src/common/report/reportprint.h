// Printing a band report the way the clerk does it: the print dialog (printer and number of
// copies), then a preview of the pages with "Print", "Save as PDF" and "Close". "Print" prints
// the report once per copy chosen, on the printer chosen; "Save as PDF" writes one copy to a file
// the clerk names and leaves the preview open.
//
//   TReport rep = ...;
//   PrintReport(this, rep, CurrentPrinter(), RunPrintDialog);   // RunPrintDialog may be empty
//
// Tests replace the preview step (ReportPreviewStep()) with one that answers at once.
#pragma once

#include "common/retranslate.h"
#include "common/report/report.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;
class QVBoxLayout;

namespace tarvo {

// The preview window: every page of the report one below the other, scaled to the window's
// width at first; "Print" accepts, "Close" rejects, "Save as PDF" asks for a file and writes it.
class TReportPreview : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TReportPreview(const TReport& report, QWidget* parent = nullptr);

  // Writes one copy of the report as PDF; false (and the message "Cannot write %s") when the
  // file cannot be written.
  bool SaveAsPdf(const QString& fileName);
  int PageCount() const { return pages_; }

  QPushButton* PrintBtn = nullptr;
  QPushButton* PdfBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

protected:
  void RetranslateUi() override;

private:
  void AskAndSave();
  const TReport& report_;
  int pages_ = 0;
};

// The preview step of PrintReport: true when the report is to be printed. The default shows
// TReportPreview modally.
using TReportPreviewStep = std::function<bool(QWidget* parent, const TReport& report)>;
TReportPreviewStep& ReportPreviewStep();

// The print dialog on printer (runDialog when set, else the system's print dialog); when it is
// accepted, the preview; when that says print, the report printed copyCount times (the printer's
// own copy count is set to 1, so each copy is one pass over the pages). Returns the copies
// printed, 0 when cancelled at either step or when the printer could not be opened.
int PrintReport(QWidget* parent, const TReport& report, QPrinter& printer,
                const std::function<bool(QPrinter&)>& runDialog = {});

}  // namespace tarvo
