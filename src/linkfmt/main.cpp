// linkfmt: the editor of the DMS transfer formats.
#include <QApplication>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/localdata.h"
#include "common/programstart.h"
#include "linkfmt/edittypeform.h"
#include "linkfmt/linkfmtscreens.h"
#include "linkfmt/tdatadms.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::LinkFmt, QStringLiteral("DMS Setup"));

  // The format data module's creation: settings, then the language.
  tarvo::TAppEnv env(tarvo::AppProgram::LinkFmt);
  tarvo::SetAppEnv(&env);
  // The local database is in use while the program runs (steps that need it alone see that).
  tarvo::HoldLocalData(env.LocalPath);
  tarvo::TAppLocale locale;
  tarvo::ChooseLanguage(locale, env);
  // The formats: the local format tables are created when they are missing; the first argument
  // "M" edits the menu-pricing family.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  tarvo::TDataDMS dms(env.LocalPath, tarvo::TDataDMS::FamilyOfArguments(args));

  int rc = 0;
  {
    tarvo::TLinkFmtScreens screens(dms);
    tarvo::TFormEditType window(dms, &screens);
    screens.SetOwner(&window);
    tarvo::ShowMainWindow(&window);
    rc = app.exec();
  }
  tarvo::SetAppEnv(nullptr);
  return rc;
}
