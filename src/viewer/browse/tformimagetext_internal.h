// What the source files of the illustration screen share: texts to Qt, the screen's messages,
// and the guard around steps that read the catalogue.
#pragma once

#include "platform/prompter.h"
#include "platform/qtext.h"

#include <QString>

#include <exception>
#include <string>

namespace tarvo::imagetext_form {


// A message of the screen (already translated) through the prompter.
inline void Inform(const QString& text) { ShowMessage(MsgKind::Info, "", text.toStdString()); }

// Runs a step that reads the catalogue; a failure shows its message and ends the step. False
// when it failed.
template <class F>
bool Guarded(F&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return false;
  }
}

}  // namespace tarvo::imagetext_form
