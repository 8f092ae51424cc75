// The text of src/db/names.h: constants for every table, field and index name of the schema
// registry, so that code names them through the compiler instead of string literals.
#pragma once

#include <string>

namespace tarvo::gennames {

// The header, generated from the registry (db/schema.h): namespaces tarvo::db::tbl (tables in
// registry order), tarvo::db::fld (fields of every table, edition and market, sorted) and
// tarvo::db::idx (index names, sorted). Throws std::runtime_error for a name that cannot be a
// C++ identifier.
std::string NamesHeader();

// Where the header lives below the source folder.
inline constexpr const char* kNamesHeaderPath = "src/db/names.h";

}  // namespace tarvo::gennames
