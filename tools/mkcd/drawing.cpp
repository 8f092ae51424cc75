#include "mkcd/drawing.h"
#include "mkcd/rng.h"

#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tarvo::cdbuilder {
namespace {

// 5x7 glyphs, one string of 7 rows per character, "#" = ink.
const std::map<char, const char*>& Glyphs() {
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

void FillBlock(QImage& img, int x, int y, int w, int h, bool ink) {
  const QRgb c = ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  for (int yy = std::max(0, y); yy < std::min(img.height(), y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(img.width(), x + w); ++xx) img.setPixel(xx, yy, c);
}

}  // namespace

int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

void DrawText(QImage& image, int x, int y, const std::string& text, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    auto it = Glyphs().find(ch);
    if (it == Glyphs().end()) continue;
    const std::string rows = it->second;
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c) {
        const std::size_t k = static_cast<std::size_t>(r * 5 + c);
        if (k < rows.size() && rows[k] == '#')
          FillBlock(image, x + static_cast<int>(i) * 6 * scale + c * scale, y + r * scale, scale, scale, true);
      }
  }
}

QImage DrawPicture(const Picture& picture) {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  Rng rng(picture.drawingSeed);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(4, 4, kPictureWidth - 9, kPictureHeight - 9);
    // Title block.
    p.drawRect(820, 780, 370, 60);
    p.drawLine(820, 805, 1190, 805);

    // The assembly: a main body in the middle and one part per callout around it.
    const QRect body(420 + rng.Between(-20, 20), 300 + rng.Between(-20, 20), 360, 220);
    p.setPen(QPen(Qt::black, 3));
    if (rng.Chance(50)) p.drawRoundedRect(body, 30, 30);
    else p.drawEllipse(body);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 1; i < 4; ++i) p.drawLine(body.left() + 20, body.top() + i * body.height() / 4, body.right() - 20, body.top() + i * body.height() / 4);

    const int n = static_cast<int>(picture.callouts.size());
    for (int i = 0; i < n; ++i) {
      const Callout& c = picture.callouts[static_cast<std::size_t>(i)];
      // The part sits between the body and its label, so that leader lines do not cross.
      const double angle = std::atan2((c.y1 + c.y2) / 2.0 - body.center().y(), (c.x1 + c.x2) / 2.0 - body.center().x()) +
                           (i % 2 ? 0.06 : -0.06);
      const int px = body.center().x() + static_cast<int>(280 * std::cos(angle)) + rng.Between(-10, 10);
      const int py = body.center().y() + static_cast<int>(175 * std::sin(angle)) + rng.Between(-10, 10);
      const int s = rng.Between(18, 34);
      p.setPen(QPen(Qt::black, 2));
      switch (rng.Between(0, 3)) {
        case 0: p.drawRect(px - s, py - s / 2, 2 * s, s); break;
        case 1: p.drawEllipse(QPoint(px, py), s / 2 + 4, s / 2 + 4); p.drawEllipse(QPoint(px, py), 4, 4); break;
        case 2: p.drawLine(px - s, py, px + s, py); p.drawRect(px + s, py - 6, 10, 12); break;
        default: {
          const QPoint tri[3] = {QPoint(px, py - s), QPoint(px + s, py + s / 2), QPoint(px - s, py + s / 2)};
          p.drawPolygon(tri, 3);
        }
      }
      // Dashed assembly line to the body, leader line from the label to the part.
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.drawLine(px, py, body.center().x() + (px - body.center().x()) / 3, body.center().y() + (py - body.center().y()) / 3);
      p.setPen(QPen(Qt::black, 1));
      const int lx = c.x2 < px ? c.x2 : (c.x1 > px ? c.x1 : (c.x1 + c.x2) / 2);
      const int ly = c.y2 < py ? c.y2 : (c.y1 > py ? c.y1 : (c.y1 + c.y2) / 2);
      p.drawLine(lx, ly, px, py);
      // The label box: its outline is exactly the callout rectangle.
      p.fillRect(QRect(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2)), Qt::white);
      p.drawRect(QRect(QPoint(c.x1, c.y1), QPoint(c.x2 - 1, c.y2 - 1)));
    }
  }
  for (const Callout& c : picture.callouts) {
    const int w = TextWidth(c.text, 2), h = 14;
    DrawText(img, c.x1 + (c.x2 - c.x1 + 1 - w) / 2, c.y1 + (c.y2 - c.y1 + 1 - h) / 2, c.text, 2);
  }
  DrawText(img, 830, 787, picture.file, 2);
  DrawText(img, 830, 814, picture.title.substr(0, 28), 2);
  return img;
}

QImage DrawTextPage(const std::string& title, const std::vector<std::string>& lines) {
  QImage img(kPictureWidth, kPictureHeight * 3 / 2, QImage::Format_RGB32);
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

void SaveTiff(const QImage& image, const std::filesystem::path& file) {
  const QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  QImageWriter w(QString::fromStdString(file.string()), "tiff");
  w.setCompression(1);  // LZW
  if (!w.write(mono)) throw std::runtime_error("cannot write " + file.string() + ": " + w.errorString().toStdString());
}

void SavePdf(const std::string& title, const std::vector<std::string>& lines, const std::filesystem::path& file) {
  auto escape = [](const std::string& s) {
    std::string o;
    for (char c : s) {
      if (c == '(' || c == ')' || c == '\\') o += '\\';
      o += c;
    }
    return o;
  };
  std::string content = "BT /F1 20 Tf 60 780 Td (" + escape(title) + ") Tj ET\n";
  int y = 740;
  for (const std::string& l : lines) {
    content += "BT /F1 12 Tf 60 " + std::to_string(y) + " Td (" + escape(l) + ") Tj ET\n";
    y -= 18;
  }
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char b[32];
    std::snprintf(b, sizeof b, "%010zu 00000 n \n", off);
    out += b;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream f(file, std::ios::binary);
  f << out;
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tarvo::cdbuilder
