/*
 * Builds the summary from the current vehicle. Names of the model-variation classes come from
 * BTCEAI2, keyed by the job's language and the first code of each class. The air conditioner is
 * read from the option sets. Only when a VIN is present are grade (through TDataAIC), colours and
 * model code with MSC filled in.
 */
#include "viewer/startup/vehiclesummary.h"

#include "db/names.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdataaic.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

AirCon AirConditionerOf(const std::vector<CodeSet>& optionSets) {
  AirCon result = AirCon::Unknown;
  for (const CodeSet& set : optionSets)
    for (const std::string& code : set) {
      // A "472" code returns at once, whatever came before. An "HCA" code only records its answer,
      // so a later "HCA" or "472" code overrides it.
      if (code.starts_with("472")) return Mid(code, 4, 3) == "HCX" ? AirCon::NotEquipped : AirCon::Equipped;
      if (code.starts_with("HCA")) result = Mid(code, 4, 3) == "010" ? AirCon::NotEquipped : AirCon::Equipped;
    }
  return result;
}

std::string FirstCodeOfClass(const std::vector<CodeSet>& modelVariationSets, std::string_view cls) {
  for (const CodeSet& set : modelVariationSets)
    for (const std::string& code : set)
      if (code.size() >= cls.size() && std::string_view(code).substr(0, cls.size()) == cls) return code;
  return {};
}

TVehicleSummary BuildVehicleSummary(const TDataTop& top) {
  TVehicleSummary p;
  const bool haveNames =
      top.Connections().CatalogDB().isOpen() && top.Connections().CatalogDB().tableExists(tbl::BTCEAI2);
  const auto nameOf = [&](std::string_view cls) -> std::string {
    const std::string code = FirstCodeOfClass(top.Vehicle().ModelVariationSets(), cls);
    if (code.empty() || !haveNames) return {};
    const auto r =
        top.Connections().CatalogDB().table(tbl::BTCEAI2).findKey(idx::PK, {top.Vehicle().Job().Language, code});
    return r ? r->text(fld::XC26MVKJ) : std::string();
  };
  p.Engine = nameOf("B41");
  p.Displacement = nameOf("B42");
  p.Transmission = nameOf("B51");
  p.Body = nameOf("B31");
  p.Door = nameOf("B33");
  p.AirConditioner = AirConditionerOf(top.Vehicle().OptionSets());
  // A VIN that is blank after trimming leaves grade, colours and Msc empty.
  if (!Trim(top.Vehicle().Job().Vin).empty()) {
    TDataAIC aic(top);
    aic.Load();
    p.Grade = aic.Grade();
    p.ExtColour = top.Vehicle().Job().ExtColour;
    p.IntColour = top.Vehicle().Job().IntColour;
    // Msc takes the model code only when there is exactly one, and appends the MSC only when there
    // is exactly one. So with two model codes and one MSC code it holds just the MSC.
    if (top.Vehicle().ModelCodes().size() == 1) p.Msc = top.Vehicle().ModelCodes().front();
    if (top.Vehicle().MscCodes().size() == 1) p.Msc += top.Vehicle().MscCodes().front();
  }
  return p;
}

}  // namespace tarvo
