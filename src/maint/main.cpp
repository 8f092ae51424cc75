// catmaint: maintenance of local and central master data.
//
//   catmaint       the menu
//   catmaint -D    the local data set-up screen alone
//   catmaint -A    no window: the unattended import of the drop folder as dealer ("A")
//   catmaint -B    the same as distributor ("D")
// Exit codes of -A and -B: 0 every item succeeded, 1 an item failed (or the start values are
// missing), 2 a wrong start parameter. They need no display.
#include <QApplication>
#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/languagechoice.h"
#include "common/localdata.h"
#include "common/programstart.h"
#include "maint/maintmessages.h"
#include "maint/menuform.h"
#include "maint/setupform.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"
#include "maint/tdatamodule3.h"
#include "platform/profile.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace {

using namespace tarvo;
using namespace tarvo::maint;

std::string Text(const char* source) { return MaintText(msg::kCommon, source); }

int RunUnattended(int argc, char** argv, const MaintSettings& settings, StartMode mode) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("catmaint"));
  SetApplicationTitle("catmaint");
  TAppEnv env(AppProgram::Maint);
  HoldLocalData(env.LocalPath);
  TAppLocale locale;
  ChooseLanguage(locale, env);
  if (mode == StartMode::Invalid) {
    std::cerr << "catmaint: " << Text(msg::kInvalidStart) << '\n';
    return 2;
  }
  TDataModule1 common(env, settings);
  common.Unattended = true;
  if (!common.StartErrors().empty()) {
    for (const char* e : common.StartErrors()) std::cerr << "catmaint: " << Text(e) << '\n';
    return 1;
  }
  TDataModule3 local(common);
  if (!local.IsOpen()) return 1;
  const int result = local.UnattendedImport(UnattendedGroup(mode));
  if (result != 1) std::cerr << "catmaint: see " << common.LogFileName.string() << '\n';
  return result == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const MaintSettings settings = MaintSettings::Load(MaintSettingsFile());
  const StartMode mode = ParseStartArguments(args, DbModeOf(settings.Db));
  const std::string first = args.empty() ? std::string() : platform::UpperAscii(args.front());
  if (first == "-A" || first == "-B") return RunUnattended(argc, argv, settings, mode);

  QApplication app(argc, argv);
  tarvo::StartProgram(AppProgram::Maint, QStringLiteral("catmaint"));
  TAppEnv env(AppProgram::Maint);
  SetAppEnv(&env);
  // Temporary settings copies that interrupted writes of an earlier run left.
  platform::RemoveProfileLeftovers(env.File().parent_path());
  // The local database is in use while the program runs (steps that need it alone see that).
  HoldLocalData(env.LocalPath);

  int rc = 0;
  {
    TAppLocale locale;
    ChooseLanguage(locale, env);
    if (mode == StartMode::Invalid) {
      ShowMessage(MsgKind::Error, "", Text(msg::kInvalidStart));
      SetAppEnv(nullptr);
      return 2;
    }
    TDataModule1 common(env, settings);
    for (const char* e : common.StartErrors()) ShowMessage(MsgKind::Error, "", Text(e));
    std::unique_ptr<TDataModule3> local;
    if (common.Mode() == DbMode::Local) local = std::make_unique<TDataModule3>(common);
    // Central mode: the central module right after the common one; a missing connection key or an
    // unreachable database is its one message, and the program goes on to the menu.
    std::unique_ptr<TDataModule2> central;
    if (common.Mode() == DbMode::Central) {
      central = std::make_unique<TDataModule2>(common);
      central->Open();
    }
    if (mode == StartMode::Setup) {
      TFormSetup setup(common, *local);
      ShowMainWindow(&setup);
      rc = app.exec();
    } else {
      TFormMenu menu(common);
      ShowMainWindow(&menu);
      if (menu.NotAuthorized()) ShowMessage(MsgKind::Error, "", Text(msg::kNotAuthorized));
      rc = app.exec();
    }
  }
  SetAppEnv(nullptr);
  return rc;
}
