// catsetup [-1]: the set-up program. With "-1", or when the settings name no installation folder
// yet, it is a first installation: the installation type (its "Next >>" makes the installation
// folder when there is none), the settings, then the CD import of every CD. Otherwise the settings window, with "CD import" at hand.
//
// This file is the program's composition: it alone knows the windows and opens the CD import
// dialog (TFormDataSetup) when the settings window asks for it.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/localdata.h"
#include "common/messages.h"
#include "common/programstart.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "setup/setupmessages.h"
#include "setup/tdatasetup.h"
#include "setup/tformsetup.h"
#include "viewer/datasetup/cdimportmessages.h"
#include "viewer/datasetup/tformdatasetup.h"

namespace {

// Where a machine's installation folder goes when the settings name none: the folder above the
// program folder when this user may write there, else the user's data folder.
std::filesystem::path DefaultInstallFolder() {
  const QDir bin(QCoreApplication::applicationDirPath());
  QDir above = bin;
  if (above.cdUp() && QFileInfo(above.absolutePath()).isWritable() && bin.dirName() == QStringLiteral("BIN"))
    return above.absolutePath().toStdString();
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvo"))
      .toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::Setup, QStringLiteral("Vantra Setup"));

  tarvo::TAppEnv env(tarvo::AppProgram::Setup);
  tarvo::SetAppEnv(&env);
  // Temporary settings copies that interrupted writes of an earlier run left.
  tarvo::platform::RemoveProfileLeftovers(env.File().parent_path());
  const QStringList args = QCoreApplication::arguments();
  const std::string argument = args.size() > 1 ? args[1].toStdString() : std::string();
  const bool first = argument == "-1" || env.InstallPath.empty();
  // The local database is in use while the program runs (steps that need it alone see that).
  tarvo::HoldLocalData(env.LocalPath);
  tarvo::TAppLocale locale;
  // A machine without an installation has no language list yet: the user's locale chooses.
  if (env.InstallPath.empty())
    tarvo::ChooseUpdaterLanguage();
  else
    tarvo::ChooseLanguage(locale, env);

  tarvo::TSetupOptions options;
  options.installFolder = DefaultInstallFolder();
  options.busy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  tarvo::TDataSetup data(env, options);
  std::unique_ptr<tarvo::TFormInstType> instType;
  std::unique_ptr<tarvo::TFormSetup> setup;

  // The CD import: the session's hold moves to the local folder, every CD is checked on a first
  // installation (or with ImportAllCD "Y"). When the first CD brought new programs, the updater
  // takes over (a first installation just ends).
  const auto importCds = [&] {
    tarvo::HoldLocalData(env.LocalPath);
    tarvo::TCdImportHooks hooks;
    hooks.programArgument = argument;
    tarvo::TFormDataSetup dialog(env, std::move(hooks), setup.get(), true, first || env.ImportAllCD == "Y");
    dialog.exec();
    if (!dialog.RestartNeeded() || first) return;
    const std::filesystem::path updater = std::filesystem::path(env.InstallPath) / "BIN" / "binupdate";
    if (tarvo::platform::StartDetached(updater, {QCoreApplication::applicationFilePath().toStdString()})) {
      QCoreApplication::exit(0);
      return;
    }
    tarvo::ShowTranslated(tarvo::MsgKind::Error, tarvo::MsgButtons::Ok, tarvo::cdimportmsg::kContext,
                          tarvo::cdimportmsg::kStartupError);
  };
  const auto showSettings = [&] {
    setup = std::make_unique<tarvo::TFormSetup>(data, first);
    QObject::connect(setup.get(), &tarvo::TFormSetup::CdImportRequested, importCds);
    QObject::connect(setup.get(), &QDialog::finished, &app, &QCoreApplication::quit);
    tarvo::ShowMainWindow(setup.get());
  };
  if (first) {
    instType = std::make_unique<tarvo::TFormInstType>(data);
    QObject::connect(instType.get(), &QDialog::accepted, &app, [&] {
      instType->hide();
      showSettings();
    });
    QObject::connect(instType.get(), &QDialog::rejected, &app, &QCoreApplication::quit);
    tarvo::ShowMainWindow(instType.get());
  } else {
    showSettings();
  }
  const int rc = app.exec();
  setup.reset();
  instType.reset();
  tarvo::SetAppEnv(nullptr);
  return rc;
}
