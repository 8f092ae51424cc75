// The hit records of the top-screen searches and the pictorial-index list, the mark a hit list
// keeps on each hit, and the kind of the last search. Plain data; read by the hit lists, the
// illustration screen and the pictorial index.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The "selected" mark of a hit: 0 not chosen (initial), 1 chosen on a list and not yet opened,
// 2 opened (it can no longer be unticked).
enum THitMark : std::uint8_t { kHitNotChosen = 0, kHitChosen = 1, kHitOpened = 2 };

// One figure found by a search (or the section page of a section without figures).
struct THitListRec {
  bool Applicable = false;  // the figure applies to the vehicle
  std::uint8_t Selected = kHitNotChosen;
  std::string File;         // XC26ILFL of the figure, or of the section page
  std::string Section;      // XC26PSNO
  std::string SectionName;  // XC26ESEN in the current language, or empty
  std::string Figure;       // PCGIDINO, or empty
  std::string FigureName;   // XC26IDNM, or empty
  std::string DCode;        // in display form, or empty
  std::string PartName;     // or empty
  std::string PartNumber;   // in display form, or empty
};

// Levels of the pictorial-index list.
enum TPicLevel : int { kPicTop = 1, kPicGroup = 2, kPicEntry = 3 };

// One line of the pictorial-index list.
struct TPicListRec {
  bool Applicable = false;
  std::uint8_t Selected = kHitNotChosen;
  int Level = kPicEntry;
  int GroupCode = -1;  // XC26EPGR of the group, -1 when none
  std::string Number;  // PCGPCONO (entries), PCGPCON1 (groups and the top line)
  std::string Name;    // entries: 12 blanks before the name; groups: 6 blanks
};

// The kind of the last top-screen search, kept with the current vehicle and read by the
// illustration screen. Clearing the vehicle sets Cleared; a search in bookmark mode leaves it.
enum class TSearchKind : std::uint8_t {
  Section = 1,      // section search with a section number
  AllSections = 2,  // section search without one
  PartName = 3,
  DCode = 4,
  PartNumber = 5,
  Cleared = 9,
};

}  // namespace tarvo
