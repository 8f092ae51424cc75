/*
 * A scrolling, zoomable picture widget. The geometry object holds the zoom, scroll and viewport
 * size, the scaler paints the visible part, and the tracker turns left-button press, move and
 * release into clicks or rubber-band drags. Every change to zoom or scroll ends in Apply, which
 * pushes the geometry into the scroll bars, repaints and signals a changed zoom. The scroll bars
 * follow the geometry: scrollContentsBy copies their values back into it, except while
 * SyncScrollBars is setting them. Highlights are kept in a list and drawn over the picture after
 * it.
 */
#include "common/imageview/imageview.h"

#include "common/imageview/picturerender.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

// Pixels per arrow key and per scroll bar single step; Shift with the wheel moves three of these
// per notch.
constexpr int kScrollStep = 20;
constexpr double kZoomStep = 1.25;

}  // namespace

TImageView::TImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::CrossCursor);
  viewport()->setMouseTracking(true);
  // Every pixel is painted by paintEvent (picture or background).
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setBackgroundRole(QPalette::Dark);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);
  // The geometry starts with the current viewport size; resizeEvent keeps it up to date after
  // this.
  geometry_.SetViewportSize(viewport()->size());
}

TImageView::~TImageView() = default;

bool TImageView::Load(const QString& path, QString* error) {
  TPicture picture;
  if (!picture.Load(path, error)) return false;
  SetPicture(picture);
  return true;
}

void TImageView::SetPicture(const TPicture& picture) {
  // The old zoom is kept so that Apply signals only if zoom 1 of the new picture differs from it.
  const double old = geometry_.Zoom();
  picture_ = picture;
  scaler_.SetPicture(picture_);
  highlights_.clear();
  // A drag begun on the previous picture is dropped and its band hidden; the highlights go too,
  // being in the old picture's pixels.
  tracker_.Cancel();
  if (band_) band_->hide();
  fitted_ = false;
  geometry_.SetPictureSize(picture_.Size());
  geometry_.SetZoom(1.0);
  geometry_.SetScroll({});
  Apply(old);
}

void TImageView::Clear() { SetPicture(TPicture()); }

double TImageView::FitZoom() const { return geometry_.FitZoom(maximumViewportSize()); }

void TImageView::FitToWindow() {
  const double old = geometry_.Zoom();
  geometry_.Fit(maximumViewportSize());
  // While fitted_ is set, every resize fits the picture again; any other zoom clears it.
  fitted_ = true;
  Apply(old);
}

void TImageView::SetZoom(double zoom) {
  // Zooming to a value is a zoom by its ratio to the current one about the viewport centre: from
  // 2.0 to 3.0 is a factor 1.5.
  ZoomBy(zoom / geometry_.Zoom(), QPoint(viewport()->width() / 2, viewport()->height() / 2));
}

void TImageView::ZoomBy(double factor, QPoint anchor) {
  const double old = geometry_.Zoom();
  geometry_.ZoomAbout(old * factor, anchor);
  fitted_ = false;
  Apply(old);
}

void TImageView::ZoomToPictureRect(const QRect& pictureRect) {
  if (pictureRect.isEmpty()) return;
  const double old = geometry_.Zoom();
  // The zoom depends on the viewport, the viewport on the scroll bars the zoom brings: zoom for
  // the viewport with both bars, then again for the bars that really come.
  geometry_.SetViewportSize(AreaWithScrollBars());
  geometry_.ZoomToRect(QRectF(pictureRect));
  const QSize area = ViewportFor(geometry_.ContentSize());
  // If the zoomed content needs fewer bars than assumed, the second pass uses the larger viewport.
  if (area != geometry_.ViewportSize()) {
    geometry_.SetViewportSize(area);
    geometry_.ZoomToRect(QRectF(pictureRect));
  }
  fitted_ = false;
  Apply(old);
}

void TImageView::SetScrollPosition(QPoint position) {
  geometry_.SetScroll(position);
  Apply(geometry_.Zoom());
}

void TImageView::EnsureVisible(const QRect& pictureRect, int margin) {
  const QPoint before = geometry_.Scroll();
  geometry_.EnsureVisible(QRectF(pictureRect), margin);
  // Scroll bars and viewport are touched only when the scroll really moved.
  if (geometry_.Scroll() != before) Apply(geometry_.Zoom());
}

void TImageView::SetHighlights(const QList<THighlight>& highlights) {
  highlights_ = highlights;
  viewport()->update();
}

void TImageView::SetHighlighted(const THighlight& highlight, bool on) {
  // A highlight already in the list is not added twice; turning it off removes every equal copy.
  if (on == highlights_.contains(highlight)) return;
  if (on)
    highlights_.append(highlight);
  else
    highlights_.removeAll(highlight);
  viewport()->update();
}

void TImageView::ClearHighlights() {
  if (highlights_.isEmpty()) return;
  highlights_.clear();
  viewport()->update();
}

void TImageView::Render(QPainter& painter, const QRectF& target, bool withHighlights) const {
  RenderPicture(painter, picture_, target, withHighlights ? highlights_ : QList<THighlight>());
}

void TImageView::CopyToClipboard(bool withHighlights) const {
  CopyPictureToClipboard(picture_, withHighlights ? highlights_ : QList<THighlight>());
}

// ---------------------------------------------------------------------------------------------

void TImageView::Apply(double oldZoom) {
  SyncScrollBars();
  viewport()->update();
  if (geometry_.Zoom() != oldZoom) emit ZoomChanged(geometry_.Zoom());
}

void TImageView::SyncScrollBars() {
  // Setting range and value makes the scroll bars call scrollContentsBy; syncing_ makes it ignore
  // those calls so the geometry is not overwritten by clamped values.
  syncing_ = true;
  const QPoint max = geometry_.MaxScroll();
  // Ranges are set before values, so a scroll beyond the old maximum is not clamped to it.
  horizontalScrollBar()->setRange(0, max.x());
  verticalScrollBar()->setRange(0, max.y());
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
  horizontalScrollBar()->setValue(geometry_.Scroll().x());
  verticalScrollBar()->setValue(geometry_.Scroll().y());
  syncing_ = false;
}

QSize TImageView::AreaWithScrollBars() const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize max = maximumViewportSize();
  // The viewport as if both bars were shown, never below 1 × 1.
  return QSize(std::max(1, max.width() - extent), std::max(1, max.height() - extent));
}

QSize TImageView::ViewportFor(QSize content) const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize max = maximumViewportSize();
  bool across = content.width() > max.width(), down = content.height() > max.height();
  if (across && !down) down = content.height() > max.height() - extent;
  if (down && !across) across = content.width() > max.width() - extent;
  // One bar can bring the other: with a maximum of 500 × 400, a 16-pixel bar and content 510 ×
  // 390, the horizontal bar leaves 384 rows, so the vertical bar comes too and the viewport is 484
  // × 384.
  return QSize(std::max(1, max.width() - (down ? extent : 0)), std::max(1, max.height() - (across ? extent : 0)));
}

QRect TImageView::BandRect(const QRect& viewportBand) const {
  const QRectF r = geometry_.ToPicture(QRectF(viewportBand));
  // Every picture pixel even partly inside the band counts: picture range 2.5 to 5.0 gives pixels
  // 2 to 4; the result is then clipped to the picture.
  const QRect pixels(QPoint(static_cast<int>(std::floor(r.left())), static_cast<int>(std::floor(r.top()))),
                     QPoint(static_cast<int>(std::ceil(r.right())) - 1, static_cast<int>(std::ceil(r.bottom())) - 1));
  return pixels & QRect(QPoint(), picture_.Size());
}

void TImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect content(-geometry_.Scroll(), geometry_.ContentSize());
  const QRegion background = QRegion(event->rect()) - QRegion(content);
  // With WA_OpaquePaintEvent nothing is erased first, so the area outside the picture is filled
  // here.
  for (const QRect& r : background) painter.fillRect(r, palette().color(QPalette::Dark));
  const QRect exposed = event->rect() & content;
  if (exposed.isEmpty()) return;
  scaler_.Paint(painter, geometry_.Zoom(), geometry_.Scroll(), exposed);
  PaintHighlights(painter, highlights_, [this](const QRectF& r) { return geometry_.ToViewport(r); });
}

void TImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const double old = geometry_.Zoom();
  geometry_.SetViewportSize(viewport()->size());
  // A fitted view is fitted again to the new size; otherwise only the viewport size changes.
  if (fitted_) geometry_.Fit(maximumViewportSize());
  Apply(old);
}

void TImageView::scrollContentsBy(int dx, int dy) {
  if (syncing_) return;
  geometry_.SetScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  // The viewport moves its existing pixels and repaints only the strip uncovered.
  viewport()->scroll(dx, dy);
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  tracker_.Press(event->position().toPoint());
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (tracker_.Pressed()) {
    tracker_.Move(at);
    // With the rubber band off the drag is still tracked, but its release is then reported as a
    // click.
    if (!rubberBandEnabled_) return;
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    band_->setGeometry(tracker_.Band());
    band_->setVisible(!tracker_.Band().isEmpty());
    return;
  }
  // Hovering is reported only while no button drag is under way.
  if (HasPicture()) emit PictureHovered(geometry_.PixelAt(at), at);
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no tracked press, as after a picture change, goes to the base class.
  if (event->button() != Qt::LeftButton || !tracker_.Pressed()) return QAbstractScrollArea::mouseReleaseEvent(event);
  const TRubberBandTracker::Result r = tracker_.Release(event->position().toPoint());
  if (band_) band_->hide();
  if (!HasPicture()) return;
  if (r.band && rubberBandEnabled_) {
    const QRect rect = BandRect(r.rect);
    if (!rect.isEmpty()) emit RubberBandDragged(rect);
  } else {
    // A click is reported at the press point, not where the button was released.
    emit PictureClicked(geometry_.PixelAt(r.press), r.press);
  }
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !HasPicture()) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  const QPoint at = event->position().toPoint();
  emit PictureDoubleClicked(geometry_.PixelAt(at), at);
}

void TImageView::wheelEvent(QWheelEvent* event) {
  // One notch is 120; finer wheels giving less than that per event yield 0 steps, which zoom
  // nothing but are still accepted with Ctrl.
  const int steps = event->angleDelta().y() / 120;
  if (event->modifiers() & Qt::ControlModifier) {
    if (steps != 0 && HasPicture()) ZoomBy(std::pow(kZoomStep, steps), event->position().toPoint());
    event->accept();
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    // Shift scrolls across, 60 pixels per notch; a notch up moves left.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps * 3 * kScrollStep);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void TImageView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const QPoint middle(viewport()->width() / 2, viewport()->height() / 2);
  switch (event->key()) {
    case Qt::Key_Left:
      h->setValue(h->value() - kScrollStep);
      break;
    case Qt::Key_Right:
      h->setValue(h->value() + kScrollStep);
      break;
    case Qt::Key_Up:
      v->setValue(v->value() - kScrollStep);
      break;
    case Qt::Key_Down:
      v->setValue(v->value() + kScrollStep);
      break;
    case Qt::Key_PageUp:
      v->setValue(v->value() - v->pageStep());
      break;
    case Qt::Key_PageDown:
      v->setValue(v->value() + v->pageStep());
      break;
    case Qt::Key_Home:
      SetScrollPosition({0, 0});
      break;
    case Qt::Key_End:
      // End goes to the bottom-right corner, the largest scroll on both axes.
      SetScrollPosition(geometry_.MaxScroll());
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomBy(kZoomStep, middle);
      break;
    case Qt::Key_Minus:
      ZoomBy(1 / kZoomStep, middle);
      break;
    case Qt::Key_Asterisk:
      FitToWindow();
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

bool TImageView::viewportEvent(QEvent* event) {
  // The event still goes on to the base class after the signal.
  if (event->type() == QEvent::Leave) emit PointerLeft();
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace tarvo
