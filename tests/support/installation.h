// A viewer installation in a scratch folder and the viewer's session on it, for the data and
// screen tests of the viewer:
//
//   Dir()/TRVEPC.INI  the settings file (SettingsFile): LocalPath, Language1=1, SIMUKE = the
//                     market (and InstallPath with a program folder), the set-up's keys over them
//   Dir()/local       the local folder, empty
//   Dir()/cd          for CD tables a fixture writes itself, empty
//   Dir()/install     the program folder with BIN in it, only with `.programFolder = true`
//
// A fixture writes its tables, then opens the session in one of two ways:
//
//   test::ViewerInstallation inst({.market = "EUR", .settings = {{"Option", {{"Hiseibi", "Y"}}}}});
//   db::bootstrapLocalDatabase(inst.Local(), inst.Market());   // ... and the tables of the test
//   inst.Bind("KS2101");     // connections bound straight to the folders, a catalogue open
// or, for an installation with CDs and their register in the settings and the local folder:
//   inst.Prepare();          // what the viewer does as it starts (PrepareDatabase)
//
// The session (TDataTop, made on the first call of Top(), Env(), Bind() or Prepare()) reads its
// settings from the file, so the file and the session agree; a test may change Env() afterwards.
// A command line run by the test reads a settings file of its own: WriteSettings writes the
// installation's keys with further ones over them, e.g. into a test::TempWinDir.
// Messages go to a scripted prompter installed with the object (Prompts()); it stays the
// process's prompter until a test or a later installation installs another.
//
// Header only: a test that uses it links the viewer's start-up data (tarvo_viewer_startup).
#pragma once

#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include "common/appenv.h"
#include "db/schema.h"
#include "db/table.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tarvo::test {

struct InstallationSetup {
  std::string market = "TJB";          // SIMUKE: "TJB" is the home market, any other code another
  SettingsFile settings;               // keys over the installation's own (Hiseibi, Country, DataPath1, ...)
  std::string label = "installation";  // names the scratch folder
  bool programFolder = false;          // Dir()/install/BIN exists and InstallPath names Dir()/install
  Unanswered unanswered = Unanswered::DefaultButton;  // what messages get once the script's answers are used up
};

class ViewerInstallation {
public:
  explicit ViewerInstallation(InstallationSetup setup = {})
      : dir_(setup.label), market_(db::marketFromSetting(setup.market)), prompts_(InstallScript(setup.unanswered)) {
    namespace fs = std::filesystem;
    fs::create_directories(Local());
    fs::create_directories(Cd());
    settings_.Set("ExecEnv", "LocalPath", Local().string());
    if (setup.programFolder) {
      fs::create_directories(ProgramDir() / "BIN");
      settings_.Set("ExecEnv", "InstallPath", ProgramDir().string());
    }
    settings_.Set("Locale", "Language1", "1").Set("Locale", "SIMUKE", setup.market).Set(setup.settings);
    settings_.Write(SettingsPath());
  }
  ViewerInstallation(const ViewerInstallation&) = delete;
  ViewerInstallation& operator=(const ViewerInstallation&) = delete;

  // ---- the folders ----------------------------------------------------------------------------
  const std::filesystem::path& Dir() const { return dir_.path(); }
  std::filesystem::path SettingsPath() const { return dir_ / "TRVEPC.INI"; }
  std::filesystem::path Local() const { return dir_ / "local"; }
  std::filesystem::path Cd() const { return dir_ / "cd"; }
  std::filesystem::path ProgramDir() const { return dir_ / "install"; }
  db::Market Market() const { return market_; }
  bool Home() const { return market_ == db::Market::Home; }

  // ---- the settings ---------------------------------------------------------------------------
  // What the installation's settings file says.
  const SettingsFile& Settings() const { return settings_; }
  // The installation's settings with `overrides` over them, as the file `file` (for a command
  // line, which finds its settings in the Windows folder).
  void WriteSettings(const std::filesystem::path& file, const SettingsFile& overrides = {}) const {
    SettingsFile(settings_).Set(overrides).Write(file);
  }

  // ---- the session ----------------------------------------------------------------------------
  TDataTop& Top() {
    if (!top_) top_ = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer, SettingsPath()));
    return *top_;
  }
  TAppEnv& Env() { return Top().Env(); }
  // The prompter's script: every message shown, and the answers to give.
  const std::shared_ptr<PromptScript>& Prompts() const { return prompts_; }

  // Binds the session's connections straight to the folders: RootDB to Cd(), LocalDB to Local()
  // and, when the fixture made the folder Cd()/<catalogue>, CatalogDB to it; the catalogue is
  // open, in language 1. No CD register is read (for fixtures that write the tables themselves).
  TDataTop& Bind(const std::string& catalogue) {
    TDataTop& top = Top();
    db::SetDatabasePath(top.Connections().RootDB(), Cd());
    if (std::filesystem::is_directory(Cd() / catalogue))
      db::SetDatabasePath(top.Connections().CatalogDB(), Cd() / catalogue);
    db::SetDatabasePath(top.Connections().LocalDB(), Local());
    top.Vehicle().Job().CatalogNo = catalogue;
    top.Vehicle().Job().Language = "1";
    return top;
  }
  // Prepares the session as the viewer does when it starts (PrepareDatabase: the program folder,
  // the local connection, the CD register); the working folder is kept and the messages shown
  // meanwhile are cleared.
  TDataTop& Prepare() {
    TDataTop& top = Top();
    const std::filesystem::path cwd = std::filesystem::current_path();
    top.PrepareDatabase();
    std::filesystem::current_path(cwd);
    prompts_->shown.clear();
    return top;
  }

private:
  ScratchDir dir_;
  db::Market market_;
  std::shared_ptr<PromptScript> prompts_;
  SettingsFile settings_;
  std::unique_ptr<TDataTop> top_;
};

}  // namespace tarvo::test
