// The tax settings of the menu-pricing program, which the parts list takes over outside Japan.
// The program is not part of this system: its settings file "MenuPricing.ini" lies in the Windows
// directory, and the key LocalPath of its section [Path] names the folder of its settings table
// "BTCEMPL", one row per setting with the setting's name and its value as text. That table is the
// other program's, so its layout is written here and not in the schema registry.
#pragma once

#include "db/schema.h"

#include <map>
#include <optional>
#include <string>

namespace tarvo {

inline constexpr char kMenuPricingIni[] = "MenuPricing.ini";
inline constexpr char kMenuPricingTable[] = "BTCEMPL";
inline constexpr char kMenuPricingName[] = "XC26NAME";    // the setting's name
inline constexpr char kMenuPricingValue[] = "XC26VALUE";  // its value

// The layout of the settings table as the menu-pricing program writes it (for its tests and
// demo data).
db::TableDef MenuPricingTableDef();

// Every setting of the table, by name (names trimmed); nullopt when the settings file, its folder
// key or the table is missing. Table errors throw db::DbError.
std::optional<std::map<std::string, std::string>> ReadMenuPricingSettings();

}  // namespace tarvo
