// The illustration screen's picture: finding and loading an entry's picture, the callout hit
// test and its rounding, hover hints, clicks, the rubber band, ticked-part highlights, the
// current group's outline and the printed picture page.
#include "viewer/browse/imagetextpicture.h"
#include "viewer/reports/picturepage.h"

#include "mkcd/tiffwriter.h"
#include "support/app.h"
#include "support/scratch.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using cdbuilder::TiffCompression;
using cdbuilder::WriteTiff;

constexpr int kWidth = 3000, kHeight = 2000;

// White paper with black lines every 8 pixels across: shrunk, the lines become grey.
QImage LineArt(int width, int height) {
  QImage img(width, height, QImage::Format_Grayscale8);
  img.fill(Qt::white);
  for (int y = 4; y < height; y += 8) std::fill_n(img.scanLine(y), width, uchar(0));
  return img;
}

// A 16- or 256-colour palette picture: white with one grey block.
QImage PalettePicture(int width, int height, int colours) {
  QImage img(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < colours; ++i) table << qRgb(255 - i, 255 - i, 255 - i);
  img.setColorTable(table);
  img.fill(0);
  for (int y = 100; y < 200; ++y) std::fill_n(img.scanLine(y) + 100, 100, uchar(colours - 1));
  return img;
}

TCalloutItem Callout(const std::string& name, const std::string& value, int x1, int y1, int x2, int y2) {
  return {name, value, {x1, y1, x2, y2, false}};
}

// A shown picture (640 × 480) with the entry picture "K010001" as the catalogue keeps it:
// <folder>/K01/K010001.TIF, written in lower case to be found without regard to case.
class ShownPicture : public ::testing::Test {
protected:
  void SetUp() override {
    test::EnsureApp();
    fs::create_directories(folder_ / "k01");
    WriteTiff(LineArt(kWidth, kHeight), folder_ / "k01" / "k010001.tif", 1, TiffCompression::Group4);
    parts_ = {Callout("EA1001", "EA1001:HEAD LAMP", 400, 400, 800, 700),
              Callout("BK00400101", "BK00-40-0101:HEAD LAMP", 700, 600, 1000, 900),
              Callout("EA1001", "EA1001:HEAD LAMP", 2500, 1700, 2700, 1850),
              Callout("ZZ9999", "ZZ9999:BOLT", 2600, 1880, 2650, 1930)};
    sections_ = {Callout("012", "012:BODY", 0, 0, 1500, 1000), Callout("013", "013:FRAME", 2000, 0, 2900, 500)};
    picture_ = std::make_unique<TImageTextPicture>();
    picture_->resize(640, 480);
    picture_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picture_.get()));
    picture_->SetCallouts(&parts_, &sections_);
    ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), "K010001"));
  }

  QWidget* Viewport() { return picture_->viewport(); }
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), Viewport()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  void Click(QPoint at) {
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  void Hover(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  // The viewport point showing a picture point.
  QPoint At(QPoint picturePoint) { return picture_->Geometry().ToViewport(QPointF(picturePoint)).toPoint(); }
  QImage Screen() { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  Qt::CursorShape Cursor() { return Viewport()->cursor().shape(); }

  test::ScratchDir folder_{"picture"};
  std::vector<TCalloutItem> parts_, sections_;
  std::unique_ptr<TImageTextPicture> picture_;
};

TEST_F(ShownPicture, EntryPictureIsFoundWithoutCaseFittedAndShownInGreyLevels) {
  EXPECT_TRUE(picture_->PictureLoaded());
  EXPECT_EQ(picture_->Picture().Size(), QSize(kWidth, kHeight));
  EXPECT_EQ(picture_->Picture().BitsPerPixel(), 4) << "a 1-bit picture counts as 4 bits per pixel";
  EXPECT_TRUE(picture_->IsFitted());
  EXPECT_DOUBLE_EQ(picture_->Zoom(), picture_->FitZoom());
  EXPECT_EQ(picture_->ScrollPosition(), QPoint(0, 0));
  // Lines 1 pixel high every 8 pixels, shrunk about five times: grey levels between paper and ink.
  const QImage screen = Screen();
  std::set<int> greys;
  for (int y = 20; y < 200; ++y) greys.insert(qGray(screen.pixel(200, y)));
  EXPECT_GE(greys.size(), 3u);
  EXPECT_TRUE(std::any_of(greys.begin(), greys.end(), [](int g) { return g > 20 && g < 235; }));

  // After zooming, "100%" gives the fitted view scrolled to the top left again.
  picture_->SetZoom(1.0);
  picture_->SetScrollPosition({500, 300});
  picture_->ShowFitted();
  EXPECT_TRUE(picture_->IsFitted());
  EXPECT_EQ(picture_->ScrollPosition(), QPoint(0, 0));
}

TEST_F(ShownPicture, OwnDepthOfPicturesWithFourBitsOrMoreIsKept) {
  struct Case {
    int bits, colours;
  };
  for (const Case c : {Case{4, 16}, Case{8, 256}}) {
    const std::string name = "K0200" + std::to_string(c.bits);
    fs::create_directories(folder_ / "K02");
    WriteTiff(PalettePicture(400, 300, c.colours), folder_ / "K02" / (name + ".TIF"), c.bits,
              TiffCompression::PackBits);
    ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), name));
    EXPECT_EQ(picture_->Picture().BitsPerPixel(), c.bits);
  }
}

TEST_F(ShownPicture, NoPictureWithoutNameOrFileAndAnUnreadableFileThrows) {
  std::ofstream(folder_ / "k01" / "K010009.TIF") << "not a picture";
  struct Case {
    const char* fileName;
    const char* why;
  };
  // Each both ways: decoded by the load itself, and fetched ahead on the worker thread.
  for (const bool prefetch : {false, true}) {
    for (const Case c : {Case{"", "no file name"}, Case{"K010002", "no such file"}, Case{"K99", "no such folder"}}) {
      ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), "K010001"));
      if (prefetch) picture_->PrefetchEntryPicture(folder_.path(), c.fileName);
      EXPECT_FALSE(picture_->LoadEntryPicture(folder_.path(), c.fileName)) << c.why;
      EXPECT_FALSE(picture_->PictureLoaded()) << c.why;
      EXPECT_FALSE(picture_->HasPicture()) << c.why << ": the previous picture must not stay";
    }
    if (prefetch) picture_->PrefetchEntryPicture(folder_.path(), "K010009");
    EXPECT_THROW(picture_->LoadEntryPicture(folder_.path(), "K010009"), std::runtime_error);
    EXPECT_FALSE(picture_->PictureLoaded());
  }
}

// A picture name comes from the catalogue's tables: whatever it holds, neither the screen nor the
// printed page reads a file outside the CD's picture folder. "../x" would be
// <cd>/image/../../x.TIF, a picture beside the CD.
TEST_F(ShownPicture, NamesFromTheTablesNeverLeadOutOfThePictureFolder) {
  const fs::path cdPictures = folder_ / "cd" / "image";
  fs::create_directories(cdPictures / "K01");
  WriteTiff(PalettePicture(400, 300, 16), cdPictures / "K01" / "K010004.TIF", 4, TiffCompression::PackBits);
  WriteTiff(PalettePicture(400, 300, 16), folder_ / "x.TIF", 4, TiffCompression::PackBits);
  ASSERT_TRUE(picture_->LoadEntryPicture(cdPictures, "K010004"));
  ASSERT_TRUE(LoadPrintPicture(cdPictures, "K010004").has_value());
  for (const std::string& name : {std::string("../x"), (folder_ / "x").string()}) {
    for (const bool prefetch : {false, true}) {
      if (prefetch) picture_->PrefetchEntryPicture(cdPictures, name);
      EXPECT_FALSE(picture_->LoadEntryPicture(cdPictures, name)) << name;
      EXPECT_FALSE(picture_->HasPicture()) << name;
    }
    EXPECT_FALSE(LoadPrintPicture(cdPictures, name).has_value()) << name;
  }
}

TEST_F(ShownPicture, PrefetchedPictureIsTakenOnlyForItsOwnName) {
  fs::create_directories(folder_ / "K02");
  WriteTiff(PalettePicture(400, 300, 16), folder_ / "K02" / "K020004.TIF", 4, TiffCompression::PackBits);
  picture_->PrefetchEntryPicture(folder_.path(), "K010001");
  ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), "K020004")) << "another picture than the one fetched";
  EXPECT_EQ(picture_->Picture().Size(), QSize(400, 300));
  picture_->PrefetchEntryPicture(folder_.path(), "K010001");
  ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), "K010001"));
  EXPECT_EQ(picture_->Picture().Size(), QSize(kWidth, kHeight));
  EXPECT_EQ(picture_->Picture().BitsPerPixel(), 4);
  EXPECT_TRUE(picture_->IsFitted());
}

TEST_F(ShownPicture, HitTestPartsBeforeSectionsFirstInListBoundsInclusive) {
  struct Case {
    QPoint pixel;
    const char* name;  // nullptr: no callout
    bool section;
  };
  const Case cases[] = {
      {{400, 400}, "EA1001", false},      // top-left corner
      {{800, 700}, "EA1001", false},      // bottom-right corner, also inside the next callout
      {{750, 650}, "EA1001", false},      // overlap: the first in the list
      {{801, 700}, "BK00400101", false},  // just right of the first
      {{1000, 900}, "BK00400101", false}, {{1001, 901}, "012", true},  // parts callouts over the section callout around them
      {{399, 400}, "012", true},          {{2000, 0}, "013", true},   {{1600, 1200}, nullptr, false},
      {{2900, 501}, nullptr, false},
  };
  for (const Case& c : cases) {
    const TImageTextPicture::Hit hit = picture_->HitTest(c.pixel);
    if (!c.name) {
      EXPECT_EQ(hit.item, nullptr) << c.pixel.x() << "," << c.pixel.y();
      continue;
    }
    ASSERT_NE(hit.item, nullptr) << c.pixel.x() << "," << c.pixel.y();
    EXPECT_EQ(hit.item->Name, c.name) << c.pixel.x() << "," << c.pixel.y();
    EXPECT_EQ(hit.section, c.section) << c.pixel.x() << "," << c.pixel.y();
  }
  // The first of two callouts of one name is the one found.
  EXPECT_EQ(picture_->HitTest({600, 500}).item, &parts_[0]);
  EXPECT_EQ(picture_->HitTest({2600, 1800}).item, &parts_[2]);

  picture_->SetCallouts(nullptr, nullptr);
  EXPECT_EQ(picture_->HitTest({600, 500}).item, nullptr);
}

TEST_F(ShownPicture, HotSpotPixelIsViewportPlusScrollOverZoomRoundedUp) {
  struct Case {
    double zoom;
    QPoint scroll, viewport, pixel;
  };
  const Case cases[] = {
      {1.0, {0, 0}, {0, 0}, {0, 0}},
      {1.0, {0, 0}, {17, 5}, {17, 5}},
      {1.0, {40, 30}, {17, 5}, {57, 35}},
      {2.0, {0, 0}, {1, 2}, {1, 1}},  // 0.5 up to 1
      {2.0, {0, 0}, {3, 4}, {2, 2}},
      {2.0, {10, 20}, {1, 1}, {6, 11}},
      {0.5, {0, 0}, {3, 7}, {6, 14}},
      {0.3, {0, 0}, {3, 10}, {10, 34}},          // 33.3 up to 34
      {0.422, {0, 0}, {211, 422}, {500, 1000}},  // exact despite 42.2 % having no exact binary form
  };
  for (const Case& c : cases) {
    picture_->SetZoom(c.zoom);
    picture_->SetScrollPosition(c.scroll);
    ASSERT_EQ(picture_->ScrollPosition(), c.scroll);
    EXPECT_EQ(picture_->HotSpotPixel(c.viewport), c.pixel)
        << "zoom " << c.zoom << " at " << c.viewport.x() << "," << c.viewport.y();
  }
}

TEST_F(ShownPicture, ClickOnACalloutByTheCatalogueRounding) {
  QSignalSpy parts(picture_.get(), &TImageTextPicture::PartCalloutClicked);
  QSignalSpy sections(picture_.get(), &TImageTextPicture::SectionCalloutClicked);
  picture_->SetZoom(2.0);
  picture_->SetScrollPosition({400, 400});
  // Viewport (399, 399) lies on picture pixel 399 but counts as 400 (rounded up): the callout.
  Click({399, 399});
  ASSERT_EQ(parts.count(), 1);
  EXPECT_EQ(parts[0][0].toString(), "EA1001");
  Click({397, 397});  // 398.5 up to 399: the section around it
  ASSERT_EQ(sections.count(), 1);
  EXPECT_EQ(sections[0][0].toString(), "012");

  picture_->SetZoom(picture_->FitZoom());
  Click(At({1700, 1200}));  // nothing there
  EXPECT_EQ(parts.count() + sections.count(), 2);

  picture_->Unload();
  Click({10, 10});
  EXPECT_EQ(parts.count() + sections.count(), 2) << "no clicks without a picture";
}

TEST_F(ShownPicture, RubberBandZoomsOnlyAboveTenByTen) {
  QSignalSpy parts(picture_.get(), &TImageTextPicture::PartCalloutClicked);
  struct Case {
    int side;
    bool zooms;
  };
  for (const Case c : {Case{10, false}, Case{11, true}}) {
    picture_->ShowFitted();
    const double fitted = picture_->Zoom();
    const QPoint from = At({1600, 1200});  // off every callout
    Drag(from, from + QPoint(c.side, c.side));
    if (c.zooms) {
      EXPECT_GT(picture_->Zoom(), fitted * 10) << c.side;
      EXPECT_FALSE(picture_->IsFitted());
    } else {
      EXPECT_DOUBLE_EQ(picture_->Zoom(), fitted) << c.side;
    }
  }
  EXPECT_EQ(parts.count(), 0);
}

TEST_F(ShownPicture, HoverShowsTheValueBelowThePointerAndTheHand) {
  const QLabel* hint = picture_->HintWindow();
  ASSERT_NE(hint, nullptr);
  const QPoint onPart = At({600, 500});
  Hover(onPart);
  EXPECT_FALSE(hint->isVisible()) << "worked out once the moves waiting have been handled";
  QApplication::processEvents();
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "EA1001:HEAD LAMP");
  EXPECT_EQ(hint->pos().y(), Viewport()->mapToGlobal(onPart).y() + 20);
  EXPECT_LE(hint->width(), picture_->width());
  EXPECT_EQ(Cursor(), Qt::PointingHandCursor);

  // Several moves waiting: only where the pointer came to rest counts.
  Hover(At({850, 800}));
  Hover(At({2500, 300}));
  QApplication::processEvents();
  EXPECT_EQ(hint->text(), "013:FRAME");

  // Off every callout: the crosshair again and no hint, at once.
  Hover(At({1600, 1200}));
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(Cursor(), Qt::CrossCursor);
  QApplication::processEvents();
  EXPECT_FALSE(hint->isVisible());

  // Gone when the picture moves under it, or a click or band starts.
  for (const auto& move : std::vector<std::function<void()>>{
           [&] { picture_->SetZoom(picture_->Zoom() * 1.25); },
           [&] { picture_->SetScrollPosition(picture_->ScrollPosition() + QPoint(10, 10)); },
           [&] { Send(QEvent::MouseButtonPress, onPart, Qt::LeftButton, Qt::LeftButton); }}) {
    Hover(onPart);
    QApplication::processEvents();
    ASSERT_TRUE(hint->isVisible());
    move();
    EXPECT_FALSE(hint->isVisible());
  }
  Send(QEvent::MouseButtonRelease, onPart, Qt::LeftButton, Qt::NoButton);

  Hover(onPart);
  QApplication::processEvents();
  ASSERT_TRUE(hint->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Viewport(), &leave);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(Cursor(), Qt::CrossCursor);
}

TEST_F(ShownPicture, HighlightsFlipOnlyCalloutsNotYetInTheWantedStateAndLeaveThePictureAlone) {
  const QImage before = Screen();
  const QPoint middle = At({600, 550});

  EXPECT_FALSE(picture_->HighlightKey("NOSUCH", true));
  EXPECT_TRUE(picture_->HighlightKey("EA1001", true));
  EXPECT_TRUE(parts_[0].Rect.Highlighted);
  EXPECT_TRUE(parts_[2].Rect.Highlighted);
  EXPECT_FALSE(parts_[1].Rect.Highlighted);
  const QImage on = Screen();
  // Cyan mixed by exclusive-or: red stays, green and blue turn over.
  const QRgb was = before.pixel(middle), now = on.pixel(middle);
  EXPECT_EQ(qRed(now), qRed(was));
  EXPECT_EQ(qGreen(now), 255 - qGreen(was));
  EXPECT_EQ(qBlue(now), 255 - qBlue(was));

  // Already on: skipped (a flip would take it off again), still a match.
  EXPECT_TRUE(picture_->HighlightKey("EA1001", true));
  EXPECT_EQ(Screen(), on);

  // A callout of the key already on, the other not: only the other changes.
  EXPECT_TRUE(picture_->HighlightKey("EA1001", false));
  EXPECT_EQ(Screen(), before) << "taking the highlight off gives the picture back";
  parts_[2].Rect.Highlighted = true;
  picture_->SetCallouts(&parts_, &sections_);
  EXPECT_TRUE(picture_->HighlightKey("EA1001", true));
  EXPECT_TRUE(parts_[0].Rect.Highlighted);
  EXPECT_TRUE(parts_[2].Rect.Highlighted);
  EXPECT_EQ(picture_->Highlights().size(), 2);

  // The flags are painted again on a new picture, and cleared all at once.
  ASSERT_TRUE(picture_->LoadEntryPicture(folder_.path(), "K010001"));
  EXPECT_EQ(Screen(), on);
  picture_->ClearKeyHighlights();
  EXPECT_FALSE(parts_[0].Rect.Highlighted || parts_[2].Rect.Highlighted);
  EXPECT_EQ(Screen(), before);

  EXPECT_TRUE(picture_->HasPartCallout("BK00400101"));
  EXPECT_FALSE(picture_->HasPartCallout("012")) << "section callouts are no part callouts";
  picture_->SetCallouts(nullptr, nullptr);
  EXPECT_FALSE(picture_->HighlightKey("EA1001", true));
}

TEST_F(ShownPicture, CurrentKeysAreOutlinedAndScrolledIntoView) {
  picture_->SetZoom(1.0);
  picture_->SetScrollPosition({0, 0});
  const QRect bolt(QPoint(2600, 1880), QPoint(2650, 1930));
  EXPECT_FALSE(QRectF(Viewport()->rect()).contains(picture_->MapFromPicture(bolt)));

  picture_->ShowCurrentKeys({"ZZ9999"});
  const QRectF shown = picture_->MapFromPicture(bolt);
  EXPECT_TRUE(QRectF(Viewport()->rect()).contains(shown)) << shown.x() << "," << shown.y();
  // A blue frame 2 pixels outside the callout.
  const QImage screen = Screen();
  const QRgb frame = screen.pixel(QPoint(int(shown.left()) - 2, int(shown.center().y())));
  EXPECT_EQ(frame, qRgb(0, 0, 255));

  picture_->ShowCurrentKeys({});
  EXPECT_TRUE(picture_->Highlights().isEmpty());
  EXPECT_NE(Screen().pixel(QPoint(int(shown.left()) - 2, int(shown.center().y()))), qRgb(0, 0, 255));
}

// The printed page: u = page height / 30; the picture from (2u, 4u) within the width less 4u and
// the height less 6u, proportions kept; the notice one u under it, right-aligned with it.
TEST(PicturePage, PictureAndNoticeWhereThePageLayoutPutsThem) {
  test::EnsureApp();
  struct Case {
    QSize picture;
    QRect expected;  // where the picture lands on a 2100 × 2970 page (u = 99)
  };
  const Case cases[] = {
      {{3000, 2000}, QRect(198, 396, 1704, 1136)},  // the width decides
      {{1000, 3000}, QRect(198, 396, 792, 2376)},   // the height limit decides
  };
  for (const Case& c : cases) {
    TImageTextPicture picture;
    QImage ink(c.picture, QImage::Format_Grayscale8);
    ink.fill(Qt::black);
    picture.SetPicture(TPicture::FromImage(ink));
    QImage page(2100, 2970, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font;
    font.setPixelSize(30);
    {
      QPainter painter(&page);
      picture.PaintPicturePage(painter, page.rect(), font, "Model/Year:ABC 2024", "Section:012 01 BODY");
    }
    // The black picture: its bounding box, looked for between the title lines and the notice.
    QRect box;
    for (int y = 4 * 99 - 2; y <= c.expected.bottom() + 2; ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    EXPECT_NEAR(box.left(), c.expected.left(), 1);
    EXPECT_NEAR(box.top(), c.expected.top(), 1);
    EXPECT_NEAR(box.right(), c.expected.right(), 1);
    EXPECT_NEAR(box.bottom(), c.expected.bottom(), 1);

    // The notice: ink in the line one u under the picture, ending at the picture's right edge.
    QRect notice;
    for (int y = c.expected.bottom() + 1 + 99; y < c.expected.bottom() + 1 + 99 + 40 && y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) notice |= QRect(x, y, 1, 1);
    ASSERT_FALSE(notice.isNull());
    EXPECT_NEAR(notice.right(), c.expected.right(), 4);
    // Nothing between the picture and the notice.
    for (int y = c.expected.bottom() + 3; y < c.expected.bottom() + 99; ++y)
      for (int x = 0; x < page.width(); x += 3) ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    // The two title lines start at 2u, in the rows from 2u and 3u.
    for (int line : {2, 3}) {
      QRect text;
      for (int y = line * 99; y < line * 99 + 40; ++y)
        for (int x = 0; x < page.width(); ++x)
          if (qGray(page.pixel(x, y)) < 128) text |= QRect(x, y, 1, 1);
      ASSERT_FALSE(text.isNull()) << "line " << line;
      EXPECT_NEAR(text.left(), 198, 4) << "line " << line;
      EXPECT_GE(text.top(), line * 99) << "line " << line;
    }
  }
}

}  // namespace
}  // namespace tarvo
