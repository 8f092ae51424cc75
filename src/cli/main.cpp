// tarvo: command-line front end for administrators and scripts.
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "common/appenv.h"
#include "common/languagechoice.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
  // Messages in the interface language of the settings, chosen as the other programs choose it
  // (the resource module tarvo.<ABBR> beside the program). An installation without a language
  // list, such as a script's scratch settings, keeps English without a complaint.
  {
    const tarvo::TAppEnv env(tarvo::AppProgram::Viewer);
    if (!env.InstallPath.empty() && tarvo::platform::FindNoCase(env.InstallPath, "BTCEALA.DAT")) {
      tarvo::TAppLocale locale;
      tarvo::ChooseLanguage(locale, env);
    }
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::cli::Run(args, std::cout, std::cerr);
}
