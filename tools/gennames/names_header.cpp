#include "gennames/names_header.h"

#include "db/schema.h"

#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tarvo::gennames {
namespace {

void CheckIdentifier(const std::string& name) {
  bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) throw std::runtime_error("the registry name \"" + name + "\" cannot be a C++ identifier");
}

std::string Constant(const std::string& name, std::string_view comment = {}) {
  CheckIdentifier(name);
  std::string line = "inline constexpr char " + name + "[] = \"" + name + "\";";
  // Two blanks before a comment, as the code style writes it (the header stays as clang-format leaves it).
  if (!comment.empty()) line += "  // " + std::string(comment);
  return line + "\n";
}

}  // namespace

std::string NamesHeader() {
  using namespace tarvo::db;
  std::set<std::string> fields, indexes;
  for (const TableInfo& t : registeredTables())
    for (Market m : {Market::Home, Market::Other})
      for (Edition e : {Edition::Cd, Edition::Local})
        if (const TableDef* d = findTableDef(t.name, m, e)) {
          for (const FieldDef& f : d->fields) fields.insert(f.name);
          for (const IndexDef& ix : d->indexes) indexes.insert(ix.name);
        }

  std::string out =
      "// Names of the tables, fields and indexes of the schema registry (db/schema.h) for code that\n"
      "// names them: tbl::BTCENVI, fld::VIN, idx::MDLMSC. A name the registry does not know does not\n"
      "// compile. Each is a char array, usable wherever the table store takes a name:\n"
      "//   db.table(tbl::BTCEVER).locate({{fld::XC26GHKB, kind}, {fld::XC26ECDV, number}});\n"
      "//   catalogDB.table(tbl::BTCENOS).read(Select::on(idx::MDLMSC, Range::equal({model, msc})));\n"
      "//   record.text(fld::XC26CVER);   std::string(fld::XC26ECSD) + \" <= ?\"\n"
      "//\n"
      "// Generated from the registry by tools/gennames; do not edit. After a change of the registry:\n"
      "//   build/tools/gennames/gennames src/db/names.h\n"
      "// (the test Names.HeaderMatchesRegistry fails until then).\n"
      "#pragma once\n"
      "\n"
      "namespace tarvo::db {\n"
      "\n"
      "// Tables, in registry order.\n"
      "namespace tbl {\n";
  for (const TableInfo& t : registeredTables()) out += Constant(t.name, t.description);
  out += "}  // namespace tbl\n\n// Fields of every table, edition and market.\nnamespace fld {\n";
  for (const std::string& f : fields) out += Constant(f);
  out += "}  // namespace fld\n\n// Indexes (\"PK\" is the primary index of every table).\nnamespace idx {\n";
  for (const std::string& ix : indexes) out += Constant(ix);
  out += "}  // namespace idx\n\n}  // namespace tarvo::db\n";
  return out;
}

}  // namespace tarvo::gennames
