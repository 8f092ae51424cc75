// Small pictures for the image-view tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tarvo::test {

// Black-and-white line art, grey-format: white paper, a 1-pixel frame, 1-pixel lines every
// `spacing` pixels across, and a black block at (10, 10)-(29, 19).
inline QImage LineArt(int width, int height, int spacing = 8) {
  QImage img(width, height, QImage::Format_Grayscale8);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, width - 1, height - 1);
  for (int y = spacing; y < height - 1; y += spacing) p.drawLine(1, y, width - 2, y);
  p.fillRect(10, 10, 20, 10, Qt::black);
  return img;
}

// A palette picture with `colours` entries: index 0 white, 1 black, 2 red, 3 blue, the rest
// greys; a red block at (10, 10)-(29, 19) and a blue one at (40, 10)-(59, 19).
inline QImage Palette(int width, int height, int colours) {
  QList<QRgb> table;
  table << qRgb(255, 255, 255) << qRgb(0, 0, 0) << qRgb(200, 0, 0) << qRgb(0, 0, 200);
  while (table.size() < colours) table << qRgb(table.size(), table.size(), table.size());
  QImage img(width, height, QImage::Format_Indexed8);
  img.setColorTable(table);
  img.fill(0);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) {
      img.setPixel(x, y, 2);
      img.setPixel(x + 30, y, 3);
    }
  return img;
}

}  // namespace tarvo::test
