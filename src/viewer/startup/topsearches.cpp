/*
 * Runs the top screen's searches over one TSearchContext, built at construction from the
 * connections' databases and the current vehicle's record and sets. Each catalogue search builds a
 * short-lived TCatalogueSearches over context_ and this object's lists_, so results stay in lists_
 * between calls. The every-catalogue search writes instead to the shared hit list passed in from
 * outside. Bookmark listing and deleting go through the same context and the local database.
 */
#include "viewer/startup/topsearches.h"

#include "platform/prompter.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/pictorialindex.h"
#include "viewer/startup/searches.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

TTopSearches::TTopSearches(const TAppEnv& env, TConnections& connections, TCurrentVehicle& vehicle,
                           const TCatalogueRegister& catalogues, THitLists& sharedHits)
    : env_(env),
      connections_(connections),
      catalogues_(catalogues),
      sharedHits_(sharedHits),
      context_{connections.CatalogDB(), connections.RootDB(), connections.LocalDB(),       connections.ChrIndex(),
               vehicle.Job(),           vehicle.OptionSets(), vehicle.ModelVariationSets()} {}

int TTopSearches::SearchSections(const std::string& section, const std::string& figure) {
  return TCatalogueSearches(context_, lists_).SearchSections(section, figure);
}

int TTopSearches::SearchPartName(const std::string& words) {
  return TCatalogueSearches(context_, lists_).SearchPartName(words);
}

int TTopSearches::SearchDCode(const std::string& dcode) {
  // The prefix stored by SetDCodeSectionPrefix goes with every D-code search until it is changed;
  // by default it is empty.
  return TCatalogueSearches(context_, lists_).SearchDCode(dcode, dcodeSectionPrefix_);
}

int TTopSearches::SearchPartNumber(const std::string& number) {
  return TCatalogueSearches(context_, lists_).SearchPartNumber(number);
}

// Only counts the hits in lists_.Hits; nothing is changed.
int TTopSearches::CountApplicable() const { return tarvo::CountApplicable(lists_.Hits); }

int TTopSearches::SelectFirstApplicable() { return TCatalogueSearches(context_, lists_).SelectFirstApplicable(); }

int TTopSearches::SearchAllCatalogues(const std::string& number, std::string* searchedCds,
                                      const TCatalogueSearchProgressFn& progress) {
  // The shared list is emptied and marked Catalogue before searching, so hits of an earlier search
  // never survive this one.
  sharedHits_.Clear();
  sharedHits_.SetKind(HitKind::Catalogue);
  const TCatalogueSearchResult r =
      tarvo::SearchAllCatalogues(env_, connections_.LocalDB(), connections_.CatIndex(), number, progress,
                                 [](const std::string& message) { ShowMessage(MsgKind::Error, "", message); });
  sharedHits_.ModelHits() = r.Hits;
  // searchedCds is optional; with a null pointer the list of searched CDs is dropped.
  if (searchedCds) *searchedCds = r.SearchedCds;
  return static_cast<int>(r.Hits.size());
}

int TTopSearches::BuildPictorialIndex() { return tarvo::BuildPictorialIndex(context_, lists_.PicList); }

std::vector<TBookmarkRow> TTopSearches::ListBookmarks() {
  TCatalogueSearches searches(context_, lists_);
  // Each row's catalogue name is looked up through the catalogue register.
  return tarvo::ListBookmarks(context_, searches, lists_,
                              [this](const std::string& catalogNo) { return catalogues_.DisplayName(catalogNo); });
}

bool TTopSearches::DeleteBookmark(const std::string& catalogNo, const std::string& section, const std::string& figure) {
  return tarvo::DeleteBookmark(connections_.LocalDB(), catalogNo, section, figure);
}

}  // namespace tarvo
