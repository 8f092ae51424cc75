// The schema registry: the one description of every table layout of the system.
//
// A layout (TableDef) lists the fields in table order with their type and width and the
// indexes by name. The primary index is always the first index and is named "PK".
//
//   using namespace tarvo::db;
//   Market m = marketFromSetting(env.SIMUKE);                 // "TJB" -> Market::Home
//   const TableDef& nvi = tableDef("BTCENVI", m);              // the only edition
//   const TableDef& ppc = tableDef("BTCEPPC", m, Edition::Local); // local price table
//   if (const FieldDef* f = ppc.field("XC26PN12")) width = f->width;  // 30 outside "TJB"
//   for (const TableInfo& t : registeredTables()) ...           // every table the system knows
//
// Tables with two editions (BTCEPPC, BTCEBRT, BTCEPCR, BTCEHIS) exist once as published on a
// CD (Edition::Cd) and once as kept in the local database folder (Edition::Local); the field
// sets differ. Edition::Default picks the only edition of a one-edition table and is refused
// (DbError) for a two-edition table, so a caller always says which one it means.
//
// Nothing outside src/db hard-codes fields or widths: ask the registry (or the structure of an
// existing file, see table.h) instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

// Field types, kept from the original table format.
//   Alpha     "A n"  text of at most n characters           -> VARCHAR(n)
//   Short     "S"    16-bit signed integer                  -> SMALLINT
//   Currency  "$"    money, stored as a real number of units -> MONEY
//   Timestamp "T"    "YYYY-MM-DD HH:MM:SS.mmm"              -> TIMESTAMP
//   Date      "D"    "YYYY-MM-DD"                           -> DATE
//   Memo      "M n"  text of any length (n: legacy in-record size) -> MEMO TEXT(n)
enum class FieldType { Alpha, Short, Currency, Timestamp, Date, Memo };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Alpha;
  int width = 0;  // characters for Alpha, legacy size for Memo, 0 otherwise

  // The declared column type written into a table file ("VARCHAR(17)", "SMALLINT", ...).
  std::string declaredType() const;
  // The short form used in documentation and messages ("A 17", "S", "$", "T", "D", "M 66").
  std::string shortType() const;
  bool operator==(const FieldDef&) const = default;
};

// Parses a declared column type back into type and width ("VARCHAR(17)" -> Alpha 17).
// Also accepts "MEMO(n)". nullopt for a type that is not one of ours.
std::optional<FieldDef> parseDeclaredType(std::string_view name, std::string_view declared);

struct IndexField {
  std::string name;
  bool descending = false;  // "UPTM" indexes: newest first
  bool operator==(const IndexField&) const = default;
};

struct IndexDef {
  std::string name;  // "PK" for the primary index
  std::vector<IndexField> fields;
  bool unique = false;
  bool operator==(const IndexDef&) const = default;
};

struct TableDef {
  std::string name;  // "BTCENVI"
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;  // indexes[0] is the primary index "PK" (when present)

  const FieldDef* field(std::string_view fieldName) const;  // exact name; nullptr if absent
  int fieldIndex(std::string_view fieldName) const;         // -1 if absent
  const IndexDef* index(std::string_view indexName) const;  // "" or "PK" -> primary
  const IndexDef* primary() const;
  // The statements that create the table and its indexes in an empty file.
  std::vector<std::string> createStatements() const;
};

// One difference between two structures, in words ("field XC26PN12: A 12 instead of A 30").
struct StructureDifference {
  enum class Kind { MissingField, ExtraField, FieldType, FieldOrder, MissingIndex, ExtraIndex, IndexDiffers };
  Kind kind;
  std::string subject;  // field or index name
  std::string text;
};
// Compares `actual` against `expected`: fields by name, type, width and order; indexes by
// name, fields, direction and uniqueness. Table names are not compared. Empty = same.
std::vector<StructureDifference> compareStructures(const TableDef& expected, const TableDef& actual);

// Market: the setting SIMUKE. "TJB" is the maker's home market; every other value is "other".
enum class Market { Home, Other };
Market marketFromSetting(std::string_view simuke);
inline constexpr std::string_view kHomeMarket = "TJB";

enum class Edition { Default, Cd, Local };

// Where a table lives: the named connection that reaches it.
enum class Home { CatalogDB, RootDB, LocalDB };

// Which markets keep a local table (for the local database bootstrap).
enum class Markets { All, HomeOnly, OtherOnly };

struct TableInfo {
  std::string name;
  Home home;                // connection of the table (of its Cd edition when it has two)
  bool cdEdition;           // published on a CD (catalogue or CD folder)
  bool localEdition;        // kept in LocalPath
  Markets localMarkets;     // markets whose local database holds the table
  std::string description;  // one line, for docs and tools
};

// Every registered table, in a stable order (catalogue, CD root, local, transfer formats).
const std::vector<TableInfo>& registeredTables();
const TableInfo* findTableInfo(std::string_view name);  // name without regard to case

// The layout of a table for a market and edition. Throws DbError (table.h) for an unknown
// table or an edition the table does not have; findTableDef returns nullptr instead.
const TableDef& tableDef(std::string_view name, Market market, Edition edition = Edition::Default);
const TableDef* findTableDef(std::string_view name, Market market, Edition edition = Edition::Default);

// The local tables (Edition::Local layouts) that the local database of a market holds:
// every table with a local edition whose localMarkets include the market.
std::vector<const TableDef*> localTableDefs(Market market);

}  // namespace tarvo::db
