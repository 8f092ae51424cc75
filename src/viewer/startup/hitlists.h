// The shared hit lists of hit list 2: the licence plates, customers and catalogues the last
// look-up found, and which of the three the pick list shows. A look-up empties its own list
// before it fills it; ClearVehicle empties all of them.
#pragma once

#include "viewer/core/vehiclecodes.h"

#include <vector>

namespace tarvo {

// Shared-list kinds of hit list 2.
enum class HitKind : unsigned char { None = 0, LicensePlate = 6, Customer = 7, Catalogue = 8 };

class THitLists {
public:
  // The list the pick list shows.
  HitKind Kind() const { return kind_; }
  void SetKind(HitKind kind) { kind_ = kind; }

  std::vector<TLicenseHitRec>& LicenseHits() { return plates_; }
  const std::vector<TLicenseHitRec>& LicenseHits() const { return plates_; }
  std::vector<TCustomerHitRec>& CustomerHits() { return customers_; }
  const std::vector<TCustomerHitRec>& CustomerHits() const { return customers_; }
  std::vector<TModelHitRec>& ModelHits() { return models_; }
  const std::vector<TModelHitRec>& ModelHits() const { return models_; }

  // Empties the three lists; the kind becomes None.
  void Clear();

private:
  HitKind kind_ = HitKind::None;
  std::vector<TLicenseHitRec> plates_;
  std::vector<TCustomerHitRec> customers_;
  std::vector<TModelHitRec> models_;
};

}  // namespace tarvo
