#include "viewer/search/vehiclekeep.h"

#include "viewer/startup/tdatatop.h"

namespace tarvo {

TVehicleKeep::TVehicleKeep(const TDataTop& top)
    : job_(top.Job()),
      cdId_(top.CdId()),
      modelCodes_(top.ModelCodes()),
      mscCodes_(top.MscCodes()),
      modelVariationSets_(top.ModelVariationSets()),
      optionSets_(top.OptionSets()),
      lists_(top.SearchLists()) {}

bool TVehicleKeep::Restore(TDataTop& top) const {
  top.ClearVehicle();
  if (!job_.CatalogNo.empty()) {
    if (!cdId_.empty() && top.CdId() != cdId_ && !top.OpenCD(cdId_)) return false;
    if (!top.OpenCatalogue(job_.CatalogNo, job_.Language)) {
      top.ClearVehicle();
      return false;
    }
  }
  top.Job() = job_;
  top.ModelCodes() = modelCodes_;
  top.MscCodes() = mscCodes_;
  top.ModelVariationSets() = modelVariationSets_;
  top.OptionSets() = optionSets_;
  top.SearchLists() = lists_;
  return true;
}

}  // namespace tarvo
