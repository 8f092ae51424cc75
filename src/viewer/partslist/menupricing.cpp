// The tax settings in effect: those of the settings file, or those of the menu-pricing program,
// which the parts list takes over when it is shown; the rounding and the totals with them.
#include "viewer/partslist/tdatapartslist.h"

#include "common/appenv.h"
#include "db/table.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "viewer/partslist/menupricing.h"
#include "viewer/startup/tdatatop.h"

#include <cstdlib>
#include <map>
#include <system_error>

namespace tarvo {

db::TableDef MenuPricingTableDef() {
  db::TableDef d;
  d.name = kMenuPricingTable;
  d.fields = {{kMenuPricingName, db::FieldType::Alpha, 30}, {kMenuPricingValue, db::FieldType::Alpha, 30}};
  d.indexes = {{"PK", {{kMenuPricingName, false}}, true}};
  return d;
}

std::optional<std::map<std::string, std::string>> ReadMenuPricingSettings() {
  const std::filesystem::path ini = platform::ProfileFile(kMenuPricingIni);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ini, ec)) return std::nullopt;
  const std::string folder = platform::GetProfileString(ini, "Path", "LocalPath", "");
  if (folder.empty() || !db::findTableFile(folder, kMenuPricingTable)) return std::nullopt;
  db::Database d("MenuPricing", db::Access::ReadOnly);
  if (!d.setPath(folder)) return std::nullopt;
  std::map<std::string, std::string> values;
  d.table(kMenuPricingTable).forEach({}, [&](const db::Record& r) {
    values.emplace(std::string(platform::Trim(r.text(kMenuPricingName))), r.value(kMenuPricingValue).toString());
    return true;
  });
  return values;
}

TTaxSettings TDataPartsList::TaxSettings() const { return menuPricing_ ? *menuPricing_ : TTaxSettings::FromEnv(Env()); }

void TDataPartsList::LoadTaxSettings() {
  const auto values = ReadMenuPricingSettings();
  if (!values) return;
  const auto value = [&](const char* name, const char* otherwise) {
    const auto it = values->find(name);
    return it == values->end() ? std::string(otherwise) : it->second;
  };
  const auto number = [&](const char* name) {
    const auto it = values->find(name);
    return it == values->end() ? Rate() : ParseRateSetting(it->second);
  };
  TTaxSettings t = TaxSettings();
  // Tax n applies by its own flag with its own rate, else by its parts flag with the parts rate.
  const auto tax = [&](const std::string& n, std::string& flag, Rate& rate) {
    flag = value(("Tax" + n + "Flag").c_str(), "0");
    if (flag != "1") {
      flag = value(("Tax" + n + "PartsFlag").c_str(), "0");
      if (flag == "1") rate = number(("Tax" + n + "Parts").c_str());
    } else {
      rate = number(("Tax" + n).c_str());
    }
  };
  tax("1", t.Tax1Flag, t.Tax1Rate);
  tax("2", t.Tax2Flag, t.Tax2Rate);
  t.Tax2onTax1 = value("Tax2onTax1", "0");
  t.Rounding = value("Rounding", "0");
  t.SignificantFigure = ParseIntegerSetting(value("SignificantFigure", "0"));
  menuPricing_ = t;
  // The settings object shows the same values (its rates are reals).
  TAppEnv& env = top_.Env();
  env.Tax1Flag = t.Tax1Flag;
  env.Tax2Flag = t.Tax2Flag;
  env.Tax2onTax1 = t.Tax2onTax1;
  env.Rounding = t.Rounding;
  env.SignificantFigure = t.SignificantFigure;
  env.Tax1Rate = std::strtof(t.Tax1Rate.toString().c_str(), nullptr);
  env.Tax2Rate = std::strtof(t.Tax2Rate.toString().c_str(), nullptr);
}

Money TDataPartsList::RoundTax(Money amount) const {
  const TTaxSettings t = TaxSettings();
  return tarvo::RoundTax(amount, t.Rounding, t.SignificantFigure);
}

TTotals TDataPartsList::ComputeTotals() const { return tarvo::ComputeTotals(lines_, TaxSettings(), Japan()); }

}  // namespace tarvo
