// Tests reach a screen's controls by their object names, which are the names of the screen
// definition (the screens keep the controls themselves private).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

namespace tarvo::test {

// The control `name` of `screen` (searched among all its descendants); a failure when there is
// none of that type.
template <class T>
T* Control(const QWidget& screen, const char* name) {
  T* control = screen.findChild<T*>(QString::fromLatin1(name));
  if (!control) ADD_FAILURE() << "no control " << name << " in " << screen.objectName().toStdString();
  return control;
}

}  // namespace tarvo::test
