// Inside the D-code search module: the tables of one search and what it keeps while it runs.
// Only the module's own source files include this.
#pragma once

#include "db/table.h"
#include "viewer/browse/partconversions.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/search/tdatadcode.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// One picture of a section the search looks for callouts on: an illustration, or (when the
// section adds no illustration) a section picture.
struct TDataDCode::Picture {
  std::string file;  // XC26ILFL
  bool sectionLevel = true;
  bool applies = false;  // illustration: one of its rows applies (section pictures: unused)
  std::string illustNo, illustName;
};

// A section as the search reads it once per search: whether it applies, its name and pictures.
struct TDataDCode::Section {
  bool applies = false;  // one of its section rows applies
  std::string name;      // XC26ESEN, empty when missing
  std::vector<Picture> pictures;
};

// One part line: consecutive parts-text rows with equal section, D-code, part number, quantity
// key and quantity.
struct TDataDCode::Group {
  std::string section, dcode, partNo, qtyKey;
  int qty = 0;
  bool g = false;                          // one of its rows applies
  std::string partKind, colourFlag, base;  // of the last row read
};

struct TDataDCode::ColourRow {
  std::string suffix, from, to, base, colour, interior;
};

// The tables of one search, chosen by market, and the look-ups kept while it runs.
struct TDataDCode::Tables {
  std::string language, country;
  std::string calloutIndex;              // "FLCHR" in the home market, else the primary index
  db::Table partsText;                   // BTCENTX (CatalogDB)
  db::Table sections;                    // BTCESES (CatalogDB)
  db::Table figures;                     // BTCEILB (CatalogDB), index "SECTION"
  db::Table sectionNames;                // BTCESNM (CatalogDB), index "SECTION"
  db::Table colours;                     // BTCECLR (CatalogDB), index "PARTS"
  db::Table callouts;                    // BTCECHR (RootDB)
  db::Table partNames;                   // BTCEPNM (RootDB)
  std::optional<db::Table> conversions;  // BTCEPCR (RootDB; LocalDB outside the home market)
  bool localConversions = false;

  std::map<std::string, Section> sectionData;
  std::map<std::string, std::set<std::pair<std::string, std::string>>> calloutKeys;  // file -> (kind, text)
  std::map<std::string, std::string> names;                                          // D-code -> part name
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<ColourRow>> colourRows;
  std::map<std::string, std::vector<TPartConversion>> conversionsOf;
  std::map<std::string, TSupersession> chains;
};

}  // namespace tarvo
