// Following a part number's chain of supersessions: the one walk used by the illustration data and
// by the linkage data, over whatever source of steps they have (the local history table or the
// external query).
//
//   const TSupersession s = FollowSupersession("90915YZZD2", [&](const std::string& n) {
//     return StepOf(n);   // std::nullopt when the number has no history row
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarvo {

// One history row of a number: where it leads and how.
struct TSupersessionStep {
  std::string Next;  // XC26DPNO
  int Ratio = 1;     // XC26QTY2
  std::string Type;  // PRTCMBID
  std::string Stop;  // XC26ZKKB: "1" means the number is not superseded
};

// The result of following a part number's supersession chain.
struct TSupersession {
  std::string LastNumber;    // the number reached
  std::string TypeFollowed;  // type of the last step taken ("" when none)
  std::string TypeRead;      // PRTCMBID of the last record looked at
  std::int16_t Ratio = 1;    // XC26QTY2 of the last step taken
  bool Stop = false;         // a record with XC26ZKKB = "1" stopped the chain
};

// At most this many look-ups, so that a cycle in the data ends.
inline constexpr int kMaxSupersessionSteps = 36;

// The supersession types that are followed; "I" and "J" end the chain.
bool IsFollowedType(const std::string& type);

using TSupersessionLookup = std::function<std::optional<TSupersessionStep>(const std::string& number)>;

// Follows the chain from a number through the steps `step` gives.
TSupersession FollowSupersession(const std::string& number, const TSupersessionLookup& step);

}  // namespace tarvo
