// Callout highlights painted over a picture, with rectangles as the callout tables give them (any
// 16-bit corners, in any order, far outside the picture): over the picture itself (the copied and
// printed picture) and scaled onto a view, in every shape and mixing. Input: the picture's size
// (two bytes), then per highlight four 16-bit corners, a shape, a mixing and a growth byte.
#include "fuzz_support.h"

#include "common/imageview/highlight.h"
#include "common/imageview/picturerender.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

std::int16_t Corner(tarvo::fuzz::Fields& in) {
  const unsigned char high = in.Byte();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | in.Byte()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvo::THighlight;
  using tarvo::THighlightStyle;
  tarvo::fuzz::Fields in(data, size);
  const int width = 1 + in.Byte() % 96, height = 1 + in.Byte() % 96;
  QList<THighlight> highlights;
  while (!in.Rest().empty() && highlights.size() < 64) {
    THighlight h;
    const int x1 = Corner(in), y1 = Corner(in), x2 = Corner(in), y2 = Corner(in);
    h.rect = QRect(QPoint(x1, y1), QPoint(x2, y2));
    const unsigned char how = in.Byte();
    h.style.shape = static_cast<THighlightStyle::Shape>(how % 3);
    h.style.mix = (how & 0x10) ? THighlightStyle::Mix::Over : THighlightStyle::Mix::Xor;
    h.style.colour = QColor::fromRgb(how * 37 % 256, how * 91 % 256, how * 53 % 256, (how & 0x20) ? 128 : 255);
    h.style.grow = static_cast<signed char>(in.Byte());
    highlights.push_back(h);
  }

  QImage ink(width, height, QImage::Format_Grayscale8);
  ink.fill(200);
  const tarvo::TPicture picture = tarvo::TPicture::FromImage(ink, 8);
  const QImage before = picture.Source().copy();

  const QImage composed = tarvo::ComposeHighlights(picture, highlights);
  FUZZ_CHECK(composed.size() == picture.Size());
  FUZZ_CHECK(picture.Source() == before);  // drawn over the picture, never into it

  // A zoomed view: the picture scaled onto a viewport of another size.
  QImage view(160, 120, QImage::Format_RGB32);
  view.fill(Qt::white);
  QPainter painter(&view);
  const double sx = 160.0 / width, sy = 120.0 / height;
  tarvo::PaintHighlights(painter, highlights, [&](const QRectF& r) {
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
  });
  tarvo::RenderPicture(painter, picture, QRectF(0, 0, 40, 30), highlights);
  painter.end();
  FUZZ_CHECK(picture.Source() == before);
  return 0;
}
