/*
 * Rescales the callout rectangles of every picture in the model from its present pixel size to a
 * chosen one, by going back to the layout grid first. Pictures already at the target size are left
 * alone.
 */
#include "mkcd/picturesize.h"

#include <cmath>

namespace tarvo::cdbuilder {
namespace {

int Start(int v, double s) { return static_cast<int>(std::lround(v * s)); }
// Ends are inclusive, so grid cell v covers pixels up to round((v+1)·s) − 1. For example, at s =
// 2.5, grid x2 = 9 gives round(25) − 1 = 24, so cells 0 to 9 cover pixels 0 to 24.
int End(int v, double s) { return static_cast<int>(std::lround((v + 1) * s)) - 1; }

}  // namespace

PixelSize PictureSizeOf(PictureSize size) {
  if (size == PictureSize::Full) return {kLayoutWidth * 5 / 2, kLayoutHeight * 5 / 2};
  return {kLayoutWidth, kLayoutHeight};
}

void SizePictures(Model& model, PictureSize size) {
  const PixelSize to = PictureSizeOf(size);
  const double tx = static_cast<double>(to.width) / kLayoutWidth, ty = static_cast<double>(to.height) / kLayoutHeight;
  for (Cd& cd : model.cds)
    for (Picture& pic : cd.pictures) {
      // Skipping pictures already at the target size means a second call with the same size
      // changes nothing.
      if (pic.width == to.width && pic.height == to.height) continue;
      const double fx = static_cast<double>(pic.width) / kLayoutWidth,
                   fy = static_cast<double>(pic.height) / kLayoutHeight;
      for (Callout& c : pic.callouts) {
        // Back to the grid, then to the new pixels.
        const int gx1 = Start(c.x1, 1 / fx), gy1 = Start(c.y1, 1 / fy);
        const int gx2 = End(c.x2, 1 / fx), gy2 = End(c.y2, 1 / fy);
        c.x1 = Start(gx1, tx);
        c.y1 = Start(gy1, ty);
        c.x2 = End(gx2, tx);
        c.y2 = End(gy2, ty);
      }
      pic.width = to.width;
      pic.height = to.height;
    }
}

}  // namespace tarvo::cdbuilder
