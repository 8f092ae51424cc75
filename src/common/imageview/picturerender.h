// Drawing a picture outside the view: onto a printer page or any painter, and onto the
// clipboard.
//
// A picture page of the illustration screen:
//   QPainter painter(&printer);
//   const QRectF box(2 * u, 4 * u, usableWidth, heightLimit);
//   RenderPicture(painter, view->Picture(), FitRect(view->Picture().Size(), box));
// A bulletin page over the whole page: RenderPicture(painter, picture, {}).
#pragma once

#include "common/imageview/highlight.h"
#include "common/imageview/picture.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tarvo {

// The largest rectangle with the proportions of `size` inside `box`, placed by `align`
// (horizontal and vertical flags; top left by default). Empty for an empty size or box.
QRectF FitRect(const QSizeF& size, const QRectF& box, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

// The picture with the highlights painted over it, in picture pixels: a new image (32-bit),
// the picture itself is not changed. Without highlights, the picture's shade.
QImage ComposeHighlights(const TPicture& picture, const QList<THighlight>& highlights);

// Draws the picture (with the highlights over it when given) fitted with its proportions into
// `target`, at its top left, smoothly scaled to the device's resolution. An empty target means
// the whole device (its full area in device pixels, as when nothing is transformed).
void RenderPicture(QPainter& painter, const TPicture& picture, const QRectF& target,
                   const QList<THighlight>& highlights = {});

// Puts the picture (with the highlights when given) on the system clipboard as an image.
void CopyPictureToClipboard(const TPicture& picture, const QList<THighlight>& highlights = {});

}  // namespace tarvo
