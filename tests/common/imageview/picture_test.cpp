// Decoding: every kind of TIFF the catalogues carry, as mkcd writes them, through Qt's plugins;
// the file's own depth; files that cannot be shown.
#include "common/imageview/picture.h"
#include "common/imageview/tiffdepth.h"

#include "mkcd/tiffwriter.h"
#include "support/app.h"
#include "support/scratch.h"
#include "test_pictures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using cdbuilder::TiffCompression;

TEST(PictureDecoding, EveryCatalogueTiffKindDecodes) {
  test::EnsureApp();
  struct Case {
    const char* name;
    int bits;
    TiffCompression compression;
  };
  const Case cases[] = {
      {"1 bit uncompressed", 1, TiffCompression::None},  {"1 bit PackBits", 1, TiffCompression::PackBits},
      {"1 bit group 4", 1, TiffCompression::Group4},     {"4 bits uncompressed", 4, TiffCompression::None},
      {"4 bits PackBits", 4, TiffCompression::PackBits}, {"8 bits uncompressed", 8, TiffCompression::None},
      {"8 bits PackBits", 8, TiffCompression::PackBits},
  };
  test::ScratchDir dir("tiff");
  // An odd width, so that rows do not end on a byte boundary.
  const QImage art = test::LineArt(301, 203);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage written = c.bits == 1 ? art : test::Palette(301, 203, c.bits == 4 ? 16 : 256);
    const std::filesystem::path file = dir / "p.tif";
    cdbuilder::WriteTiff(written, file, c.bits, c.compression);
    TPicture picture;
    QString error;
    ASSERT_TRUE(picture.Load(QString::fromStdString(file.string()), &error)) << error.toStdString();
    EXPECT_EQ(picture.Size(), QSize(301, 203));
    EXPECT_EQ(picture.BitsPerPixel(), c.bits);
    const QImage& shade = picture.Shade();
    // Black-and-white and grey pictures are painted as grey, colour ones as RGB.
    EXPECT_EQ(shade.format(), c.bits == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (c.bits == 1) {
      EXPECT_EQ(qGray(shade.pixel(0, 0)), 0);      // frame
      EXPECT_EQ(qGray(shade.pixel(300, 202)), 0);  // frame, last pixel of a row that ends mid-byte
      EXPECT_EQ(qGray(shade.pixel(100, 8)), 0);    // a 1-pixel line
      EXPECT_EQ(qGray(shade.pixel(100, 9)), 255);  // paper
      EXPECT_EQ(qGray(shade.pixel(15, 15)), 0);    // block
    } else {
      EXPECT_EQ(shade.pixel(5, 5), qRgb(255, 255, 255));
      EXPECT_EQ(shade.pixel(15, 15), qRgb(200, 0, 0));
      EXPECT_EQ(shade.pixel(45, 15), qRgb(0, 0, 200));
    }
  }
}

TEST(PictureDecoding, FilesThatCannotBeShownSayWhich) {
  test::EnsureApp();
  test::ScratchDir dir("bad");
  const QString missing = QString::fromStdString((dir / "K010001.TIF").string());
  const QString notPicture = QString::fromStdString((dir / "K010002.TIF").string());
  const QString truncated = QString::fromStdString((dir / "K010003.TIF").string());
  {
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no picture");
  }
  cdbuilder::WriteTiff(test::LineArt(300, 200), dir / "K010003.TIF", 1, TiffCompression::Group4);
  {
    QFile f(truncated);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(16);
  }
  for (const QString& path : {missing, notPicture, truncated}) {
    SCOPED_TRACE(path.toStdString());
    TPicture picture = TPicture::FromImage(test::LineArt(10, 10));
    QString error;
    EXPECT_FALSE(picture.Load(path, &error));
    EXPECT_TRUE(picture.IsNull());
    EXPECT_TRUE(error.contains(path));
  }
}

TEST(PictureDecoding, DepthFromTheTiffHeader) {
  test::ScratchDir dir("depth");
  for (int bits : {1, 4, 8}) {
    const std::filesystem::path file = dir / "d.tif";
    cdbuilder::WriteTiff(bits == 1 ? test::LineArt(40, 30) : test::Palette(40, 30, bits == 4 ? 16 : 256), file, bits,
                         bits == 1 ? TiffCompression::Group4 : TiffCompression::None);
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(TiffBitsPerPixel(bytes), bits);
    EXPECT_EQ(TiffBitsPerPixel(bytes.left(10)), 0) << "directory cut off";
  }
  EXPECT_EQ(TiffBitsPerPixel(QByteArray("\x89PNG\r\n\x1a\n........", 16)), 0);
  // Big-endian file with three 8-bit samples (RGB), the values stored outside the entry.
  QByteArray mm("MM\0*\0\0\0\x08", 8);
  mm += QByteArray("\0\x02", 2);                               // two entries
  mm += QByteArray("\x01\x02\0\x03\0\0\0\x03\0\0\0\x26", 12);  // BitsPerSample, 3 values at 38
  mm += QByteArray("\x01\x15\0\x03\0\0\0\x01\0\x03\0\0", 12);  // SamplesPerPixel 3
  mm += QByteArray("\0\0\0\0", 4);                             // no next directory
  mm += QByteArray("\0\x08\0\x08\0\x08", 6);
  EXPECT_EQ(TiffBitsPerPixel(mm), 24);
}

TEST(PictureDecoding, ShadeOfImagesInMemory) {
  QImage mono = test::LineArt(17, 9).convertToFormat(QImage::Format_Mono);
  const TPicture fromMono = TPicture::FromImage(mono);
  EXPECT_EQ(fromMono.BitsPerPixel(), 1);
  ASSERT_EQ(fromMono.Shade().format(), QImage::Format_Grayscale8);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x)
      ASSERT_EQ(qGray(fromMono.Shade().pixel(x, y)), qGray(mono.pixel(x, y))) << x << "," << y;
  // A palette of greys only is painted as grey; transparent parts as paper.
  EXPECT_EQ(ShadeOf(test::Palette(8, 8, 256).convertToFormat(QImage::Format_Grayscale8)).format(),
            QImage::Format_Grayscale8);
  QImage clear(4, 4, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  EXPECT_EQ(ShadeOf(clear).pixel(1, 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace tarvo
