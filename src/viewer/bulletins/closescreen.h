// Closing a window of the bulletin and memo screens that lives in the main window's
// multiple-document area: its frame closes (and frees both); a window without one closes itself.
#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace tarvo {

inline void CloseScreen(QWidget* screen) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    sub->close();
  else
    screen->close();
}

}  // namespace tarvo
