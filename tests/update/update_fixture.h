// An installation and a first CD for the updater's tests, in a scratch Windows directory:
//
//   dir/TRVEPC.INI            CS, LocalPath, InstallPath, SIMUKE (and the keys a test adds)
//   dir/local                 the local tables (every local table of the market, empty)
//   dir/install/BIN           the program folder
//   dir/cd/HDDATA             the CD's templates: every local table of the market, empty, plus
//                             BTCEALA.DAT and BTCEDST.DAT
//   dir/cd/TRVEPC             SETUP.INI and the program files a test writes
//   dir/cd/BTCEVER.DAT        the CD's identification (side "L" with sided = true)
#pragma once

#include "common/appenv.h"
#include "db/schema.h"
#include "db/table.h"
#include "support/env.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/settingsfile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

struct UpdateSetup {
  std::string cs = "S";
  std::string market = "EUR";
  std::string rlType = "O";
  SettingsFile settings;  // further keys
};

class UpdateInstallation {
public:
  explicit UpdateInstallation(UpdateSetup setup = {}) : market_(db::marketFromSetting(setup.market)) {
    namespace fs = std::filesystem;
    fs::create_directories(Local());
    fs::create_directories(Bin());
    fs::create_directories(Cd() / "TRVEPC");
    for (const db::TableDef* def : db::localTableDefs(market_)) {
      db::createTableFile(Local(), *def);
      db::createTableFile(Data(), *def);
    }
    WriteFile(Data() / "BTCEALA.DAT", "1=English;1033;ENG\r\n");
    WriteFile(Data() / "BTCEDST.DAT", "GB=United Kingdom\r\n");
    WriteFile(Cd() / "TRVEPC" / "SETUP.INI", "[Option]\r\nVIN_FIELD=\r\n");
    WriteFile(Cd() / "BTCEVER.DAT", "XC26RLKB=L\nXC26GHKB=A\nXC26ECDV=1\nXC26CVER=03\nMKMONTH=200405\n");
    SettingsFile ini{{"ExecEnv",
                      {{"CS", setup.cs},
                       {"LocalPath", Local().string()},
                       {"InstallPath", (win_ / "install").string()},
                       {"RLType", setup.rlType}}},
                     {"Locale", {{"Language1", "1"}, {"SIMUKE", setup.market}}}};
    ini.Set(setup.settings);
    ini.Write(win_.Ini());
    prompts_ = InstallScript(Unanswered::Decline);
  }

  std::filesystem::path Dir() const { return win_.path(); }
  std::filesystem::path Ini() const { return win_.Ini(); }
  std::filesystem::path Local() const { return win_ / "local"; }
  std::filesystem::path Install() const { return win_ / "install"; }
  std::filesystem::path Bin() const { return win_ / "install" / "BIN"; }
  std::filesystem::path Work() const { return win_ / "install" / "Work"; }
  std::filesystem::path Cd() const { return win_ / "cd"; }
  std::filesystem::path Data() const { return win_ / "cd" / "HDDATA"; }
  db::Market Market() const { return market_; }
  PromptScript& Prompts() const { return *prompts_; }

  // The settings as the updater loads them (a new object: what the file says now).
  std::unique_ptr<TAppEnv> Env() const { return std::make_unique<TAppEnv>(AppProgram::Update, Ini()); }

  // Rows of a table (local or CD folder), each as "F1|F2|..." in stored order.
  static std::vector<std::string> Rows(const std::filesystem::path& folder, const std::string& table) {
    std::vector<std::string> out;
    db::Database d("T", db::Access::ReadOnly);
    if (!d.setPath(folder)) return out;
    for (const db::Record& r : d.table(table).read()) {
      std::string line;
      for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + r.at(i).toString();
      out.push_back(line);
    }
    return out;
  }
  static void Append(const std::filesystem::path& folder, const std::string& table,
                     const std::vector<db::FieldValues>& rows) {
    db::Database d("T");
    d.setPath(folder);
    db::Transaction tx(d, {table});
    for (const db::FieldValues& r : rows) tx.table(table).append(r);
    tx.commit();
  }
  // Replaces a table of folder by one of the given layout (named as the table).
  static void Replace(const std::filesystem::path& folder, db::TableDef def) {
    db::deleteTableFile(folder, def.name);
    db::createTableFile(folder, def);
  }

private:
  TempWinDir win_;
  db::Market market_;
  std::shared_ptr<PromptScript> prompts_;
};

}  // namespace tarvo::test
