// One picked part: a line of the illustration screen's selection list, of the D-code search, of
// the parts list and of the linkage data. Plain data; the parts list gives the meaning of the
// order fields, the illustration screen fills the pick fields.
#pragma once

#include "db/money.h"

#include <cstdint>
#include <string>

namespace tarvo {

struct TPartsRec {
  bool Kept = false;     // survives "Close" of the parts list
  std::string SecNo;     // XC26PSNO the part was picked from
  std::string IllustNo;  // PCGIDINO of the pick (illustration screen only)
  std::string Dcode;     // XC20DCOD
  std::string PartsName;
  std::string PartsNo;       // number to order, without hyphens
  std::string QtyKey;        // XC26QTYK
  std::int16_t Qty = 0;      // XC26QTY2 of the catalogue line
  std::int16_t Num = 0;      // order quantity
  Money Price;               // unit price
  std::string ACSF, ACHF;    // price flags
  std::string PartsKind;     // XC26HPNK
  std::string SSType;        // PRTCMBID
  std::string RowText;       // carried unchanged from the illustration selection
  std::string CatPartsNo;    // the catalogue's own number when PartsNo replaced it; else empty
  bool PartsBltn = false;    // "P"
  bool SvcBltn = false;      // "S"
  bool MemoFlag = false;     // "M"
  bool NoSS = false;         // XC26ZKKB = "1"
  std::int16_t QtyRate = 1;  // quantity factor
};

}  // namespace tarvo
