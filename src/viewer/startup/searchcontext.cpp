/*
 * The period and code tests of TSearchContext, and a cache of field positions so that records of
 * one read are accessed by index rather than by name.
 */
#include "viewer/startup/searchcontext.h"

#include "db/names.h"

namespace tarvo {

namespace fld = db::fld;

bool TSearchContext::InPeriod(const std::string& from, const std::string& to) const {
  const std::string& date = Job.LineOffDate;
  // A half-open period: with from "20200101" and to "20210101", the date "20210101" fails; an
  // empty date passes every period.
  return date.empty() || (from <= date && date < to);
}

// Positions follow the order of names, so Text(r, i) reads the i-th name; any missing name throws.
TColumns::TColumns(const db::Record& r, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    std::size_t i = 0;
    while (i < r.size() && r.name(i) != name) ++i;
    if (i == r.size()) throw db::DbError("The records read have no field " + std::string(name));
    at_.push_back(i);
  }
}

std::string TColumns::Text(const db::Record& r, std::size_t i) const { return r.at(at_[i]).toString(); }

int TColumns::Int(const db::Record& r, std::size_t i) const {
  const db::Value& v = r.at(at_[i]);
  // Any value that is not an integer, null included, reads as 0.
  return v.kind() == db::Value::Kind::Integer ? static_cast<int>(v.integer()) : 0;
}

TApplicabilityColumns::TApplicabilityColumns(const db::Record& r)
    : columns_(r, {fld::XC26ECSD, fld::XC26ECED, fld::XC26SYCD, fld::XC26TKT1, fld::XC26SKSU, fld::XC26SLSU}) {}

TApplicability TApplicabilityColumns::Read(const db::Record& r) const {
  // The base code is trimmed here, as RecordApplies trims XC26SYCD.
  return {columns_.Text(r, 0), columns_.Text(r, 1), Trim(columns_.Text(r, 2)),
          columns_.Text(r, 3), columns_.Int(r, 4),  columns_.Int(r, 5)};
}

bool TSearchContext::Applies(const TApplicability& a) const {
  return InPeriod(a.From, a.To) &&
         IsApplicable(a.Base, a.Table, a.Variations, a.Options, OptionSets, ModelVariationSets);
}

// Looks fields up by name on each call; TApplicabilityColumns avoids that for long reads.
bool TSearchContext::RecordApplies(const db::Record& r) const {
  return InPeriod(r.text(fld::XC26ECSD), r.text(fld::XC26ECED)) &&
         IsApplicable(Trim(r.text(fld::XC26SYCD)), r.text(fld::XC26TKT1), static_cast<int>(r.integer(fld::XC26SKSU)),
                      static_cast<int>(r.integer(fld::XC26SLSU)), OptionSets, ModelVariationSets);
}

}  // namespace tarvo
