/*
 * Resets the shared hit lists to empty with no kind shown.
 */
#include "viewer/startup/hitlists.h"

namespace tarvo {

void THitLists::Clear() {
  kind_ = HitKind::None;
  plates_.clear();
  customers_.clear();
  models_.clear();
}

}  // namespace tarvo
