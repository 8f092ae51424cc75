// Start-up steps shared by the six programs.
//
// Test hook: with the environment variable TARVO_EXIT_AFTER_START set to a non-empty value, a
// program prints "started: <window caption>" on standard output once its main window is shown
// and then ends its event loop by itself (exit code 0). Scripts and tests use it to start a
// program headlessly (QT_QPA_PLATFORM=offscreen) and check what it showed at start, together
// with TARVO_PROMPT_LOG / TARVO_PROMPT_ANSWERS.
#pragma once

#include <QString>

#include "common/appenv.h"
#include "common/languagechoice.h"  // ChooseLanguage, ChooseUpdaterLanguage

class QWidget;

namespace tarvo {

// The process-wide main window (owner of the help window); null before it exists.
QWidget* MainWindow();
void SetMainWindow(QWidget* window);

// After the QApplication exists: application name, the application title (the caption of
// messages; window captions stay as each window sets them), the Qt message prompter, and the
// interface font that follows the interface language (common/interfacefont.h).
void StartProgram(AppProgram program, const QString& title);

// Makes window the main window and shows it (honouring TARVO_EXIT_AFTER_START).
void ShowMainWindow(QWidget* window);

}  // namespace tarvo
