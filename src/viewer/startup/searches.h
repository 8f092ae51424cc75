// The top-screen searches in the open catalogue: by section, part name, D-code and part number.
// Each search empties the list it fills (the search hit list, or in bookmark mode the section
// list), fills it with one hit per figure found, in the order of the table indexes, and returns
// the number of hits; outside bookmark mode it records its kind with the vehicle. Applicability is
// judged only for an identified vehicle: without one every hit applies.
//
// The clerk's words and numbers are bound as values, never written into SQL, and compared as
// they are (no wildcards): "%", "_", quotes and backslashes are searched for as typed.
#pragma once

#include "viewer/startup/searchcontext.h"
#include "viewer/startup/searchlists.h"

#include <string>
#include <vector>

namespace tarvo {

class TSectionHits;

// A part line (BTCENTX) as the searches read it.
struct TPartLine {
  std::string Section, DCode, PartNumber, PartKind;
  TApplicability Applicability;
};

// The number of applicable hits of a list.
int CountApplicable(const std::vector<THitListRec>& hits);

class TCatalogueSearches {
public:
  TCatalogueSearches(const TSearchContext& context, TSearchLists& lists);

  // The sections of the catalogue (BTCESES): all of them for an empty text (kind AllSections),
  // the one section for 6 characters, else those that start with the text, without regard to
  // case (kind Section). `figure`, when given, keeps only the figures of that number.
  int SearchSections(const std::string& section, const std::string& figure = {});
  // The part names of the current language (BTCEPNM) that hold every blank-separated word,
  // then for each D-code its part lines by section. No words: no hits.
  int SearchPartName(const std::string& words);
  // The part lines of the D-code (6 characters) or of the D-codes starting with the text, by
  // D-code and section; with `sectionPrefix` (start mode 11) only sections starting with it.
  int SearchDCode(const std::string& dcode, const std::string& sectionPrefix = {});
  // The part lines by part number: a text starting with "-" matches numbers whose characters
  // from the 5th start with the rest; 10 characters, that number; otherwise numbers starting with
  // the text. Grouped by part number, D-code and section.
  int SearchPartNumber(const std::string& number);

  // The number of applicable hits in the search hit list: what the top screen counts as found.
  int CountApplicable() const;
  // Marks the first applicable hit of the search hit list chosen and records its position; its
  // position, or -1 when no hit applies.
  int SelectFirstApplicable();

private:
  // One group of part lines of a section (all of one D-code, or of one part number and D-code).
  void AddPartGroup(TSectionHits& hits, const std::vector<TPartLine>& lines, std::size_t begin, std::size_t end,
                    const std::string& partNumber, const std::string& partName);
  void Begin(TSearchKind kind);
  std::string PartNameOf(const std::string& dcode);

  TSearchContext context_;
  TSearchLists& lists_;
};

}  // namespace tarvo
