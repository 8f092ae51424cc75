// Shrinking a picture by a whole factor, each new pixel the mean of a block of factor ×
// factor pixels (the blocks at the right and bottom edges may be smaller). This is the fast
// first step of smooth shrinking: 1-bit line art averaged this way keeps its thin lines as grey
// instead of losing them as point sampling does.
#pragma once

#include <QImage>

namespace tarvo {

// For Format_Grayscale8 and Format_RGB32 images (others are converted to RGB32 first); the
// result has the image's format and the size ceil(width / factor) × ceil(height / factor).
// factor 1 returns the image.
QImage BoxReduce(const QImage& image, int factor);

// The same straight from a 1-bit image (Format_Mono or Format_MonoLSB, two grey colours), for a
// factor that is a power of two: the packed bits are counted a byte at a time, so shrinking a
// black-and-white illustration never expands it to one byte per pixel. The result is
// Format_Grayscale8 (a mix of the image's two greys); a factor of 1 gives the pixels as grey.
QImage BitReduce(const QImage& mono, int factor);

}  // namespace tarvo
