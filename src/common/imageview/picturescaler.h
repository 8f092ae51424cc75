// Paints a picture at any zoom, smoothly: shrunk pictures are area-averaged (a reduction by a
// power of two, from the packed bits for black-and-white pictures, then an exact area average
// for the rest), enlarged ones are interpolated bilinearly. The shrunk picture is made once per zoom and kept, so repainting and scrolling a
// shrunk view only copies pixels; enlarging paints just the exposed part.
//
//   TPictureScaler scaler;
//   scaler.SetPicture(picture);
//   scaler.Paint(painter, geometry.Zoom(), geometry.Scroll(), event->rect());
#pragma once

#include "common/imageview/picture.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace tarvo {

class TPictureScaler {
public:
  void SetPicture(const TPicture& picture);  // forgets what was made for the previous one
  void Clear() { SetPicture(TPicture()); }

  // The whole picture at `zoom` < 1, round(width × zoom) × round(height × zoom) pixels, area
  // averaged. Kept until the zoom or the picture changes.
  const QImage& Shrunk(double zoom);
  // The picture's shade in the format Qt interpolates fastest (32-bit), made on first use.
  const QImage& ForEnlarging();

  // Paints the part of the picture that falls into `exposed` (viewport pixels) for a view at
  // `zoom` scrolled to `scroll` (see viewgeometry.h). Paints nothing outside the picture.
  void Paint(QPainter& painter, double zoom, QPoint scroll, const QRect& exposed);

private:
  TPicture picture_;
  QImage shrunk_;
  double shrunkZoom_ = 0;
  QImage enlarging_;
};

// The picture scaled to `size` with area averaging (a size not larger than the picture's).
QImage SmoothShrink(const TPicture& picture, QSize size);
// The same for an image (Format_Grayscale8 or Format_RGB32 are the quick ones).
QImage SmoothShrink(const QImage& image, QSize size);

}  // namespace tarvo
