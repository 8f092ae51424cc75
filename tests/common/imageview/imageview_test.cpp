// The image view as a screen uses it: fitting and staying fitted, zoom by keys and wheel, the
// rubber band against a click, hover, highlights painted over an unchanged picture, scrolling a
// callout into view, and a failed load.
#include "common/imageview/imageview.h"

#include "support/app.h"
#include "test_pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo {
namespace {

using test::EnsureApp;

// A shown view of 640 × 480 over 3000 × 2000 line art (1 bit).
class ShownView : public ::testing::Test {
protected:
  // Waiting for the window to be exposed gives the viewport its final size before any zoom is
  // measured. art_ is kept as Mono so later tests can compare the view's picture source with it.
  void SetUp() override {
    EnsureApp();
    view_ = std::make_unique<TImageView>();
    view_->resize(640, 480);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    art_ = test::LineArt(3000, 2000).convertToFormat(QImage::Format_Mono);
    view_->SetPicture(TPicture::FromImage(art_));
  }
  QWidget* Viewport() { return view_->viewport(); }
  // Events are sent straight to the viewport, synchronously, with the global position derived from
  // the local one.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), Viewport()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  // The moves carry LeftButton in buttons, as a held drag does, and the release reports the button
  // with none left held.
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // Converting to RGB32 lets pixel() compare directly with qRgb values.
  QImage Screen() { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  std::unique_ptr<TImageView> view_;
  QImage art_;
};

// FitToWindow emits ZoomChanged exactly once.
TEST_F(ShownView, FittedStaysFittedWhenResizedUntilZoomed) {
  QSignalSpy zoomed(view_.get(), &TImageView::ZoomChanged);
  view_->FitToWindow();
  EXPECT_TRUE(view_->IsFitted());
  EXPECT_DOUBLE_EQ(view_->Zoom(), view_->FitZoom());
  EXPECT_EQ(zoomed.count(), 1);
  const QSize area = view_->maximumViewportSize();
  // The fit uses maximumViewportSize, the area without scroll bars, and no scroll range remains.
  EXPECT_NEAR(view_->ZoomPercent(), 100.0 * std::min(area.width() / 3000.0, area.height() / 2000.0), 1e-9);
  EXPECT_EQ(view_->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(view_->verticalScrollBar()->maximum(), 0);

  // The fitted view refits on resize once the resize event has been processed.
  view_->resize(900, 700);
  QApplication::processEvents();
  EXPECT_TRUE(view_->IsFitted());
  EXPECT_DOUBLE_EQ(view_->Zoom(), view_->FitZoom());

  // Plus zooms by 1.25 and leaves the fitted state, so a later resize keeps that zoom.
  QTest::keyClick(view_.get(), Qt::Key_Plus);
  EXPECT_FALSE(view_->IsFitted());
  EXPECT_NEAR(view_->Zoom(), view_->FitZoom() * 1.25, 1e-9);
  const double zoom = view_->Zoom();
  view_->resize(640, 480);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(view_->Zoom(), zoom) << "a zoomed view keeps its zoom";

  // Asterisk returns to the fitted state.
  QTest::keyClick(view_.get(), Qt::Key_Asterisk);
  EXPECT_TRUE(view_->IsFitted());
}

TEST_F(ShownView, KeysAndWheelScrollAndZoom) {
  view_->SetZoom(1.0);
  // At zoom 1, End scrolls to the picture size minus the viewport size, and the scroll bar
  // follows.
  QTest::keyClick(view_.get(), Qt::Key_End);
  const QPoint max(3000 - Viewport()->width(), 2000 - Viewport()->height());
  EXPECT_EQ(view_->ScrollPosition(), max);
  EXPECT_EQ(view_->verticalScrollBar()->value(), max.y());
  // Up steps 20 pixels.
  QTest::keyClick(view_.get(), Qt::Key_Up);
  EXPECT_EQ(view_->ScrollPosition(), max - QPoint(0, 20));
  QTest::keyClick(view_.get(), Qt::Key_Home);
  EXPECT_EQ(view_->ScrollPosition(), QPoint(0, 0));
  // Scroll bars move the view as well.
  view_->horizontalScrollBar()->setValue(700);
  EXPECT_EQ(view_->ScrollPosition().x(), 700);

  // Ctrl + wheel zooms about the pointer.
  const QPoint at(200, 150);
  const QPointF under = view_->MapToPicture(at);
  // One notch (120) with Ctrl zooms 1.0 × 1.25 = 1.25, keeping the picture point under the pointer
  // within one pixel.
  QWheelEvent wheel(QPointF(at), Viewport()->mapToGlobal(QPointF(at)), {}, QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewport(), &wheel);
  EXPECT_DOUBLE_EQ(view_->Zoom(), 1.25);
  EXPECT_NEAR(view_->MapToPicture(at).x(), under.x(), 1.0);
  EXPECT_NEAR(view_->MapToPicture(at).y(), under.y(), 1.0);
}

TEST_F(ShownView, ABandOverTenByTenZoomsSmallerIsAClickAtThePress) {
  view_->FitToWindow();
  // Connecting the band signal to ZoomToPictureRect makes a band zoom the view.
  QObject::connect(view_.get(), &TImageView::RubberBandDragged, view_.get(), &TImageView::ZoomToPictureRect);
  QSignalSpy bands(view_.get(), &TImageView::RubberBandDragged);
  QSignalSpy clicks(view_.get(), &TImageView::PictureClicked);
  const double fitted = view_->Zoom();

  // A 10×10 drag is a click at the press point. The signal carries the picture pixel, then the
  // viewport point.
  Drag({100, 100}, {110, 110});
  EXPECT_EQ(bands.count(), 0);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toPoint(), view_->PicturePixelAt({100, 100}));
  EXPECT_EQ(clicks[0][1].toPoint(), QPoint(100, 100));
  EXPECT_DOUBLE_EQ(view_->Zoom(), fitted);

  Drag({100, 100}, {160, 130});
  ASSERT_EQ(bands.count(), 1);
  EXPECT_EQ(clicks.count(), 1);
  // The band in picture pixels: viewport 100..160 × 100..130 at the fitted zoom.
  const QRect band = bands[0][0].toRect();
  // When fitted the scroll is 0, so picture coordinates are the viewport ones divided by the
  // fitted zoom.
  EXPECT_NEAR(band.left(), 100 / fitted, 1);
  EXPECT_NEAR(band.right() + 1, 160 / fitted, 1);
  EXPECT_NEAR(band.top(), 100 / fitted, 1);
  EXPECT_NEAR(band.bottom() + 1, 130 / fitted, 1);
  // Zoomed so that the band fills the view (with the scroll bars that came), and the band's area
  // is what is shown.
  QApplication::processEvents();
  // After events are processed, the geometry's viewport size matches the viewport shrunk by the
  // scroll bars that appeared.
  EXPECT_EQ(view_->Geometry().ViewportSize(), Viewport()->size());
  // A 60×30 band filling a viewport of about 600 pixels needs roughly ten times the fitted zoom.
  EXPECT_GT(view_->Zoom(), fitted * 5);
  const QRectF shown = view_->MapFromPicture(band);
  EXPECT_GE(shown.left(), -1);
  EXPECT_LE(shown.right(), Viewport()->width() + 1);
  EXPECT_TRUE(std::abs(shown.width() - Viewport()->width()) < 2 || std::abs(shown.height() - Viewport()->height()) < 2)
      << shown.width() << "x" << shown.height() << " in " << Viewport()->width() << "x" << Viewport()->height();

  // With the band off, a drag of any size is reported as a click at the press.
  view_->SetRubberBandEnabled(false);
  Drag({100, 100}, {300, 300});
  EXPECT_EQ(bands.count(), 1);
  EXPECT_EQ(clicks.count(), 2) << "without the band a drag is a click";
}

// At zoom 2 with scroll (400, 200), pointer (31, 11) maps to (431/2, 211/2) = (215, 105).
TEST_F(ShownView, HoverReportsThePicturePixelUnderThePointer) {
  view_->SetZoom(2.0);
  view_->SetScrollPosition({400, 200});
  QSignalSpy hovered(view_.get(), &TImageView::PictureHovered);
  QSignalSpy left(view_.get(), &TImageView::PointerLeft);
  Send(QEvent::MouseMove, {31, 11}, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(hovered.count(), 1);
  EXPECT_EQ(hovered[0][0].toPoint(), QPoint((400 + 31) / 2, (200 + 11) / 2));
  // A Leave event on the viewport emits PointerLeft once.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Viewport(), &leave);
  EXPECT_EQ(left.count(), 1);
}

TEST_F(ShownView, HighlightsShowOnScreenAndLeaveThePictureAlone) {
  view_->SetZoom(1.0);
  const QRect callout(QPoint(100, 50), QPoint(139, 59));  // paper between lines at y = 48 and 56
  const QImage before = Screen();
  view_->SetHighlighted({callout, {}}, true);
  // Switching on a highlight that is already on adds no second entry.
  view_->SetHighlighted({callout, {}}, true);  // already on: nothing more
  EXPECT_EQ(view_->Highlights().size(), 1);
  const QImage lit = Screen();
  EXPECT_EQ(lit.pixel(120, 52), qRgb(255, 0, 0));      // paper, cyan xor white
  EXPECT_EQ(lit.pixel(120, 56), qRgb(0, 255, 255));    // ink
  EXPECT_EQ(lit.pixel(99, 52), before.pixel(99, 52));  // outside
  // The highlight is painted only on screen, and the picture's source image stays equal to art_.
  EXPECT_EQ(view_->Picture().Source(), art_);
  view_->SetHighlighted({callout, {}}, false);
  // Switching the highlight off restores the screen pixel for pixel.
  EXPECT_EQ(Screen(), before);
  // Scrolled, the highlight moves with the picture.
  view_->SetHighlighted({callout, {}}, true);
  // At zoom 1 a scroll of (60, 20) shifts the lit pixel by exactly that amount.
  view_->SetScrollPosition({60, 20});
  EXPECT_EQ(Screen().pixel(120 - 60, 52 - 20), qRgb(255, 0, 0));
  // Setting a picture, even the same image, drops all highlights.
  view_->SetPicture(TPicture::FromImage(art_));
  EXPECT_TRUE(view_->Highlights().isEmpty()) << "a new picture starts without highlights";
}

// At zoom 2 the callout lies near (5000, 3400) in content, far outside the first view, so the view
// must scroll to it.
TEST_F(ShownView, EnsureVisibleBringsACalloutIntoView) {
  view_->SetZoom(2.0);
  const QRect callout(QPoint(2500, 1700), QPoint(2559, 1725));
  view_->EnsureVisible(callout);
  const QRectF shown = view_->MapFromPicture(callout);
  EXPECT_TRUE(QRectF(Viewport()->rect()).contains(shown));
  // The scroll bar value stays in step with ScrollPosition.
  EXPECT_EQ(view_->horizontalScrollBar()->value(), view_->ScrollPosition().x());
}

TEST_F(ShownView, AFailedLoadKeepsWhatIsShown) {
  QString error;
  // A failed load returns false, names the file in the error and keeps the 3000×2000 picture.
  EXPECT_FALSE(view_->Load("/nonexistent/K010001.TIF", &error));
  EXPECT_TRUE(error.contains("K010001.TIF"));
  EXPECT_EQ(view_->Picture().Size(), QSize(3000, 2000));
  view_->Clear();
  EXPECT_FALSE(view_->HasPicture());
  QSignalSpy clicks(view_.get(), &TImageView::PictureClicked);
  // A 2×2 drag would be a click, but without a picture no click is emitted.
  Drag({10, 10}, {12, 12});
  EXPECT_EQ(clicks.count(), 0) << "no picture, no clicks";
}

}  // namespace
}  // namespace tarvo
