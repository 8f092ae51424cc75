// The current vehicle: the record TJobRec and the vehicle's code lists (model codes, the MSC codes
// parallel to them, one model-variation set per model code, one option set per valid BTCENOS
// record), always cleared together. Loads the vehicle codes from the open catalogue (CatalogDB)
// and answers the applicability test against it. One per viewer run.
#pragma once

#include "viewer/core/vehiclecodes.h"

#include <string>
#include <vector>

namespace tarvo {

class TConnections;

class TCurrentVehicle {
public:
  explicit TCurrentVehicle(TConnections& connections);

  TJobRec& Job() { return job_; }
  const TJobRec& Job() const { return job_; }
  std::vector<std::string>& ModelCodes() { return modelCodes_; }
  const std::vector<std::string>& ModelCodes() const { return modelCodes_; }
  std::vector<std::string>& MscCodes() { return mscCodes_; }
  const std::vector<std::string>& MscCodes() const { return mscCodes_; }
  std::vector<CodeSet>& ModelVariationSets() { return modelVariationSets_; }
  const std::vector<CodeSet>& ModelVariationSets() const { return modelVariationSets_; }
  // Each: the base code XC26SYCD, then the option codes.
  std::vector<CodeSet>& OptionSets() { return optionSets_; }
  const std::vector<CodeSet>& OptionSets() const { return optionSets_; }

  // Empties the record and the four lists.
  void Clear();

  // The vehicle of a key in BTCENVI: record fields, model and MSC code, vehicle codes and
  // the category of BTCEKAR. false (nothing changed) when the key is not there.
  bool LoadByVin(const std::string& key);
  // Every BTCEKAR record of a 9-character category: model and MSC codes, the category and the
  // vehicle codes (no line-off date, so no date test). false when there is none.
  bool LoadByCategory(const std::string& category);
  // The model-variation sets of the model codes and the option sets of the (model, MSC) pairs,
  // the latter narrowed to the line-off date when the vehicle is identified and has one.
  // "Cannot obtain car type data" and false when no model code is in BTCEMDV.
  bool BuildSpecificationCodes();
  // The model part shown after a category search: the first 9 characters, trimmed, of the first
  // BTCENVI record with destination "JP" and the first model and MSC code; empty if none.
  std::string ModelCodeOfVehicle() const;

  // The applicability test of a record against the vehicle's sets.
  bool IsApplicable(const std::string& baseCode, const std::string& codeTable, int modelVariationCount,
                    int optionCount) const;
  // !Job().Identified || IsApplicable(...): whether the record is shown for this vehicle.
  bool AppliesToVehicle(const std::string& baseCode, const std::string& codeTable, int modelVariationCount,
                        int optionCount) const;

private:
  TConnections& connections_;
  TJobRec job_;
  std::vector<std::string> modelCodes_;
  std::vector<std::string> mscCodes_;
  std::vector<CodeSet> modelVariationSets_;
  std::vector<CodeSet> optionSets_;
};

}  // namespace tarvo
