// Helpers the source files of the top screen share.
#pragma once

#include <QApplication>
#include <QWidget>

namespace tarvo::topscreen {

// The busy cursor while a search runs.
class BusyCursor {
public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The screen disabled for the lifetime of the object, enabled again however the scope ends.
class DisabledWhile {
public:
  explicit DisabledWhile(QWidget* screen) : screen_(screen) { screen_->setEnabled(false); }
  ~DisabledWhile() { screen_->setEnabled(true); }
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
  QWidget* screen_;
};

}  // namespace tarvo::topscreen
