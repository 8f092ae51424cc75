#include "common/imageview/picturescaler.h"

#include "common/imageview/arearesample.h"
#include "common/imageview/boxreduce.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// The largest power of two not above the smaller of the two shrink ratios.
int PowerOfTwoFactor(QSize from, QSize to) {
  const int ratio =
      std::max(1, std::min(from.width() / std::max(1, to.width()), from.height() / std::max(1, to.height())));
  int f = 1;
  while (f * 2 <= ratio) f *= 2;
  return f;
}

}  // namespace

QImage SmoothShrink(const TPicture& picture, QSize size) {
  if (picture.IsNull() || size.isEmpty()) return {};
  if (!picture.IsBlackAndWhite()) return SmoothShrink(picture.Shade(), size);
  const QImage reduced = BitReduce(picture.Source(), PowerOfTwoFactor(picture.Size(), size));
  return AreaResample(reduced, size);
}

QImage SmoothShrink(const QImage& image, QSize size) {
  if (image.isNull() || size.isEmpty()) return {};
  return AreaResample(BoxReduce(image, PowerOfTwoFactor(image.size(), size)), size);
}

void TPictureScaler::SetPicture(const TPicture& picture) {
  picture_ = picture;
  shrunk_ = QImage();
  shrunkZoom_ = 0;
  enlarging_ = QImage();
}

const QImage& TPictureScaler::Shrunk(double zoom) {
  if (zoom != shrunkZoom_ || shrunk_.isNull()) {
    const QSize size(std::max(1, static_cast<int>(std::lround(picture_.Size().width() * zoom))),
                     std::max(1, static_cast<int>(std::lround(picture_.Size().height() * zoom))));
    shrunk_ = SmoothShrink(picture_, size);
    shrunkZoom_ = zoom;
  }
  return shrunk_;
}

const QImage& TPictureScaler::ForEnlarging() {
  if (enlarging_.isNull() && !picture_.IsNull()) enlarging_ = picture_.Shade().convertToFormat(QImage::Format_RGB32);
  return enlarging_;
}

void TPictureScaler::Paint(QPainter& painter, double zoom, QPoint scroll, const QRect& exposed) {
  if (picture_.IsNull() || exposed.isEmpty()) return;
  if (zoom <= 1.0) {
    // One pixel of the shrunk picture (or of the shade at 100 %) per viewport pixel.
    const QImage& image = zoom == 1.0 ? picture_.Shade() : Shrunk(zoom);
    const QRect source = exposed.translated(scroll) & image.rect();
    if (!source.isEmpty()) painter.drawImage(source.topLeft() - scroll, image, source);
    return;
  }
  // Enlarged: the exposed part, with a margin of picture pixels so that the interpolation at the
  // edges of the exposed part uses the same neighbours as a full repaint.
  const QImage& image = ForEnlarging();
  const QRectF wanted(QPointF(exposed.topLeft() + scroll) / zoom,
                      QPointF(exposed.topLeft() + scroll + QPoint(exposed.width(), exposed.height())) / zoom);
  const int x0 = std::max(0, static_cast<int>(std::floor(wanted.left())) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(wanted.top())) - 2);
  const int x1 = std::min(image.width(), static_cast<int>(std::ceil(wanted.right())) + 2);
  const int y1 = std::min(image.height(), static_cast<int>(std::ceil(wanted.bottom())) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  // One transform for every part painted, so that parts painted apart meet without seams.
  painter.save();
  painter.setClipRect(exposed, Qt::IntersectClip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.setTransform(QTransform(zoom, 0, 0, zoom, -scroll.x(), -scroll.y()), true);
  painter.drawImage(QPointF(x0, y0), image, QRectF(x0, y0, x1 - x0, y1 - y0));
  painter.restore();
}

}  // namespace tarvo
