// tarvo: command-line front end for administrators and scripts.
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "common/appenv.h"
#include "common/languagechoice.h"
#include "common/localdata.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  // Writing a PDF paints text, which needs the GUI application; it paints off screen.
  const bool paints = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::string_view(a) == "--pdf"; });
  std::vector<char*> qtArgs(argv, argv + argc);
  char platformOption[] = "-platform";
  char offscreen[] = "offscreen";
  if (paints) qtArgs.insert(qtArgs.begin() + 1, {platformOption, offscreen});
  int qtArgc = static_cast<int>(qtArgs.size());
  const std::unique_ptr<QCoreApplication> app = paints ? std::make_unique<QGuiApplication>(qtArgc, qtArgs.data())
                                                       : std::make_unique<QCoreApplication>(argc, argv);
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
    // The local database is in use while a command runs (steps that need it alone see that).
    tarvo::HoldLocalData(env.LocalPath);
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::cli::Run(args, std::cout, std::cerr);
}
