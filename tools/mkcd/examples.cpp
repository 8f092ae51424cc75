/*
 * Builds the manifest's search examples for one catalogue. Each call of the local add appends a
 * search entry with its kind, input text, optional figure, the catalogue number, the CD id and a
 * note of what the search shows; entries of the allCatalogues kind leave the catalogue number and
 * CD id empty. Fixed inputs come first. Part-number inputs are read from the catalogue's own part
 * lines through LineOf, so each such group is added only when its line exists and is left out for
 * a catalogue without content. Entries keep their call order.
 */
#include "mkcd/examples.h"

#include <algorithm>

namespace tarvo::cdbuilder {

namespace {

// The first part line of a D-code in a section (nullptr when there is none).
const PartLine* LineOf(const Catalogue& c, const std::string& section, const std::string& dcode) {
  // Linear scan in part order; the first matching line wins, so a D-code with several alternatives
  // gives its first line.
  const auto it = std::find_if(c.parts.begin(), c.parts.end(),
                               [&](const PartLine& p) { return p.section == section && p.dcode == dcode; });
  return it == c.parts.end() ? nullptr : &*it;
}

}  // namespace

void AddSearchExamples(const Catalogue& c, const std::string& cdId, Manifest& m) {
  const auto add = [&](const std::string& kind, const std::string& text, const std::string& note,
                       const std::string& figure = {}) {
    // The allCatalogues kind searches across catalogues, so its entries carry no catalogue number
    // and no CD id.
    m.searches.push_back({kind, text, figure, kind == "allCatalogues" ? std::string() : c.number,
                          kind == "allCatalogues" ? std::string() : cdId, note});
  };
  add("section", "0110", "every section starting with 0110, each figure of each");
  add("section", "011010", "one figure of a section", "00020");
  add("section", "071510", "a section without figures: its page, one per body (sedan, hatchback)");
  add("section", "071010", "the sunroof section: applies only to vehicles with the option");
  add("partName", "CYLINDER HEAD", "two words: every part name holding both");
  add("dcode", "EA1001", "one D-code; its other figure does not show it");
  add("dcode", "EA10", "every D-code starting with EA10");
  add("dcodes", "EA1001 EA10 EM1006 EM1007 ZZ9999",
      "several D-codes at once: one D-code, a beginning, conversions, supersession (the number each line started "
      "from), a code without results");
  if (const PartLine* head = LineOf(c, "011010", "EA1001")) {
    add("partNumber", head->partNumber, "engine ZY (models ..5P, ..3P); labelled by D-code on figure 00010 only");
    // The first seven characters of the number, used as a prefix search.
    add("partNumber", head->partNumber.substr(0, 7), "every number starting with the text");
    // Drops the first four characters and writes "-" in their place.
    add("partNumber", "-" + head->partNumber.substr(4), "the first 4 characters of stored numbers are free");
  }
  if (const PartLine* gasket = LineOf(c, "011010", "EA1002"))
    add("partNumber", gasket->partNumber, "engine ZY; labelled by its part number on figure 00020");
  if (const PartLine* rack = LineOf(c, "071510", "HB2003"))
    add("partNumber", rack->partNumber, "found on a section page (the roof rack has no figures)");
  if (const PartLine* bolt = LineOf(c, "011010", "EA1090")) {
    add("partNumber", bolt->partNumber, "a number starting with 9 (shown as 5 characters, \"-\", the rest)");
    add("allCatalogues", bolt->partNumber, "a fastener listed in every catalogue");
  }
  if (const PartLine* bumper = LineOf(c, "050110", "BA1001"))
    add("allCatalogues", bumper->partNumber + "71", "12 characters: the colour code 71 must exist for the part");
  add("pictorialIndex", "", "groups, entries with and without model-variation rows, entry 91 without a group");
  add("bookmarks", "", "the sunroof bookmark is listed only for vehicles with the option");
}

}  // namespace tarvo::cdbuilder
