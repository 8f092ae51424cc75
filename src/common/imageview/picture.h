// A decoded picture: the catalogue's TIFF illustrations (1, 4 and 8 bits per pixel; uncompressed,
// PackBits or CCITT group 4), pictorial-index pictures and bulletin pages, read through Qt's
// image plugins (qt6-image-formats-plugins for TIFF).
//
// A picture keeps the image as decoded (Source(), never changed by the view: highlights are
// drawn over it, not into it) and a shade of it for painting (Shade()): 8-bit grey for
// black-and-white and grey pictures, 32-bit RGB for colour ones. So every picture is painted
// with grey levels or colours and scales smoothly; a 1-bit picture needs no colour-resolution
// change before it is shown. BitsPerPixel() is the file's own depth.
//
// Copies share the image data (QImage is implicitly shared).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tarvo {

class TPicture {
public:
  TPicture() = default;

  // Reads and decodes the whole file. False, with the reason (a translated text naming the file)
  // in *error when given, when the file cannot be read or is no picture Qt can decode; the
  // picture is then empty.
  bool Load(const QString& path, QString* error = nullptr);
  // A picture from an image in memory. bitsPerPixel 0: the depth of the image's format.
  static TPicture FromImage(const QImage& image, int bitsPerPixel = 0);

  bool IsNull() const { return source_.isNull(); }
  QSize Size() const { return source_.size(); }
  int BitsPerPixel() const { return bits_; }
  const QImage& Source() const { return source_; }
  const QImage& Shade() const { return shade_; }

private:
  QImage source_;
  QImage shade_;
  int bits_ = 0;
};

// The painting shade of a decoded image (see above): Format_Grayscale8 when every colour of the
// image is a grey, else Format_RGB32 (alpha dropped).
QImage ShadeOf(const QImage& image);

}  // namespace tarvo
