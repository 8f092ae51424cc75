/*
 * Places and draws a picture outside the on-screen view. FitRect computes a placement that keeps
 * the proportions, and ComposeHighlights paints the highlights into a copy in picture pixels.
 * RenderPicture combines them: it fits the picture into the target and measures that place in
 * device pixels. When the device gives the picture fewer pixels than it has, the image is
 * area-averaged down through SmoothShrink before it is drawn.
 */
#include "common/imageview/picturerender.h"

#include "common/imageview/picturescaler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvo {

QRectF FitRect(const QSizeF& size, const QRectF& box, Qt::Alignment align) {
  if (size.isEmpty() || box.isEmpty()) return {};
  // The smaller ratio keeps both sides inside the box: a 200 × 100 picture in a 100 × 100 box
  // scales by 0.5 to 100 × 50, and AlignVCenter then sets y to top + 25.
  const double scale = std::min(box.width() / size.width(), box.height() / size.height());
  const QSizeF fitted = size * scale;
  double x = box.left(), y = box.top();
  if (align & Qt::AlignRight)
    x = box.right() - fitted.width();
  else if (align & Qt::AlignHCenter)
    x = box.left() + (box.width() - fitted.width()) / 2;
  if (align & Qt::AlignBottom)
    y = box.bottom() - fitted.height();
  else if (align & Qt::AlignVCenter)
    y = box.top() + (box.height() - fitted.height()) / 2;
  return QRectF(QPointF(x, y), fitted);
}

QImage ComposeHighlights(const TPicture& picture, const QList<THighlight>& highlights) {
  if (highlights.isEmpty()) return picture.Shade();
  QImage out = picture.Shade().convertToFormat(QImage::Format_RGB32);
  QPainter p(&out);
  // An identity mapping, because the image is the picture at full size and highlight rectangles
  // are already in its pixels.
  PaintHighlights(p, highlights, [](const QRectF& r) { return r; });
  return out;
}

void RenderPicture(QPainter& painter, const TPicture& picture, const QRectF& target,
                   const QList<THighlight>& highlights) {
  if (picture.IsNull()) return;
  QRectF box = target;
  if (box.isEmpty() && painter.device()) box = QRectF(0, 0, painter.device()->width(), painter.device()->height());
  const QRectF place = FitRect(picture.Size(), box);
  if (place.isEmpty()) return;
  // Shrunk with area averaging when the device has fewer pixels for the picture than it has.
  const QRectF onDevice = painter.deviceTransform().mapRect(place);
  const QSize pixels(static_cast<int>(std::lround(onDevice.width())), static_cast<int>(std::lround(onDevice.height())));
  // Shrinks only when both sides lose pixels; otherwise the painter's smooth transform does the
  // scaling.
  const bool shrink =
      !pixels.isEmpty() && pixels.width() < picture.Size().width() && pixels.height() < picture.Size().height();
  QImage image;
  if (highlights.isEmpty())
    image = shrink ? SmoothShrink(picture, pixels) : picture.Shade();
  else
    image =
        shrink ? SmoothShrink(ComposeHighlights(picture, highlights), pixels) : ComposeHighlights(picture, highlights);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(place, image);
  painter.restore();
}

void CopyPictureToClipboard(const TPicture& picture, const QList<THighlight>& highlights) {
  if (picture.IsNull()) return;
  // Without highlights the decoded source goes out unchanged, not the painting shade.
  QGuiApplication::clipboard()->setImage(highlights.isEmpty() ? picture.Source()
                                                              : ComposeHighlights(picture, highlights));
}

}  // namespace tarvo
