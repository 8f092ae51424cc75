// bare_window: the baseline of bench_startup. A Qt program that shows an empty maximised main
// window and, with TARVO_EXIT_AFTER_START set, prints "started: <caption>" and ends once the
// window is shown, the way the programs do.
// With --text the window shows one line of text, so that the font database is loaded as in
// any window with text (an empty window never touches it).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare window"));
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
    window.setCentralWidget(new QLabel(QStringLiteral("Vehicle identification"), &window));
  window.setWindowState(Qt::WindowMaximized);
  window.show();
  const char* exitAfterStart = std::getenv("TARVO_EXIT_AFTER_START");
  if (exitAfterStart && *exitAfterStart) {
    QTimer::singleShot(0, [&window] {
      std::printf("started: %s\n", window.windowTitle().toUtf8().constData());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  }
  return app.exec();
}
