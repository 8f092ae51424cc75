/*
 * Decodes picture files into TPicture and derives the shade used for painting. Load reads the file
 * and hands the bytes to Decode, which first asks TiffBitsPerPixel for the file's declared depth,
 * then lets QImageReader decode them (forcing the TIFF plugin when the bytes are a TIFF) and wraps
 * the result with FromImage. The shared Data holds the source, the depth and the shade. Shade()
 * fills the shade lazily through ShadeOf, which turns grey 1-bit and palette images into
 * Format_Grayscale8 and everything else into Format_RGB32, blending any transparency onto white.
 */
#include "common/imageview/picture.h"

#include "common/imageview/tiffdepth.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <array>
#include <cstring>

namespace tarvo {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TPicture", text); }

// True when every entry has equal red, green and blue; an empty table counts as grey.
bool AllGrey(const QList<QRgb>& table) {
  for (QRgb c : table)
    if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
  return true;
}

// 1-bit to grey through a table of the 8 grey bytes of every source byte.
QImage MonoToGrey(const QImage& mono) {
  const QList<QRgb> table = mono.colorTable();
  // A missing table entry falls back to black for index 0 and white for index 1.
  const uchar g0 = table.size() > 0 ? static_cast<uchar>(qGray(table[0])) : 0;
  const uchar g1 = table.size() > 1 ? static_cast<uchar>(qGray(table[1])) : 255;
  // MonoLSB keeps the leftmost pixel in the lowest bit, Format_Mono in the highest; the table is
  // built to match.
  const bool lsb = mono.format() == QImage::Format_MonoLSB;
  std::array<std::array<uchar, 8>, 256> lut{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i) {
      // For Format_Mono with g0 = 0 and g1 = 255, byte 0xA0 yields 255, 0, 255, 0, 0, 0, 0, 0.
      const int bit = lsb ? (b >> i) & 1 : (b >> (7 - i)) & 1;
      lut[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] = bit ? g1 : g0;
    }
  const int w = mono.width();
  QImage grey(mono.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < mono.height(); ++y) {
    const uchar* src = mono.constScanLine(y);
    uchar* dst = grey.scanLine(y);
    const int whole = w / 8;
    for (int x = 0; x < whole; ++x) std::memcpy(dst + x * 8, lut[src[x]].data(), 8);
    // A width that is not a multiple of 8 ends in a partial byte, of which only the first w % 8
    // entries are copied: width 13 copies one whole byte and then 5 pixels.
    if (w % 8) std::memcpy(dst + whole * 8, lut[src[whole]].data(), static_cast<std::size_t>(w % 8));
  }
  return grey;
}

// Only red is read because ShadeOf calls this only after AllGrey found red, green and blue equal;
// indices beyond the table stay 0 (black) through the zeroed table.
QImage IndexedToGrey(const QImage& indexed) {
  std::array<uchar, 256> lut{};
  const QList<QRgb> table = indexed.colorTable();
  for (int i = 0; i < table.size() && i < 256; ++i)
    lut[static_cast<std::size_t>(i)] = static_cast<uchar>(qRed(table[i]));
  QImage grey(indexed.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* src = indexed.constScanLine(y);
    uchar* dst = grey.scanLine(y);
    for (int x = 0; x < indexed.width(); ++x) dst[x] = lut[src[x]];
  }
  return grey;
}

// The depth used when the file gave none: a palette of at most 16 colours counts as 4 bits, and
// other formats count as 24 or 32 bits depending on alpha.
int DepthOfFormat(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return 1;
    case QImage::Format_Indexed8:
      return image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
      return 8;
    default:
      return image.hasAlphaChannel() ? 32 : 24;
  }
}

}  // namespace

QImage ShadeOf(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Invalid:
      return {};
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      // A 1-bit or palette image with any non-grey colour falls through to the RGB path below.
      if (AllGrey(image.colorTable())) return MonoToGrey(image);
      break;
    case QImage::Format_Indexed8:
      if (AllGrey(image.colorTable())) return IndexedToGrey(image);
      break;
    case QImage::Format_Grayscale8:
      // Already grey, so it is returned as it is and shares its data.
      return image;
    default:
      break;
  }
  if (image.hasAlphaChannel()) {
    // Transparent parts show white, as on paper.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(src[x]);
        // Blends over white by alpha: a = 128 over black gives (0 + 255 × 127) / 255 = 127, a = 0
        // gives 255, and a = 255 keeps the colour.
        auto mix = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
        dst[x] = qRgb(mix(qRed(src[x])), mix(qGreen(src[x])), mix(qBlue(src[x])));
      }
    }
    return out;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

bool TPicture::Load(const QString& path, QString* error) {
  *this = TPicture();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = Tr("Cannot read the picture %1: %2").arg(path, file.errorString());
    return false;
  }
  QByteArray bytes = file.readAll();
  file.close();
  return Decode(std::move(bytes), path, error);
}

bool TPicture::Decode(QByteArray bytes, const QString& path, QString* error) {
  *this = TPicture();
  // The depth comes from the raw bytes before decoding because the decoded format does not keep
  // it; 0 means the bytes are not a TIFF.
  const int tiffBits = TiffBitsPerPixel(bytes);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  // A TIFF goes straight to its plugin; anything else is recognised by its content.
  QImageReader reader(&buffer, tiffBits > 0 ? QByteArray("tiff") : QByteArray());
  // Orientation stored in the file is applied, so Size() is the size of the picture as shown.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) {
    if (error) *error = Tr("The picture %1 cannot be shown: %2").arg(path, reader.errorString());
    return false;
  }
  *this = FromImage(image, tiffBits);
  return true;
}

TPicture TPicture::FromImage(const QImage& image, int bitsPerPixel) {
  TPicture p;
  if (image.isNull()) return p;
  p.d_ = std::make_shared<Data>();
  p.d_->source = image;
  // A positive depth from the file wins over the one guessed from the image format.
  p.d_->bits = bitsPerPixel > 0 ? bitsPerPixel : DepthOfFormat(image);
  return p;
}

const QImage& TPicture::Source() const {
  // A null picture returns a static empty image, so callers always get a reference.
  static const QImage none;
  return d_ ? d_->source : none;
}

const QImage& TPicture::Shade() const {
  static const QImage none;
  if (!d_) return none;
  // Made on the first call and stored in the shared Data, so every copy reuses it; this works in a
  // const method because only the pointee changes.
  if (d_->shade.isNull()) d_->shade = ShadeOf(d_->source);
  return d_->shade;
}

bool TPicture::IsBlackAndWhite() const {
  if (!d_) return false;
  const QImage::Format f = d_->source.format();
  return (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) && AllGrey(d_->source.colorTable());
}

}  // namespace tarvo
