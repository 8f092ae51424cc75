// src/db/names.h is what tools/gennames makes of the registry, so a misspelt or removed name
// fails to compile wherever code uses it.
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "gennames/names_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace tarvo::db;

// Reads the generated header from the source tree (TARVO_SOURCE_DIR, else the build's fallback) in
// binary mode, so line endings are not translated, and requires it to equal NamesHeader() byte for
// byte.
TEST(Names, HeaderMatchesRegistry) {
  const char* src = std::getenv("TARVO_SOURCE_DIR");
  const std::string root = src ? src : TARVO_SOURCE_DIR_FALLBACK;
  const std::string path = root + "/" + tarvo::gennames::kNamesHeaderPath;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " missing";
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_TRUE(ss.str() == tarvo::gennames::NamesHeader())
      << tarvo::gennames::kNamesHeaderPath << " does not match the registry. Regenerate it from the source folder:\n"
      << "  cmake --build build --target gennames && build/tools/gennames/gennames "
      << tarvo::gennames::kNamesHeaderPath;
}

// The generated constants are the same strings that the registry and the table store take: idx::PK
// selects the index named "PK", and fld::XC26GPCG keys a field value as "XC26GPCG".
TEST(Names, ConstantsServeTheRegistryAndTheTableStore) {
  const TableDef& cat = tableDef(tbl::BTCECAT, Market::Home);
  EXPECT_EQ(cat.name, tbl::BTCECAT);
  EXPECT_NE(cat.field(fld::XC26GPCG), nullptr);
  EXPECT_NE(cat.index(idx::BTCECAT_2ND), nullptr);
  const Select s = Select::on(idx::PK, Range::equal({"AB 123"}));
  const FieldValues values{{fld::XC26GPCG, "AB 123"}, {fld::VIN, Value()}};
  EXPECT_EQ(s.index, "PK");
  EXPECT_EQ(values.front().first, "XC26GPCG");
}
