// The bookmark list (BTCEBMK of the local database, newest first by index "UPTM") and deleting
// a bookmark. With a catalogue open only its bookmarks are listed; with an identified vehicle
// only those whose figure applies: a section search on the bookmark's section and figure, in
// bookmark mode, must give an applicable hit.
#pragma once

#include "viewer/startup/searchcontext.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TCatalogueSearches;
struct TSearchLists;

// One row of the bookmark list.
struct TBookmarkRow {
  std::string No;           // row number, "%3d"
  std::string DisplayName;  // catalogue display name
  std::string Section;
  std::string Figure;
  std::string Note;
  std::string Time;  // short date format and time of the system locale
  std::string CatalogNo;
  std::string StoredTime;  // XC26UPTM as stored
};

// `displayName` gives the display name of a catalogue (asked once per catalogue).
std::vector<TBookmarkRow> ListBookmarks(const TSearchContext& context, TCatalogueSearches& searches,
                                        TSearchLists& lists,
                                        const std::function<std::string(const std::string&)>& displayName);

// Deletes the bookmark (catalogue, section, figure); false when there was none.
bool DeleteBookmark(db::Database& localDB, const std::string& catalogNo, const std::string& section,
                    const std::string& figure);

}  // namespace tarvo
