// Where the viewer would open a selection dialog, the start-up data module asks its chooser. A
// screen plugs in Qt dialogs; the command line and tests plug in scripted choices.
#pragma once

#include "viewer/core/vehiclecodes.h"

#include <string>
#include <vector>

namespace tarvo {

// Every method returns the chosen index into the list, or -1 for cancel.
class TChooser {
public:
  virtual ~TChooser() = default;
  // Several vehicles share the key in different catalogues or destinations (vehicle
  // selection dialog, caption "Select Vehicle :VIN %s"). `countries[i]` is the country name of
  // vehicles[i] from "BTCEDST.DAT" (empty if unknown).
  virtual int ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& vehicles,
                            const std::vector<std::string>& countries) = 0;
  // Several licence plates start with the typed text (hit list 2, kind 6).
  virtual int ChooseLicensePlate(const std::string& typed, const std::vector<TLicenseHitRec>& hits) = 0;
  // Several customers' last names start with the typed text (hit list 2, kind 7).
  virtual int ChooseCustomer(const std::string& typed, const std::vector<TCustomerHitRec>& hits) = 0;
};

}  // namespace tarvo
