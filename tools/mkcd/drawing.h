// Illustration files: exploded-drawing-like line art with callout labels drawn exactly inside
// the callout rectangles; bulletin pages as TIFF and PDF.
//
// Pictures are drawn at their own pixel size (mkcd/picturesize.h): the line art on the layout grid
// scaled up, label boxes and texts in pixels.
//
// Most pictures are black-and-white line art, written with 1 bit per pixel and CCITT group 4
// compression. A few are written as palette pictures: the overview pictures of the pictorial
// index with 8 bits (grey shading), and the first figure of every fourth section template with
// 4 bits (flat colours); both PackBits compressed.
#pragma once

#include "mkcd/model.h"
#include "mkcd/picturesize.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {

// Bits per pixel a picture is written with: 1, 4 or 8 (see above).
int PictureBits(const Picture& picture);

// Draws the picture at its pixel size: white page, frame, title block, parts, leader lines,
// and each callout's text in a box whose outline (2 pixels wide at full size, 1 at small size)
// runs along the callout rectangle's edges. Format_Grayscale8 for 1-bit pictures,
// Format_Indexed8 (16 colours or 256 greys) for the others.
QImage DrawPicture(const Picture& picture);

// Draws and writes the picture as a TIFF of PictureBits() bits (group 4 for 1 bit, else
// PackBits). Throws std::runtime_error on failure.
void SavePicture(const Picture& picture, const std::filesystem::path& file);

// A text page (bulletins): lines of text in the built-in font, at the small picture width.
QImage DrawTextPage(const std::string& title, const std::vector<std::string>& lines);

// Writes the image as 1-bit, group-4 compressed TIFF. Throws std::runtime_error on failure.
void SaveTiff(const QImage& image, const std::filesystem::path& file);

// Writes a one-page PDF with the lines in a standard font (no dates, no IDs: same input, same bytes).
void SavePdf(const std::string& title, const std::vector<std::string>& lines, const std::filesystem::path& file);

// Pixel width of a text in the built-in font at the given scale (characters 6 * scale wide).
int TextWidth(const std::string& text, int scale);
// Draws text in the built-in 5x7 font (upper-case letters, digits and some signs; other
// characters are drawn as blanks) with its top-left corner at (x, y). The image must be one a
// QPainter can draw on (not indexed).
void DrawText(QImage& image, int x, int y, const std::string& text, int scale);

}  // namespace tarvo::cdbuilder
