// What the table store keeps across operations, per thread (as connections are): table
// structures by file, the table files of folders, and the table files kept open.
#pragma once

#include "db/internal/handle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvo::db::detail {

struct FileTable;

// Structures of table files already read, by the file's identity, size and modification time
// and the table name, so that a file opened again is not asked for its structure again. A file
// that is restructured or replaced has another key.
class StructureCache {
public:
  static constexpr std::size_t kMax = 1024;  // then the cache starts over

  // The key of a table of a one-file handle; nullopt when the handle has no file path or the
  // file is no longer the one the handle opened.
  static std::optional<std::string> keyOf(const Handle& h, const std::string& table);

  std::shared_ptr<FileTable> find(const std::string& key) const;  // nullptr if unknown
  void put(const std::string& key, std::shared_ptr<FileTable> ft);

private:
  std::unordered_map<std::string, std::shared_ptr<FileTable>> items_;
};

// The structure cache of this thread.
StructureCache& structureCache();

// The state of a folder as the file system shows it: its identity and last modification time
// (which moves whenever a file in it is created, removed or renamed).
struct FolderStamp {
  platform::FileIdentity identity;
  std::int64_t modifiedNs = 0;
  bool operator==(const FolderStamp&) const = default;
};
// The stamp of a folder; nullopt when it is missing or not a folder.
std::optional<FolderStamp> folderStampOf(const std::filesystem::path& folder);

// The table files of folders, listed once and listed again only when the folder changed (its
// stamp moved), so that finding the tables a statement names costs no folder listing. A listing
// taken within two seconds of the folder's last change is used once only: a change in the same
// tick of the clock would leave the stamp as it was.
class FolderListings {
public:
  static constexpr std::size_t kMax = 512;  // folders; then the cache starts over

  // Upper-case base name -> file name of the folder's table files (regular files "*.DB" in any
  // case; of names alike but for case the first in byte order). Empty when the folder cannot
  // be read.
  const std::map<std::string, std::string>& tables(const std::filesystem::path& folder);
  // The tables of the folder that a statement names (upper case, sorted): named(identifiers) for
  // a statement not seen since the folder was last listed, then remembered with the listing.
  std::vector<std::string> namedIn(const std::filesystem::path& folder, std::string_view sql,
                                   const std::function<std::set<std::string>(std::string_view)>& identifiers);

private:
  struct Listing {
    FolderStamp stamp;
    bool settled = false;  // taken well after the folder's last change: valid while the stamp is
    std::map<std::string, std::string> tables;
    std::unordered_map<std::string, std::vector<std::string>> named;  // statement -> its tables
  };
  Listing& listing(const std::filesystem::path& folder);
  std::unordered_map<std::string, Listing> items_;
};

// The folder listings of this thread.
FolderListings& folderListings();

// Table files kept open between operations, with their prepared statements and structures, in
// one set per folder. A connection hands its handles over when it is bound to another folder,
// closed, or has more than Database::kHandleCacheSize; bound to a folder again it takes them
// back, so that a viewer switching between catalogues neither opens their files nor prepares
// their statements again. A kept handle holds no lock and no transaction. The set of a folder
// is closed when the folder changed since the handles were opened (a CD imported again); a
// handle whose file was replaced is closed when it is asked for. At most limit() files are kept
// open, at most kMaxPerFolder of one folder: beyond them the sets used longest ago are closed.
class KeptTables {
public:
  static constexpr std::size_t kMaxFiles = 640;
  static constexpr std::size_t kMaxPerFolder = 48;

  // kMaxFiles, or a quarter of the process's limit of open files (at its first use) when lower.
  static std::size_t limit();

  // Keeps h (under key, in the set of folder, whose stamp the caller saw when it bound the
  // folder) unless it is in a transaction or still used elsewhere.
  void put(const std::string& folder, const FolderStamp& stamp, const std::string& key, std::shared_ptr<Handle> h);
  // Takes the handle kept under key out of the set of folder: it, if the file still has
  // identity id; nullptr (and the handle closed) otherwise.
  std::shared_ptr<Handle> take(const std::string& folder, const std::string& key, const platform::FileIdentity& id);
  // Closes the set of folder if it was kept from another state of the folder than stamp.
  void checkFolder(const std::string& folder, const FolderStamp& stamp);
  // Closes every kept handle.
  void clear();
  std::size_t size() const { return files_; }

private:
  struct FolderSet {
    FolderStamp stamp;
    std::list<std::pair<std::string, std::shared_ptr<Handle>>> files;  // most recent first
  };
  using Folders = std::list<std::pair<std::string, FolderSet>>;
  void erase(Folders::iterator it);

  Folders folders_;  // most recent first
  std::unordered_map<std::string, Folders::iterator> index_;
  std::size_t files_ = 0;
};

// The kept tables of this thread; nullptr while the thread ends (after they were closed).
KeptTables* keptTables();

}  // namespace tarvo::db::detail
