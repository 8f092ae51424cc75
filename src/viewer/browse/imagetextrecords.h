// The plain records the illustration data module produces for the illustration screen: the
// entries of the illustration list, the rows of the parts grid, the callouts, the section-level
// marks, the supersession chain and list, and the memo lists. The screen shows them through its
// models; every text and value is already in its final form.
#pragma once

#include "db/money.h"
#include "viewer/core/supersessionchain.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One entry of the illustration list: a figure of a section, or a section page (no figure).
struct TImgTxtListItem {
  bool PendingHits = false;  // added or requested again from a hit list; the screen marks the hits
  bool Applicable = false;   // the entry applies to the vehicle
  std::string SectionNo;     // XC26PSNO
  std::string IllustNo;      // PCGIDINO; empty for a section-level entry
  std::string FileName;      // XC26ILFL: base name of the picture and key of its callouts
  std::string SectionName;   // XC26ESEN
  std::string IllustName;    // XC26IDNM; empty for a section-level entry
  std::string DcodeFilter;   // when not empty only these D-codes are shown (joined by ";")

  // "%s %s %s %s" of section number, illustration number, section name, illustration name.
  std::string DisplayText() const { return SectionNo + ' ' + IllustNo + ' ' + SectionName + ' ' + IllustName; }
};

// One item of the pictorial index's selection: section and (possibly empty) illustration, as the
// pictorial-index screen lists them.
struct TPicIdxSelection {
  std::string SectionNo;
  std::string IllustNo;
  int Applicable = 0;    // 1 when section and illustration applied when the index listed them
  bool Handled = false;  // already opened
  std::string ListedText;
};

// Kinds of grid rows.
enum class TPartsRowKind : std::uint8_t {
  Header = 0,       // D-code header
  Part = 1,         // part line
  SuperPart = 2,    // part line with supersession information
  Description = 3,  // description line
  Note = 4,         // note line
};

// The grid columns the rows fill.
enum TPartsColumn : std::uint8_t {
  ColDcode = 0,     // header: the D-code display form (or "LOCAL"); part line: tick box
  ColText = 1,      // header: part name; part line: number display form; lines: their text
  ColQty = 2,       // shown quantity
  ColOrderQty = 3,  // order quantity (the screen's)
  ColInfo = 4,      // "P"/"S"/"M" marks (the screen draws them from the flags)
  ColSS = 5,        // "*" button on kind-2 lines (the screen's)
  ColPrice = 6,     // list price as money, empty when not greater than 0
  ColumnCount = 7,
};

// One grid row below the header row: row r of the grid is record r-1. The screen colours and
// shows rows by kind: headers light green and shown (height 21), every other row hidden until
// its group is expanded, part lines with a light beige order-quantity cell, description and
// note lines white with columns 1 to 6 merged (and so are columns 1 to 6 of a header).
struct TPartsRowRec {
  TPartsRowKind Kind = TPartsRowKind::Part;
  bool Applicable = false;                          // part line applies to the vehicle
  bool DetailsLoaded = false;                       // price, marks and note text fetched
  bool Selected = false;                            // header: group expanded; part line: ticked for the order
  bool Kind2Group = false;                          // header: a part of the group has part kind "2"
  bool MoreNoteLines = false;                       // note line: the note has further lines
  std::string Key;                                  // header: D-code; part line: number shown; note line: note code
  std::string ListedNo;                             // kind 2: the number before supersession
  std::string PartKind;                             // XC26HPNK (or the conversion kind XC26PNF1)
  std::string SSTypeFollowed;                       // kind 2: type of the last step taken
  std::string SSTypeRead;                           // PRTCMBID of the last supersession record looked at
  std::string QtyKey;                               // XC26QTYK
  std::string ACSF, ACHF;                           // price flags of the price record
  bool PartsBulletin = false;                       // "P"
  bool ServiceBulletin = false;                     // "S"
  bool Memo = false;                                // "M"
  bool StopFlag = false;                            // XC26ZKKB = "1"
  std::int16_t Qty = 0;                             // part line: XC26QTY2; header: number of part lines of the group
  std::int16_t Ratio = 1;                           // XC26QTY2 of the supersession step, 1 when none
  Money ListPrice;                                  // XC26HNKK (or XC26DLPR); 0 when unknown
  Money NetPrice = Money::fromRaw(-Money::kScale);  // XC26DNPR; -1 when unknown
  std::string CatalogueNo;                          // part line: XC26APRT of the parts text behind the line
  std::array<std::string, ColumnCount> Cells;       // the texts the module writes into the row
  std::vector<std::string> NoteLines;               // note line, once loaded: every line of the note, in order

  bool IsPartLine() const { return Kind == TPartsRowKind::Part || Kind == TPartsRowKind::SuperPart; }
  // The Info text: "P", "S", "M" joined by "/".
  std::string InfoMarks() const {
    std::string s;
    const auto add = [&](bool on, const char* mark) {
      if (!on) return;
      if (!s.empty()) s += '/';
      s += mark;
    };
    add(PartsBulletin, "P");
    add(ServiceBulletin, "S");
    add(Memo, "M");
    return s;
  }
};

// A callout: a rectangle on the picture in picture pixels.
struct TCalloutRec {
  int StartX = 0, StartY = 0, EndX = 0, EndY = 0;
  bool Highlighted = false;
};

// One item of a callout list, "name=value" with its rectangle. Parts callouts: name = D-code or
// part number, value = display form ":" part name. Section callouts: name = the callout's
// section text, value = the same text ":" section name.
struct TCalloutItem {
  std::string Name;
  std::string Value;
  TCalloutRec Rect;
  std::string Text() const { return Name + '=' + Value; }
};

// Section-level marks after a build: the parts- and service-bulletin buttons and the memo
// button's font (bold with a current memo, struck out otherwise).
struct TSectionMarks {
  bool PartsBulletin = false;
  bool ServiceBulletin = false;
  bool Memo = false;
};

// One item of the supersession history window's list. The caption is the display form; the
// number itself and the ratio travel with the item, so choosing it never parses the caption.
struct TSupersessionItem {
  std::string Caption;                // number in display form
  std::string Number;                 // the number, as stored
  std::int16_t Ratio = 1;             // the item's data: 1 for the first item, else the step's XC26QTY2
  std::vector<std::string> SubItems;  // the step's PRTCMBID and the type's name XC26EUGN
};

// One memo text for the memo view, with the tag of the read that found it (0 for kind "0",
// 1 for the kind "1" read of supersession memos).
struct TMemoText {
  std::string Text;
  int Tag = 0;
};

// The memo view's three boxes, by memo group: "A" dealer, "D" distributor, "M" maker.
struct TMemoLists {
  std::vector<TMemoText> Dealer;
  std::vector<TMemoText> Distributor;
  std::vector<TMemoText> Maker;
};

// One item of the memo registration list (the user's own group).
struct TMemoRowItem {
  std::string Text;      // caption: the memo text
  std::string Code;      // data: the memo code XC26MKCD
  std::string EndMonth;  // sub-item: the year-month "yyyy.mm"
};

}  // namespace tarvo
