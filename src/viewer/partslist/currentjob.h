// The current job: the values of the job the parts list was last saved as or read from. Held by
// the parts-list data module beside its lines and emptied by the top screen's "Clear Screen".
#pragma once

#include <string>

namespace tarvo {

struct TCurrentJob {
  std::string JobNo;         // eight digits; empty while the list is no saved job
  std::string CustomerCode;  // XTOKUICD
  std::string PersonCode;    // XC26ETAN, person in charge
  std::string Remark;        // XC26KJ20
  std::string UpdateDate;    // XC26UPTM, "YYYY-MM-DD"; empty while no job is saved or read
};

}  // namespace tarvo
