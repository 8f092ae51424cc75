#include "viewer/startup/tdataaic.h"

#include "db/names.h"
#include "viewer/startup/tdatatop.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

void TDataAIC::Load() {
  seat_.clear();
  doorTrim_.clear();
  grade_.clear();
  if (top_.ModelCodes().empty() || top_.MscCodes().empty() || !top_.RootDB().isOpen() ||
      !top_.RootDB().tableExists(tbl::BTCEAI1))
    return;
  const std::string& date = top_.Job().LineOffDate;
  top_.RootDB()
      .table(tbl::BTCEAI1)
      .forEach(db::Select::on(idx::MDLMSC, db::Range::equal({top_.Job().Language, top_.ModelCodes().front(),
                                                             top_.MscCodes().front()})),
               [&](const db::Record& r) {
                 if (!(r.text(fld::XC26ECSD) <= date && date < r.text(fld::XC26ECED))) return true;
                 seat_ = r.text(fld::XC26ESTD);
                 doorTrim_ = r.text(fld::XC26EDTD);
                 grade_ = r.text(fld::XC26GRDD);
                 return false;
               });
}

std::vector<std::string> TDataAIC::BasicInformation() const {
  const TJobRec& j = top_.Job();
  const std::string msc = top_.ModelCodes().empty() || top_.MscCodes().empty()
                              ? std::string()
                              : top_.ModelCodes().front() + top_.MscCodes().front();
  return {top_.VinText(j.Vin),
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
  const bool haveNames = top_.CatalogDB().isOpen() && top_.CatalogDB().tableExists(tbl::BTCEAI2);
  for (const CodeSet& set : top_.ModelVariationSets())
    for (const std::string& code : set) {
      std::string name;
      if (haveNames)
        if (const auto r = top_.CatalogDB().table(tbl::BTCEAI2).findKey(idx::PK, {top_.Job().Language, code}))
          name = r->text(fld::XC26MVKJ);
      lines.push_back(name.empty() ? code : name);
    }
  return lines;
}

}  // namespace tarvo
