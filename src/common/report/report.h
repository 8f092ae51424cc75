// A small band report over QPainter: the printed estimates and illustration texts are built from
// it. A report is a list of bands (fixed-height strips of texts and lines) laid out top to bottom
// on pages of one size; it knows nothing of the data it prints.
//
//   TReport rep;
//   rep.SetPage(QPageSize(QPageSize::A4), QMarginsF(15, 15, 15, 15));   // millimetres
//   TBand& t = rep.Title();            t.height = 20;  t.Text(0, rep.Width(), title, Qt::AlignCenter, 1.6, true);
//   TBand& h = rep.ColumnHeader();     h.height = 7;   h.Text(0, 60, "Part Name"); ...
//   for (...) { TBand& d = rep.AddDetail(6); d.Text(0, 60, name); ... }
//   TBand& s = rep.AddSummary(8);      s.Text(...);
//   TBand& f = rep.PageFooter();       f.height = 6;   f.PageNumber(0, rep.Width(), "Page : ", Qt::AlignRight);
//   rep.Print(pdfWriter, 3);           // three copies, one after the other
//
// Layout (Paginate): every page starts with the page header, then - on the first page only - the
// title, then the column header; details follow in order, then the summary bands. A detail or
// summary band that does not fit below what the page already holds starts a new page, which again
// starts with the page header and the column header (the title is not repeated). The page footer
// sits at the bottom of every page's printable area. A band higher than a page's free space still
// goes on a page of its own (clipped). An empty report (no details) still has one page with title,
// headers and summary.
//
// Units: band geometry in millimetres from the top-left corner of the printable area (page less
// margins); font sizes in points, as a factor of the report's base font. Rendering maps this onto
// any paged device (QPrinter, QPdfWriter) or onto QImage pages at a given resolution.
//
// Errors: none; a painter that cannot begin on the device makes Print return false.
#pragma once

#include <QFont>
#include <QLineF>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace tarvo {

// One text of a band: drawn inside box (millimetres, relative to the band's top left) with the
// Qt alignment flags, the base font times scale, bold when asked. pageNumber: the page's number
// (1-based, counted within one copy) is appended to the text when it is drawn.
struct TBandText {
  QRectF box;
  QString text;
  int align = Qt::AlignLeft | Qt::AlignVCenter;
  double scale = 1.0;
  bool bold = false;
  bool pageNumber = false;
};

struct TBand {
  double height = 0;  // millimetres; a band of height 0 is left out
  std::vector<TBandText> texts;
  std::vector<QLineF> lines;  // millimetres, relative to the band; drawn 0.2 mm wide

  // A text over the band's whole height from x to x + width; returns it for further settings.
  TBandText& Text(double x, double width, const QString& text, int align = Qt::AlignLeft | Qt::AlignVCenter,
                  double scale = 1.0, bool bold = false);
  // "prefix" followed by the page number.
  TBandText& PageNumber(double x, double width, const QString& prefix, int align = Qt::AlignRight | Qt::AlignVCenter);
  // A horizontal line across [x, x + width] at y.
  void HLine(double x, double width, double y) { lines.emplace_back(x, y, x + width, y); }
};

class TReport {
public:
  TReport();
  virtual ~TReport() = default;  // the reports derive from it
  TReport(const TReport&) = default;
  TReport& operator=(const TReport&) = default;
  TReport(TReport&&) = default;
  TReport& operator=(TReport&&) = default;

  // Paper and margins (millimetres); default A4 portrait with 12 mm margins.
  void SetPage(const QPageSize& size, const QMarginsF& marginsMm);
  const QPageSize& PageSize() const { return pageSize_; }
  // Printable width and height in millimetres (page less margins).
  double Width() const;
  double Height() const;

  // The base font (family, size in points); texts scale it.
  void SetFont(const QFont& font) { font_ = font; }
  const QFont& Font() const { return font_; }

  TBand& Title() { return title_; }
  TBand& PageHeader() { return pageHeader_; }
  TBand& ColumnHeader() { return columnHeader_; }
  TBand& PageFooter() { return pageFooter_; }
  TBand& AddDetail(double height);
  TBand& AddSummary(double height);
  const std::vector<TBand>& Details() const { return details_; }
  const std::vector<TBand>& Summaries() const { return summaries_; }

  // A page painted by the caller before the band pages of every copy (the picture page of an
  // illustration text): given the painter and the whole page in device pixels. It is not counted
  // by the page numbers of the band pages.
  using TFrontPage = std::function<void(QPainter& painter, const QRect& page)>;
  void SetFrontPage(TFrontPage paint) { frontPage_ = std::move(paint); }
  bool HasFrontPage() const { return static_cast<bool>(frontPage_); }

  // ---- layout --------------------------------------------------------------------------------
  // Where a band lands: its page (0-based) and top (millimetres within the printable area).
  struct Placed {
    const TBand* band = nullptr;
    int page = 0;
    double top = 0;
  };
  // Every band of every page in painting order (page header, title, column header, details,
  // summaries, footer). Computed anew on each call.
  std::vector<Placed> Paginate() const;
  // Pages of one copy: the band pages, plus the front page when there is one.
  int PageCount() const;

  // ---- output --------------------------------------------------------------------------------
  // Paints one page (0-based, the front page first when there is one) onto painter, whose device
  // has the report's page size and whose origin is the page's top-left corner.
  void PaintPage(QPainter& painter, int page) const;
  // Prints `copies` copies (at least one), each the whole report, on a paged device (a QPrinter
  // with copyCount 1, a QPdfWriter) whose page size is set to the report's here. One painter run:
  // pages follow each other, copy after copy. False when the painter cannot begin.
  bool Print(QPagedPaintDevice& device, int copies = 1) const;
  // Every page as a white image at dpi dots per inch.
  std::vector<QImage> RenderImages(int dpi = 96) const;

private:
  // The fonts of one painting run, by (scale, bold), sized for its device.
  using FontCache = std::map<std::pair<double, bool>, QFont>;
  void PaintBand(QPainter& painter, const TBand& band, double top, int pageNumber, double dotsPerMm,
                 FontCache& fonts) const;
  void PaintPlaced(QPainter& painter, const std::vector<Placed>& placed, int page, double dotsPerMm) const;
  // Page `page` of one copy (front page included).
  void PaintAny(QPainter& painter, const std::vector<Placed>& placed, int page, double dotsPerMm,
                const QRect& whole) const;

  QPageSize pageSize_;
  QMarginsF margins_;
  QFont font_;
  TBand title_, pageHeader_, columnHeader_, pageFooter_;
  std::vector<TBand> details_;
  std::vector<TBand> summaries_;
  TFrontPage frontPage_;
};

}  // namespace tarvo
