/*
 * Draws the synthetic illustration files and text pages and writes them to disk. DrawPicture
 * renders a Picture in a fixed layout grid scaled to its pixel size: a frame, a title block, an
 * assembly body and one part per callout with its leader line, then the label boxes and their text
 * in 5×7 block letters. PictureBits chooses 1, 4 or 8 bits from the file number, and SavePicture
 * passes the result to WriteTiff with Group 4 for 1 bit and PackBits otherwise. The random choices
 * of the drawing come only from an Rng seeded with picture.drawingSeed. DrawTextPage with SaveTiff
 * gives a 1-bit page of text lines, and SavePdf writes a one-page PDF by hand.
 */
#include "mkcd/drawing.h"
#include "mkcd/rng.h"
#include "mkcd/tiffwriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tarvo::cdbuilder {
namespace {

// 5x7 glyphs, one string of 7 rows per character, "#" = ink.
const std::map<char, const char*>& Glyphs() {
  // Each string holds 7 rows of 5 cells, and DrawText reads cell (row r, column c) at index r*5+c.
  // A character missing from the map is skipped and leaves a blank cell.
  static const std::map<char, const char*> g = {
      {'0', ".###.#...##..###.#.###..##...#.###."}, {'1', "..#...##....#....#....#....#...###."},
      {'2', ".###.#...#....#..##..#...#....#####"}, {'3', "#####...#...#......#....##...#.###."},
      {'4', "...#...##..#.#.#..#.#####...#....#."}, {'5', "######....####.....#....##...#.###."},
      {'6', "..##..#...#....####.#...##...#.###."}, {'7', "#####....#...#...#...#....#....#..."},
      {'8', ".###.#...##...#.###.#...##...#.###."}, {'9', ".###.#...##...#.####....#...#..##.."},
      {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
      {'C', ".###.#...##....#....#....#...#.###."}, {'D', "###..#..#.#...##...##...##..#.###.."},
      {'E', "######....#....####.#....#....#####"}, {'F', "######....#....####.#....#....#...."},
      {'G', ".###.#...##....#.####...##...#.####"}, {'H', "#...##...##...#######...##...##...#"},
      {'I', ".###...#....#....#....#....#...###."}, {'J', "..###...#....#....#....#.#..#..##.."},
      {'K', "#...##..#.#.#..##...#.#..#..#.#...#"}, {'L', "#....#....#....#....#....#....#####"},
      {'M', "#...###.###.#.##...##...##...##...#"}, {'N', "#...##...###..##.#.##..###...##...#"},
      {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
      {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
      {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
      {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
      {'W', "#...##...##...##.#.##.#.##.#.#.#.#."}, {'X', "#...##...#.#.#...#...#.#.#...##...#"},
      {'Y', "#...##...##...#.#.#...#....#....#.."}, {'Z', "#####....#...#...#...#...#....#####"},
      {'-', "...............###................."}, {'.', "..............................##..."},
      {',', ".........................##...#..#."}, {'/', ".....#...#...#...#...#............."},
      {':', ".....##...##.........##...##......."}, {'(', "...#...#...#....#....#.....#.....#."},
      {')', ".#.....#.....#....#....#...#...#..."}, {'&', ".##..#..#.#.#...#...#.#.##..#..##.#"},
      {'#', ".#.#.#####.#.#..#.#.#####.#.#......"}, {'+', ".......#....#..#####..#....#......."},
  };
  return g;
}

// Thickness in pixels of a label box's outline.
int OutlineWidth(const Picture& picture) { return picture.width >= 2 * kLayoutWidth ? 2 : 1; }

// Colours of the 4-bit pictures (the 16 colours of the classic PC palette) and the fills the
// drawing uses from it.
const QList<QRgb>& Palette16() {
  // The order is the colour table of the 4-bit output. DrawPicture fills the body with entry 7 and
  // the parts with entries 9 to 14.
  static const QList<QRgb> p = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return p;
}

// The file's number: the digits after the three-character folder prefix (-1 when there are none).
int FileNumber(const std::string& file) {
  // Fewer than 4 characters means there are no digits after the prefix. For example, "ABC0031"
  // gives 31, while "ABC12X" gives -1.
  if (file.size() < 4) return -1;
  int n = 0;
  for (std::size_t i = 3; i < file.size(); ++i) {
    if (file[i] < '0' || file[i] > '9') return -1;
    n = n * 10 + (file[i] - '0');
  }
  return n;
}

}  // namespace

// Worked examples: number 9010 gives 8 bits. Number 31 has (31-1)%10 == 0 and 30/10 = 3, and 3%4
// == 3, so it gives 4 bits. Number 1 gives 1 bit, as do 9015, any number from 8000 to 8999 and -1.
int PictureBits(const Picture& picture) {
  const int n = FileNumber(picture.file);
  if (n >= 9000 && n % 10 == 0) return 8;  // pictorial-index overviews
  if (n > 0 && n < 8000 && (n - 1) % 10 == 0 && (n - 1) / 10 % 4 == 3)
    return 4;  // first figure of every fourth section
  return 1;
}

// Each glyph is 5 cells plus a one-cell gap, and the trailing gap is taken off. "AB" at scale 2
// gives 2*12-2 = 22 pixels.
int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

// Opens its own QPainter on the image, so no other painter may be active on it. DrawPicture
// therefore ends its painter's scope before drawing text. (x, y) is the top-left of the first
// glyph.
void DrawText(QImage& image, int x, int y, const std::string& text, int scale) {
  QPainter p(&image);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    // Lower case is drawn with the upper-case glyphs.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    auto it = Glyphs().find(ch);
    if (it == Glyphs().end()) continue;
    const std::string rows = it->second;
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c) {
        const std::size_t k = static_cast<std::size_t>(r * 5 + c);
        if (k < rows.size() && rows[k] == '#')
          p.fillRect(x + static_cast<int>(i) * 6 * scale + c * scale, y + r * scale, scale, scale, Qt::black);
      }
  }
}

QImage DrawPicture(const Picture& picture) {
  const int bits = PictureBits(picture);
  // The factors from layout-grid units to pixels. The line art is drawn in grid units, while
  // callouts and label boxes are already in pixels.
  const double sx = static_cast<double>(picture.width) / kLayoutWidth,
               sy = static_cast<double>(picture.height) / kLayoutHeight;
  // 1-bit pictures are drawn in 8-bit grey and stay so for WriteTiff. The 4-bit and 8-bit pictures
  // are drawn in RGB and converted at the end.
  QImage img(picture.width, picture.height, bits == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  img.fill(Qt::white);
  // The order of rng calls is fixed: body offsets, body shape, then for each callout two position
  // jitters, a size and a shape. Inserting a call changes everything drawn after it.
  Rng rng(picture.drawingSeed);
  const QList<QRgb>& pal = Palette16();
  {
    QPainter p(&img);
    // The line art is drawn in grid units; thin detail lines are one pixel wide at any size.
    p.scale(sx, sy);
    // Antialiasing is used only for 8-bit greys, so the 1-bit and 4-bit drawings keep hard-edged
    // pixels.
    p.setRenderHint(QPainter::Antialiasing, bits == 8);
    QPen thin(Qt::black, 1);
    thin.setCosmetic(true);
    p.setPen(QPen(Qt::black, 2));
    // The frame is inset 4 units on each side, so its right edge lies at kLayoutWidth-5.
    p.drawRect(4, 4, kLayoutWidth - 9, kLayoutHeight - 9);
    // Title block.
    p.drawRect(820, 780, 370, 60);
    p.drawLine(820, 805, 1190, 805);

    // The assembly: a main body in the middle and one part per callout around it.
    const QRect body(420 + rng.Between(-20, 20), 300 + rng.Between(-20, 20), 360, 220);
    const bool rounded = rng.Chance(50);
    QPainterPath outline;
    if (rounded)
      outline.addRoundedRect(body, 30, 30);
    else
      outline.addEllipse(body);
    if (bits == 8) {
      QLinearGradient shade(body.topLeft(), body.bottomRight());
      shade.setColorAt(0, QColor(235, 235, 235));
      shade.setColorAt(1, QColor(110, 110, 110));
      p.fillPath(outline, shade);
    } else if (bits == 4) {
      p.fillPath(outline, QColor(pal[7]));
    } else {
      // Section hatching of the body, in thin lines (the hardest case for a shrunken view).
      p.save();
      p.setClipPath(outline);
      p.setPen(thin);
      // The diagonals are 9 units apart and start at -height, so lines entering from the left of
      // the body still cover its lower-left corner. The clip path limits them to the outline.
      for (int d = -body.height(); d < body.width(); d += 9)
        p.drawLine(body.left() + d, body.bottom(), body.left() + d + body.height(), body.top());
      p.restore();
    }
    p.setPen(QPen(Qt::black, 3));
    p.drawPath(outline);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 1; i < 4; ++i)
      p.drawLine(body.left() + 20, body.top() + i * body.height() / 4, body.right() - 20,
                 body.top() + i * body.height() / 4);
    // Bolt holes along the body.
    p.setPen(thin);
    for (int i = 0; i < 6; ++i) {
      // The holes are spaced (width-80)/5 apart. For a width of 360 that is 56, which puts the six
      // holes at 40, 96, … 320 from the left edge.
      const QPointF c(body.left() + 40 + i * (body.width() - 80) / 5.0, body.top() + 14);
      p.setBrush(Qt::white);
      p.drawEllipse(c, 6, 6);
      p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
      p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
    }
    // Clears the white brush so later outlines and parts are not filled by accident.
    p.setBrush(Qt::NoBrush);

    const int n = static_cast<int>(picture.callouts.size());
    for (int i = 0; i < n; ++i) {
      const Callout& c = picture.callouts[static_cast<std::size_t>(i)];
      // The callout in grid units.
      const double cx1 = c.x1 / sx, cy1 = c.y1 / sy, cx2 = (c.x2 + 1) / sx - 1, cy2 = (c.y2 + 1) / sy - 1;
      // The part sits between the body and its label, so that leader lines do not cross.
      const double angle = std::atan2((cy1 + cy2) / 2.0 - body.center().y(), (cx1 + cx2) / 2.0 - body.center().x()) +
                           (i % 2 ? 0.06 : -0.06);
      // The part lies on an ellipse of radii 280 and 175 around the body's centre, in the
      // direction of its label, plus jitter. Even and odd callouts are turned by opposite small
      // angles.
      const int px = body.center().x() + static_cast<int>(280 * std::cos(angle)) + rng.Between(-10, 10);
      const int py = body.center().y() + static_cast<int>(175 * std::sin(angle)) + rng.Between(-10, 10);
      const int s = rng.Between(18, 34);
      const int shape = rng.Between(0, 3);
      p.setPen(QPen(Qt::black, 2));
      // 4-bit parts cycle through palette entries 9 to 14. 8-bit parts take greys from 200 down to
      // 130 in steps of 10, repeating every 8 parts. 1-bit parts are outline only.
      p.setBrush(bits == 4   ? QBrush(QColor(pal[9 + i % 6]))
                 : bits == 8 ? QBrush(QColor(200 - 10 * (i % 8), 200 - 10 * (i % 8), 200 - 10 * (i % 8)))
                             : QBrush());
      // Shape 0 is a block, 1 a ring with a hub, 2 a shaft with an end piece, and 3 a triangle.
      switch (shape) {
        case 0:
          p.drawRect(px - s, py - s / 2, 2 * s, s);
          break;
        case 1:
          p.drawEllipse(QPoint(px, py), s / 2 + 4, s / 2 + 4);
          p.drawEllipse(QPoint(px, py), 4, 4);
          break;
        case 2:
          p.drawLine(px - s, py, px + s, py);
          p.drawRect(px + s, py - 6, 10, 12);
          break;
        default: {
          const QPoint tri[3] = {QPoint(px, py - s), QPoint(px + s, py + s / 2), QPoint(px - s, py + s / 2)};
          p.drawPolygon(tri, 3);
        }
      }
      p.setBrush(Qt::NoBrush);
      // Dashed assembly line to the body, leader line from the label to the part.
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      // The dashed line ends a third of the way from the body's centre to the part.
      p.drawLine(px, py, body.center().x() + (px - body.center().x()) / 3,
                 body.center().y() + (py - body.center().y()) / 3);
      p.setPen(QPen(Qt::black, 1));
      // The leader starts on the label side facing the part, or at the label's middle along an
      // axis where the part lies within the label. A label spanning x 100..160 with its part at x
      // 300 gives lx = 160.
      const double lx = cx2 < px ? cx2 : (cx1 > px ? cx1 : (cx1 + cx2) / 2);
      const double ly = cy2 < py ? cy2 : (cy1 > py ? cy1 : (cy1 + cy2) / 2);
      p.drawLine(QPointF(lx, ly), QPointF(px, py));
    }
    // The label boxes, in pixels: white inside, the outline exactly along the rectangle's edges.
    // All insides first, so that a label over another one leaves the other's outline whole.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int t = OutlineWidth(picture);
    for (const Callout& c : picture.callouts) p.fillRect(QRect(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2)), Qt::white);
    for (const Callout& c : picture.callouts) {
      const QRect r(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2));
      // The four outline bands lie inside the rectangle's edges, each t pixels thick.
      p.fillRect(QRect(r.left(), r.top(), r.width(), t), Qt::black);
      p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), Qt::black);
      p.fillRect(QRect(r.left(), r.top(), t, r.height()), Qt::black);
      p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), Qt::black);
    }
  }
  // The letter size follows the picture height. sy = 1 gives scale 2, and sy = 2.5 gives 5.
  const int textScale = static_cast<int>(std::lround(2 * sy));
  for (const Callout& c : picture.callouts) {
    const int w = TextWidth(c.text, textScale), h = 7 * textScale;
    // Centres the text in its box. A box from x 100 to 159 with "12" at scale 2 has w = 22, so the
    // text starts at 100 + (60-22)/2 = 119.
    DrawText(img, c.x1 + (c.x2 - c.x1 + 1 - w) / 2, c.y1 + (c.y2 - c.y1 + 1 - h) / 2, c.text, textScale);
  }
  DrawText(img, static_cast<int>(830 * sx), static_cast<int>(787 * sy), picture.file, textScale);
  // The title is cut to 28 characters so that it stays within the title block.
  DrawText(img, static_cast<int>(830 * sx), static_cast<int>(814 * sy), picture.title.substr(0, 28), textScale);

  // Maps each pixel to a colour of the 16-entry table without dithering, so flat fills stay flat.
  if (bits == 4) return img.convertToFormat(QImage::Format_Indexed8, pal, Qt::ThresholdDither | Qt::AvoidDither);
  if (bits == 8) {
    // An identity grey table makes each index equal its grey level. Rows are copied one by one
    // because scan lines may carry padding past the width.
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i) greys.push_back(qRgb(i, i, i));
    const QImage grey = img.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Indexed8);
    out.setColorTable(greys);
    for (int y = 0; y < grey.height(); ++y)
      std::memcpy(out.scanLine(y), grey.constScanLine(y), static_cast<std::size_t>(grey.width()));
    return out;
  }
  return img;
}

void SavePicture(const Picture& picture, const std::filesystem::path& file) {
  const int bits = PictureBits(picture);
  WriteTiff(DrawPicture(picture), file, bits, bits == 1 ? TiffCompression::Group4 : TiffCompression::PackBits);
}

// The page is one and a half layout heights tall. Text is drawn at fixed pixel scales: 5 for the
// header, 3 for the title and lines.
QImage DrawTextPage(const std::string& title, const std::vector<std::string>& lines) {
  QImage img(kLayoutWidth, kLayoutHeight * 3 / 2, QImage::Format_Grayscale8);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(30, 30, img.width() - 61, img.height() - 61);
    p.drawLine(30, 130, img.width() - 31, 130);
  }
  DrawText(img, 60, 60, "TARVO", 5);
  DrawText(img, 320, 75, title.substr(0, 36), 3);
  int y = 180;
  for (const std::string& l : lines) {
    DrawText(img, 70, y, l.substr(0, 60), 3);
    y += 44;
  }
  return img;
}

// Always written as 1 bit with Group 4, whatever the image's format.
void SaveTiff(const QImage& image, const std::filesystem::path& file) {
  WriteTiff(image, file, 1, TiffCompression::Group4);
}

void SavePdf(const std::string& title, const std::vector<std::string>& lines, const std::filesystem::path& file) {
  // Parentheses and backslashes are escaped so each PDF string literal stays balanced.
  auto escape = [](const std::string& s) {
    std::string o;
    for (char c : s) {
      if (c == '(' || c == ')' || c == '\\') o += '\\';
      o += c;
    }
    return o;
  };
  // PDF coordinates are points from the bottom-left of a 595×842 page. Lines start at y 740 and
  // step down by 18.
  std::string content = "BT /F1 20 Tf 60 780 Td (" + escape(title) + ") Tj ET\n";
  int y = 740;
  for (const std::string& l : lines) {
    content += "BT /F1 12 Tf 60 " + std::to_string(y) + " Td (" + escape(l) + ") Tj ET\n";
    y -= 18;
  }
  // Object numbers are index+1, so the references "2 0 R", "3 0 R", "4 0 R" and "5 0 R" depend on
  // this order.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string out = "%PDF-1.4\n";
  // The byte offset of each "N 0 obj" line, which the xref table needs.
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // Entry 0 is the head of the free list. Each entry is exactly 20 bytes: a 10-digit offset, a
  // 5-digit generation and a type.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char b[32];
    std::snprintf(b, sizeof b, "%010zu 00000 n \n", off);
    out += b;
  }
  // Size counts entry 0 as well. startxref gives the byte offset of the "xref" line.
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::ofstream f(file, std::ios::binary);
  f << out;
  // The stream state is checked only after the whole text is written, and a failure throws.
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tarvo::cdbuilder
