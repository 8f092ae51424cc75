// The widget application of tests that need one (offscreen unless QT_QPA_PLATFORM says otherwise).
// Only for test binaries that link Qt Widgets; the support library itself does not.
#pragma once

#include <QApplication>

#include <cstdlib>

namespace tarvo::test {

inline QApplication* EnsureApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char arg0[] = "tarvo_test";
  static char* argv[] = {arg0, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

}  // namespace tarvo::test
