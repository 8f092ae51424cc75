// The one image view of the programs: shows a picture (an illustration, a pictorial-index
// picture, a bulletin page), fitted or zoomed, scrolled, smoothly scaled at every zoom, with
// callout highlights over it; reports pointer, clicks and rubber bands in picture pixels.
//
// A screen uses it like this:
//   auto* view = new TImageView(this);
//   connect(view, &TImageView::PictureHovered, this, &Screen::OnHover);     // callout hint
//   connect(view, &TImageView::PictureClicked, this, &Screen::OnClick);     // callout hit test
//   connect(view, &TImageView::RubberBandDragged, view, &TImageView::ZoomToPictureRect);
//   QString error;
//   if (!view->Load(path, &error)) prompter.Error(error);
//   view->FitToWindow();
//   view->SetHighlighted({callout, {}}, true);     // cyan, exclusive-or (see highlight.h)
//   view->EnsureVisible(callout);
//
// Geometry (see viewgeometry.h): the picture is drawn from the viewport's top-left corner at the
// zoom (1 = 100 %); a viewport point v shows picture point (v + ScrollPosition()) / Zoom().
// Picture rectangles are QRect(QPoint(x1, y1), QPoint(x2, y2)) in picture pixels, corners
// inclusive. Signals carry picture pixels and viewport points (viewport(), not the frame).
//
// Fitted: after FitToWindow() the view keeps the picture fitted when it is resized, until the
// zoom is changed in any other way (IsFitted()).
//
// Mouse: the left button dragged more than 10 × 10 pixels draws a rubber band and emits
// RubberBandDragged on release (the view itself does not zoom); a smaller drag is a click at
// the press point (PictureClicked). Double click: PictureDoubleClicked. The wheel scrolls
// (with Shift sideways); Ctrl + wheel zooms about the pointer.
// Keys: arrows scroll by 20 pixels, Page Up/Down by a page, Home/End to the top left/bottom
// right; + and − zoom by 1.25 about the middle; * fits to the window.
// The pointer is a crosshair over the viewport; a screen may set another with
// viewport()->setCursor() (a hand over a callout).
#pragma once

#include "common/imageview/highlight.h"
#include "common/imageview/picture.h"
#include "common/imageview/picturescaler.h"
#include "common/imageview/rubberband.h"
#include "common/imageview/viewgeometry.h"

#include <QAbstractScrollArea>
#include <QList>

class QRubberBand;

namespace tarvo {

class TImageView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TImageView(QWidget* parent = nullptr);
  ~TImageView() override;

  // The picture. Load decodes the whole file (picture.h); on failure the view keeps showing what
  // it showed and *error says why. A new picture has no highlights, zoom 100 % scrolled to the
  // top left (call FitToWindow() to fit it).
  bool Load(const QString& path, QString* error = nullptr);
  void SetPicture(const TPicture& picture);
  void Clear();
  bool HasPicture() const { return !picture_.IsNull(); }
  const TPicture& Picture() const { return picture_; }

  // Zoom and scrolling.
  void FitToWindow();
  bool IsFitted() const { return fitted_; }
  double Zoom() const { return geometry_.Zoom(); }
  double ZoomPercent() const { return geometry_.Zoom() * 100.0; }
  double FitZoom() const;                            // the zoom FitToWindow() would set now
  void SetZoom(double zoom);                         // about the middle of the viewport
  void ZoomBy(double factor, QPoint anchor);         // keeps the picture point under `anchor` in place
  void ZoomToPictureRect(const QRect& pictureRect);  // the rectangle fills the viewport
  QPoint ScrollPosition() const { return geometry_.Scroll(); }
  void SetScrollPosition(QPoint position);
  void EnsureVisible(const QRect& pictureRect, int margin = 20);
  const TViewGeometry& Geometry() const { return geometry_; }

  // Mapping between viewport points and picture points.
  QPointF MapToPicture(QPointF viewportPoint) const { return geometry_.ToPicture(viewportPoint); }
  QPoint PicturePixelAt(QPoint viewportPoint) const { return geometry_.PixelAt(viewportPoint); }
  QRectF MapFromPicture(const QRect& pictureRect) const { return geometry_.ToViewport(QRectF(pictureRect)); }

  // Highlights, painted in list order over the picture.
  void SetHighlights(const QList<THighlight>& highlights);
  const QList<THighlight>& Highlights() const { return highlights_; }
  // Adds the highlight (at the end) or removes every equal one; nothing when already so.
  void SetHighlighted(const THighlight& highlight, bool on);
  bool IsHighlighted(const THighlight& highlight) const { return highlights_.contains(highlight); }
  void ClearHighlights();

  void SetRubberBandEnabled(bool enabled) { rubberBandEnabled_ = enabled; }
  bool RubberBandEnabled() const { return rubberBandEnabled_; }

  // The picture fitted into `target` of the painter (empty: the whole device); picturerender.h.
  void Render(QPainter& painter, const QRectF& target = {}, bool withHighlights = false) const;
  // The picture as decoded (with the highlights when asked) onto the clipboard.
  void CopyToClipboard(bool withHighlights = false) const;

signals:
  void PictureHovered(QPoint picturePixel, QPoint viewportPoint);  // pointer moved, no button
  void PointerLeft();
  void PictureClicked(QPoint picturePixel, QPoint viewportPoint);  // the press point
  void PictureDoubleClicked(QPoint picturePixel, QPoint viewportPoint);
  void RubberBandDragged(QRect pictureRect);
  void ZoomChanged(double zoom);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

private:
  // After a change of geometry: scroll bars, repaint, ZoomChanged when the zoom differs.
  void Apply(double oldZoom);
  void SyncScrollBars();
  QRect BandRect(const QRect& viewportBand) const;
  QSize AreaWithScrollBars() const;        // the viewport when both scroll bars show
  QSize ViewportFor(QSize content) const;  // the viewport once the bars for `content` show

  TPicture picture_;
  TPictureScaler scaler_;
  TViewGeometry geometry_;
  QList<THighlight> highlights_;
  TRubberBandTracker tracker_;
  QRubberBand* band_ = nullptr;
  bool rubberBandEnabled_ = true;
  bool fitted_ = false;
  bool syncing_ = false;  // scroll bars being set by the view itself
};

}  // namespace tarvo
