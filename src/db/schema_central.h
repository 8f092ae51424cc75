// The layouts of the central master database (PostgreSQL) that the maintenance tool keeps in
// central mode. Texts are Unicode (varchar counts characters); every table has its primary key.
// Field names are those of the local layouts (schema.h) where a table has one.
//
//   for (const CentralTableDef& t : centralTableDefs()) for (auto& s : t.createStatements("tarvo")) ...
//   const CentralTableDef* prc = findCentralTableDef("BTCEPRC");  // prc->prefixed: schema + "."
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

enum class CentralType { Text, Integer, Decimal };

struct CentralColumn {
  std::string name;
  CentralType type = CentralType::Text;
  int width = 0;  // characters of a text; precision of a decimal
  int scale = 0;  // decimals of a decimal

  // The column type as PostgreSQL names it in a statement: "varchar(12)", "integer", "numeric(3,1)".
  std::string sqlType() const;
};

struct CentralTableDef {
  std::string name;       // "BTCEPRC"
  bool prefixed = false;  // addressed with the schema prefix in the statements of the tool
  bool readOnly = false;  // kept by others; the tool only reads it
  std::string description;
  std::vector<CentralColumn> columns;  // in file and query order
  std::vector<std::string> key;        // the primary key

  const CentralColumn* column(std::string_view columnName) const;  // without regard to case
  // The column names joined by ", " (the select list).
  std::string columnList() const;
  // The statement that creates the table with its key in the schema (a plain identifier).
  std::string createStatement(const std::string& schema) const;
};

// Every central table, the ones the tool writes first.
const std::vector<CentralTableDef>& centralTableDefs();
const CentralTableDef* findCentralTableDef(std::string_view name);  // without regard to case

}  // namespace tarvo::db
