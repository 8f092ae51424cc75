// Smooth scaling: block means, thin 1-bit lines that survive shrinking (point sampling would
// drop most of them), and painting in strips (as scrolling does) that matches painting at once.
#include "common/imageview/arearesample.h"
#include "common/imageview/boxreduce.h"
#include "common/imageview/picture.h"
#include "common/imageview/picturescaler.h"

#include "support/app.h"
#include "test_pictures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(PictureScaling, BoxReduceAveragesBlocksIncludingPartOnes) {
  QImage grey(5, 3, QImage::Format_Grayscale8);
  const uchar rows[3][5] = {{0, 100, 200, 40, 7}, {50, 150, 250, 60, 9}, {255, 255, 0, 0, 11}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grey.scanLine(y)[x] = rows[y][x];
  const QImage r = BoxReduce(grey, 2);
  ASSERT_EQ(r.size(), QSize(3, 2));
  ASSERT_EQ(r.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(r.constScanLine(0)[0], 75);   // (0 + 100 + 50 + 150) / 4
  EXPECT_EQ(r.constScanLine(0)[1], 138);  // (200 + 40 + 250 + 60) / 4 = 137.5, rounded
  EXPECT_EQ(r.constScanLine(0)[2], 8);    // right edge: (7 + 9) / 2
  EXPECT_EQ(r.constScanLine(1)[0], 255);  // bottom edge: one row
  EXPECT_EQ(r.constScanLine(1)[2], 11);   // corner: one pixel
  QImage colour(4, 2, QImage::Format_RGB32);
  colour.fill(qRgb(10, 20, 30));
  colour.setPixel(0, 0, qRgb(50, 60, 70));
  EXPECT_EQ(BoxReduce(colour, 2).pixel(0, 0), qRgb(20, 30, 40));
  EXPECT_EQ(BoxReduce(colour, 1), colour);
}

TEST(PictureScaling, BitReduceCountsLikeTheBlockMeansOfTheGreyPicture) {
  // Odd sizes, so that the last byte of a row is part padding and the last blocks are partial;
  // both bit orders.
  const QImage grey = test::LineArt(203, 37, 3);
  for (QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    const QImage mono = grey.convertToFormat(format);
    const QImage expanded = mono.convertToFormat(QImage::Format_Grayscale8);
    for (int factor : {1, 2, 4, 8, 16, 32, 3}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " factor " << factor);
      const QImage bits = BitReduce(mono, factor);
      ASSERT_EQ(bits.format(), QImage::Format_Grayscale8);
      EXPECT_EQ(bits, BoxReduce(expanded, factor));
    }
  }
}

TEST(PictureScaling, AreaResampleAveragesTheCoveredArea) {
  QImage flat(300, 200, QImage::Format_Grayscale8);
  flat.fill(137);
  const QImage small = AreaResample(flat, {77, 61});
  ASSERT_EQ(small.size(), QSize(77, 61));
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 77; ++x) ASSERT_EQ(small.constScanLine(y)[x], 137) << x << "," << y;
  // Halving is the mean of 2 x 2 blocks; other ratios keep the picture's mean.
  const QImage art = test::LineArt(300, 200, 5);
  EXPECT_EQ(AreaResample(art, {150, 100}), BoxReduce(art, 2));
  auto mean = [](const QImage& img) {
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) sum += img.constScanLine(y)[x];
    return sum / (img.width() * img.height());
  };
  EXPECT_NEAR(mean(AreaResample(art, {173, 129})), mean(art), 0.5);
  QImage colour(40, 40, QImage::Format_RGB32);
  colour.fill(qRgb(200, 100, 50));
  EXPECT_EQ(AreaResample(colour, {13, 7}).pixel(5, 3), qRgb(200, 100, 50));
  EXPECT_EQ(AreaResample(art, {400, 400}), art) << "never enlarges";
}

TEST(PictureScaling, ThinLinesSurviveFittingToTheWindow) {
  test::EnsureApp();
  // 1-pixel lines every 8 pixels, shrunk to a fit-like 27 %: every line must leave a visible
  // grey trace, the paper between stays light.
  const TPicture picture = TPicture::FromImage(test::LineArt(3000, 2000).convertToFormat(QImage::Format_Mono));
  TPictureScaler scaler;
  scaler.SetPicture(picture);
  const QImage& shrunk = scaler.Shrunk(0.27);
  ASSERT_EQ(shrunk.size(), QSize(810, 540));
  int darkRows = 0;
  for (int y = 40; y < 500; ++y) {
    const int g = qGray(shrunk.pixel(400, y));
    EXPECT_GT(g, 100) << "no line comes out black at " << y;
    darkRows += g < 235;
  }
  // 460 shrunk rows hold about 213 lines; averaging spreads them over most rows.
  EXPECT_GT(darkRows, 200);
  // The shrunk picture is kept for the same zoom.
  EXPECT_EQ(scaler.Shrunk(0.27).constBits(), shrunk.constBits());
}

// Paints the view of `picture` at `zoom`/`scroll` into a viewport-sized image, in horizontal
// strips of `strip` pixels (0: at once).
QImage PaintView(TPictureScaler& scaler, double zoom, QPoint scroll, QSize viewport, int strip) {
  QImage out(viewport, QImage::Format_RGB32);
  out.fill(Qt::magenta);
  QPainter p(&out);
  if (strip <= 0) {
    scaler.Paint(p, zoom, scroll, out.rect());
  } else {
    for (int y = 0; y < viewport.height(); y += strip)
      scaler.Paint(p, zoom, scroll, QRect(0, y, viewport.width(), strip));
  }
  return out;
}

TEST(PictureScaling, PaintingInStripsMatchesPaintingAtOnce) {
  test::EnsureApp();
  const TPicture picture = TPicture::FromImage(test::LineArt(600, 400, 5).convertToFormat(QImage::Format_Mono));
  TPictureScaler scaler;
  scaler.SetPicture(picture);
  struct Case {
    double zoom;
    QPoint scroll;
  };
  for (const Case& c : {Case{2.0, {301, 97}}, Case{3.3, {50, 13}}, Case{1.0, {7, 9}}, Case{0.6, {0, 3}}}) {
    SCOPED_TRACE(c.zoom);
    const QImage whole = PaintView(scaler, c.zoom, c.scroll, {200, 150}, 0);
    const QImage strips = PaintView(scaler, c.zoom, c.scroll, {200, 150}, 7);
    EXPECT_EQ(whole, strips);
    // Inside the picture nothing is left unpainted.
    EXPECT_NE(whole.pixel(100, 75), QColor(Qt::magenta).rgb());
  }
  // Enlarged pictures are interpolated: an edge of the block gets intermediate greys.
  const QImage big = PaintView(scaler, 4.0, {0, 0}, {200, 150}, 0);
  bool intermediate = false;
  for (int x = 30; x < 50; ++x) {
    const int g = qGray(big.pixel(x, 60));
    intermediate |= g > 20 && g < 235;
  }
  EXPECT_TRUE(intermediate);
}

}  // namespace
}  // namespace tarvo
