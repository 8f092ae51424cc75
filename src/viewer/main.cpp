// partview: the catalogue viewer.
#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "common/help.h"
#include "common/appenv.h"
#include "common/applocale.h"
#include "common/localdata.h"
#include "common/programstart.h"
#include "db/leftovers.h"
#include "platform/profile.h"
#include "platform/prompter.h"
#include "viewer/app/screens.h"
#include "viewer/datasetup/tdatabackup.h"
#include "viewer/startup/singleinstance.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformsplash.h"
#include "viewer/app/tpartviewmainform.h"

using namespace tarvo;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartProgram(AppProgram::Viewer, QString::fromLatin1(TPartviewMainForm::kCaption));

  // One viewer per user: a second start brings the first to the front and ends.
  SingleInstance guard(QStringLiteral("PARTVIEW"));
  if (!guard.Acquire()) return 0;

  // The start-up data module: settings, then the interface language.
  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  SetAppEnv(&top.Env());
  // What interrupted writes of an earlier run left: temporary settings copies and table files.
  platform::RemoveProfileLeftovers(top.Env().File().parent_path());
  db::removeTableLeftovers(top.Env().LocalPath);
  TDataBackup::RecoverInterruptedReload(top.Env().LocalPath);
  TAppLocale locale;
  ChooseLanguage(locale, top.Env());
  // The application title in the chosen language (message boxes carry it).
  const std::string title =
      QCoreApplication::translate("tarvo::TPartviewMainForm", TPartviewMainForm::kCaption).toStdString();
  SetApplicationTitle(title);

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (top.StartMode(args) < 0) {
    ShowMessage(MsgKind::Info, title,
                QCoreApplication::translate("partview", "Invalid startup parameter").toStdString(), MsgButtons::Ok);
    SetAppEnv(nullptr);
    return 0;
  }

  // Local data on a network drive: said once, and the viewer runs on.
  WarnLocalDataOnNetwork(top.Env().LocalPath);

  int rc = 0;
  {
    auto splash = std::make_unique<TFormSplash>();
    splash->ShowLogo();
    // The local database is in use while the viewer runs (steps that need it alone see that).
    HoldLocalData(top.Env().LocalPath);
    top.PrepareDatabase();
    if (!top.ProgramFolder().empty()) SetHelpFolder(top.ProgramFolder());

    // The screen set (with the data modules the screens share) outlives the main window and so
    // every screen in it.
    TViewerScreens screens(top);
    TPartviewMainForm mainForm;
    QObject::connect(&guard, &SingleInstance::RaiseRequested, &mainForm, [&mainForm] { RaiseWindow(&mainForm); });
    screens.Create(mainForm);

    splash.reset();
    mainForm.setWindowState(Qt::WindowMaximized);
    ShowMainWindow(&mainForm);
    rc = app.exec();
  }
  SetAppEnv(nullptr);
  return rc;
}
