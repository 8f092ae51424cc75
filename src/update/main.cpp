// binupdate: installs new program files and table structures from the first catalogue CD.
#include <QApplication>
#include <QScreen>

#include "common/programstart.h"
#include "update/updateform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::Update, QStringLiteral("TARVO EPC Update"));
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  tarvo::TFormSetup window(arguments);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
  tarvo::ShowMainWindow(&window);
  return app.exec();
}
