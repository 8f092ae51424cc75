/*
 * Builds the parts-list line for one ticked D-code result line. It copies the line's section,
 * D-code, quantity and supersession fields, picks the number to order from the line's marker, then
 * asks the search for bulletin relations and memos of that number.
 */
#include "viewer/search/dcodepartsline.h"

#include "viewer/partslist/tdatapartslist.h"
#include "viewer/search/tdatadcode.h"

namespace tarvo {

TPartsRec DCodePartsLine(const TSrchListRec& line, int num, TDataDCode& search) {
  TPartsRec rec;
  rec.Kept = false;
  rec.SecNo = line.SectionNo;
  rec.Dcode = line.Dcode;
  rec.QtyKey = line.QtyKey;
  rec.Qty = static_cast<std::int16_t>(line.Qty);
  rec.PartsName = line.PartName;
  rec.PartsKind = line.PartKind;
  if (line.Marker.empty()) {
    rec.PartsNo = line.FullNumber;
  } else if (line.Marker == "S") {
    rec.PartsNo = line.NewNumber;
    rec.CatPartsNo = line.Number;
  } else {
    rec.PartsNo = line.Number;
  }
  rec.Num = static_cast<std::int16_t>(num);
  rec.QtyRate = static_cast<std::int16_t>(line.Ratio);
  rec.SSType = line.SSTypeFollowed;
  rec.RowText = line.SSTypeRead;
  rec.NoSS = line.StopFlag;
  rec.PartsBltn =
      search.HasBulletinRelation(line.SectionNo, rec.PartsNo) || search.HasBulletinRelation("ALL", rec.PartsNo);
  rec.SvcBltn = search.HasBulletinRelation("SVCBLT", rec.PartsNo);
  // The position memo is looked up with the quantity as the grid shows it (the line's quantity
  // scaled by its ratio), not with the raw catalogue quantity.
  const int shownQty = TDataPartsList::ScaledQuantity(line.Qty, line.Ratio);
  rec.MemoFlag = search.HasPositionMemo(line.SectionNo, line.Dcode, shownQty, line.QtyKey, rec.PartsNo) ||
                 search.HasNumberMemo(rec.PartsNo, line.SSTypeRead, line.StopFlag);
  return rec;
}

}  // namespace tarvo
