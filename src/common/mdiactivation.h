// Screens that live as child windows of a multiple-document frame and run steps each time their
// window becomes the active one.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace tarvo {

// Calls `activated` every time the child window that holds `screen` becomes the active window of
// its frame. Hooks once per screen; while the screen is not (yet) inside a frame it does nothing,
// so call it again when the screen is shown.
template <class F>
void HookMdiActivation(QWidget* screen, F activated) {
  static constexpr const char* kHooked = "tarvoMdiActivationHooked";
  if (screen->property(kHooked).toBool()) return;
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  if (!sub || !sub->mdiArea()) return;
  screen->setProperty(kHooked, true);
  QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, screen,
                   [sub, activated = std::move(activated)](QMdiSubWindow* w) {
                     if (w == sub) activated();
                   });
}

}  // namespace tarvo
