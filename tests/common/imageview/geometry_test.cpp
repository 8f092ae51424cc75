// Where the picture lies: fit at several sizes, mapping both ways, zoom about a point, zoom to a
// rectangle, scrolling into view, the scroll range, and the rubber band's 10 × 10 threshold.
#include "common/imageview/rubberband.h"
#include "common/imageview/viewgeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// The picture size is set before the viewport size. The geometry is returned by value, so each
// case gets its own.
TViewGeometry Geometry(QSize picture, QSize viewport) {
  TViewGeometry g;
  g.SetPictureSize(picture);
  g.SetViewportSize(viewport);
  return g;
}

// The fit zoom is min(viewport width / picture width, viewport height / picture height). For
// 3000×2000 in 900×700 that is min(0.3, 0.35) = 0.3. For a 2000×3000 portrait in 801×601 it is
// min(0.4005, 0.2003) = 0.2003.
TEST(ViewGeometry, FitShowsTheWholePictureTouchingTwoSides) {
  struct Case {
    QSize picture, viewport;
    double zoom;
  };
  const Case cases[] = {
      {{3000, 2000}, {900, 700}, 0.3},     // width decides
      {{3000, 2000}, {1200, 500}, 0.25},   // height decides
      {{3000, 2125}, {3000, 2125}, 1.0},   // exactly
      {{400, 300}, {1200, 900}, 3.0},      // enlarged
      {{2000, 3000}, {801, 601}, 0.2003},  // portrait page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in " << c.viewport.width()
                                    << "x" << c.viewport.height());
    TViewGeometry g = Geometry(c.picture, c.viewport);
    // Zoom and scroll are set away from the fit first, so Fit must reset both.
    g.SetZoom(2.0);
    g.SetScroll({500, 500});
    g.Fit();
    EXPECT_NEAR(g.Zoom(), c.zoom, 0.0001);
    EXPECT_EQ(g.Scroll(), QPoint(0, 0));
    const QSize content = g.ContentSize();
    EXPECT_LE(content.width(), c.viewport.width());
    EXPECT_LE(content.height(), c.viewport.height());
    EXPECT_TRUE(content.width() == c.viewport.width() || content.height() == c.viewport.height());
    EXPECT_EQ(g.MaxScroll(), QPoint(0, 0));
  }
  // An empty picture fits at 1.0. A given area replaces the viewport: 1500×2000 over 3000×2000
  // gives min(0.5, 1) = 0.5.
  EXPECT_EQ(Geometry({}, {100, 100}).FitZoom(), 1.0) << "no picture";
  EXPECT_NEAR(Geometry({3000, 2000}, {100, 100}).FitZoom({1500, 2000}), 0.5, 1e-9) << "given area";
}

// A picture point is (viewport + scroll) / zoom. At zoom 2 with scroll (1000, 300), viewport (100,
// 50) maps to (1100/2, 350/2) = (550, 175).
TEST(ViewGeometry, MappingBothWaysWithZoomAndScroll) {
  TViewGeometry g = Geometry({3000, 2000}, {800, 600});
  g.SetZoom(2.0);
  g.SetScroll({1000, 300});
  EXPECT_EQ(g.ToPicture(QPointF(0, 0)), QPointF(500, 150));
  EXPECT_EQ(g.ToPicture(QPointF(100, 50)), QPointF(550, 175));
  EXPECT_EQ(g.ToViewport(QPointF(550, 175)), QPointF(100, 50));
  EXPECT_EQ(g.ToViewport(QRectF(500, 150, 10, 5)), QRectF(0, 0, 20, 10));
  // The pixel under a viewport pixel: at 200 % each picture pixel covers two viewport pixels.
  EXPECT_EQ(g.PixelAt({0, 0}), QPoint(500, 150));
  EXPECT_EQ(g.PixelAt({1, 1}), QPoint(500, 150));
  EXPECT_EQ(g.PixelAt({2, 3}), QPoint(501, 151));
  g.SetZoom(0.25);
  g.SetScroll({0, 0});
  EXPECT_EQ(g.PixelAt({10, 10}), QPoint(42, 42));
  EXPECT_EQ(g.PixelAt({-1, 0}), QPoint(-2, 2)) << "left of the picture";
}

// The content is picture × zoom, 6000×4000, and the maximum scroll is content minus viewport,
// (5200, 3400). SetScroll clamps 9000 to 5200 and -5 to 0.
TEST(ViewGeometry, ScrollStaysInRange) {
  TViewGeometry g = Geometry({3000, 2000}, {800, 600});
  g.SetZoom(2.0);
  EXPECT_EQ(g.ContentSize(), QSize(6000, 4000));
  EXPECT_EQ(g.MaxScroll(), QPoint(5200, 3400));
  g.SetScroll({9000, -5});
  EXPECT_EQ(g.Scroll(), QPoint(5200, 0));
  // At zoom 1 the range is 3000 − 800 = 2200, so x ends at that limit.
  g.SetZoom(1.0);  // the range shrinks, the position follows
  EXPECT_EQ(g.Scroll(), QPoint(2200, 0));
  g.SetZoom(100.0);
  EXPECT_EQ(g.Zoom(), TViewGeometry::kMaxZoom);
}

// Each zoom starts from the fitted state, and the picture point under the anchor must stay within
// one viewport pixel.
TEST(ViewGeometry, ZoomAboutKeepsThePointUnderThePointer) {
  TViewGeometry g = Geometry({3000, 2000}, {800, 600});
  const QPointF anchor(300, 200);
  for (double zoom : {0.5, 1.0, 2.0, 4.0}) {
    g.Fit();
    const QPointF under = g.ToPicture(anchor);
    g.ZoomAbout(zoom, anchor);
    EXPECT_NEAR(g.ToViewport(under).x(), anchor.x(), 1.0) << zoom;
    EXPECT_NEAR(g.ToViewport(under).y(), anchor.y(), 1.0) << zoom;
  }
  // Near the top-left corner the scroll range stops it.
  g.ZoomAbout(0.1, anchor);
  EXPECT_EQ(g.Scroll(), QPoint(0, 0));
}

TEST(ViewGeometry, ZoomToRectFillsTheViewportWithIt) {
  struct Case {
    QRectF rect;
  };
  // The corner rectangle 2900,1900 cannot be centred at the picture's edge, so the scroll clamp
  // decides where it lands. That is why the bounds allow half a pixel of slack.
  const QRectF rects[] = {{1000, 500, 400, 300}, {1000, 500, 400, 100}, {10, 10, 50, 300}, {2900, 1900, 100, 100}};
  for (const QRectF& r : rects) {
    SCOPED_TRACE(testing::Message() << r.x() << "," << r.y() << " " << r.width() << "x" << r.height());
    TViewGeometry g = Geometry({3000, 2000}, {800, 600});
    g.Fit();
    g.ZoomToRect(r);
    const QRectF shown = g.ToViewport(r);
    // The limiting side fills the viewport; the whole rectangle is in view.
    EXPECT_TRUE(std::abs(shown.width() - 800) < 0.5 || std::abs(shown.height() - 600) < 0.5);
    EXPECT_GE(shown.left(), -0.5);
    EXPECT_GE(shown.top(), -0.5);
    EXPECT_LE(shown.right(), 800.5);
    EXPECT_LE(shown.bottom(), 600.5);
  }
  // In the middle of a large picture the rectangle is centred.
  TViewGeometry g = Geometry({3000, 2000}, {800, 600});
  // The zoom is min(800/400, 600/100) = 2, and the rectangle's centre (1200, 550) lands at the
  // viewport centre (400, 300).
  g.ZoomToRect(QRectF(1000, 500, 400, 100));
  EXPECT_DOUBLE_EQ(g.Zoom(), 2.0);
  EXPECT_NEAR(g.ToViewport(QPointF(1200, 550)).x(), 400, 1);
  EXPECT_NEAR(g.ToViewport(QPointF(1200, 550)).y(), 300, 1);
}

// With margin 20 the scroll moves only until the rectangle plus margin fits. For the far rectangle
// that is 1000 + 50 + 20 − 800 = 270 and 700 + 50 + 20 − 600 = 170. Back at the near rectangle it
// is 100 − 20 = 80.
TEST(ViewGeometry, EnsureVisibleScrollsAsLittleAsNeeded) {
  TViewGeometry g = Geometry({3000, 2000}, {800, 600});
  g.SetZoom(1.0);
  g.EnsureVisible(QRectF(100, 100, 50, 50), 20);
  EXPECT_EQ(g.Scroll(), QPoint(0, 0)) << "already in view";
  g.EnsureVisible(QRectF(1000, 700, 50, 50), 20);
  EXPECT_EQ(g.Scroll(), QPoint(1000 + 50 + 20 - 800, 700 + 50 + 20 - 600));
  g.EnsureVisible(QRectF(100, 100, 50, 50), 20);
  EXPECT_EQ(g.Scroll(), QPoint(80, 80)) << "back towards the start";
  // A 2000-wide rectangle cannot fit the 800-wide view, so its left edge is aligned to the view
  // with margin 0.
  g.EnsureVisible(QRectF(1000, 100, 2000, 50), 0);
  EXPECT_EQ(g.Scroll().x(), 1000) << "wider than the view: its start";
}

// It is a band only when both sides exceed 10. From (100, 100) to (89, 89) gives 11×11, so it is a
// band. 11×10 and 200×4 are not.
TEST(RubberBand, LargerThanTenByTenIsABandElseAClickAtThePress) {
  struct Case {
    QPoint press, release;
    bool band;
  };
  const Case cases[] = {
      {{100, 100}, {110, 110}, false},  // 10 x 10
      {{100, 100}, {111, 111}, true},   // 11 x 11
      {{100, 100}, {111, 110}, false},  // only one side larger
      {{100, 100}, {300, 104}, false},  // a thin line
      {{100, 100}, {89, 89}, true},     // dragged up and left
      {{100, 100}, {100, 100}, false},  // a plain click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.release.x() << "," << c.release.y());
    TRubberBandTracker t;
    t.Press(c.press);
    // Only the press and release points decide, and the move overshoots the release on purpose.
    t.Move(c.release + QPoint(50, 50));  // wandering in between does not count
    const TRubberBandTracker::Result r = t.Release(c.release);
    EXPECT_EQ(r.band, c.band);
    EXPECT_EQ(r.press, c.press);
    // Release always ends the press, whatever the result.
    EXPECT_FALSE(t.Pressed());
    if (c.band) {
      EXPECT_EQ(r.rect.topLeft(), QPoint(std::min(c.press.x(), c.release.x()), std::min(c.press.y(), c.release.y())));
      EXPECT_EQ(r.rect.width(), std::abs(c.release.x() - c.press.x()));
    }
  }
  TRubberBandTracker t;
  // A release with no press before it never yields a band.
  EXPECT_FALSE(t.Release({5, 5}).band) << "release without press";
}

}  // namespace
}  // namespace tarvo
