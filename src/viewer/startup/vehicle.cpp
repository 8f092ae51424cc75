/*
 * Fills the current vehicle from the open catalogue database. LoadByVin starts from one BTCENVI
 * record and LoadByCategory from every BTCEKAR record of a category; both end in
 * BuildSpecificationCodes, which turns the model and MSC codes into model-variation and option
 * sets. The loads append to the lists, so Clear belongs before loading another vehicle.
 * IsApplicable and AppliesToVehicle then test catalogue records against those sets.
 */
#include "viewer/startup/vehicle.h"

#include "common/messages.h"
#include "db/names.h"
#include "viewer/startup/connections.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

TCurrentVehicle::TCurrentVehicle(TConnections& connections) : connections_(connections) {}

void TCurrentVehicle::Clear() {
  job_ = TJobRec{};
  modelCodes_.clear();
  mscCodes_.clear();
  modelVariationSets_.clear();
  optionSets_.clear();
}

bool TCurrentVehicle::LoadByVin(const std::string& key) {
  const db::Database& catalog = connections_.CatalogDB();
  const auto r = catalog.table(tbl::BTCENVI).findKey(idx::PK, {key});
  // On a missing key nothing has been touched yet.
  if (!r) return false;
  job_.Identified = true;
  modelCodes_.push_back(r->text(fld::MDLCD));
  mscCodes_.push_back(r->text(fld::MSCSPCCD));
  job_.Vin = r->text(fld::VIN);
  job_.ExtColour = r->text(fld::EXTCOLCD);
  job_.IntColour = r->text(fld::ITRCOLCD);
  job_.LineOffDate = r->text(fld::VALOFRDT);
  const bool built = BuildSpecificationCodes();
  // The category is set only when BTCEKAR has the vehicle's model and MSC pair; otherwise the
  // previous category stays.
  if (const auto k = catalog.table(tbl::BTCEKAR)
                         .locate({{fld::MDLCD, r->text(fld::MDLCD)}, {fld::MSCSPCCD, r->text(fld::MSCSPCCD)}}, {},
                                 Select::on(idx::XC26AKAR)))
    job_.Category = NormaliseStoredCategory(k->text(fld::XC26AKAR));
  // A found key can still return false when BuildSpecificationCodes finds no model code, with
  // Identified already set.
  return built;
}

bool TCurrentVehicle::LoadByCategory(const std::string& category) {
  bool any = false;
  connections_.CatalogDB()
      .table(tbl::BTCEKAR)
      .forEach(Select::on(idx::XC26AKAR, Range::equal({category})), [&](const Record& r) {
        // Each record adds one model and one MSC code, keeping the two lists parallel by index.
        modelCodes_.push_back(r.text(fld::MDLCD));
        mscCodes_.push_back(r.text(fld::MSCSPCCD));
        any = true;
        return true;
      });
  // With no matching record nothing changes.
  if (!any) return false;
  job_.Category = NormaliseStoredCategory(category);
  job_.Identified = true;
  return BuildSpecificationCodes();
}

std::string TCurrentVehicle::ModelCodeOfVehicle() const {
  const db::Database& catalog = connections_.CatalogDB();
  if (modelCodes_.empty() || mscCodes_.empty() || !catalog.isOpen()) return {};
  const auto r =
      catalog.table(tbl::BTCENVI)
          .locate({{fld::XC26EDST, "JP"}, {fld::MDLCD, modelCodes_.front()}, {fld::MSCSPCCD, mscCodes_.front()}});
  // For example, a VIN field "XYZ10    1" gives "XYZ10    " from the first 9 characters, and
  // "XYZ10" after trimming.
  return r ? Trim(r->text(fld::VIN).substr(0, 9)) : std::string();
}

bool TCurrentVehicle::BuildSpecificationCodes() {
  const db::Database& catalog = connections_.CatalogDB();
  bool found = false;
  const db::Table mdv = catalog.table(tbl::BTCEMDV);
  // Model codes missing from BTCEMDV add no set, so modelVariationSets_ need not line up with
  // modelCodes_ by index.
  for (const std::string& model : modelCodes_) {
    if (const auto r = mdv.findKey(idx::PK, {model})) {
      modelVariationSets_.push_back(ReadCodeTable(r->text(fld::XC26MVT1), static_cast<int>(r->integer(fld::XC26MVCT))));
      found = true;
    }
  }
  if (!found) {
    InformTranslated("TDataTop", QT_TRANSLATE_NOOP("TDataTop", "Cannot obtain car type data"));
    return false;
  }
  const bool dateTest = job_.Identified && !job_.LineOffDate.empty();
  const db::Table nos = catalog.table(tbl::BTCENOS);
  // The pairs run to the shorter of the two code lists.
  for (std::size_t i = 0; i < modelCodes_.size() && i < mscCodes_.size(); ++i) {
    nos.forEach(Select::on(idx::MDLMSC, Range::equal({modelCodes_[i], mscCodes_[i]})), [&](const Record& r) {
      // A record is kept only when its start text is <= the line-off date and the line-off date is
      // < its end text, compared as strings. For example, with start "20100101" and end
      // "20120101", a line-off date of "20111231" keeps the record and "20120101" skips it.
      if (dateTest && !(r.text(fld::XC26ECSD) <= job_.LineOffDate && job_.LineOffDate < r.text(fld::XC26ECED)))
        return true;
      // The base code is trimmed and comes first, followed by the option codes read from the code
      // table.
      CodeSet set{Trim(r.text(fld::XC26SYCD))};
      for (auto& c : ReadCodeTable(r.text(fld::XC26OPT1), static_cast<int>(r.integer(fld::XC26EOMX))))
        set.push_back(std::move(c));
      optionSets_.push_back(std::move(set));
      return true;
    });
  }
  return true;
}

bool TCurrentVehicle::IsApplicable(const std::string& baseCode, const std::string& codeTable, int modelVariationCount,
                                   int optionCount) const {
  return tarvo::IsApplicable(baseCode, codeTable, modelVariationCount, optionCount, optionSets_, modelVariationSets_);
}

bool TCurrentVehicle::AppliesToVehicle(const std::string& baseCode, const std::string& codeTable,
                                       int modelVariationCount, int optionCount) const {
  // While the vehicle is not identified, every record is shown.
  return !job_.Identified || IsApplicable(baseCode, codeTable, modelVariationCount, optionCount);
}

}  // namespace tarvo
