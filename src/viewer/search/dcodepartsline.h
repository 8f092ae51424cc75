// What the D-code selection hands the parts list: the parts-list line of a ticked result line.
#pragma once

#include "viewer/core/partsrec.h"
#include "viewer/search/srchlistrec.h"

namespace tarvo {

class TDataDCode;

// The line for `line` with order quantity `num`, not kept, never merged with another. It orders
// the full number when the marker is empty; the new number when it is "S", keeping the number
// it came from as the catalogue number; the (converted) number otherwise. Bulletin marks from
// the relations of the section or of every section ("P") and of "SVCBLT" ("S"); the memo mark
// from a current memo of the position, or else of the number. The price is left at 0 (the parts
// list prices its lines with one choice of source). Table errors throw db::DbError.
TPartsRec DCodePartsLine(const TSrchListRec& line, int num, TDataDCode& search);

}  // namespace tarvo
