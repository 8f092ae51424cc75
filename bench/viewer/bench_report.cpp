// The printed estimate of a 200-line job as PDF, beside QPdfWriter drawing the same texts without
// the band report, in the same run (off screen, PDFs written to memory):
//   BM_Estimate_Report      TRepEstimate2 built from the lines (money texts, bands, taxes) and
//                           printed to a QPdfWriter: layout, pages, repeated headers, numbers
//   BM_Estimate_RawPdf      a QPainter on a QPdfWriter drawing the same title, column headers,
//                           lines (money texts formatted in the loop), totals and page numbers,
//                           with the same fonts, page size and page breaks, straight from the lines
#include "viewer/core/moneytext.h"
#include "viewer/core/displayforms.h"
#include "viewer/reports/estimates.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tarvo;

std::vector<TPartsRec> Job() {
  std::vector<TPartsRec> lines;
  for (int i = 0; i < 200; ++i) {
    TPartsRec l;
    l.PartsNo = "BK0A10" + std::to_string(1000 + i);
    l.PartsName = "BRACKET,ENGINE MOUNT " + std::to_string(i);
    l.Dcode = "EA" + std::to_string(1000 + i % 100);
    l.Num = static_cast<std::int16_t>(i % 5);
    l.Price = Money::fromRaw(1234500 + i * 10001);
    lines.push_back(l);
  }
  return lines;
}

TTaxSettings Taxes() {
  TTaxSettings t;
  t.Tax1Flag = "1";
  t.Tax1Rate = Rate(20, 0);
  t.SignificantFigure = 2;
  return t;
}

void BM_Estimate_Report(benchmark::State& state) {
  const std::vector<TPartsRec> lines = Job();
  TEstimateHeader header;
  header.CustomerName = "SMITH JOHN";
  header.Vin = "BK5P-151378";
  int pages = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    const TRepEstimate2 report(header, lines, Taxes());
    report.Print(writer, 1);
    pages = report.PageCount();
    benchmark::DoNotOptimize(buffer.data().size());
  }
  state.counters["pages"] = pages;
}

// The same page: A4 less 12 mm margins, texts in boxes of the same places and fonts.
void BM_Estimate_RawPdf(benchmark::State& state) {
  const std::vector<TPartsRec> lines = Job();
  const double kRowMm = 6, kTop = 12, kLeft = 12;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter(&writer);
    const double mm = painter.device()->logicalDpiX() / 25.4;
    QFont base;
    base.setPointSizeF(9);
    QFont normal(base, painter.device()), bold(normal), title(normal);
    bold.setBold(true);
    title.setPointSizeF(18);
    title.setBold(true);
    const auto text = [&](double x, double y, double w, double h, const QString& s, int align) {
      painter.drawText(QRectF((kLeft + x) * mm, (kTop + y) * mm, w * mm, h * mm), align | Qt::TextSingleLine, s);
    };
    const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    const auto columnHeader = [&](double y) {
      painter.setFont(bold);
      for (const auto& [x, w, s, a] : {std::tuple{0.0, 58.0, "Part Name", left},
                                       {59.0, 35.0, "Part No", left},
                                       {94.0, 16.0, "Ord Qty", right},
                                       {111.0, 26.0, "Unit Price", right},
                                       {138.0, 28.0, "Amount", right},
                                       {169.0, 17.0, "D-Code", left}})
        text(x, y, w, 8, QString::fromLatin1(s), a);
      painter.drawLine(QLineF(kLeft * mm, (kTop + y + 7.5) * mm, (kLeft + 186) * mm, (kTop + y + 7.5) * mm));
      painter.setFont(normal);
    };
    int page = 1;
    painter.setFont(title);
    text(0, 0, 186, 14, QStringLiteral("Quotation"), Qt::AlignCenter);
    painter.setFont(bold);
    for (int i = 0; i < 10; ++i) text((i % 2) * 93, 24 + (i / 2) * 7, 34, 6, QStringLiteral("Label"), left);
    painter.setFont(normal);
    for (int i = 0; i < 10; ++i) text((i % 2) * 93 + 34, 24 + (i / 2) * 7, 59, 6, QStringLiteral("Value"), left);
    double y = 62;
    columnHeader(y);
    y += 8;
    // A new page when a band of height h does not fit above the footer.
    const auto room = [&](double h) {
      if (y + h <= 273 - 6) return;
      text(0, 273 - 6, 186, 6, QStringLiteral("Page : %1").arg(page), right);
      writer.newPage();
      ++page;
      y = 0;
      columnHeader(y);
      y += 8;
    };
    Money total;
    for (const TPartsRec& l : lines) {
      room(kRowMm);
      const Money amount = l.Price * l.Num;
      total += amount;
      text(169, y, 17, kRowMm, QString::fromStdString(DCodeDisplay(l.Dcode)), left);
      text(0, y, 58, kRowMm, QString::fromStdString(l.PartsName), left);
      text(59, y, 35, kRowMm, QString::fromStdString(PartNumberDisplay(l.PartsNo)), left);
      text(94, y, 16, kRowMm, QString::number(l.Num), right);
      text(111, y, 26, kRowMm, QString::fromStdString(MoneyText(l.Price)), right);
      text(138, y, 28, kRowMm, QString::fromStdString(MoneyText(amount)), right);
      y += kRowMm;
    }
    room(9);
    painter.setFont(bold);
    text(111, y + 2, 26, 7, QStringLiteral("Total"), right);
    text(138, y + 2, 28, 7, QString::fromStdString(MoneyText(total)), right);
    y += 9;
    for (int i = 0; i < 3; ++i) {
      room(6);
      painter.setFont(bold);
      text(81, y, 56, 6, QStringLiteral("Tax"), right);
      painter.setFont(normal);
      text(138, y, 28, 6, QString::fromStdString(MoneyText(total)), right);
      y += 6;
    }
    text(0, 273 - 6, 186, 6, QStringLiteral("Page : %1").arg(page), right);
    painter.end();
    benchmark::DoNotOptimize(buffer.data().size());
    state.counters["pages"] = page;
  }
}

BENCHMARK(BM_Estimate_Report)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Estimate_RawPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 3;
  char name[] = "bench_report", platform[] = "-platform", offscreen[] = "offscreen";
  char* qtArgv[] = {name, platform, offscreen, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
