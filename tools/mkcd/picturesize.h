// Pixel sizes of the illustration files. A picture is laid out on a grid of kLayoutWidth ×
// kLayoutHeight units (where the generator places the callouts and the drawing its parts) and
// drawn at the pixel size of its class, a multiple of the grid: small pictures (1200 × 850, quick
// to write, for the tests) or full-size ones (3000 × 2125, the size of real catalogue
// illustrations). SizePictures() brings the callout rectangles to the pixels of the chosen size,
// so the BTCECHR rows and the drawn label boxes agree. (No Qt here: the generator includes it.)
#pragma once

#include "mkcd/model.h"

namespace tarvo::cdbuilder {

inline constexpr int kLayoutWidth = 1200;
inline constexpr int kLayoutHeight = 850;

struct PixelSize {
  int width = 0, height = 0;
};

PixelSize PictureSizeOf(PictureSize size);

// Gives every picture of the model the pixel size of `size`: callout rectangles are scaled from
// the picture's present size (Picture::width/height) to the new one; starts are rounded, ends
// stay inclusive (a rectangle on the grid from x1 to x2 covers pixels round(x1·s) to
// round((x2 + 1)·s) − 1). Going back to the small size gives the grid rectangles again.
void SizePictures(Model& model, PictureSize size);

}  // namespace tarvo::cdbuilder
