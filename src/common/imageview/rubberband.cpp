/*
 * Tracks one drag from press to release and decides from the band's size whether it was a click or
 * a rubber band.
 */
#include "common/imageview/rubberband.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo {

void TRubberBandTracker::Press(QPoint at) {
  pressed_ = true;
  press_ = current_ = at;
}

void TRubberBandTracker::Move(QPoint to) {
  if (pressed_) current_ = to;
}

QRect TRubberBandTracker::Band() const {
  return QRect(QPoint(std::min(press_.x(), current_.x()), std::min(press_.y(), current_.y())),
               QSize(std::abs(current_.x() - press_.x()), std::abs(current_.y() - press_.y())));
}

// A 15 × 7 drag is a click, because 7 is not above kMinSide.
bool TRubberBandTracker::IsBand() const {
  const QRect b = Band();
  return pressed_ && b.width() > kMinSide && b.height() > kMinSide;
}

TRubberBandTracker::Result TRubberBandTracker::Release(QPoint at) {
  if (!pressed_) return {false, {}, at};
  current_ = at;
  // Built before pressed_ is cleared, because IsBand needs pressed_ to be true.
  Result r{IsBand(), Band(), press_};
  pressed_ = false;
  return r;
}

}  // namespace tarvo
