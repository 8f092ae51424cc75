// The pictorial-index list of the open catalogue in the current language:
//   level 1  the top line, when the group register BTCEPIG has the group "0": its code, number
//            and name
//   level 2  a group (BTCEPIG by the first character of the entries' numbers): its first
//            character and its name after 6 blanks, before the first entry of each new group code
//   level 3  each BTCEPIN entry: its number and its name after 12 blanks, with the group code
//            (-1 without a group; such entries get no group line)
// An entry applies when BTCEMPI has no record for its number, or (with an identified vehicle)
// one of them passes the applicability test as a table of its one or two model-variation codes
// (no base code, no option codes). Group and top lines count as applicable.
#pragma once

#include "viewer/core/hitrecords.h"
#include "viewer/startup/searchcontext.h"

#include <vector>

namespace tarvo {

// Replaces `list` with the pictorial-index list; its size.
int BuildPictorialIndex(const TSearchContext& context, std::vector<TPicListRec>& list);

}  // namespace tarvo
