// What the table store keeps across operations, per thread (as connections are): table
// structures by file, and the handles that connections let go of.
#pragma once

#include "db/internal/handle.h"

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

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

// Handles that a connection let go of when it was closed or bound to another folder. The viewer
// re-binds its catalogue and CD connections on every vehicle, often to the same folder; taking
// the handle back from here spares opening the file, reading its structure and preparing its
// statements again. An idle handle holds no lock and no transaction, like a cached one; a file
// replaced in the meantime has another identity and its handle is dropped.
class IdleHandles {
public:
  static constexpr std::size_t kMax = 64;  // bounds the files kept open

  // Keeps h under key (most recent first) unless it is in a transaction or still used elsewhere.
  void put(const std::string& key, std::shared_ptr<Handle> h);
  // Takes the handle kept under key out of the pool: it, if the file still has identity id;
  // nullptr (and the handle closed) otherwise.
  std::shared_ptr<Handle> take(const std::string& key, const platform::FileIdentity& id);

private:
  std::list<std::pair<std::string, std::shared_ptr<Handle>>> items_;
};

// The idle handle pool of this thread.
IdleHandles& idleHandles();

}  // namespace tarvo::db::detail
