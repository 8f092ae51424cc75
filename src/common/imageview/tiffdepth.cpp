/*
 * Reads just enough of a TIFF to report the depth its first page declares: the byte order, the
 * offset of the first directory, then the BitsPerSample and SamplesPerPixel entries, which are
 * multiplied.
 */
#include "common/imageview/tiffdepth.h"

#include <cstdint>

namespace tarvo {
namespace {

class Reader {
public:
  Reader(const QByteArray& bytes, bool little) : data_(bytes), little_(little) {}
  bool Has(std::int64_t at, std::int64_t n) const { return at >= 0 && at + n <= data_.size(); }
  std::uint32_t U16(std::int64_t at) const { return Get(at, 2); }
  std::uint32_t U32(std::int64_t at) const { return Get(at, 4); }

private:
  std::uint32_t Get(std::int64_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      // Bytes are gathered most significant first; for a little-endian file the index runs from
      // the end of the field.
      const auto b = static_cast<std::uint8_t>(data_[static_cast<qsizetype>(at + (little_ ? n - 1 - i : i))]);
      v = (v << 8) | b;
    }
    return v;
  }
  const QByteArray& data_;
  bool little_;
};

}  // namespace

int TiffBitsPerPixel(const QByteArray& file) {
  if (file.size() < 8) return 0;
  const bool little = file.startsWith("II*");
  if (!little && !file.startsWith(QByteArray("MM\0*", 4))) return 0;
  const Reader r(file, little);
  // The offset of the first directory sits at byte 4; the size check above ensures that these
  // bytes exist.
  const std::int64_t ifd = r.U32(4);
  if (!r.Has(ifd, 2)) return 0;
  const std::uint32_t entries = r.U16(ifd);
  // All 12-byte entries must lie inside the file before any of them is read.
  if (!r.Has(ifd + 2, static_cast<std::int64_t>(entries) * 12)) return 0;
  std::uint32_t bits = 1, samples = 1;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::int64_t e = ifd + 2 + static_cast<std::int64_t>(i) * 12;
    const std::uint32_t tag = r.U16(e), type = r.U16(e + 2), count = r.U32(e + 4);
    if (type != 3 || count < 1) continue;  // both tags are SHORT
    // One or two values sit in the entry itself; more (one per sample) are elsewhere, all equal.
    const std::int64_t at = count <= 2 ? e + 8 : r.U32(e + 8);
    if (!r.Has(at, 2)) return 0;
    if (tag == 258) bits = r.U16(at);
    if (tag == 277) samples = r.U16(at);
  }
  // For example 8 bits per sample and 3 samples give 24; a missing tag keeps its default of 1.
  return static_cast<int>(bits * samples);
}

}  // namespace tarvo
