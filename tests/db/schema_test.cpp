/*
 * Tests the table registry from several sides. Every registered layout, for both markets and each
 * edition a table has, must be well formed, and chosen tables must show the agreed market and
 * edition differences in field widths, fields and index order. Declared SQL column types must
 * parse and print back to the same field, and compareStructures must name exactly one difference
 * for each single change. docs/table-format.md must list the same tables as the registry and every
 * layout's field line.
 */
#include "db/schema.h"
#include "db/table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "support/files.h"

using namespace tarvo::db;

// A table is checked only in the editions it declares; each layout needs fields, a primary index
// named PK placed first, distinct field names, a positive width on Alpha and Memo fields, and
// indexes that name only its own fields.
TEST(Registry, EveryLayoutIsConsistent) {
  for (Market m : {Market::Home, Market::Other})
    for (const TableInfo& t : registeredTables())
      for (Edition e : {Edition::Cd, Edition::Local}) {
        if ((e == Edition::Cd && !t.cdEdition) || (e == Edition::Local && !t.localEdition)) continue;
        const TableDef& d = tableDef(t.name, m, e);
        ASSERT_FALSE(d.fields.empty()) << t.name;
        ASSERT_NE(d.primary(), nullptr) << t.name << " has no PK";
        EXPECT_EQ(d.indexes.front().name, "PK") << t.name;
        std::set<std::string> names;
        for (const FieldDef& f : d.fields) {
          EXPECT_TRUE(names.insert(f.name).second) << t.name << " repeats " << f.name;
          if (f.type == FieldType::Alpha || f.type == FieldType::Memo) {
            EXPECT_GT(f.width, 0) << f.name;
          }
        }
        for (const IndexDef& ix : d.indexes)
          for (const IndexField& f : ix.fields)
            EXPECT_NE(d.field(f.name), nullptr) << t.name << "." << ix.name << " names " << f.name;
      }
}

TEST(Registry, MarketVariantsAndEditions) {
  struct Case {
    const char* table;
    Edition edition;
    const char* field;
    int home;
    int other;
  };
  // Each row gives the field width in the home and in the other market; for example, BTCEHIS
  // widens XC26HPNO from 12 to 30 outside the home market only in its local edition.
  const Case widths[] = {
      {"BTCEMEM", Edition::Local, "XC26PN12", 12, 30}, {"BTCEHIS", Edition::Local, "XC26HPNO", 12, 30},
      {"BTCEHIS", Edition::Local, "XC26DPNO", 12, 30}, {"BTCEHIS", Edition::Cd, "XC26HPNO", 12, 12},
      {"BTCEPPC", Edition::Local, "XC26PN12", 12, 30}, {"BTCEPPC", Edition::Cd, "XC26PN12", 12, 12},
      {"BTCEPCR", Edition::Local, "XC26PN12", 12, 30}, {"BTCEPCR", Edition::Cd, "XC26PN12", 12, 12},
      {"BTCEBRT", Edition::Local, "XC26APRT", 30, 30}, {"BTCEBRT", Edition::Cd, "XC26APRT", 10, 10},
  };
  for (const Case& c : widths) {
    EXPECT_EQ(tableDef(c.table, Market::Home, c.edition).field(c.field)->width, c.home) << c.table << "." << c.field;
    EXPECT_EQ(tableDef(c.table, Market::Other, c.edition).field(c.field)->width, c.other) << c.table << "." << c.field;
  }
  // Collects the fields of BTCEPRV's AIC index in key order; the home market has XC26KAR between
  // VIN and XC26GPCG.
  auto aic = [](Market m) {
    std::vector<std::string> f;
    for (const IndexField& x : tableDef("BTCEPRV", m).index("AIC")->fields) f.push_back(x.name);
    return f;
  };
  EXPECT_EQ(aic(Market::Home), (std::vector<std::string>{"VIN", "XC26KAR", "XC26GPCG"}));
  EXPECT_EQ(aic(Market::Other), (std::vector<std::string>{"VIN", "XC26GPCG"}));

  // the local price table outside the home market carries dealer prices, not the flags
  const TableDef& ppc = tableDef("BTCEPPC", Market::Other, Edition::Local);
  EXPECT_NE(ppc.field("XC26DLPR"), nullptr);
  EXPECT_EQ(ppc.field("XC26ACSF"), nullptr);
  EXPECT_NE(tableDef("BTCEPCR", Market::Other, Edition::Local).field("XC26EUGR"), nullptr);
  EXPECT_EQ(tableDef("BTCEPCR", Market::Other, Edition::Cd).field("XC26EUGR"), nullptr);
  // a two-edition table needs the edition named; unknown tables are refused
  EXPECT_THROW(tableDef("BTCEPPC", Market::Home), DbError);
  EXPECT_THROW(tableDef("BTCEXXX", Market::Home), DbError);
  // The lookup ignores case and returns the registry's upper-case name.
  EXPECT_EQ(findTableDef("btcenvi", Market::Home)->name, "BTCENVI");

  // Only "TJB" selects the home market; any other setting, the empty one included, selects Other.
  EXPECT_EQ(marketFromSetting("TJB"), Market::Home);
  EXPECT_EQ(marketFromSetting("EUR"), Market::Other);
  EXPECT_EQ(marketFromSetting(""), Market::Other);
}

TEST(Registry, RulingsOnConflictingLayouts) {
  // Lists an index's fields as the Other market sees them, each followed by a comma, with DESC on
  // descending ones; BTCENTX is read from its CD edition and every other table from its local one.
  auto fields = [](const char* table, const char* index) {
    std::string s;
    const TableDef& d = tableDef(table, Market::Other, table == std::string("BTCENTX") ? Edition::Cd : Edition::Local);
    for (const IndexField& f : d.index(index)->fields) s += f.name + (f.descending ? " DESC," : ",");
    return s;
  };
  EXPECT_EQ(fields("BTCEMEM", "GENERAL"), "XC26EHIK,XC26GPCG,XC26PSNO,XC20DCOD,XC26PN12,XC26QTYK,XC26QTY2,");
  EXPECT_EQ(fields("BTCENLI", "PK"), "XC26LCNO,XC26EDST,");
  EXPECT_EQ(fields("BTCENTX", "XC20DCOD"), "XC20DCOD,XC26PSNO,XC26APRT,");
  EXPECT_EQ(fields("BTCEBMK", "UPTM"), "XC26UPTM DESC,");
  EXPECT_EQ(fields("BTCEJB1", "UPTM"), "XC26UPTM DESC,");
  EXPECT_NE(tableDef("BTCEDRF", Market::Home).field("XC26CLNM"), nullptr);
  EXPECT_FALSE(tableDef("BTCENVI", Market::Home).primary()->unique);  // several records share a VIN
  EXPECT_TRUE(tableDef("BTCEPRV", Market::Home).primary()->unique);
}

TEST(Structure, DeclaredTypesRoundTrip) {
  struct Case {
    const char* declared;
    std::optional<FieldType> type;
    int width;
  };
  // VARCHAR and MEMO require a width, SMALLINT refuses one, and type names the parser does not
  // know give no field; letter case and blanks inside the parentheses do not matter.
  const Case cases[] = {
      {"VARCHAR(17)", FieldType::Alpha, 17},  {"varchar( 2 )", FieldType::Alpha, 2},  {"SMALLINT", FieldType::Short, 0},
      {"MONEY", FieldType::Currency, 0},      {"TIMESTAMP", FieldType::Timestamp, 0}, {"DATE", FieldType::Date, 0},
      {"MEMO TEXT(66)", FieldType::Memo, 66}, {"MEMO(66)", FieldType::Memo, 66},      {"INTEGER", std::nullopt, 0},
      {"VARCHAR", std::nullopt, 0},           {"SMALLINT(3)", std::nullopt, 0},       {"TEXT", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    auto f = parseDeclaredType("F", c.declared);
    ASSERT_EQ(f.has_value(), c.type.has_value()) << c.declared;
    if (f) {
      EXPECT_EQ(f->type, *c.type) << c.declared;
      EXPECT_EQ(f->width, c.width) << c.declared;
      // Printing a parsed field with declaredType and parsing the result again must give the same
      // field, so the printed form is stable.
      EXPECT_EQ(parseDeclaredType("F", f->declaredType()), f) << c.declared;
    }
  }
}

TEST(Structure, CompareFindsEachKindOfDifference) {
  const TableDef base = tableDef("BTCEMEM", Market::Home);
  struct Case {
    const char* what;
    std::function<void(TableDef&)> change;
    StructureDifference::Kind kind;
    const char* subject;
  };
  using K = StructureDifference::Kind;
  // Subjects depend on BTCEMEM's registered order: fields[5] is XC26PN12, the last field is
  // XC26DEYM and the last index is CATALL. A width change is reported as a FieldType difference,
  // and the swap of the first two fields names XC26GPCG.
  const Case cases[] = {
      {"width", [](TableDef& d) { d.fields[5].width = 30; }, K::FieldType, "XC26PN12"},
      {"type", [](TableDef& d) { d.fields[7].type = FieldType::Currency; }, K::FieldType, "XC26QTY2"},
      {"missing field", [](TableDef& d) { d.fields.pop_back(); }, K::MissingField, "XC26DEYM"},
      {"extra field",
       [](TableDef& d) {
         d.fields.push_back({"XTRA", FieldType::Short, 0});
       },
       K::ExtraField, "XTRA"},
      {"order", [](TableDef& d) { std::swap(d.fields[0], d.fields[1]); }, K::FieldOrder, "XC26GPCG"},
      {"missing index", [](TableDef& d) { d.indexes.pop_back(); }, K::MissingIndex, "CATALL"},
      {"index fields", [](TableDef& d) { d.indexes[1].fields.pop_back(); }, K::IndexDiffers, "GENERAL"},
      {"index direction", [](TableDef& d) { d.indexes[2].fields[0].descending = true; }, K::IndexDiffers, "CATALL"},
      {"uniqueness", [](TableDef& d) { d.indexes[0].unique = false; }, K::IndexDiffers, "PK"},
      {"extra index",
       [](TableDef& d) {
         d.indexes.push_back({"NEW", {{"XC26MKCD", false}}, false});
       },
       K::ExtraIndex, "NEW"},
  };
  // A layout compared with itself has no differences.
  EXPECT_TRUE(compareStructures(base, base).empty());
  for (const Case& c : cases) {
    TableDef changed = base;
    c.change(changed);
    auto diff = compareStructures(base, changed);
    ASSERT_EQ(diff.size(), 1u) << c.what << ": " << (diff.empty() ? "" : diff[0].text);
    EXPECT_EQ(diff[0].kind, c.kind) << c.what;
    EXPECT_EQ(diff[0].subject, c.subject) << c.what;
  }
}

// docs/table-format.md lists every table of the registry with its fields; the list must match.
TEST(Docs, TableListMatchesRegistry) {
  const char* src = std::getenv("TARVO_SOURCE_DIR");
  const std::string root = src ? src : TARVO_SOURCE_DIR_FALLBACK;
  const std::string doc = tarvo::test::ReadFile(root + "/docs/table-format.md");
  ASSERT_FALSE(doc.empty()) << "docs/table-format.md missing";
  // "### BTCENVI" headings, then "| `VIN` | A 17 |" rows
  std::set<std::string> documented;
  // Multiline makes ^ match at each line start, and \b rejects headings whose name runs on past
  // seven characters.
  std::regex heading(R"(^### (BTCE[A-Z0-9]{3})\b)", std::regex::multiline);
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), heading); it != std::sregex_iterator(); ++it)
    documented.insert((*it)[1]);
  std::set<std::string> registered;
  for (const TableInfo& t : registeredTables()) registered.insert(t.name);
  // Set equality fails both on a table missing from the document and on a documented table the
  // registry lacks.
  EXPECT_EQ(documented, registered);
  // every layout line of the registry appears verbatim
  for (const TableInfo& t : registeredTables())
    for (Market m : {Market::Home, Market::Other})
      for (Edition e : {Edition::Cd, Edition::Local}) {
        const TableDef* d = findTableDef(t.name, m, e);
        if (!d) continue;
        std::string fields;
        // The field line is built exactly as the generator's layout bullet builds it, so a section
        // printed by tarvo_db_doc passes.
        for (const FieldDef& f : d->fields) fields += (fields.empty() ? "" : ", ") + f.name + " " + f.shortType();
        EXPECT_NE(doc.find(fields), std::string::npos) << t.name << " fields not documented: " << fields;
      }
}
