/*
 * Supplies the vehicle data view from the vehicle TDataTop holds. Load reads seat type, door trim
 * and grade from BTCEAI1 of the root database into the object, BasicInformation combines them with
 * the job record, and DetailedInformation names the model-variation codes from BTCEAI2 of the
 * catalogue database. Load has to run for the current vehicle before BasicInformation shows those
 * three values.
 */
#include "viewer/startup/tdataaic.h"

#include "db/names.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

void TDataAIC::Load() {
  // Cleared first, so a vehicle without codes, or a root database without the table, shows empty
  // values and not those of the vehicle before.
  seat_.clear();
  doorTrim_.clear();
  grade_.clear();
  if (top_.Vehicle().ModelCodes().empty() || top_.Vehicle().MscCodes().empty() ||
      !top_.Connections().RootDB().isOpen() || !top_.Connections().RootDB().tableExists(tbl::BTCEAI1))
    return;
  const std::string& date = top_.Vehicle().Job().LineOffDate;
  top_.Connections()
      .RootDB()
      .table(tbl::BTCEAI1)
      .forEach(db::Select::on(idx::MDLMSC,
                              db::Range::equal({top_.Vehicle().Job().Language, top_.Vehicle().ModelCodes().front(),
                                                top_.Vehicle().MscCodes().front()})),
               [&](const db::Record& r) {
                 // The period is compared as text, start inclusive and end exclusive; returning
                 // true goes on to the next record, false stops at the first record that matches.
                 if (!(r.text(fld::XC26ECSD) <= date && date < r.text(fld::XC26ECED))) return true;
                 seat_ = r.text(fld::XC26ESTD);
                 doorTrim_ = r.text(fld::XC26EDTD);
                 grade_ = r.text(fld::XC26GRDD);
                 return false;
               });
}

std::vector<std::string> TDataAIC::BasicInformation() const {
  const TJobRec& j = top_.Vehicle().Job();
  const std::string msc = top_.Vehicle().ModelCodes().empty() || top_.Vehicle().MscCodes().empty()
                              ? std::string()
                              : top_.Vehicle().ModelCodes().front() + top_.Vehicle().MscCodes().front();
  return {top_.Display().VinText(j.Vin),
          j.CarNames,
          LineOffDateDisplay(j.LineOffDate),
          msc,
          j.ExtColour,
          j.IntColour,
          seat_,
          doorTrim_,
          j.CatalogNo,
          grade_,
          j.ModelYear,
          CategoryDisplay(j.Category)};
}

std::vector<std::string> TDataAIC::DetailedInformation() const {
  std::vector<std::string> lines;
  // Checked once; without the table every line is the bare code.
  const bool haveNames =
      top_.Connections().CatalogDB().isOpen() && top_.Connections().CatalogDB().tableExists(tbl::BTCEAI2);
  for (const CodeSet& set : top_.Vehicle().ModelVariationSets())
    for (const std::string& code : set) {
      std::string name;
      if (haveNames)
        if (const auto r = top_.Connections()
                               .CatalogDB()
                               .table(tbl::BTCEAI2)
                               .findKey(idx::PK, {top_.Vehicle().Job().Language, code}))
          name = r->text(fld::XC26MVKJ);
      lines.push_back(name.empty() ? code : name);
    }
  return lines;
}

}  // namespace tarvo
