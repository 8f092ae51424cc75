// Prints the "Tables" section of docs/table-format.md from the registry:
//   build-db/tests/db/tarvo_db_doc > /tmp/tables.md   (then paste it over the section)
// The test Docs.TableListMatchesRegistry keeps the document and the registry in step.
#include "db/schema.h"

#include <iostream>

using namespace tarvo::db;

namespace {
// Maps a table's home folder to the phrase printed after "In" in its heading paragraph; the empty
// string after the switch is reached only for a value that none of the three cases names.
const char* homeName(Home h) {
  switch (h) {
    case Home::CatalogDB:
      return "the catalogue folder (`CatalogDB`)";
    case Home::RootDB:
      return "the CD folder (`RootDB`)";
    case Home::LocalDB:
      return "`LocalPath` (`LocalDB`)";
  }
  return "";
}
const char* marketsName(Markets m) {
  switch (m) {
    case Markets::All:
      return "every market";
    case Markets::HomeOnly:
      return "home market \"TJB\" only";
    case Markets::OtherOnly:
      return "markets other than \"TJB\"";
  }
  return "";
}
// Prints one bullet listing every field as name and short type, comma-separated, then a nested
// bullet per index with its fields in key order and DESC on descending ones;
// Docs.TableListMatchesRegistry builds the field text the same way and looks for it verbatim.
void layout(const char* label, const TableDef& d) {
  std::string fields;
  for (const FieldDef& f : d.fields) fields += (fields.empty() ? "" : ", ") + f.name + " " + f.shortType();
  std::cout << "- " << label << "fields: " << fields << "\n";
  for (const IndexDef& ix : d.indexes) {
    std::cout << "  - index `" << ix.name << "`" << (ix.unique ? " (unique)" : "") << ": ";
    for (std::size_t i = 0; i < ix.fields.size(); ++i)
      std::cout << (i ? ", " : "") << ix.fields[i].name << (ix.fields[i].descending ? " DESC" : "");
    std::cout << "\n";
  }
}
}  // namespace

int main() {
  for (const TableInfo& t : registeredTables()) {
    std::cout << "### " << t.name << "\n\n" << t.description << ". In " << homeName(t.home);
    if (t.home == Home::LocalDB && t.cdEdition)
      std::cout << " (" << marketsName(t.localMarkets) << ") and, same layout, in the root of each CD";
    else if (t.cdEdition && t.localEdition)
      std::cout << "; a local edition in `LocalPath` (" << marketsName(t.localMarkets) << ")";
    else if (t.localEdition)
      std::cout << "; " << marketsName(t.localMarkets);
    std::cout << ".\n\n";
    // h and o are the home-market and other-market layouts of this edition; a missing home layout
    // means the table lacks this edition, so the pass is skipped.
    for (Edition e : {Edition::Cd, Edition::Local}) {
      const TableDef* h = findTableDef(t.name, Market::Home, e);
      const TableDef* o = findTableDef(t.name, Market::Other, e);
      if (!h) continue;
      // When the table has both editions and nothing is found with the edition left unnamed, each
      // edition's layout is printed under its own label.
      const bool two =
          t.cdEdition && t.localEdition && e == Edition::Local && findTableDef(t.name, Market::Home) == nullptr;
      const bool cdOfTwo =
          t.cdEdition && t.localEdition && e == Edition::Cd && findTableDef(t.name, Market::Home) == nullptr;
      if (!two && !cdOfTwo && e == Edition::Cd && t.localEdition) continue;  // same layout, shown once
      std::string prefix = cdOfTwo ? "CD edition, " : two ? "local edition, " : "";
      // Identical market layouts print once without a market label; otherwise the home and the
      // other market each get a bullet.
      if (h->fields == o->fields && h->indexes == o->indexes)
        layout(prefix.c_str(), *h);
      else {
        layout((prefix + "home market \"TJB\", ").c_str(), *h);
        layout((prefix + "other markets, ").c_str(), *o);
      }
    }
    std::cout << "\n";
  }
}
