// A picture file of a catalogue CD (an illustration, a pictorial-index picture, a bulletin page)
// on any bytes: decoded as the screens load it, its painting shade made, and painted shrunk onto a
// page as the printed picture page does.
#include "fuzz_support.h"

#include "common/imageview/picture.h"
#include "common/imageview/picturerender.h"
#include "common/imageview/tiffdepth.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Qt's image plugins (TIFF) are found through the application.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "fuzz_picture_load";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApp();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const int tiffBits = tarvo::TiffBitsPerPixel(bytes);
  FUZZ_CHECK(tiffBits >= 0);
  tarvo::TPicture picture;
  QString error;
  if (!picture.Decode(bytes, QStringLiteral("fuzz.TIF"), &error)) {
    FUZZ_CHECK(picture.IsNull());
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  FUZZ_CHECK(!picture.IsNull() && !picture.Size().isEmpty());
  FUZZ_CHECK(picture.BitsPerPixel() > 0);
  if (tiffBits > 0) FUZZ_CHECK(picture.BitsPerPixel() == tiffBits);
  const QImage& shade = picture.Shade();
  FUZZ_CHECK(shade.size() == picture.Size());
  FUZZ_CHECK(shade.format() == QImage::Format_Grayscale8 || shade.format() == QImage::Format_RGB32);

  QImage page(120, 90, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  tarvo::RenderPicture(painter, picture, QRectF(5, 5, 110, 80));
  return 0;
}
