/*
 * Paints each highlight's rectangle, mapped to the painter's coordinates by the caller's function
 * and widened by its grow, as a filled, hatched or outlined box. The painter's state is saved
 * first and restored at the end, so the composition mode and antialiasing set here do not reach
 * the caller.
 */
#include "common/imageview/highlight.h"

#include <QPaintEngine>
#include <QPainter>

namespace tarvo {

void PaintHighlights(QPainter& painter, const QList<THighlight>& highlights,
                     const std::function<QRectF(const QRectF&)>& toTarget) {
  if (highlights.isEmpty()) return;
  // Exclusive-or is used only when the paint engine reports raster operations; otherwise an Xor
  // style falls back to source-over at alpha 128.
  const bool raster = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const THighlight& h : highlights) {
    const THighlightStyle& s = h.style;
    const bool xorMix = s.mix == THighlightStyle::Mix::Xor && raster;
    QColor colour = s.colour;
    if (s.mix == THighlightStyle::Mix::Xor && !raster) colour.setAlpha(128);
    painter.setCompositionMode(xorMix ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
    // Whole target pixels, so that exclusive-or never touches a pixel twice.
    const QRect area = toTarget(QRectF(h.rect)).adjusted(-s.grow, -s.grow, s.grow, s.grow).toAlignedRect();
    if (area.isEmpty()) continue;
    switch (s.shape) {
      case THighlightStyle::Shape::Fill:
        painter.fillRect(area, colour);
        break;
      case THighlightStyle::Shape::Hatch:
        // The hatch stays one pixel inside the area, then falls through so the outline is drawn
        // around it.
        painter.fillRect(area.adjusted(1, 1, -1, -1), QBrush(colour, Qt::BDiagPattern));
        [[fallthrough]];
      case THighlightStyle::Shape::Outline:
        painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), colour);
        painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), colour);
        // The side strips leave out the top and bottom rows already painted, so exclusive-or never
        // inverts a corner twice: a 10-pixel-high area gets sides 8 high.
        painter.fillRect(QRect(area.left(), area.top() + 1, 1, area.height() - 2), colour);
        painter.fillRect(QRect(area.right(), area.top() + 1, 1, area.height() - 2), colour);
        break;
    }
  }
  painter.restore();
}

}  // namespace tarvo
