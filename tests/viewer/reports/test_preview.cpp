// The print preview: every page shown, "Save as PDF" writes one copy, "Print" and "Close" answer
// the preview step. With TARVO_SCREEN_SHOTS=OUT it leaves a picture of the window in OUT.
#include "support/app.h"
#include "support/prompts.h"
#include "support/scratch.h"

#include "common/report/reportprint.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo::test {
namespace {

// Each detail is one line of height 6 under a title, a column header and a page footer, so 90
// details spread over the three pages the test expects; a single page would not show that every
// page reaches the preview and the PDF.
TReport Report(int details) {
  TReport r;
  r.Title().height = 20;
  r.Title().Text(0, r.Width(), "Quotation", Qt::AlignCenter, 2.0, true);
  r.ColumnHeader().height = 8;
  r.ColumnHeader().Text(0, 60, "Part Name", Qt::AlignLeft | Qt::AlignVCenter, 1.0, true);
  r.PageFooter().height = 6;
  r.PageFooter().PageNumber(0, r.Width(), "Page : ");
  for (int i = 0; i < details; ++i) r.AddDetail(6).Text(0, 60, QString("line %1").arg(i + 1));
  return r;
}

TEST(ReportPreview, ShowsEveryPageAndSavesOneCopyAsPdf) {
  EnsureApp();
  ScratchDir dir("preview");
  const TReport r = Report(90);
  ASSERT_EQ(r.PageCount(), 3);
  TReportPreview preview(r);
  EXPECT_EQ(preview.PageCount(), 3);
  EXPECT_EQ(preview.findChildren<QLabel*>("PreviewPage").size(), 3);
  const QString pdf = QString::fromStdString((dir.path() / "estimate.pdf").string());
  ASSERT_TRUE(preview.SaveAsPdf(pdf));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The PDF bytes hold one "/Type /Page" entry per page, so three here means exactly one copy of
  // the three-page report.
  EXPECT_EQ(file.readAll().count("/Type /Page\n"), 3);

  ScopedScript prompts;
  // The folder does not exist, so saving fails, and the user must be told once through the
  // scripted prompt.
  EXPECT_FALSE(preview.SaveAsPdf(QString::fromStdString((dir.path() / "missing" / "x.pdf").string())));
  ASSERT_EQ(prompts->shown.size(), 1u);

  if (const char* out = std::getenv("TARVO_SCREEN_SHOTS")) {
    preview.resize(760, 900);
    preview.show();
    preview.grab().save(QString::fromLocal8Bit(out) + "/report-preview.png");
  }
  // Print must close the preview as accepted; Close is the other answer.
  preview.PrintBtn->click();
  EXPECT_EQ(preview.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tarvo::test
