// The visit history (BTCEPRV of LocalDB, index "AIC"): every search that led to a figure or a
// hit list stores its vehicle with the time; the history list shows the last 99, newest first.
#pragma once

#include "viewer/core/vehiclecodes.h"

#include <string>
#include <vector>

namespace tarvo {

class TConnections;
class TCatalogueRegister;
class TResolver;

// One row of the history list.
struct THistoryRow {
  std::string Time;  // XC26MKTM as stored
  std::string Vin, Category, CatalogNo, LicensePlate, CustomerNo;
  std::string LastName, FirstName;  // of the customer number (other markets)
  std::string DisplayName;          // display name of the catalogue
};

class THistory {
public:
  THistory(TConnections& connections, const TCatalogueRegister& catalogues, const TResolver& resolver);

  // Creates BTCEPRV when it is missing.
  void EnsureTable();
  // Stores the vehicle: the record with the same identifier, category (home market) and
  // catalogue gets the current time; otherwise one is appended, outside the home market with the
  // licence plate or else the customer number used.
  void Record(const TJobRec& job);
  // Deletes the oldest records beyond 99 and returns the rest, newest first.
  std::vector<THistoryRow> Read();

private:
  TConnections& connections_;
  const TCatalogueRegister& catalogues_;
  const TResolver& resolver_;
};

}  // namespace tarvo
