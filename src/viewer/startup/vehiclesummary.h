// The vehicle summary under the top screen's vehicle fields: engine, displacement, transmission,
// body and door from the model-variation codes, the air conditioner from the option codes, and,
// for a vehicle known by its identifier, grade, colours and model code with MSC.
#pragma once

#include "viewer/core/vehiclecodes.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TDataTop;

enum class AirCon { Unknown, Equipped, NotEquipped };

// Option codes in set order: "472..." decides ("HCX" in characters 4-6: not equipped) and ends the
// search; "HCA..." decides ("010" in characters 4-6: not equipped) and the search goes on.
AirCon AirConditionerOf(const std::vector<CodeSet>& optionSets);

// The first model-variation code of any set whose first three characters are `cls`; empty if none.
std::string FirstCodeOfClass(const std::vector<CodeSet>& modelVariationSets, std::string_view cls);

struct TVehicleSummary {
  std::string Engine, Displacement, Transmission, Body, Door;  // names of classes B41 B42 B51 B31 B33
  std::string Grade, ExtColour, IntColour, Msc;                // only with an identifier
  AirCon AirConditioner = AirCon::Unknown;
};

// Reads the names of the current vehicle's codes (BTCEAI2 of the open catalogue) and its grade
// (BTCEAI1 of the open CD). Database errors are thrown to the caller.
TVehicleSummary BuildVehicleSummary(const TDataTop& top);

}  // namespace tarvo
