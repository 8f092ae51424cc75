// Shrinking a picture to any smaller size by area averaging: each new pixel is the mean of the
// part of the picture it covers, pixels cut by its edges counted by the share they contribute.
// Separable (columns, then rows), in fixed point. Used after a whole-factor reduction
// (boxreduce.h) for the last step, which is then at most a halving.
#pragma once

#include <QImage>
#include <QSize>

namespace tarvo {

// For Format_Grayscale8 and Format_RGB32 images (others are converted to RGB32 first); the
// result has the image's format. `size` must not be larger than the image on either side (it
// is clamped to it); the same size returns the image.
QImage AreaResample(const QImage& image, QSize size);

}  // namespace tarvo
