// A viewer installation on synthetic CDs: CD folders, a local folder with the registers of the
// first CD's "HDDATA", the CD register, settings and a scripted prompter and chooser.
#pragma once

#include "common/appenv.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "platform/prompter.h"
#include "viewer/startup/tdatatop.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarvo::testing {

namespace fs = std::filesystem;

struct Shown {
  MsgKind kind;
  std::string text;
  MsgButtons buttons;
};

// Records every message; answers from a queue (then the safe answer: OK for OK, Cancel for
// OK/Cancel). An optional hook runs before each answer (e.g. to "insert" a CD).
struct PromptScript {
  std::vector<Shown> shown;
  std::deque<MsgResult> answers;
  std::function<void(const Shown&)> beforeAnswer;

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown) t.push_back(s.text);
    return t;
  }
};

class ScriptedPrompter : public Prompter {
public:
  explicit ScriptedPrompter(std::shared_ptr<PromptScript> s) : s_(std::move(s)) {}
  MsgResult Show(MsgKind kind, const std::string&, const std::string& text, MsgButtons buttons) override {
    s_->shown.push_back({kind, text, buttons});
    if (s_->beforeAnswer) s_->beforeAnswer(s_->shown.back());
    if (!s_->answers.empty()) {
      const MsgResult r = s_->answers.front();
      s_->answers.pop_front();
      return r;
    }
    return buttons == MsgButtons::OkCancel ? MsgResult::Cancel : MsgResult::Ok;
  }

private:
  std::shared_ptr<PromptScript> s_;
};

inline std::shared_ptr<PromptScript> InstallScript() {
  auto s = std::make_shared<PromptScript>();
  InstallPrompter(std::make_unique<ScriptedPrompter>(s));
  return s;
}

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

inline fs::path FreshDir(const std::string& name) {
  // Per process: ctest runs the cases of one binary in parallel processes. The process's folder
  // is removed when the process ends.
  struct ProcessFolder {
    fs::path path = fs::path(::testing::TempDir()) / ("tarvo_viewer_" + std::to_string(::getpid()));
    ~ProcessFolder() { std::error_code ec; fs::remove_all(path, ec); }
  };
  static const ProcessFolder folder;
  const fs::path d = folder.path / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct Installation {
  fs::path root, local, install;
  cdbuilder::Manifest manifest;
  std::shared_ptr<PromptScript> prompts;
  ScriptedChooser chooser;
  std::unique_ptr<TDataTop> top;
};

// Writes the model's CDs and installs them (all CDs imported, registers from HDDATA).
inline void Install(Installation& inst, cdbuilder::Model& model, const std::string& name) {
  inst.root = FreshDir(name);
  inst.manifest = cdbuilder::WriteModel(model, inst.root / "cds", {}, false);
  inst.local = inst.root / "local";
  inst.install = inst.root / "install";
  fs::create_directories(inst.local);
  fs::create_directories(inst.install / "BIN");
  for (const auto& cd : inst.manifest.cds) {
    if (!cd.hasLocalData) continue;
    for (const auto& e : fs::directory_iterator(fs::path(cd.folder) / "HDDATA")) {
      if (e.path().extension() == ".DB")
        fs::copy_file(e.path(), inst.local / e.path().filename(), fs::copy_options::overwrite_existing);
      if (e.path().filename() == "BTCEDST.DAT")
        fs::copy_file(e.path(), inst.install / "BTCEDST.DAT", fs::copy_options::overwrite_existing);
    }
  }
  {
    db::Database localDB("LocalDB");
    localDB.setPath(inst.local);
    db::Table ver = localDB.table("BTCEVER");
    ver.removeWhere({});
    for (const auto& cd : inst.manifest.cds)
      ver.append({{"XC26RLKB", cd.side}, {"XC26GHKB", cd.kind}, {"XC26ECDV", cd.number},
                  {"XC26CVER", cd.version}, {"XC26CDDT", cd.month}});
  }
  auto env = std::make_unique<TAppEnv>(AppProgram::Viewer, inst.root / "TRVEPC.INI");
  env->InstallPath = inst.install.string();
  env->LocalPath = inst.local.string();
  env->SIMUKE = model.market;
  env->Language1 = "1";
  env->RLType = model.bothSides ? "B" : "O";
  for (const auto& cd : inst.manifest.cds) env->DataPaths.push_back({cd.id, cd.folder});
  inst.prompts = InstallScript();
  inst.top = std::make_unique<TDataTop>(std::move(env));
  inst.top->SetChooser(&inst.chooser);
  const fs::path cwd = fs::current_path();
  inst.top->PrepareDatabase();
  fs::current_path(cwd);
  inst.prompts->shown.clear();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace tarvo::testing
