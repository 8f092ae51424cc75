// The figures of one section as hits, and the two checks every catalogue search makes on the way:
//   SectionPage      whether the section page (BTCESES) applies to the vehicle, and its file
//   FigureShowsPart  whether an illustration labels the part (BTCECHR, by part number or D-code)
//   AddSectionHits   the figures of a section (BTCEILB) that show the part, each with its
//                    applicability, appended to the list the searches fill
// One object serves one search: what it reads per section or per label is kept for the rest of
// the search, so a section that many part lines share is read once.
#pragma once

#include "db/table.h"
#include "viewer/startup/searchcontext.h"
#include "viewer/startup/searchlists.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tarvo {

// A part (or, for the section search, no part) found in a section.
struct TPartInSection {
  bool Applies = true;      // the part applies to the vehicle (the section's page result when no part)
  std::string SectionFile;  // XC26ILFL of the section page
  std::string Section;
  std::string PartNumber;  // as stored; empty for part-name and D-code hits
  std::string PartName;
  std::string DCode;     // as stored
  std::string PartKind;  // XC26HPNK; empty: no part, the hot-spot check passes
};

class TSectionHits {
public:
  TSectionHits(const TSearchContext& context, TSearchLists& lists);

  struct Page {
    bool Applies = false;
    std::string File;
  };
  // The section page check: the BTCESES records of the section in order. Without an identified
  // vehicle the first record applies; with one, the first record whose period holds the line-off
  // date and whose codes pass the test. None applies: the last record's file, false.
  Page SectionPage(const std::string& section);
  // The same over records already read (the section's BTCESES records in key order).
  Page SectionPageOf(const std::vector<db::Record>& pages) const;

  // The hot-spot check: true for an empty file or part kind; with part kind "0" a D-code label
  // (kind "1") on the file must exist, with any other part kind a part-number label (kind "2")
  // or else a D-code label.
  bool FigureShowsPart(const std::string& file, const std::string& partKind, const std::string& partNumber,
                       const std::string& dcode);

  // Appends the hits of a section: each figure (a run of BTCEILB records of the current language
  // with the same number; only `figure` when given) that shows the part, applicable when the
  // part applies and, with an identified vehicle, one of its records holds the line-off date
  // and passes the test. A section without figures gives one hit for its page when the page
  // shows the part. The D-code and part number go in in display form; the section name comes
  // from BTCESNM.
  void AddSectionHits(const TPartInSection& part, const std::string& figure = {});

  // Reads the pages, names and figures of these sections now, with one statement per table,
  // for the checks and hits that follow (a search that touches many sections calls it first).
  void Prefetch(const std::vector<std::string>& sections, bool pages = true);

private:
  struct Figure {  // a BTCEILB record
    std::string number, file, name;
    TApplicability applicability;
  };
  struct Section {
    std::string name;
    std::vector<Figure> figures;  // of the language, in key order
  };
  const Section& SectionData(const std::string& section);

  const TSearchContext& context_;
  TSearchLists& lists_;
  std::map<std::string, Page> pages_;
  std::map<std::string, Section> sections_;
  std::map<std::tuple<std::string, std::string, std::string>, bool> labels_;
};

}  // namespace tarvo
