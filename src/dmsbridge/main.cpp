// dmsbridge: feeds a parts list into the dealer management system.
#include <QApplication>

#include "common/programstart.h"
#include "dmsbridge/linkform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::DmsBridge, QStringLiteral("dmsbridge"));
  tarvo::TDMSLinkForm window;
  tarvo::ShowMainWindow(&window);
  return app.exec();
}
