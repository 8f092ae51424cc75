// The band report: pages, repeated headers, page numbers, copies and the front page.
#include "viewer/reports/textrecorder.h"

#include "support/app.h"

#include "common/report/report.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A4 less 12 mm margins is 273 mm high: with a title of 30, a column header of 10, a footer of 8
// and details of 10, the first page holds 22 details and every further page 25.
TReport Report(int details, int summaries = 1) {
  TReport r;
  r.Title().height = 30;
  r.Title().Text(0, r.Width(), "Quotation");
  r.ColumnHeader().height = 10;
  r.ColumnHeader().Text(0, 40, "Part Name");
  r.PageFooter().height = 8;
  r.PageFooter().PageNumber(0, r.Width(), "Page : ");
  for (int i = 0; i < details; ++i) r.AddDetail(10).Text(0, 40, QString("line %1").arg(i + 1));
  for (int i = 0; i < summaries; ++i) r.AddSummary(10).Text(0, 40, "Total");
  return r;
}

// The texts painted on one page.
std::vector<QString> PageTexts(const TReport& r, int page) {
  TextRecorder device;
  QPainter painter(&device);
  r.PaintPage(painter, page);
  painter.end();
  std::vector<QString> out;
  for (const auto& t : device.texts) out.push_back(t.text);
  return out;
}

int Count(const std::vector<QString>& texts, const QString& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

int PdfPages(const QByteArray& pdf) { return static_cast<int>(pdf.count("/Type /Page\n")); }

QByteArray PrintToPdf(const TReport& r, int copies) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  EXPECT_TRUE(r.Print(writer, copies));
  return buffer.data();
}

TEST(BandReport, PagesByNumberOfDetails) {
  EnsureApp();
  const struct {
    int details;
    int summaries;
    int pages;
  } cases[] = {
      {0, 1, 1},    // empty: title, column header and summary still print
      {21, 1, 1},   // the summary still fits below the details
      {22, 1, 2},   // the details fill the first page, the summary goes to the next
      {46, 1, 2},   // 22 + 24 details and the summary
      {47, 1, 3},   // 22 + 25 details fill two pages
      {100, 3, 5},  // 22 + 25 + 25 + 25, then 3 details and the summaries
  };
  for (const auto& c : cases) {
    const TReport r = Report(c.details, c.summaries);
    EXPECT_EQ(r.PageCount(), c.pages) << c.details << " details";
    EXPECT_EQ(static_cast<int>(r.RenderImages(30).size()), c.pages) << c.details << " details";
  }
}

TEST(BandReport, EveryPageRepeatsTheColumnHeaderAndCountsItself) {
  EnsureApp();
  const TReport r = Report(60);
  ASSERT_EQ(r.PageCount(), 3);
  int lines = 0;
  for (int page = 0; page < 3; ++page) {
    const std::vector<QString> texts = PageTexts(r, page);
    EXPECT_EQ(Count(texts, "Part Name"), 1) << "page " << page + 1;
    EXPECT_EQ(Count(texts, "Quotation"), page == 0 ? 1 : 0) << "page " << page + 1;
    EXPECT_EQ(Count(texts, QString("Page : %1").arg(page + 1)), 1) << "page " << page + 1;
    for (const QString& t : texts) lines += t.startsWith("line ");
  }
  EXPECT_EQ(lines, 60);  // each detail once
  const std::vector<QString> first = PageTexts(r, 0), last = PageTexts(r, 2);
  EXPECT_EQ(Count(first, "line 22"), 1);
  EXPECT_EQ(Count(PageTexts(r, 1), "line 23"), 1);
  EXPECT_EQ(Count(last, "Total"), 1);
}

TEST(BandReport, CopiesPrintTheWholeReportEachAndTheFrontPageLeadsEveryCopy) {
  EnsureApp();
  TReport r = Report(30);
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(PdfPages(PrintToPdf(r, 1)), 2);
  EXPECT_EQ(PdfPages(PrintToPdf(r, 3)), 6);
  EXPECT_EQ(PdfPages(PrintToPdf(r, 0)), 2);  // at least one copy

  int frontPages = 0;
  r.SetFrontPage([&](QPainter& painter, const QRect& page) {
    ++frontPages;
    painter.drawText(page.center(), "picture");
  });
  EXPECT_EQ(r.PageCount(), 3);
  EXPECT_EQ(PdfPages(PrintToPdf(r, 2)), 6);
  EXPECT_EQ(frontPages, 2);
  // The band pages keep their own numbers after the front page.
  EXPECT_EQ(Count(PageTexts(r, 1), "Page : 1"), 1);
  EXPECT_EQ(Count(PageTexts(r, 0), "picture"), 1);
}

TEST(BandReport, ImagesAreWhitePagesOfThePaperSize) {
  EnsureApp();
  TReport r = Report(1);
  r.SetPage(QPageSize(QPageSize::Letter), QMarginsF(10, 10, 10, 10));
  const std::vector<QImage> pages = r.RenderImages(50);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].size(), QPageSize(QPageSize::Letter).sizePixels(50));
  EXPECT_EQ(pages[0].pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace
}  // namespace tarvo::test
