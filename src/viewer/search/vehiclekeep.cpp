/*
 * Copies the current vehicle into TVehicleKeep's fields on construction and writes it back in
 * Restore. Restore clears the vehicle, reopens the CD and catalogue when the copy had a catalogue,
 * and only then copies the record, code sets and search lists back onto it.
 */
#include "viewer/search/vehiclekeep.h"

#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

TVehicleKeep::TVehicleKeep(const TDataTop& top)
    : job_(top.Vehicle().Job()),
      cdId_(top.Connections().CdId()),
      modelCodes_(top.Vehicle().ModelCodes()),
      mscCodes_(top.Vehicle().MscCodes()),
      modelVariationSets_(top.Vehicle().ModelVariationSets()),
      optionSets_(top.Vehicle().OptionSets()),
      lists_(top.Searches().Lists()) {}

bool TVehicleKeep::Restore(TDataTop& top) const {
  top.ClearVehicle();
  if (!job_.CatalogNo.empty()) {
    // The CD is opened only when one was recorded and it differs from the current CD. An empty
    // CatalogNo skips both opens and leaves the cleared vehicle with the restored data.
    if (!cdId_.empty() && top.Connections().CdId() != cdId_ && !top.Connections().OpenCD(cdId_)) return false;
    if (!top.OpenCatalogue(job_.CatalogNo, job_.Language)) {
      top.ClearVehicle();
      return false;
    }
  }
  top.Vehicle().Job() = job_;
  top.Vehicle().ModelCodes() = modelCodes_;
  top.Vehicle().MscCodes() = mscCodes_;
  top.Vehicle().ModelVariationSets() = modelVariationSets_;
  top.Vehicle().OptionSets() = optionSets_;
  top.Searches().Lists() = lists_;
  return true;
}

}  // namespace tarvo
