// A local installation for the tests of the maintenance tool's local module: a scratch folder
// with the settings file, the local folder with its tables, a language list of English ("1") and
// French ("3"), the common and the local module, and a log open in the scratch folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "db/schema.h"
#include "db/table.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule3.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo::maint::test {

struct Setup {
  std::string market = "EUR";
  std::string group = "D";
};

class LocalInstallation {
public:
  explicit LocalInstallation(Setup setup = {}) : dir_("maint") {
    namespace fs = std::filesystem;
    fs::create_directories(Local());
    fs::create_directories(Dir() / "install");
    tarvo::test::WriteFile(Dir() / "install" / "BTCEALA.DAT",
                           "1=English;1033;Arial;0;9;\r\n3=French;1036;Arial;0;9;\r\n");
    tarvo::test::SettingsFile ini{
        {"ExecEnv", {{"LocalPath", Local().string()}, {"InstallPath", (Dir() / "install").string()}}},
        {"Locale", {{"Country", "GB"}, {"Language1", "1"}, {"SIMUKE", setup.market}}},
        {"Option", {{"Group", setup.group}}}};
    ini.Write(Dir() / "TRVEPC.INI");
    env_ = std::make_unique<TAppEnv>(AppProgram::Maint, Dir() / "TRVEPC.INI");
    common_ = std::make_unique<TDataModule1>(*env_, MaintSettings{});
    db::bootstrapLocalDatabase(Local(), db::marketFromSetting(setup.market));
    local_ = std::make_unique<TDataModule3>(*common_);
    common_->LogFileName = Dir() / "test.log";
    common_->OpenLog();
  }

  const std::filesystem::path& Dir() const { return dir_.path(); }
  std::filesystem::path Local() const { return dir_ / "local"; }
  TAppEnv& Env() { return *env_; }
  TDataModule1& Common() { return *common_; }
  TDataModule3& Module() { return *local_; }
  db::Database& Db() { return local_->Database(); }
  tarvo::test::PromptScript& Prompts() { return *prompts_; }

  // The rows of a table, each "F1|F2|..." in the order of its primary index.
  std::vector<std::string> Rows(const std::string& table) {
    std::vector<std::string> rows;
    Db().table(table).forEach({}, [&](const db::Record& r) {
      std::string s;
      for (std::size_t i = 0; i < r.size(); ++i) s += (i ? "|" : "") + r.at(i).toString();
      rows.push_back(s);
      return true;
    });
    return rows;
  }
  // What the log holds so far.
  std::string Log() const { return tarvo::test::ReadFile(Dir() / "test.log"); }
  bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

private:
  tarvo::test::ScratchDir dir_;
  tarvo::test::ScopedScript prompts_;
  std::unique_ptr<TAppEnv> env_;
  std::unique_ptr<TDataModule1> common_;
  std::unique_ptr<TDataModule3> local_;
};

}  // namespace tarvo::maint::test
