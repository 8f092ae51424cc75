// Table files in a folder, for the parts of the table store that list them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::db::detail {

// Names of the table files of a folder: regular files whose extension is ".DB" in any case,
// base names in upper case, sorted, each once. Empty when the folder cannot be read. Listed
// again only when the folder changed (internal/caches.h FolderListings).
std::vector<std::string> tableNamesIn(const std::filesystem::path& folder);

}  // namespace tarvo::db::detail
