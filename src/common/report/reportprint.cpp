/*
 * Shows a report's pages as images in a modal preview, and prints the report or saves it as PDF.
 * PrintReport runs the print dialog first and then the preview step, and prints on the chosen
 * printer only when the preview accepts. The copy count is passed to the report instead of the
 * printer. In the preview, Print accepts the dialog and Close rejects it, while Save as PDF writes
 * one copy at 300 dots per inch and leaves the dialog open. The preview step is a function-local
 * static std::function, so a caller can assign another step through the reference that
 * ReportPreviewStep returns.
 */
#include "common/report/reportprint.h"

#include "common/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

TReportPreview::TReportPreview(const TReport& report, QWidget* parent)
    : Retranslating<QDialog>(parent), report_(report) {
  setObjectName(QStringLiteral("TReportPreview"));
  auto* pagesBox = new QWidget;
  auto* pagesLayout = new QVBoxLayout(pagesBox);
  pagesLayout->setSpacing(12);
  // 80 dots per inch: an A4 page is about 660 pixels wide, readable on a screen.
  const std::vector<QImage> pages = report.RenderImages(80);
  // Counted from the rendered images; PageCount returns it.
  pages_ = static_cast<int>(pages.size());
  for (const QImage& page : pages) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("PreviewPage"));
    label->setPixmap(QPixmap::fromImage(page));
    label->setFrameShape(QFrame::Box);
    pagesLayout->addWidget(label, 0, Qt::AlignHCenter);
  }
  auto* scroll = new QScrollArea;
  scroll->setWidget(pagesBox);
  scroll->setWidgetResizable(true);
  scroll->setBackgroundRole(QPalette::Dark);

  PrintBtn = new QPushButton;
  PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
  PrintBtn->setDefault(true);
  PdfBtn = new QPushButton;
  PdfBtn->setObjectName(QStringLiteral("PdfBtn"));
  CloseBtn = new QPushButton;
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  connect(PrintBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(PdfBtn, &QPushButton::clicked, this, &TReportPreview::AskAndSave);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {PrintBtn, PdfBtn, CloseBtn}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
  // For example, a page 660 pixels wide gives a window 780 wide; with no pages the window is 700
  // wide.
  const int width = pages.empty() ? 700 : pages.front().width() + 120;  // no horizontal scroll bar
  resize(width, 820);
  // Runs after the buttons exist because it sets their texts; Retranslating runs it again on each
  // language change.
  RetranslateUi();
}

void TReportPreview::RetranslateUi() {
  setWindowTitle(tr("Print Preview"));
  PrintBtn->setText(tr("Print"));
  PdfBtn->setText(tr("Save as PDF"));
  CloseBtn->setText(tr("Close"));
}

bool TReportPreview::SaveAsPdf(const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setCreator(QApplication::applicationName());
  writer.setResolution(300);
  if (!report_.Print(writer, 1)) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TReportPreview",
                   QT_TRANSLATE_NOOP("TReportPreview", "Cannot write %s"), fileName.toStdString());
    return false;
  }
  return true;
}

void TReportPreview::AskAndSave() {
  QString name = QFileDialog::getSaveFileName(this, tr("Save as PDF"), QString(), tr("PDF files (*.pdf)"));
  // An empty name means the file dialog was cancelled.
  if (name.isEmpty()) return;
  // A missing suffix is appended: "report" becomes "report.pdf", while "A.PDF" stays as it is.
  if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
  // The result is not needed here: SaveAsPdf has already shown any failure, and the preview stays
  // open either way.
  SaveAsPdf(name);
}

TReportPreviewStep& ReportPreviewStep() {
  static TReportPreviewStep step = [](QWidget* parent, const TReport& report) {
    TReportPreview preview(report, parent);
    return preview.exec() == QDialog::Accepted;
  };
  return step;
}

int PrintReport(QWidget* parent, const TReport& report, QPrinter& printer,
                const std::function<bool(QPrinter&)>& runDialog) {
  const bool accepted = runDialog ? runDialog(printer) : QPrintDialog(&printer, parent).exec() == QDialog::Accepted;
  if (!accepted) return 0;
  // A copy count of 0 is treated as 1. The printer's own count is then set to 1, so each copy is
  // one pass of report.Print rather than a copy the printer repeats.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  // When the preview is declined, 0 is returned and the printer's copy count stays at 1.
  if (!ReportPreviewStep()(parent, report)) return 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool fullPage = printer.fullPage();
  printer.setFullPage(true);  // the report keeps its own margins from the paper's edge
  const bool printed = report.Print(printer, copies);
  // The caller's full-page setting is restored after printing.
  printer.setFullPage(fullPage);
  QApplication::restoreOverrideCursor();
  return printed ? copies : 0;
}

}  // namespace tarvo
