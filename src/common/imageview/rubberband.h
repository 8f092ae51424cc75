// Tells a click from a dragged rectangle on the picture. A drag whose band is more than
// kMinSide pixels wide and more than kMinSide high is a rubber band; anything smaller,
// including 10 × 10, is a click at the point where the button went down.
//
// The band's width is the distance the pointer moved across (|x1 − x0|), its height likewise.
#pragma once

#include <QPoint>
#include <QRect>

namespace tarvo {

class TRubberBandTracker {
public:
  static constexpr int kMinSide = 10;

  void Press(QPoint at);
  void Move(QPoint to);  // ignored when not pressed
  void Cancel() { pressed_ = false; }

  bool Pressed() const { return pressed_; }
  QPoint PressPoint() const { return press_; }
  // From the press point to the pointer, normalised; width and height as above.
  QRect Band() const;
  bool IsBand() const;  // the band is large enough so far

  struct Result {
    bool band = false;  // false: a click at `press`
    QRect rect;         // the band (when `band`)
    QPoint press;
  };
  // Ends the drag at `at`. Without a press first, a click at `at`.
  Result Release(QPoint at);

private:
  bool pressed_ = false;
  QPoint press_;
  QPoint current_;
};

}  // namespace tarvo
