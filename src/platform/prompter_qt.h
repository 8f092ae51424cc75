// The message-box side of the prompter, for programs with windows.
#pragma once

#include "platform/prompter.h"

namespace tarvo {

// Every program with windows calls this once at start, after creating its QApplication: it
// installs the Qt message-box prompter (application title as default caption when caption is
// empty). Without a QApplication the boxes fall back to standard error.
void InstallQtPrompter();

}  // namespace tarvo
