// The top-screen searches as a part of the start-up data module: it owns the hit lists of the
// searches (TSearchLists) and runs every search over the module's connections and current
// vehicle. See searches.h (section, part name, D-code, part number), cataloguesearch.h (every
// catalogue), pictorialindex.h and bookmarks.h.
#pragma once

#include "common/appenv.h"
#include "viewer/startup/bookmarks.h"
#include "viewer/startup/cataloguesearch.h"
#include "viewer/startup/searchcontext.h"
#include "viewer/startup/searchlists.h"

#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TCatalogueRegister;
class TConnections;
class TCurrentVehicle;
class THitLists;

class TTopSearches {
public:
  TTopSearches(const TAppEnv& env, TConnections& connections, TCurrentVehicle& vehicle,
               const TCatalogueRegister& catalogues, THitLists& sharedHits);
  TTopSearches(const TTopSearches&) = delete;
  TTopSearches& operator=(const TTopSearches&) = delete;

  TSearchLists& Lists() { return lists_; }
  const TSearchLists& Lists() const { return lists_; }
  const TSearchContext& Context() const { return context_; }

  int SearchSections(const std::string& section, const std::string& figure = {});
  int SearchPartName(const std::string& words);
  // The D-code search keeps to the sections that start with the restriction, when one is set
  // (the section of start mode 11).
  int SearchDCode(const std::string& dcode);
  void SetDCodeSectionPrefix(std::string sectionPrefix) { dcodeSectionPrefix_ = std::move(sectionPrefix); }
  const std::string& DCodeSectionPrefix() const { return dcodeSectionPrefix_; }
  int SearchPartNumber(const std::string& number);
  int CountApplicable() const;
  int SelectFirstApplicable();

  // The catalogues of every imported CD that list the number: into the shared hit list (kind
  // Catalogue), the searched CDs into *searchedCds; a folder that cannot be read is shown
  // through the prompter (its path, ":", the error) and the search goes on. The number of hits.
  int SearchAllCatalogues(const std::string& number, std::string* searchedCds,
                          const TCatalogueSearchProgressFn& progress = {});

  // The pictorial-index list of the open catalogue into Lists().PicList; its size.
  int BuildPictorialIndex();

  std::vector<TBookmarkRow> ListBookmarks();
  bool DeleteBookmark(const std::string& catalogNo, const std::string& section, const std::string& figure);

private:
  const TAppEnv& env_;
  TConnections& connections_;
  const TCatalogueRegister& catalogues_;
  THitLists& sharedHits_;
  TSearchLists lists_;
  TSearchContext context_;
  std::string dcodeSectionPrefix_;
};

}  // namespace tarvo
