#include "common/imageview/boxreduce.h"

#include <algorithm>
#include <cstdint>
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

// lanes[g][b]: for a byte b (most significant bit first) the number of set bits in each group of
// 2^g bits (g = 0..3), one byte lane per group in order, lanes packed into 64 bits. Adding the
// lanes of up to 8 rows never carries from one lane into the next (at most 64 per lane).
struct BitLanes {
  std::uint64_t lanes[4][256];
  BitLanes() {
    for (int g = 0; g < 4; ++g) {
      const int k = 1 << g;
      for (int b = 0; b < 256; ++b) {
        std::uint64_t v = 0;
        for (int i = 0; i < 8 / k; ++i) {
          std::uint64_t n = 0;
          for (int j = 0; j < k; ++j) n += static_cast<std::uint64_t>((b >> (7 - (i * k + j))) & 1);
          v |= n << (8 * i);
        }
        lanes[g][b] = v;
      }
    }
  }
};

std::uint8_t Reverse(std::uint8_t b) {
  b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

QImage BitReduce(const QImage& mono, int factor) {
  if (mono.isNull()) return {};
  if (factor < 1 || (factor & (factor - 1)) != 0)
    return BoxReduce(mono.convertToFormat(QImage::Format_Grayscale8), factor);
  static const BitLanes table;
  const QList<QRgb> colours = mono.colorTable();
  const int g0 = colours.size() > 0 ? qGray(colours[0]) : 0, g1 = colours.size() > 1 ? qGray(colours[1]) : 255;
  const bool lsb = mono.format() == QImage::Format_MonoLSB;
  const int w = mono.width(), h = mono.height();
  const int ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
  const int bytes = (w + 7) / 8;
  // The padding bits after the width in each row's last byte do not count.
  const int spare = bytes * 8 - w;
  const uchar keep = static_cast<uchar>(lsb ? 0xFF >> spare : 0xFF << spare);
  QImage out(ow, oh, QImage::Format_Grayscale8);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes));
  std::vector<std::uint64_t> lanes(static_cast<std::size_t>(bytes));  // factor <= 8: per byte
  std::vector<std::uint32_t> ones(static_cast<std::size_t>(ow));      // set bits per output pixel
  const int g = factor == 1 ? 0 : factor == 2 ? 1 : factor == 4 ? 2 : 3;
  const std::uint64_t* lut = table.lanes[g];
  const int perByte = factor <= 8 ? 8 / factor : 1;
  std::vector<uchar> shade;
  for (int oy = 0; oy < oh; ++oy) {
    const int y0 = oy * factor, y1 = std::min(h, y0 + factor);
    std::fill(lanes.begin(), lanes.end(), 0u);
    if (factor > 8) std::fill(ones.begin(), ones.end(), 0u);
    for (int y = y0; y < y1; ++y) {
      const uchar* s = mono.constScanLine(y);
      std::copy(s, s + bytes, row.begin());
      row[static_cast<std::size_t>(bytes - 1)] &= keep;
      if (lsb)
        for (std::uint8_t& b : row) b = Reverse(b);
      if (factor <= 8) {
        for (int i = 0; i < bytes; ++i) lanes[static_cast<std::size_t>(i)] += lut[row[static_cast<std::size_t>(i)]];
      } else {
        for (int i = 0; i < bytes; ++i)
          ones[static_cast<std::size_t>(i * 8 / factor)] +=
              static_cast<std::uint32_t>(lut[row[static_cast<std::size_t>(i)]] & 0xFF);
      }
    }
    // Grey of a whole block with `set` ink bits, from a table (no division per pixel).
    const int rows = y1 - y0, full = rows * factor;
    if (static_cast<int>(shade.size()) != full + 1) {
      shade.resize(static_cast<std::size_t>(full) + 1);
      for (int set = 0; set <= full; ++set)
        shade[static_cast<std::size_t>(set)] = static_cast<uchar>((g0 * (full - set) + g1 * set + full / 2) / full);
    }
    uchar* d = out.scanLine(oy);
    const int whole = w / factor;  // output pixels of whole blocks
    int ox = 0;
    if (factor <= 8) {
      // Straight from the lanes of the bytes whose blocks are all whole.
      const int wholeBytes = whole / perByte;
      for (int i = 0; i < wholeBytes; ++i) {
        std::uint64_t v = lanes[static_cast<std::size_t>(i)];
        for (int j = 0; j < perByte; ++j, v >>= 8) d[ox++] = shade[v & 0xFF];
      }
      for (int x = ox; x < ow; ++x)
        ones[static_cast<std::size_t>(x)] =
            static_cast<std::uint32_t>((lanes[static_cast<std::size_t>(x / perByte)] >> (8 * (x % perByte))) & 0xFF);
    }
    for (; ox < whole; ++ox) d[ox] = shade[ones[static_cast<std::size_t>(ox)]];
    if (whole < ow) {
      const int n = rows * (w - whole * factor);
      const int set = static_cast<int>(ones[static_cast<std::size_t>(whole)]);
      d[whole] = static_cast<uchar>((g0 * (n - set) + g1 * set + n / 2) / n);
    }
  }
  return out;
}

QImage BoxReduce(const QImage& image, int factor) {
  if (factor <= 1 || image.isNull()) return image;
  const QImage src = image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_RGB32
                         ? image
                         : image.convertToFormat(QImage::Format_RGB32);
  QImage dst((src.width() + factor - 1) / factor, (src.height() + factor - 1) / factor, src.format());
  if (src.format() == QImage::Format_Grayscale8)
    Reduce<1>(src, dst, factor);
  else
    Reduce<4>(src, dst, factor);
  return dst;
}

}  // namespace tarvo
