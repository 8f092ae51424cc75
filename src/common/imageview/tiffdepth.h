// Bits per pixel of a TIFF file as its first page declares them (BitsPerSample times
// SamplesPerPixel). Qt's decoder does not tell them: a 4-bit palette picture arrives as a
// 32-bit image, and the screens need to know a picture's own depth.
#pragma once

#include <QByteArray>

namespace tarvo {

// 0 when the bytes are not a TIFF or its first directory cannot be read. A file without the
// tags counts as 1 bit per pixel (the TIFF default).
int TiffBitsPerPixel(const QByteArray& file);

}  // namespace tarvo
