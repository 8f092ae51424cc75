// One result line of the multiple D-code search: where a part line of an entered D-code is shown
// (section and illustration), the number to order after country conversion and supersession, and
// whether it applies to the vehicle; or, for an entered code without results, the one line that
// says so. Plain data; the D-code selection screen shows the lines in their order.
#pragma once

#include <string>

namespace tarvo {

struct TSrchListRec {
  int Position = 0;            // 1-based position of the entered D-code (1 ... 100)
  bool Applicable = false;     // section, part line, illustration and (colour parts) colour all apply
  bool NotFound = false;       // the single line of an entered D-code without results
  std::string FileName;        // XC26ILFL of the illustration (or section picture)
  std::string SectionNo;       // XC26PSNO
  std::string SectionName;     // XC26ESEN
  std::string IllustNo;        // PCGIDINO; empty for a section picture
  std::string IllustName;      // XC26IDNM
  std::string Dcode;           // XC20DCOD; on a not-found line the entered text
  std::string PartName;        // XC26PRNM of the D-code
  std::string Marker;          // "": as listed; "S": supersession changed the number; else the conversion kind
  std::string FullNumber;      // the catalogue's part number with its colour suffix
  std::string Number;          // the number the supersession chain started from (converted, or the full number)
  std::string NewNumber;       // the number the chain ended at; empty when it did not change
  std::string PartKind;        // XC26HPNK
  std::string QtyKey;          // XC26QTYK
  int Qty = 0;                 // XC26QTY2
  int Ratio = 1;               // quantity ratio of the last supersession step, 1 when none
  std::string SSTypeFollowed;  // type of the last supersession step taken
  std::string SSTypeRead;      // PRTCMBID of the last supersession record looked at
  bool StopFlag = false;       // XC26ZKKB = "1" seen; recorded only when the number changed

  // The number the line offers: the full number with an empty marker, the new number with "S",
  // the (converted) number otherwise.
  const std::string& CurrentNumber() const {
    if (Marker.empty()) return FullNumber;
    return Marker == "S" ? NewNumber : Number;
  }
};

}  // namespace tarvo
