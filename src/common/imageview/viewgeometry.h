// Where a picture lies in a zoomed, scrolled view: plain geometry, without widgets.
//
// The picture is drawn from the view's top-left corner at zoom z (1 = 100 %), so a viewport
// point v shows the picture point (v + scroll) / z. Scroll positions are whole viewport pixels
// of the zoomed picture, from 0 to the scroll maximum (zoomed size less viewport size, at least
// 0). A picture smaller than the viewport stays at the top left; the rest is background.
// Picture rectangles are in picture pixels: QRect(QPoint(x1, y1), QPoint(x2, y2)) covers the
// pixels x1..x2 and y1..y2, that is the area from x1 to x2 + 1.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace tarvo {

class TViewGeometry {
public:
  static constexpr double kMinZoom = 0.01;  // 1 %
  static constexpr double kMaxZoom = 16.0;  // 1600 %

  void SetPictureSize(QSize size);   // keeps zoom, clamps the scroll position
  void SetViewportSize(QSize size);  // the same
  QSize PictureSize() const { return picture_; }
  QSize ViewportSize() const { return viewport_; }

  double Zoom() const { return zoom_; }
  // Sets the zoom (clamped to kMinZoom..kMaxZoom) keeping the scroll position where it can.
  void SetZoom(double zoom);
  QPoint Scroll() const { return scroll_; }
  void SetScroll(QPoint scroll);  // clamped to 0..MaxScroll()

  // The picture at the current zoom, in viewport pixels (each side rounded, at least 1).
  QSize ContentSize() const;
  QPoint MaxScroll() const;

  // The zoom at which the whole picture fits `area` (the viewport when empty): the smaller of
  // the width and height ratios. 1 without a picture or area.
  double FitZoom(QSize area = {}) const;
  // Fit to the sides: that zoom, scrolled to the top left.
  void Fit(QSize area = {});
  // Zooms keeping the picture point under the viewport point `anchor` where it is (as far as
  // the scroll range allows).
  void ZoomAbout(double zoom, QPointF anchor);
  // Zooms so that the picture rectangle fills the viewport (the smaller of the two ratios,
  // clamped) and scrolls it to the middle of the viewport.
  void ZoomToRect(const QRectF& pictureRect);
  // Scrolls as little as possible so that the picture rectangle, with `margin` viewport pixels
  // around it, is in view; a rectangle larger than the viewport shows its top left part.
  void EnsureVisible(const QRectF& pictureRect, int margin = 0);

  QPointF ToPicture(QPointF viewportPoint) const;
  QPointF ToViewport(QPointF picturePoint) const;
  QRectF ToPicture(const QRectF& viewportRect) const;
  QRectF ToViewport(const QRectF& pictureRect) const;
  // The picture pixel under a viewport point (may lie outside the picture).
  QPoint PixelAt(QPoint viewportPoint) const;

private:
  QSize picture_;
  QSize viewport_;
  double zoom_ = 1.0;
  QPoint scroll_;
};

}  // namespace tarvo
