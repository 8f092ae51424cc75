// Output of the picture: fitting into a page box, drawing onto a page with and without
// highlights, and the clipboard.
#include "common/imageview/picturerender.h"

#include "support/app.h"
#include "test_pictures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(PictureRender, FitRectKeepsProportionsAndPlace) {
  struct Case {
    QSizeF size;
    QRectF box;
    Qt::Alignment align;
    QRectF fitted;
  };
  const Case cases[] = {
      // A wide picture on a page box: the width decides.
      {{3000, 2000}, {100, 200, 900, 1200}, Qt::AlignLeft | Qt::AlignTop, {100, 200, 900, 600}},
      // A tall one: the height limit decides, the width follows.
      {{2000, 3000}, {100, 200, 900, 600}, Qt::AlignLeft | Qt::AlignTop, {100, 200, 400, 600}},
      {{2000, 3000}, {100, 200, 900, 600}, Qt::AlignRight | Qt::AlignTop, {600, 200, 400, 600}},
      {{2000, 3000}, {100, 200, 900, 600}, Qt::AlignCenter, {350, 200, 400, 600}},
      {{3000, 2000}, {0, 0, 300, 900}, Qt::AlignLeft | Qt::AlignBottom, {0, 700, 300, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitRect(c.size, c.box, c.align), c.fitted) << c.fitted.x() << "," << c.fitted.y();
  EXPECT_TRUE(FitRect({0, 0}, {0, 0, 10, 10}).isEmpty());
  EXPECT_TRUE(FitRect({10, 10}, {}).isEmpty());
}

// The bounding box of the non-white pixels of an image.
QRect Ink(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 250) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(PictureRender, PageGetsThePictureFittedAtItsTopLeft) {
  test::EnsureApp();
  // The picture's frame is ink, so the ink's bounds are where the picture went.
  const TPicture picture = TPicture::FromImage(test::LineArt(600, 400).convertToFormat(QImage::Format_Mono));
  QImage page(700, 1000, QImage::Format_RGB32);
  struct Case {
    QRectF target;
    QRect ink;
  };
  const Case cases[] = {
      {{50, 100, 300, 600}, {50, 100, 300, 200}},  // width decides
      {{50, 100, 600, 100}, {50, 100, 150, 100}},  // height decides
      {{}, {0, 0, 700, 467}},                      // the whole page
  };
  for (const Case& c : cases) {
    page.fill(Qt::white);
    QPainter p(&page);
    RenderPicture(p, picture, c.target);
    p.end();
    const QRect ink = Ink(page);
    // Smooth scaling may leave the last row or column light.
    EXPECT_NEAR(ink.left(), c.ink.left(), 1);
    EXPECT_NEAR(ink.top(), c.ink.top(), 1);
    EXPECT_NEAR(ink.width(), c.ink.width(), 1);
    EXPECT_NEAR(ink.height(), c.ink.height(), 1);
  }
}

TEST(PictureRender, HighlightsGoOverACopyNeverIntoThePicture) {
  test::EnsureApp();
  const QImage art = test::LineArt(200, 100).convertToFormat(QImage::Format_Mono);
  const TPicture picture = TPicture::FromImage(art);
  const QImage shadeBefore = picture.Shade().copy();
  const QList<THighlight> highlights = {
      {QRect(QPoint(50, 30), QPoint(69, 39)), {}},
      {QRect(QPoint(100, 30), QPoint(119, 39)),
       {.shape = THighlightStyle::Shape::Outline, .colour = QColor(255, 255, 0), .grow = 2}}};
  const QImage composed = ComposeHighlights(picture, highlights);
  EXPECT_EQ(picture.Source(), art);
  EXPECT_EQ(picture.Shade(), shadeBefore);
  // Cyan, exclusive-or: white paper turns red, black ink turns cyan.
  EXPECT_EQ(composed.pixel(55, 35), qRgb(255, 0, 0));
  EXPECT_EQ(composed.pixel(55, 32), qRgb(0, 255, 255));  // the line at y = 32
  EXPECT_EQ(composed.pixel(49, 35), qRgb(255, 255, 255));
  // The outline lies 2 pixels outside the rectangle; inside stays as it was.
  EXPECT_EQ(composed.pixel(110, 28), qRgb(0, 0, 255));  // yellow xor white
  EXPECT_EQ(composed.pixel(110, 35), qRgb(255, 255, 255));
  // Exclusive-or twice gives the picture back.
  QImage twice = composed.copy();
  QPainter p(&twice);
  PaintHighlights(p, highlights, [](const QRectF& r) { return r; });
  p.end();
  EXPECT_EQ(twice, picture.Shade().convertToFormat(QImage::Format_RGB32));
}

TEST(PictureRender, CopyPutsThePictureOnTheClipboard) {
  test::EnsureApp();
  const TPicture picture = TPicture::FromImage(test::LineArt(120, 80).convertToFormat(QImage::Format_Mono));
  CopyPictureToClipboard(picture);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(120, 80));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), picture.Source().convertToFormat(QImage::Format_RGB32));
  CopyPictureToClipboard(picture, {{QRect(QPoint(40, 40), QPoint(59, 49)), {}}});
  EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(45, 45), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace tarvo
