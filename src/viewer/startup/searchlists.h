// The lists the top-screen searches fill (owned by the start-up data module for the whole run):
//   Hits         the search hit list: the hits of the last top-screen search
//   SectionHits  the shared list's use for figures: the hits of a section search in bookmark mode
//                (the bookmark check, opening a bookmark, the section list that Prev and Next
//                of the illustration screen walk)
//   PicList      the pictorial-index list
//   Chosen       positions in Hits of the hits the clerk ticked
// While BookmarkMode is set, figure hits go to SectionHits instead of Hits.
#pragma once

#include "viewer/core/hitrecords.h"

#include <vector>

namespace tarvo {

struct TSearchLists {
  std::vector<THitListRec> Hits;
  std::vector<THitListRec> SectionHits;
  std::vector<TPicListRec> PicList;
  std::vector<int> Chosen;
  bool BookmarkMode = false;

  // The list figure hits go to now.
  std::vector<THitListRec>& Target() { return BookmarkMode ? SectionHits : Hits; }
  // Empties every list (the top screen's "clear the search hit lists"; clearing the vehicle).
  void Clear() {
    Hits.clear();
    SectionHits.clear();
    PicList.clear();
    Chosen.clear();
  }
};

}  // namespace tarvo
