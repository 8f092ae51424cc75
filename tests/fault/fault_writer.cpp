// The writer of the fault-injection test: writes generation after generation of a settings key
// and of a two-table transaction into FOLDER, until it is killed.
//
//   fault_writer FOLDER
//
// Generation g of the settings file "TRVEPC.INI" is SettingsText(g) (fault_state.h); generation
// g of the tables is FAULTA's one record holding g and FAULTB holding the records 1..g. Each
// run goes on from what an earlier, killed run left.
#include "fault_state.h"

#include "db/table.h"
#include "platform/profile.h"

#include <cstdio>
#include <exception>
#include <string>

namespace fs = std::filesystem;
using namespace tarvo;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fault_writer FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path settings = folder / fault::kSettingsName;
  try {
    if (!fs::exists(settings) && !platform::WriteProfileText(settings, fault::SettingsText(0))) return 1;
    for (const db::TableDef& def : {fault::CounterTable(), fault::LogTable()})
      if (!db::findTableFile(folder, def.name)) db::createTableFile(folder, def);
    db::Database local("Fault", db::Access::ReadWrite);
    if (!local.setPath(folder)) return 1;
    if (!local.table("FAULTA").first()) local.table("FAULTA").append({{"GEN", "0"}});

    long settingsGen = std::stol(platform::GetProfileString(settings, "Fault", "Generation", "0"));
    long tableGen = std::stol(local.table("FAULTA").first()->text("GEN"));
    const std::string payload(3000, 'p');
    for (;;) {
      ++settingsGen;
      if (!platform::WriteProfileString(settings, "Fault", "Generation", std::to_string(settingsGen))) return 1;
      ++tableGen;
      db::Transaction tx(local, {"FAULTA", "FAULTB"});
      tx.table("FAULTA").updateWhere({}, {{"GEN", std::to_string(tableGen)}});
      tx.table("FAULTB").append({{"GEN", std::to_string(tableGen)}, {"DATA", payload}});
      tx.commit();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fault_writer: %s\n", e.what());
    return 1;
  }
}
