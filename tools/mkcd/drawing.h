// Illustration files: exploded-drawing-like line art with callout labels drawn exactly inside
// the callout rectangles, saved as 1-bit TIFF; bulletin pages as TIFF and PDF.
#pragma once

#include "mkcd/model.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {

inline constexpr int kPictureWidth = 1200;
inline constexpr int kPictureHeight = 850;

// Draws the picture: white page, frame, title block, parts, leader lines, and each callout's
// text in a box whose outline is the callout rectangle.
QImage DrawPicture(const Picture& picture);

// A text page (bulletins): lines of text in the built-in font.
QImage DrawTextPage(const std::string& title, const std::vector<std::string>& lines);

// Writes the image as 1-bit, LZW-compressed TIFF. Throws std::runtime_error on failure.
void SaveTiff(const QImage& image, const std::filesystem::path& file);

// Writes a one-page PDF with the lines in a standard font (no dates, no IDs: same input, same bytes).
void SavePdf(const std::string& title, const std::vector<std::string>& lines, const std::filesystem::path& file);

// Pixel width of a text in the built-in font at the given scale (characters 6 * scale wide).
int TextWidth(const std::string& text, int scale);
// Draws text in the built-in 5x7 font (upper-case letters, digits and some signs; other
// characters are drawn as blanks) with its top-left corner at (x, y).
void DrawText(QImage& image, int x, int y, const std::string& text, int scale);

}  // namespace tarvo::cdbuilder
