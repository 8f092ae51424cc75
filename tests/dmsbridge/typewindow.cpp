// A small text window that stands for a DMS window in the tests and the typing benchmark:
//   tarvo_typewindow --title TITLE --out FILE [--class NAME] [--stamp FILE]
// It holds one text field with the keyboard focus. Each change of its text is written to FILE
// (whole, UTF-8, by rename) once the typing pauses for 50 ms; with --stamp, FILE2 gets the time
// of the last change in milliseconds since the epoch, written with it.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

namespace {

void WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(bytes);
    f.commit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString title = QStringLiteral("PARTS ENTRY"), out, stamp;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--title")
      title = args[i + 1];
    else if (args[i] == "--out")
      out = args[i + 1];
    else if (args[i] == "--stamp")
      stamp = args[i + 1];
    else if (args[i] == "--class")
      QApplication::setApplicationName(args[i + 1]);
  }
  QPlainTextEdit edit;
  edit.setWindowTitle(title);
  edit.resize(480, 320);
  qint64 last = 0;
  QTimer pause;
  pause.setSingleShot(true);
  pause.setInterval(50);
  QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
    last = QDateTime::currentMSecsSinceEpoch();
    pause.start();
  });
  QObject::connect(&pause, &QTimer::timeout, [&] {
    if (!stamp.isEmpty()) WriteWhole(stamp, QByteArray::number(last));
    if (!out.isEmpty()) WriteWhole(out, edit.toPlainText().toUtf8());
  });
  if (!out.isEmpty()) WriteWhole(out, {});
  edit.show();
  edit.activateWindow();
  return app.exec();
}
