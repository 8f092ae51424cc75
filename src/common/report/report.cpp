/*
 * Lays out and paints the band report. Paginate walks the bands once and gives each a page and a
 * top in millimetres. PageCount, PaintPage, Print and RenderImages all start from its result.
 * PaintAny moves page indices past the front page before PaintPlaced draws one page's bands,
 * caching fonts per run by scale and boldness.
 */
#include "common/report/report.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tarvo {

TBandText& TBand::Text(double x, double width, const QString& text, int align, double scale, bool bold) {
  // The box takes the band's height as it is now; setting the height later does not resize this
  // text.
  texts.push_back(TBandText{QRectF(x, 0, width, height), text, align, scale, bold, false});
  return texts.back();
}

TBandText& TBand::PageNumber(double x, double width, const QString& prefix, int align) {
  TBandText& t = Text(x, width, prefix, align);
  t.pageNumber = true;
  return t;
}

TReport::TReport() : pageSize_(QPageSize::A4), margins_(12, 12, 12, 12) { font_.setPointSizeF(9); }

void TReport::SetPage(const QPageSize& size, const QMarginsF& marginsMm) {
  pageSize_ = size;
  margins_ = marginsMm;
}

double TReport::Width() const {
  return pageSize_.size(QPageSize::Millimeter).width() - margins_.left() - margins_.right();
}

double TReport::Height() const {
  return pageSize_.size(QPageSize::Millimeter).height() - margins_.top() - margins_.bottom();
}

TBand& TReport::AddDetail(double height) {
  details_.push_back(TBand{height, {}, {}});
  return details_.back();
}

TBand& TReport::AddSummary(double height) {
  summaries_.push_back(TBand{height, {}, {}});
  return summaries_.back();
}

std::vector<TReport::Placed> TReport::Paginate() const {
  std::vector<Placed> out;
  out.reserve(details_.size() + summaries_.size() + 8);
  // Example: A4 with 12 mm margins gives a height of 297 - 24 = 273, so a 6 mm footer starts at
  // 267.
  const double bottom = Height() - pageFooter_.height;  // where the footer begins
  int page = 0;
  double y = 0;
  const auto put = [&](const TBand& band) {
    // Bands of height zero or less take no place, so an unused header or title costs no space.
    if (band.height <= 0) return;
    out.push_back(Placed{&band, page, y});
    y += band.height;
  };
  const auto startPage = [&](bool first) {
    y = 0;
    put(pageHeader_);
    if (first) put(title_);
    put(columnHeader_);
  };
  const auto endPage = [&] {
    if (pageFooter_.height > 0) out.push_back(Placed{&pageFooter_, page, bottom});
  };
  startPage(true);
  double bodyTop = y;  // where the current page's details begin
  const auto flow = [&](const TBand& band) {
    if (band.height <= 0) return;
    // A band that does not fit starts a new page, unless nothing has gone below this page's
    // headers yet (then it would not fit on any page).
    if (y + band.height > bottom + 1e-9 && y > bodyTop + 1e-9) {
      endPage();
      ++page;
      startPage(false);
      bodyTop = y;
    }
    put(band);
  };
  for (const TBand& d : details_) flow(d);
  for (const TBand& s : summaries_) flow(s);
  // Places the footer of the last page, which is the first page when nothing overflowed.
  endPage();
  return out;
}

namespace {
// The last entry lies on the last page, so its page + 1 is the count; no entries still count as
// one page.
int BandPages(const std::vector<TReport::Placed>& placed) { return placed.empty() ? 1 : placed.back().page + 1; }
}  // namespace

int TReport::PageCount() const { return BandPages(Paginate()) + (frontPage_ ? 1 : 0); }

void TReport::PaintAny(QPainter& painter, const std::vector<Placed>& placed, int page, double dotsPerMm,
                       const QRect& whole) const {
  if (frontPage_) {
    // The front page gets the whole device rectangle and a saved painter state. Band pages are
    // then counted from 0 again, so their printed numbers start at 1 after it.
    if (page == 0) {
      painter.save();
      frontPage_(painter, whole);
      painter.restore();
      return;
    }
    --page;
  }
  PaintPlaced(painter, placed, page, dotsPerMm);
}

void TReport::PaintBand(QPainter& painter, const TBand& band, double top, int pageNumber, double dotsPerMm,
                        FontCache& fonts) const {
  const double left = margins_.left();
  const double origin = margins_.top() + top;
  const QFont* current = nullptr;
  for (const TBandText& t : band.texts) {
    // Each (scale, bold) font is built once per run against the painter's device, so point sizes
    // follow its resolution.
    auto [it, added] = fonts.try_emplace({t.scale, t.bold});
    if (added) {
      QFont f(font_, painter.device());
      f.setPointSizeF(font_.pointSizeF() * t.scale);
      f.setBold(t.bold);
      it->second = f;
    }
    if (current != &it->second) {
      painter.setFont(it->second);
      current = &it->second;
    }
    // From millimetres to device pixels: at 96 dpi (3.78 px/mm), a text at x 10 with a 12 mm left
    // margin starts at 22 × 3.78 ≈ 83 px.
    const QRectF box((left + t.box.left()) * dotsPerMm, (origin + t.box.top()) * dotsPerMm, t.box.width() * dotsPerMm,
                     t.box.height() * dotsPerMm);
    // Texts are kept to one line; a page number text gets the 1-based number of its band page.
    painter.drawText(box, t.align | Qt::TextSingleLine, t.pageNumber ? t.text + QString::number(pageNumber) : t.text);
  }
  for (const QLineF& l : band.lines)
    painter.drawLine(QLineF((left + l.x1()) * dotsPerMm, (origin + l.y1()) * dotsPerMm, (left + l.x2()) * dotsPerMm,
                            (origin + l.y2()) * dotsPerMm));
}

void TReport::PaintPlaced(QPainter& painter, const std::vector<Placed>& placed, int page, double dotsPerMm) const {
  painter.save();
  QPen pen(Qt::black);
  pen.setWidthF(0.2 * dotsPerMm);
  painter.setPen(pen);
  FontCache fonts;
  for (const Placed& p : placed)
    if (p.page == page) PaintBand(painter, *p.band, p.top, page + 1, dotsPerMm, fonts);
  painter.restore();
}

namespace {
// Device pixels per millimetre of the painter's device.
double DotsPerMm(const QPainter& painter) { return painter.device()->logicalDpiX() / 25.4; }
}  // namespace

void TReport::PaintPage(QPainter& painter, int page) const {
  const QRect whole(0, 0, painter.device()->width(), painter.device()->height());
  PaintAny(painter, Paginate(), page, DotsPerMm(painter), whole);
}

bool TReport::Print(QPagedPaintDevice& device, int copies) const {
  // Zero margins put the painter's origin at the paper corner, because PaintBand adds the report's
  // own margins itself.
  device.setPageLayout(QPageLayout(pageSize_, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  const std::vector<Placed> placed = Paginate();
  const int pages = BandPages(placed) + (frontPage_ ? 1 : 0);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dotsPerMm = DotsPerMm(painter);
  const QRect whole(0, 0, device.width(), device.height());
  for (int copy = 0; copy < std::max(1, copies); ++copy) {
    for (int page = 0; page < pages; ++page) {
      // A new page goes only between pages, because the device already has its first page open
      // when painting begins.
      if (copy > 0 || page > 0) device.newPage();
      PaintAny(painter, placed, page, dotsPerMm, whole);
    }
  }
  painter.end();
  return true;
}

std::vector<QImage> TReport::RenderImages(int dpi) const {
  const QSize size = pageSize_.sizePixels(dpi);
  const std::vector<Placed> placed = Paginate();
  const int pages = BandPages(placed) + (frontPage_ ? 1 : 0);
  std::vector<QImage> out;
  for (int page = 0; page < pages; ++page) {
    QImage image(size, QImage::Format_RGB32);
    // Example: 96 dpi gives 96 / 0.0254 ≈ 3780 dots per metre. The image's logical resolution then
    // matches dpi, so the fonts built for the device are the right size for the drawing scale.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintAny(painter, placed, page, dpi / 25.4, image.rect());
    painter.end();
    out.push_back(std::move(image));
  }
  return out;
}

}  // namespace tarvo
