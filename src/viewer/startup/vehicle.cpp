#include "viewer/startup/vehicle.h"

#include "common/messages.h"
#include "viewer/startup/connections.h"

namespace tarvo {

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
  const auto r = catalog.table("BTCENVI").findKey("PK", {key});
  if (!r) return false;
  job_.Identified = true;
  modelCodes_.push_back(r->text("MDLCD"));
  mscCodes_.push_back(r->text("MSCSPCCD"));
  job_.Vin = r->text("VIN");
  job_.ExtColour = r->text("EXTCOLCD");
  job_.IntColour = r->text("ITRCOLCD");
  job_.LineOffDate = r->text("VALOFRDT");
  const bool built = BuildSpecificationCodes();
  if (const auto k = catalog.table("BTCEKAR").locate(
          {{"MDLCD", r->text("MDLCD")}, {"MSCSPCCD", r->text("MSCSPCCD")}}, {}, Select::on("XC26AKAR")))
    job_.Category = NormaliseStoredCategory(k->text("XC26AKAR"));
  return built;
}

bool TCurrentVehicle::LoadByCategory(const std::string& category) {
  bool any = false;
  connections_.CatalogDB().table("BTCEKAR").forEach(
      Select::on("XC26AKAR", Range::equal({category})), [&](const Record& r) {
        modelCodes_.push_back(r.text("MDLCD"));
        mscCodes_.push_back(r.text("MSCSPCCD"));
        any = true;
        return true;
      });
  if (!any) return false;
  job_.Category = NormaliseStoredCategory(category);
  job_.Identified = true;
  return BuildSpecificationCodes();
}

std::string TCurrentVehicle::ModelCodeOfVehicle() const {
  const db::Database& catalog = connections_.CatalogDB();
  if (modelCodes_.empty() || mscCodes_.empty() || !catalog.isOpen()) return {};
  const auto r = catalog.table("BTCENVI").locate(
      {{"XC26EDST", "JP"}, {"MDLCD", modelCodes_.front()}, {"MSCSPCCD", mscCodes_.front()}});
  return r ? Trim(r->text("VIN").substr(0, 9)) : std::string();
}

bool TCurrentVehicle::BuildSpecificationCodes() {
  const db::Database& catalog = connections_.CatalogDB();
  bool found = false;
  const db::Table mdv = catalog.table("BTCEMDV");
  for (const std::string& model : modelCodes_) {
    if (const auto r = mdv.findKey("PK", {model})) {
      modelVariationSets_.push_back(
          ReadCodeTable(r->text("XC26MVT1"), static_cast<int>(r->integer("XC26MVCT"))));
      found = true;
    }
  }
  if (!found) {
    InformTranslated("TDataTop", QT_TRANSLATE_NOOP("TDataTop", "Cannot obtain car type data"));
    return false;
  }
  const bool dateTest = job_.Identified && !job_.LineOffDate.empty();
  const db::Table nos = catalog.table("BTCENOS");
  for (std::size_t i = 0; i < modelCodes_.size() && i < mscCodes_.size(); ++i) {
    nos.forEach(Select::on("MDLMSC", Range::equal({modelCodes_[i], mscCodes_[i]})), [&](const Record& r) {
      if (dateTest && !(r.text("XC26ECSD") <= job_.LineOffDate && job_.LineOffDate < r.text("XC26ECED")))
        return true;
      CodeSet set{Trim(r.text("XC26SYCD"))};
      for (auto& c : ReadCodeTable(r.text("XC26OPT1"), static_cast<int>(r.integer("XC26EOMX"))))
        set.push_back(std::move(c));
      optionSets_.push_back(std::move(set));
      return true;
    });
  }
  return true;
}

bool TCurrentVehicle::IsApplicable(const std::string& baseCode, const std::string& codeTable,
                                   int modelVariationCount, int optionCount) const {
  return tarvo::IsApplicable(baseCode, codeTable, modelVariationCount, optionCount, optionSets_,
                             modelVariationSets_);
}

bool TCurrentVehicle::AppliesToVehicle(const std::string& baseCode, const std::string& codeTable,
                                       int modelVariationCount, int optionCount) const {
  return !job_.Identified || IsApplicable(baseCode, codeTable, modelVariationCount, optionCount);
}

}  // namespace tarvo
