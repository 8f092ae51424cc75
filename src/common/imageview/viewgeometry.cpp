/*
 * Holds the picture size, viewport size, zoom and scroll of a view and keeps them consistent.
 * Every setter re-clamps the scroll into 0 to MaxScroll, and every zoom is clamped to kMinZoom to
 * kMaxZoom. The content is the picture scaled and rounded, never smaller than 1 × 1. The
 * conversions use viewport = picture × zoom − scroll and its inverse.
 */
#include "common/imageview/viewgeometry.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

void TViewGeometry::SetPictureSize(QSize size) {
  picture_ = size;
  // Re-clamped because a smaller picture, viewport or zoom can shrink the scroll range.
  SetScroll(scroll_);
}

void TViewGeometry::SetViewportSize(QSize size) {
  viewport_ = size;
  SetScroll(scroll_);
}

void TViewGeometry::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  SetScroll(scroll_);
}

void TViewGeometry::SetScroll(QPoint scroll) {
  const QPoint max = MaxScroll();
  scroll_ = QPoint(std::clamp(scroll.x(), 0, max.x()), std::clamp(scroll.y(), 0, max.y()));
}

QSize TViewGeometry::ContentSize() const {
  if (picture_.isEmpty()) return {};
  return QSize(std::max(1, static_cast<int>(std::lround(picture_.width() * zoom_))),
               std::max(1, static_cast<int>(std::lround(picture_.height() * zoom_))));
}

QPoint TViewGeometry::MaxScroll() const {
  const QSize c = ContentSize();
  return QPoint(std::max(0, c.width() - viewport_.width()), std::max(0, c.height() - viewport_.height()));
}

double TViewGeometry::FitZoom(QSize area) const {
  if (area.isEmpty()) area = viewport_;
  // Without a picture or an area the fit zoom is 1.
  if (picture_.isEmpty() || area.isEmpty()) return 1.0;
  const double z = std::min(static_cast<double>(area.width()) / picture_.width(),
                            static_cast<double>(area.height()) / picture_.height());
  return std::clamp(z, kMinZoom, kMaxZoom);
}

void TViewGeometry::Fit(QSize area) {
  zoom_ = FitZoom(area);
  scroll_ = QPoint();
  SetScroll(scroll_);
}

void TViewGeometry::ZoomAbout(double zoom, QPointF anchor) {
  const QPointF at = ToPicture(anchor);
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  // The scroll that puts the same picture point back under the anchor: anchor (100, 50) at zoom 1
  // with no scroll is picture point (100, 50), and at zoom 2 the scroll becomes (100, 50).
  const QPointF s = at * zoom_ - anchor;
  SetScroll(QPoint(static_cast<int>(std::lround(s.x())), static_cast<int>(std::lround(s.y()))));
}

void TViewGeometry::ZoomToRect(const QRectF& pictureRect) {
  const QRectF r = pictureRect.normalized();
  if (r.isEmpty() || viewport_.isEmpty()) return;
  zoom_ = std::clamp(std::min(viewport_.width() / r.width(), viewport_.height() / r.height()), kMinZoom, kMaxZoom);
  // Centres the rectangle: its centre in content pixels minus half the viewport.
  const QPointF s = r.center() * zoom_ - QPointF(viewport_.width() / 2.0, viewport_.height() / 2.0);
  SetScroll(QPoint(static_cast<int>(std::lround(s.x())), static_cast<int>(std::lround(s.y()))));
}

void TViewGeometry::EnsureVisible(const QRectF& pictureRect, int margin) {
  const QRectF r = ToViewport(pictureRect.normalized()).adjusted(-margin, -margin, margin, margin);
  auto axis = [](double lo, double hi, int size) -> double {
    if (lo < 0 || hi - lo > size) return lo;  // off the near side, or too large: its start
    // Past the far side, the view scrolls just enough: with width 400, a span from 350 to 450
    // scrolls by 50.
    if (hi > size) return hi - size;
    return 0;
  };
  // Rounded away from zero, so that a fractional shift does not leave an edge still cut off.
  auto whole = [](double d) { return static_cast<int>(d > 0 ? std::ceil(d) : std::floor(d)); };
  SetScroll(scroll_ + QPoint(whole(axis(r.left(), r.right(), viewport_.width())),
                             whole(axis(r.top(), r.bottom(), viewport_.height()))));
}

QPointF TViewGeometry::ToPicture(QPointF viewportPoint) const { return (viewportPoint + QPointF(scroll_)) / zoom_; }

QPointF TViewGeometry::ToViewport(QPointF picturePoint) const { return picturePoint * zoom_ - QPointF(scroll_); }

QRectF TViewGeometry::ToPicture(const QRectF& viewportRect) const {
  return QRectF(ToPicture(viewportRect.topLeft()), ToPicture(viewportRect.bottomRight()));
}

QRectF TViewGeometry::ToViewport(const QRectF& pictureRect) const {
  return QRectF(ToViewport(pictureRect.topLeft()), ToViewport(pictureRect.bottomRight()));
}

QPoint TViewGeometry::PixelAt(QPoint viewportPoint) const {
  // Samples the centre of the viewport pixel: at zoom 2 with no scroll, viewport x 3 gives 3.5 / 2
  // = 1.75, which is picture pixel 1.
  const QPointF p = ToPicture(QPointF(viewportPoint) + QPointF(0.5, 0.5));
  return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

}  // namespace tarvo
