// What the catalogue searches read: the open catalogue (CatalogDB), the open CD (RootDB), the
// local database, the hot-spot index of the market and the current vehicle with its code sets.
// The start-up data module hands out one that refers to its own connections and vehicle; tests
// build one over their own folders.
#pragma once

#include "db/table.h"
#include "viewer/core/vehiclecodes.h"

#include <string>
#include <vector>

namespace tarvo {

struct TSearchContext {
  db::Database& CatalogDB;
  db::Database& RootDB;
  db::Database& LocalDB;
  const std::string& ChrIndex;  // index of BTCECHR: "FLCHR" in the home market, else "PK"
  TJobRec& Job;                 // language, identified flag, line-off date; the search kind is set here
  const std::vector<CodeSet>& OptionSets;
  const std::vector<CodeSet>& ModelVariationSets;

  bool Identified() const { return Job.Identified; }
  // The line-off date, when one is known, lies in [from, to) (dates as text).
  bool InPeriod(const std::string& from, const std::string& to) const;
  // A section page, figure or part line applies to the identified vehicle: its period holds
  // the line-off date (when known) and its codes (XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU) pass
  // the applicability test. Only meaningful with an identified vehicle.
  bool RecordApplies(const db::Record& r) const;
};

}  // namespace tarvo
