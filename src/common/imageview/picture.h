// A decoded picture: the catalogue's TIFF illustrations (1, 4 and 8 bits per pixel; uncompressed,
// PackBits or CCITT group 4), pictorial-index pictures and bulletin pages, read through Qt's
// image plugins (qt6-image-formats-plugins for TIFF).
//
// A picture keeps the image as decoded (Source(), never changed by the view: highlights are
// drawn over it, not into it) and a shade of it for painting (Shade(), made on first use): 8-bit
// grey for black-and-white and grey pictures, 32-bit RGB for colour ones. So every picture is
// painted with grey levels or colours and scales smoothly; a 1-bit picture needs no
// colour-resolution change before it is shown. A black-and-white picture shown shrunk never needs
// its shade: it is shrunk from the packed bits (picturescaler.h). BitsPerPixel() is the file's
// own depth.
//
// Copies share the image data and the shade. For the user-interface thread (the shade is made
// without locking).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace tarvo {

class TPicture {
public:
  TPicture() = default;

  // Reads and decodes the whole file. False, with the reason (a translated text naming the file)
  // in *error when given, when the file cannot be read or is no picture Qt can decode; the
  // picture is then empty.
  bool Load(const QString& path, QString* error = nullptr);
  // Decodes the bytes of a picture file as Load does; `path` only names it in the message.
  bool Decode(QByteArray bytes, const QString& path, QString* error = nullptr);
  // A picture from an image in memory. bitsPerPixel 0: the depth of the image's format.
  static TPicture FromImage(const QImage& image, int bitsPerPixel = 0);

  bool IsNull() const { return !d_ || d_->source.isNull(); }
  QSize Size() const { return d_ ? d_->source.size() : QSize(); }
  int BitsPerPixel() const { return d_ ? d_->bits : 0; }
  const QImage& Source() const;
  const QImage& Shade() const;
  // The source is 1-bit with two grey colours (black-and-white line art).
  bool IsBlackAndWhite() const;

private:
  struct Data {
    QImage source;
    QImage shade;
    int bits = 0;
  };
  std::shared_ptr<Data> d_;
};

// The painting shade of a decoded image (see above): Format_Grayscale8 when every colour of the
// image is a grey, else Format_RGB32 (alpha dropped).
QImage ShadeOf(const QImage& image);

}  // namespace tarvo
