// The local database bootstrap. See table.h.
#include "db/table.h"

namespace fs = std::filesystem;

namespace tarvo::db {

// Creates the local table files that are missing and returns the names of those it created. Tables
// already present are left as they are, so a second run creates nothing.
std::vector<std::string> bootstrapLocalDatabase(const fs::path& localPath, Market market) {
  std::vector<std::string> created;
  std::error_code ec;
  // The error code is ignored here; is_directory below decides whether the folder is usable.
  fs::create_directories(localPath, ec);
  if (!fs::is_directory(localPath, ec))
    throw DbError("The local database folder " + localPath.string() + " cannot be created");
  for (const TableDef* def : localTableDefs(market)) {
    if (findTableFile(localPath, def->name)) continue;
    try {
      createTableFile(localPath, *def);
      created.push_back(def->name);
    } catch (const DbError&) {
      if (!findTableFile(localPath, def->name)) throw;  // another program was faster: fine
    }
  }
  return created;
}

}  // namespace tarvo::db
