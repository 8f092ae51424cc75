// Inside the illustration data module: the tables of a visit and the state of one build. Only
// the module's own source files include this.
#pragma once

#include "db/table.h"
#include "platform/text.h"
#include "viewer/browse/partconversions.h"
#include "viewer/browse/tdataimagetext.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// The tables of one visit of the illustration screen, chosen by market and switches. A look-up
// table that is missing (prices, conversions, bulletin relations, supersession and its type
// names) finds nothing.
struct TDataImageText::Tables {
  std::string country;   // Locale setting Country
  std::string language;  // of the open catalogue
  std::string catalogue;
  std::string partsTextIndex;            // "SECTION" in the home market, else the primary index
  std::string calloutIndex;              // "FLCHR" in the home market, else the primary index
  std::optional<db::Table> notes;        // BTCEKIJ (CatalogDB)
  std::optional<db::Table> partNames;    // BTCEPNM (RootDB)
  std::optional<db::Table> colours;      // BTCECLR (CatalogDB)
  std::optional<db::Table> callouts;     // BTCECHR (RootDB)
  std::optional<db::Table> partsText;    // BTCENTX (CatalogDB)
  std::optional<db::Table> conversions;  // BTCEPCR (RootDB; LocalDB outside the home market)
  bool localConversions = false;
  std::optional<db::Table> prices;  // BTCEPPC (LocalDB or RootDB); none with the external query
  std::size_t pricePartWidth = 0;
  std::optional<db::Table> supersession;       // BTCEHIS (LocalDB); none with the external query
  std::optional<db::Table> supersessionTypes;  // BTCEU04 (LocalDB)
  std::optional<db::Table> relations;          // BTCEBRT (RootDB; LocalDB outside the home market)
  std::size_t relationPartWidth = 0;
};

// One parts-text row as the grouping reads it.
struct TDataImageText::NtxRow {
  std::string dcode, partNo, qtyKey;
  int qty = 0;
  std::string colourFlag, base, note, partKind;  // of the last row read into the group
};

struct TDataImageText::Callout {
  std::string kind, text;
  TCalloutRec rect;
};

struct TDataImageText::ColourRow {
  std::string suffix, from, to, base, colour, interior, colourDcode;
};

struct TDataImageText::Conversion : TPartConversion {};

// The colour data of one colour variant.
struct TDataImageText::ColourData {
  std::string suffix, text, colourDcode, from, to;
};

// The state of one BuildPartsText.
struct TDataImageText::Build {
  bool applicable = false;
  std::string section, illust;
  std::set<std::pair<std::string, std::string>> calloutKeys;                      // (kind, text)
  std::vector<Callout> callouts;                                                  // in table order
  std::map<std::pair<std::string, std::string>, std::vector<ColourRow>> colours;  // (D-code, part)
  std::map<std::string, std::string> dcodeOfPart;  // first parts-text row of a part number
  std::optional<std::string> headerDcode;          // D-code of the last header added
};

namespace browse {
// The text without leading and trailing blanks, as a string of its own.
inline std::string Trimmed(std::string_view s) { return std::string(platform::Trim(s)); }
}  // namespace browse

}  // namespace tarvo
