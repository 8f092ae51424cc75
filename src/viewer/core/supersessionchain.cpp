/*
 * Walks a part number's supersession chain through a caller-given lookup, keeping the number
 * reached, the types read and followed, and the last ratio.
 */
#include "viewer/core/supersessionchain.h"

namespace tarvo {

bool IsFollowedType(const std::string& type) {
  return type == "A" || type == "AN" || type == "L" || type == "I" || type == "J";
}

TSupersession FollowSupersession(const std::string& number, const TSupersessionLookup& step) {
  TSupersession s;
  s.LastNumber = number;
  for (int lookups = 0; lookups < kMaxSupersessionSteps; ++lookups) {
    const std::optional<TSupersessionStep> row = step(s.LastNumber);
    if (!row) break;
    s.TypeRead = row->Type;
    if (row->Stop == "1") {
      s.Stop = true;
      break;
    }
    if (!IsFollowedType(row->Type)) break;
    s.TypeFollowed = row->Type;
    if (row->Type == "I" || row->Type == "J") break;
    s.Ratio = static_cast<std::int16_t>(row->Ratio);
    s.LastNumber = row->Next;
  }
  return s;
}

}  // namespace tarvo
