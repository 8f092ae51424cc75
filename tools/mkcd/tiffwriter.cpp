/*
 * Writes a QImage as a one-page TIFF with libtiff. WriteTiff first rejects bit depths and
 * compressions it does not support. It then prepares the samples: a thresholded 1-bit image with
 * set bits as ink, or the indexed image as it is. It opens the file, sets the tags and palette,
 * writes each row packed by PackRow in order, and finally writes the directory. A unique_ptr
 * closes the handle on every exit.
 */
#include "mkcd/tiffwriter.h"

#include <tiffio.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {
namespace {

// Deleter for the unique_ptr, so the TIFF handle is closed when it goes out of scope, including
// when a throw leaves the function partway through.
struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// One row in the TIFF sample layout, most significant bits first. 1 bit: `image` is
// Format_Mono with 1 for ink; 4 and 8 bits: `image` is indexed.
std::vector<std::uint8_t> PackRow(const QImage& image, int y, int bits) {
  const int w = image.width();
  // The row size is rounded up to whole bytes and starts zeroed. For w = 1201, that is 151 bytes
  // at 1 bit and 601 bytes at 4 bits.
  std::vector<std::uint8_t> row(static_cast<std::size_t>((w * bits + 7) / 8), 0);
  const uchar* src = image.constScanLine(y);
  std::uint8_t* out = row.data();
  if (bits == 8) {
    std::copy(src, src + w, out);
  } else if (bits == 4) {
    // Two pixels per byte: even x goes in the high nibble and odd x in the low one, keeping only
    // the low 4 bits of the index. Indices 3 and 10 give 0x3A.
    for (int x = 0; x < w; ++x) out[x >> 1] |= static_cast<std::uint8_t>((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
  } else {
    // Format_Mono scanlines are already 1 bit per pixel, most significant first, so the bytes are
    // copied directly. The copy may pick up bits past the image width in the last byte.
    std::copy(src, src + row.size(), out);
    // Those extra bits are masked off. For w = 1201, w % 8 = 1, so the mask is 0x80 and only the
    // first bit is kept.
    if (w % 8) out[row.size() - 1] &= static_cast<std::uint8_t>(0xFF << (8 - w % 8));  // padding stays 0
  }
  return row;
}

}  // namespace

void WriteTiff(const QImage& image, const std::filesystem::path& file, int bits, TiffCompression compression) {
  const std::string name = file.string();
  if (bits != 1 && bits != 4 && bits != 8)
    throw std::runtime_error(name + ": no TIFF of " + std::to_string(bits) + " bits per pixel");
  if (bits != 1 && compression == TiffCompression::Group4)
    throw std::runtime_error(name + ": group 4 needs 1 bit per pixel");

  QImage samples;
  if (bits == 1) {
    // Qt thresholds at mid grey and packs the bits (quicker than doing it here, above all in a
    // debug build); a set bit must be ink.
    samples = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    // The order of the two colour-table entries after conversion is not fixed. If entry 0 is the
    // darker one, index 0 means ink, so the bits are flipped to make a set bit mean ink, as
    // MINISWHITE requires.
    if (samples.colorCount() == 2 && qGray(samples.color(0)) < qGray(samples.color(1))) samples.invertPixels();
  } else {
    if (image.format() != QImage::Format_Indexed8)
      throw std::runtime_error(name + ": a palette TIFF needs an indexed image");
    // For example, 17 colours with bits 4 are rejected, because a 4-bit sample can address only 16
    // palette entries.
    if (image.colorCount() > (1 << bits))
      throw std::runtime_error(name + ": too many colours for " + std::to_string(bits) + " bits");
    samples = image;
  }

  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(name.c_str(), "w"));
  if (!tif) throw std::runtime_error("cannot write " + name);
  TIFF* t = tif.get();
  const auto w = static_cast<std::uint32_t>(image.width()), h = static_cast<std::uint32_t>(image.height());
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(1));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  const std::uint16_t scheme = compression == TiffCompression::Group4     ? COMPRESSION_CCITTFAX4
                               : compression == TiffCompression::PackBits ? COMPRESSION_PACKBITS
                                                                          : COMPRESSION_NONE;
  TIFFSetField(t, TIFFTAG_COMPRESSION, scheme);
  if (bits == 1) {
    // Under MINISWHITE, 0 is white and 1 is black, which matches the ink bits PackRow copies.
    // FILLORDER_MSB2LSB matches the first-pixel-in-the-high-bit packing.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  } else {
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    const std::size_t n = std::size_t{1} << bits;
    // The colour map needs exactly 2^bits entries. Entries past the image's colour table stay 0,
    // which is black.
    std::vector<std::uint16_t> r(n, 0), g(n, 0), b(n, 0);
    const QList<QRgb> table = image.colorTable();
    for (std::size_t i = 0; i < static_cast<std::size_t>(table.size()); ++i) {
      // Multiplying by 257 maps 8-bit channels onto the 16-bit range of the TIFF colour map: 255 ·
      // 257 = 65535.
      r[i] = static_cast<std::uint16_t>(qRed(table[static_cast<int>(i)]) * 257);
      g[i] = static_cast<std::uint16_t>(qGreen(table[static_cast<int>(i)]) * 257);
      b[i] = static_cast<std::uint16_t>(qBlue(table[static_cast<int>(i)]) * 257);
    }
    TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  }
  // Group 4 codes the page as one strip; the others use strips of about 64 KB.
  const std::uint32_t rowsPerStrip = compression == TiffCompression::Group4 ? h : TIFFDefaultStripSize(t, 0);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);

  for (int y = 0; y < image.height(); ++y) {
    std::vector<std::uint8_t> row = PackRow(samples, y, bits);
    // Rows are written strictly from top to bottom, because libtiff cannot write scanlines out of
    // order into compressed strips.
    if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
      throw std::runtime_error("cannot write " + name);
  }
  // Writes the final strip and the directory. The file itself is closed afterwards by the
  // TiffCloser.
  if (!TIFFWriteDirectory(t)) throw std::runtime_error("cannot write " + name);
}

}  // namespace tarvo::cdbuilder
