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

}  // namespace tarvo
