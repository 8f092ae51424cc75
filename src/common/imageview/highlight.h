// Callout highlights: rectangles in picture pixels drawn over a picture (never into it).
//
// The illustration screen fills a callout in cyan with exclusive-or mixing (white paper turns
// red, black ink cyan), the pictorial index hatches one in aqua, and its selection frame is a
// yellow outline 2 viewport pixels outside the callout:
//   THighlight{rect, {.shape = THighlightStyle::Shape::Fill, .colour = QColor(0, 255, 255)}}
//   THighlight{rect, {.shape = THighlightStyle::Shape::Hatch, .colour = QColor(0, 255, 255)}}
//   THighlight{rect, {.shape = THighlightStyle::Shape::Outline, .colour = QColor(255, 255, 0), .grow = 2}}
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;

namespace tarvo {

struct THighlightStyle {
  enum class Shape { Outline, Fill, Hatch };  // Hatch: diagonal lines rising to the right, and the outline
  enum class Mix { Xor, Over };               // Over: the colour as given (with its alpha)
  Shape shape = Shape::Fill;
  QColor colour = QColor(0, 255, 255);
  Mix mix = Mix::Xor;
  int grow = 0;  // painted this many target pixels outside the rectangle on every side

  bool operator==(const THighlightStyle&) const = default;
};

struct THighlight {
  QRect rect;  // picture pixels, corners inclusive (see viewgeometry.h)
  THighlightStyle style;

  bool operator==(const THighlight& o) const { return rect == o.rect && style == o.style; }
};

// Paints the highlights in list order. `toTarget` maps the area of a picture rectangle to the
// painter's coordinates. Exclusive-or mixing needs a raster device (a widget or an image); on
// others the colour is painted half transparent.
void PaintHighlights(QPainter& painter, const QList<THighlight>& highlights,
                     const std::function<QRectF(const QRectF&)>& toTarget);

}  // namespace tarvo
