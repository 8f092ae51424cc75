#include "common/imageview/arearesample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvo {
namespace {

constexpr int kWeightBits = 14;  // weights of one output pixel sum to 1 << kWeightBits

// The source pixels and weights of every output pixel along one axis: `taps` weights per output
// pixel (the most any needs; unused ones are 0 on pixels that exist), from source pixel first[i].
struct Plan {
  int taps = 0;
  std::vector<int> first;
  std::vector<std::uint32_t> weights;  // taps per output pixel
};

Plan PlanAxis(int from, int to) {
  Plan p;
  const double ratio = static_cast<double>(from) / to;
  p.taps = std::min(from, static_cast<int>(std::ceil(ratio)) + 1);
  p.weights.assign(static_cast<std::size_t>(to) * p.taps, 0);
  for (int i = 0; i < to; ++i) {
    const double s = i * ratio, e = std::min<double>(from, (i + 1) * ratio);
    // Keep the taps inside the source: the last pixels start earlier, with zero weights in front.
    const int f = static_cast<int>(std::floor(s)), l = std::min(from, static_cast<int>(std::ceil(e)));
    const int first = std::max(0, std::min(f, from - p.taps));
    p.first.push_back(first);
    std::uint32_t* w = p.weights.data() + static_cast<std::size_t>(i) * p.taps;
    std::uint32_t sum = 0;
    int largest = f - first;
    for (int j = f; j < l; ++j) {
      const double overlap = std::min<double>(e, j + 1) - std::max<double>(s, j);
      const auto v = static_cast<std::uint32_t>(std::lround(overlap / (e - s) * (1 << kWeightBits)));
      w[j - first] = v;
      if (v > w[largest]) largest = j - first;
      sum += v;
    }
    w[largest] += (1u << kWeightBits) - sum;  // exact sum, so flat areas stay flat
  }
  return p;
}

// Along one row of column sums: Taps weights per output pixel (0: px.taps, known at run time).
template <int Channels, int Taps>
void Row(const Plan& px, const std::uint16_t* column, uchar* d, int dw) {
  constexpr std::uint32_t half = 1u << (kWeightBits + 7);
  const int taps = Taps > 0 ? Taps : px.taps;
  for (int x = 0; x < dw; ++x) {
    const std::uint32_t* wx = px.weights.data() + static_cast<std::size_t>(x) * taps;
    const std::uint16_t* c = column + px.first[static_cast<std::size_t>(x)] * Channels;
    if constexpr (Channels == 1) {
      std::uint32_t v = 0;
      for (int k = 0; k < taps; ++k) v += c[k] * wx[k];
      d[x] = static_cast<uchar>((v + half) >> (kWeightBits + 8));
    } else {
      std::uint32_t b = 0, g = 0, r = 0;
      for (int k = 0; k < taps; ++k) {
        b += c[k * 4] * wx[k];
        g += c[k * 4 + 1] * wx[k];
        r += c[k * 4 + 2] * wx[k];
      }
      d[x * 4] = static_cast<uchar>((b + half) >> (kWeightBits + 8));
      d[x * 4 + 1] = static_cast<uchar>((g + half) >> (kWeightBits + 8));
      d[x * 4 + 2] = static_cast<uchar>((r + half) >> (kWeightBits + 8));
      d[x * 4 + 3] = 0xFF;
    }
  }
}

// Columns first (whole rows at a time, which vectorises), then along the row; one output row at a
// time. RGB32 is treated as four channels (the fourth is set opaque at the end).
template <int Channels>
QImage Resample(const QImage& src, QSize size) {
  const int sw = src.width(), dw = size.width(), dh = size.height();
  const Plan px = PlanAxis(sw, dw), py = PlanAxis(src.height(), dh);
  const int span = sw * Channels;
  std::vector<std::uint32_t> acc(static_cast<std::size_t>(span));
  std::vector<std::uint16_t> column(static_cast<std::size_t>(span));  // 8 fractional bits
  QImage out(size, src.format());
  for (int y = 0; y < dh; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    const std::uint32_t* wy = py.weights.data() + static_cast<std::size_t>(y) * py.taps;
    const int fy = py.first[static_cast<std::size_t>(y)];
    for (int k = 0; k < py.taps; ++k) {
      const std::uint32_t wk = wy[k];
      if (wk == 0) continue;
      const uchar* r = src.constScanLine(fy + k);
      std::uint32_t* a = acc.data();
      for (int i = 0; i < span; ++i) a[i] += r[i] * wk;
    }
    for (int i = 0; i < span; ++i)
      column[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(
          (acc[static_cast<std::size_t>(i)] + (1u << (kWeightBits - 9))) >> (kWeightBits - 8));
    uchar* d = out.scanLine(y);
    if (px.taps == 2)
      Row<Channels, 2>(px, column.data(), d, dw);
    else if (px.taps == 3)
      Row<Channels, 3>(px, column.data(), d, dw);
    else
      Row<Channels, 0>(px, column.data(), d, dw);
  }
  return out;
}

}  // namespace

QImage AreaResample(const QImage& image, QSize size) {
  if (image.isNull() || size.isEmpty()) return {};
  size = size.boundedTo(image.size());
  if (size == image.size()) return image;
  if (image.format() == QImage::Format_Grayscale8) return Resample<1>(image, size);
  return Resample<4>(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32),
                     size);
}

}  // namespace tarvo
