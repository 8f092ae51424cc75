// TIFF files of the kinds the catalogue CDs carry, written with libtiff (Qt's own TIFF writer
// knows neither CCITT group 4 nor PackBits nor 4-bit pictures). Only the tool and the tests
// write TIFF; the programs read it through Qt's image plugins.
//
// The file holds one strip-organised page with the tags a reader needs and nothing that changes
// from run to run (no date, no software name), so the same image always gives the same bytes.
#pragma once

#include <QImage>

#include <filesystem>

namespace tarvo::cdbuilder {

enum class TiffCompression { None, PackBits, Group4 };

// bits 1: black and white (photometric min-is-white, black = ink); the image is thresholded at
//         mid grey. Any compression.
// bits 4, 8: palette picture. The image must be Format_Indexed8 with at most 16 (bits 4) or 256
//         colours; the palette is its colour table. None or PackBits.
// The resolution written is 300 dots per inch. Throws std::runtime_error on a combination that
// does not exist (group 4 with 4 or 8 bits, too many colours) or when the file cannot be written.
void WriteTiff(const QImage& image, const std::filesystem::path& file, int bits, TiffCompression compression);

}  // namespace tarvo::cdbuilder
