// What the catalogue searches read: the open catalogue (CatalogDB), the open CD (RootDB), the
// local database, the hot-spot index of the market and the current vehicle with its code sets.
// The start-up data module hands out one that refers to its own connections and vehicle; tests
// build one over their own folders.
#pragma once

#include "db/table.h"
#include "viewer/core/vehiclecodes.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The period and codes of a section page, figure or part line (XC26ECSD, XC26ECED, XC26SYCD,
// XC26TKT1, XC26SKSU, XC26SLSU), as read.
struct TApplicability {
  std::string From, To, Base, Table;
  int Variations = 0, Options = 0;
};

// The positions of fields in the records of one read, found once: reading a field then needs
// no name look-up.
class TColumns {
public:
  // The position of each name in `r`; DbError naming the field when `r` has no such field.
  TColumns(const db::Record& r, std::initializer_list<std::string_view> names);
  std::string Text(const db::Record& r, std::size_t i) const;  // field i of the list; null -> ""
  int Int(const db::Record& r, std::size_t i) const;           // null -> 0

private:
  std::vector<std::size_t> at_;
};

// The applicability fields of records of one read.
class TApplicabilityColumns {
public:
  explicit TApplicabilityColumns(const db::Record& r);
  TApplicability Read(const db::Record& r) const;

private:
  TColumns columns_;
};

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
  bool Applies(const TApplicability& a) const;
};

}  // namespace tarvo
