// catmaint: maintenance of local and central master data.
#include <QApplication>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/localdata.h"
#include "common/programstart.h"
#include "platform/profile.h"
#include "maint/menuform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::Maint, QStringLiteral("catmaint"));

  tarvo::TAppEnv env(tarvo::AppProgram::Maint);
  tarvo::SetAppEnv(&env);
  // Temporary settings copies that interrupted writes of an earlier run left.
  tarvo::platform::RemoveProfileLeftovers(env.File().parent_path());
  // The local database is in use while the program runs (steps that need it alone see that).
  tarvo::HoldLocalData(env.LocalPath);

  int rc = 0;
  {
    // The menu chooses the language as it is created.
    tarvo::TAppLocale locale;
    tarvo::ChooseLanguage(locale, env);
    tarvo::TFormMenu menu;
    tarvo::ShowMainWindow(&menu);
    rc = app.exec();
  }
  tarvo::SetAppEnv(nullptr);
  return rc;
}
