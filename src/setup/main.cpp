// catsetup: installs the system and imports catalogue CDs.
#include <QApplication>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/localdata.h"
#include "common/programstart.h"
#include "platform/profile.h"
#include "setup/setupform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::Setup, QStringLiteral("Vantra Setup"));

  tarvo::TAppEnv env(tarvo::AppProgram::Setup);
  tarvo::SetAppEnv(&env);
  // Temporary settings copies that interrupted writes of an earlier run left.
  tarvo::platform::RemoveProfileLeftovers(env.File().parent_path());
  // The local database is in use while the program runs (steps that need it alone see that).
  tarvo::HoldLocalData(env.LocalPath);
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
