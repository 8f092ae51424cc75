#include "common/programstart.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "common/interfacefont.h"
#include "platform/prompter_qt.h"
#include "platform/system.h"

namespace tarvo {

namespace {
QPointer<QWidget>& MainWindowRef() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

QWidget* MainWindow() { return MainWindowRef(); }
void SetMainWindow(QWidget* window) { MainWindowRef() = window; }

void StartProgram(AppProgram program, const QString& title) {
  QCoreApplication::setApplicationName(QString::fromLatin1(ProgramFileName(program)));
  // The title is the caption of the messages. It is not Qt's application display name: the
  // window system would append that to every dialog's caption.
  SetApplicationTitle(title.toStdString());
  InstallQtPrompter();
  // The interface font follows the language chosen next (and any later switch).
  FollowInterfaceLanguageWithFont();
}

void ShowMainWindow(QWidget* window) {
  SetMainWindow(window);
  window->show();
  const auto exitAfterStart = platform::EnvironmentValue("TARVO_EXIT_AFTER_START");
  if (exitAfterStart && !exitAfterStart->empty()) {
    QPointer<QWidget> shown = window;
    QTimer::singleShot(0, [shown] {
      const QString caption = shown ? shown->windowTitle() : QString();
      std::printf("started: %s\n", caption.toUtf8().constData());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  }
}

}  // namespace tarvo
