// The look-ups that lead from what the clerk entered to a CD, a catalogue or a vehicle: VIN and
// model/category to catalogue (opening the CD on the way), licence plate and customer name to
// hits in the shared hit lists, and the reverse look-ups of plates and customers by vehicle.
// Where several results remain it asks the chooser; messages go through the prompter in the
// interface language.
#pragma once

#include "common/appenv.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/chooser.h"

#include <map>
#include <optional>
#include <string>

namespace tarvo {

class TConnections;
class THitLists;

class TResolver {
public:
  TResolver(const TAppEnv& env, TConnections& connections, THitLists& hits);

  // The chooser asked when several results remain; without one, such a look-up gives nothing.
  void SetChooser(TChooser* chooser) { chooser_ = chooser; }
  TChooser* Chooser() const { return chooser_; }

  // The catalogue of a 17-character key: the local VDS register names the CD (opened here), the
  // CD's VDS table the catalogues (only `catalogueFilter` when given); several are told apart by
  // the vehicles with this key, the last choice by the chooser. Empty when none.
  std::string FindCatalogueByVin(const std::string& key, const std::string& catalogueFilter,
                                 const std::string& steeringSide);
  // The catalogue of a 9-character category in the local category register, opening its CD.
  // Empty, with "Failed to obtain catalog for model/category : %s" or "Several catalogs exist
  // for the specified model category. Please use VIN search.", when there is none or several.
  std::string FindCatalogueByCategory(const std::string& category, const std::string& side);

  // Plates starting with the prefix, into the shared plate list (kind LicensePlate); the count.
  int FindByLicencePlate(const std::string& prefix);
  // Customers whose last name starts with the prefix, by last name, into the shared customer
  // list (kind Customer); the count.
  int FindByCustomerName(const std::string& prefix);
  // Reverse look-ups by vehicle: exactly one record is returned; otherwise the shared list is
  // filled.
  std::optional<TLicenseHitRec> FindLicencePlatesOfVin(const std::string& key);
  std::optional<TCustomerHitRec> FindCustomersOfVin(const std::string& key);
  std::optional<TCustomerHitRec> GetCustomer(const std::string& number) const;

  // Destination code -> country name from "BTCEDST.DAT" in InstallPath; nullopt (and `error`,
  // in the interface language) when the file cannot be read.
  std::optional<std::map<std::string, std::string>> LoadDestinationNames(std::string* error) const;

private:
  const TAppEnv& env_;
  TConnections& connections_;
  THitLists& hits_;
  TChooser* chooser_ = nullptr;
};

}  // namespace tarvo
