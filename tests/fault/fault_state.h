// What the fault-injection writer writes, shared by the writer and the test that checks it.
#pragma once

#include "db/schema.h"

#include <string>

namespace tarvo::fault {

inline constexpr const char* kSettingsName = "TRVEPC.INI";

// The whole settings file at generation g: a large key first, so that a write takes a while.
inline std::string SettingsText(long g) {
  return "[Fault]\r\nData=" + std::string(64 * 1024, 'd') + "\r\nGeneration=" + std::to_string(g) + "\r\n";
}

// FAULTA: one record, the generation of the tables. FAULTB: one record per generation.
inline db::TableDef CounterTable() {
  return {"FAULTA", {{"GEN", db::FieldType::Alpha, 12}}, {{"PK", {{"GEN", false}}, false}}};
}
inline db::TableDef LogTable() {
  return {"FAULTB",
          {{"GEN", db::FieldType::Alpha, 12}, {"DATA", db::FieldType::Memo, 10}},
          {{"PK", {{"GEN", false}}, false}}};
}

}  // namespace tarvo::fault
