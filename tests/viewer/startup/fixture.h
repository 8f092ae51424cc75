// A viewer installation on synthetic CDs: CD folders, a local folder with the registers of the
// first CD's "HDDATA", the CD register, settings and a scripted prompter and chooser.
#pragma once

#include "common/appenv.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "support/catalogue.h"
#include "support/files.h"
#include "support/installation.h"
#include "viewer/startup/chooser.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/tdatatop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::testing {

namespace fs = std::filesystem;

using test::FreshDir;
using test::PromptScript;
using test::Shown;
using test::WriteFile;

// The viewer tests' prompter: messages nobody answered get the answer that goes no further
// (Cancel, No, Abort where offered).
inline std::shared_ptr<PromptScript> InstallScript() { return test::InstallScript(test::Unanswered::Decline); }

struct ScriptedChooser : TChooser {
  int answer = -1;
  int calls = 0;
  std::vector<TVeclRec> vehicles;
  std::vector<std::string> countries;
  std::vector<TLicenseHitRec> plates;
  std::vector<TCustomerHitRec> customers;
  int ChooseVehicle(const std::string&, const std::vector<TVeclRec>& v, const std::vector<std::string>& c) override {
    ++calls;
    vehicles = v;
    countries = c;
    return answer;
  }
  int ChooseLicensePlate(const std::string&, const std::vector<TLicenseHitRec>& h) override {
    ++calls;
    plates = h;
    return answer;
  }
  int ChooseCustomer(const std::string&, const std::vector<TCustomerHitRec>& h) override {
    ++calls;
    customers = h;
    return answer;
  }
};

// An installation of a CD set (Install): a test::ViewerInstallation with a program folder, the
// CDs in its settings, the registers of the CDs' "HDDATA" and the CD register in its local
// folder, prepared as the viewer starts. The members name its parts for the tests.
struct Installation {
  std::optional<test::ViewerInstallation> base;  // the folders, the settings file and the session
  fs::path root, local, install;                 // base's folder, local folder and program folder
  cdbuilder::Manifest manifest;
  std::shared_ptr<PromptScript> prompts;  // base's prompter until a test installs another
  ScriptedChooser chooser;
  TDataTop* top = nullptr;  // base's session
};

// Installs a CD set in a scratch folder named after <name> (all CDs imported, registers from
// HDDATA); the CD folders stay where they are. Messages nobody answers are declined.
inline void Install(Installation& inst, const cdbuilder::Manifest& manifest, const std::string& market, bool bothSides,
                    const std::string& name) {
  test::SettingsFile cds{{"ExecEnv", {{"RLType", bothSides ? "B" : "O"}}}};
  int n = 1;
  for (const auto& cd : manifest.cds) cds.Set("ExecEnv", "DataPath" + std::to_string(n++), cd.id + "," + cd.folder);
  test::ViewerInstallation& base = inst.base.emplace(test::InstallationSetup{.market = market,
                                                                             .settings = cds,
                                                                             .label = name,
                                                                             .programFolder = true,
                                                                             .unanswered = test::Unanswered::Decline});
  inst.root = base.Dir();
  inst.local = base.Local();
  inst.install = base.ProgramDir();
  inst.manifest = manifest;
  auto copy = [](const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add);  // CD files are read-only
  };
  for (const auto& cd : inst.manifest.cds) {
    if (!cd.hasLocalData) continue;
    for (const auto& e : fs::directory_iterator(fs::path(cd.folder) / "HDDATA")) {
      if (e.path().extension() == ".DB") copy(e.path(), inst.local / e.path().filename());
      if (e.path().filename() == "BTCEDST.DAT") copy(e.path(), inst.install / "BTCEDST.DAT");
    }
  }
  {
    db::Database localDB("LocalDB");
    localDB.setPath(inst.local);
    db::Table ver = localDB.table("BTCEVER");
    ver.removeWhere({});
    for (const auto& cd : inst.manifest.cds)
      ver.append({{"XC26RLKB", cd.side},
                  {"XC26GHKB", cd.kind},
                  {"XC26ECDV", cd.number},
                  {"XC26CVER", cd.version},
                  {"XC26CDDT", cd.month}});
  }
  inst.prompts = base.Prompts();
  inst.top = &base.Top();
  inst.top->Resolver().SetChooser(&inst.chooser);
  base.Prepare();
}

// Installs a shared CD set (test::SharedCds): the CDs are written once per test binary.
inline void Install(Installation& inst, const test::CdSet& cds, const std::string& name) {
  Install(inst, cds.manifest, cds.options.market, cds.options.bothSides, name);
}

// Writes the CDs of a model of a special shape into the folder <name> and installs them.
inline void Install(Installation& inst, cdbuilder::Model& model, const std::string& name) {
  const fs::path cds = FreshDir(name + "_cds");
  const cdbuilder::Manifest manifest = cdbuilder::WriteModel(model, cds, {}, false);
  Install(inst, manifest, model.market, model.bothSides, name);
}

// The CDs most data tests run on: the demo set without illustrations, home market or another.
inline const test::CdSet& DemoCds(const std::string& market = "TJB") {
  return test::SharedCds({.scale = cdbuilder::Scale::Demo, .seed = 1, .images = false, .market = market});
}

}  // namespace tarvo::testing
