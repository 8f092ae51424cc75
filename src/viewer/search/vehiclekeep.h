// What the viewer holds of the current vehicle, taken before a stored vehicle is reopened and put
// back when the reopening fails or when the screens are cleared around a reopened vehicle: the
// vehicle record, its code sets, the search hit lists, and the CD and catalogue it was read from.
#pragma once

#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/searchlists.h"

#include <string>
#include <vector>

namespace tarvo {

class TDataTop;

class TVehicleKeep {
public:
  // Takes the current vehicle of `top`.
  explicit TVehicleKeep(const TDataTop& top);

  // Puts it back: the CD and catalogue opened again (nothing open when none was), then the
  // record, the code sets and the hit lists as they were. false when the CD or catalogue can no
  // longer be opened (the vehicle is then cleared).
  bool Restore(TDataTop& top) const;

private:
  TJobRec job_;
  std::string cdId_;
  std::vector<std::string> modelCodes_, mscCodes_;
  std::vector<CodeSet> modelVariationSets_, optionSets_;
  TSearchLists lists_;
};

}  // namespace tarvo
