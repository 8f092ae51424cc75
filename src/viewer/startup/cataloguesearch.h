// The part-number search over every imported CD and catalogue (no vehicle needed): which
// catalogues list a part number. The top screen shows the progress in its "Processing" window
// and offers the catalogue hits to choose from.
//
// For each DataPaths entry whose folder holds a "BTCEVER.DAT" matching its identifier, every
// catalogue folder (every subfolder except "TRVEPC", "HDDATA", "image" and "bulletin") is a hit
// when its BTCENTX has a part number starting with the first 10 characters of the number; a
// longer number also needs a BTCECLR record of one of the lines of exactly those 10 characters
// whose colour code, cut to the number's length minus 10, equals characters 11 and 12. A hit
// gives one TModelHitRec per catalogue-register record of the catalogue (folder name with "_" as
// blanks) in Language1, else Language2, else "1".
//
// The search uses connections of its own: the open CD and catalogue stay bound. The catalogue
// register is read once per search, each CD's identification file and folder list once; per
// catalogue only its own tables are opened.
#pragma once

#include "common/appenv.h"
#include "db/table.h"
#include "viewer/core/vehiclecodes.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct TCatalogueSearchProgress {
  int CdsDone = 0, CdsTotal = 0;
  int CataloguesDone = 0, CataloguesTotal = 0;
  std::string Folder;  // the catalogue folder searched last (empty at the start)
};

// Called at the start and after each catalogue; returning false cancels the search.
using TCatalogueSearchProgressFn = std::function<bool(const TCatalogueSearchProgress&)>;
// Called for a folder that could not be searched, with the folder path, ":" and the error text;
// the search goes on.
using TFolderErrorFn = std::function<void(const std::string& message)>;

struct TCatalogueSearchResult {
  std::vector<TModelHitRec> Hits;
  std::string SearchedCds;  // identifiers of the CDs searched, comma-separated
  bool Cancelled = false;
};

// `catIndex` is the market's index of the catalogue register (its order decides the order of
// several car names).
TCatalogueSearchResult SearchAllCatalogues(const TAppEnv& env, const db::Database& localDB, const std::string& catIndex,
                                           const std::string& number, const TCatalogueSearchProgressFn& progress = {},
                                           const TFolderErrorFn& onError = {});

}  // namespace tarvo
