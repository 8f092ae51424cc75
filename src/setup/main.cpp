// catsetup: installs the system and imports catalogue CDs.
#include <QApplication>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/programstart.h"
#include "setup/setupform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::Setup, QStringLiteral("Vantra Setup"));

  tarvo::TAppEnv env(tarvo::AppProgram::Setup);
  tarvo::SetAppEnv(&env);
  tarvo::TAppLocale locale;
  tarvo::ChooseLanguage(locale, env);

  int rc = 0;
  {
    tarvo::TFormSetup window;
    tarvo::ShowMainWindow(&window);
    rc = app.exec();
  }
  tarvo::SetAppEnv(nullptr);
  return rc;
}
