#include "viewer/startup/searchcontext.h"

#include "db/names.h"
namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

bool TSearchContext::InPeriod(const std::string& from, const std::string& to) const {
  const std::string& date = Job.LineOffDate;
  return date.empty() || (from <= date && date < to);
}

bool TSearchContext::RecordApplies(const db::Record& r) const {
  return InPeriod(r.text(fld::XC26ECSD), r.text(fld::XC26ECED)) &&
         IsApplicable(Trim(r.text(fld::XC26SYCD)), r.text(fld::XC26TKT1), static_cast<int>(r.integer(fld::XC26SKSU)),
                      static_cast<int>(r.integer(fld::XC26SLSU)), OptionSets, ModelVariationSets);
}

}  // namespace tarvo
