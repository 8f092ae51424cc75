#include "common/imageview/boxreduce.h"

#include <vector>

namespace tarvo {
namespace {

// Sums the rows of one block row into `sums` (per output column and channel), then divides.
template <int Channels>
void Reduce(const QImage& src, QImage& dst, int k) {
  const int w = src.width(), h = src.height();
  const int ow = dst.width();
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(ow) * Channels);
  for (int oy = 0; oy < dst.height(); ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = oy * k, y1 = std::min(h, y0 + k);
    for (int y = y0; y < y1; ++y) {
      const uchar* s = src.constScanLine(y);
      std::uint32_t* acc = sums.data();
      for (int ox = 0, x = 0; ox < ow; ++ox, acc += Channels) {
        const int xe = std::min(w, x + k);
        if constexpr (Channels == 1) {
          std::uint32_t t = 0;
          for (; x < xe; ++x) t += s[x];
          acc[0] += t;
        } else {
          std::uint32_t b = 0, g = 0, r = 0;
          for (; x < xe; ++x) {
            const uchar* p = s + x * 4;
            b += p[0];
            g += p[1];
            r += p[2];
          }
          acc[0] += b;
          acc[1] += g;
          acc[2] += r;
        }
      }
    }
    uchar* d = dst.scanLine(oy);
    const std::uint32_t* acc = sums.data();
    const int rows = y1 - y0;
    for (int ox = 0; ox < ow; ++ox, acc += Channels) {
      const int cols = std::min(w, (ox + 1) * k) - ox * k;
      const std::uint32_t n = static_cast<std::uint32_t>(rows * cols), half = n / 2;
      if constexpr (Channels == 1) {
        d[ox] = static_cast<uchar>((acc[0] + half) / n);
      } else {
        uchar* p = d + ox * 4;
        p[0] = static_cast<uchar>((acc[0] + half) / n);
        p[1] = static_cast<uchar>((acc[1] + half) / n);
        p[2] = static_cast<uchar>((acc[2] + half) / n);
        p[3] = 0xFF;
      }
    }
  }
}

}  // namespace

QImage BoxReduce(const QImage& image, int factor) {
  if (factor <= 1 || image.isNull()) return image;
  const QImage src = image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_RGB32
                         ? image
                         : image.convertToFormat(QImage::Format_RGB32);
  QImage dst((src.width() + factor - 1) / factor, (src.height() + factor - 1) / factor, src.format());
  if (src.format() == QImage::Format_Grayscale8) Reduce<1>(src, dst, factor);
  else Reduce<4>(src, dst, factor);
  return dst;
}

}  // namespace tarvo
