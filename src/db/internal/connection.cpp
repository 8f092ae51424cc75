// The state behind a Database. See internal/connection.h.
#include "db/internal/connection.h"

#include "db/internal/caches.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace tarvo::db::detail {

DatabaseState::~DatabaseState() { dropHandles(); }

// The prefix keeps read-only and read-write handles of the same file apart in the kept tables. For
// example, "q:/cat/A.DB" becomes "r:q:/cat/A.DB" for a read-only connection.
std::string DatabaseState::poolKey(const std::string& handleKey) const {
  return (access == Access::ReadOnly ? "r:" : "w:") + handleKey;
}

void DatabaseState::dropHandles() {
  KeptTables* kept = keptTables();
  const std::string f = folder.string();
  // Handles are handed over only while bound, because the folder and stamp form part of the key.
  // put refuses a handle that is in a transaction or still shared, and that handle closes when its
  // last owner lets it go.
  if (kept && open)
    for (auto& [key, h] : handles) kept->put(f, stamp, poolKey(key), std::move(h));
  handles.clear();
  // The name-to-file cache is cleared with the handles, so a new folder is resolved afresh.
  files.clear();
}

std::string DatabaseState::label(std::string_view table) const { return "Table " + std::string(table); }

std::pair<fs::path, platform::FileIdentity> DatabaseState::resolve(std::string_view table) {
  if (!open) throw DbError("Table " + std::string(table) + ": the connection " + name + " is not bound to a folder");
  const std::string key = platform::UpperAscii(table);
  auto it = files.find(key);
  if (it != files.end()) {
    // A cached path is trusted only while the file still has an identity; otherwise the entry is
    // dropped and the table is resolved again.
    if (auto id = platform::FileIdentityOf(it->second)) return {it->second, *id};
    files.erase(it);
  }
  // the name as written first, then the folder's table files without regard to case
  if (!table.empty()) {
    // For example, "items" first tries folder/items.DB. An empty name skips this step and goes
    // straight to the case-insensitive search.
    fs::path exact = folder / (std::string(table) + ".DB");
    if (auto id = platform::FileIdentityOf(exact)) {
      files[key] = exact;
      return {std::move(exact), *id};
    }
  }
  auto f = findTableFile(folder, table);
  if (!f) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
  auto id = platform::FileIdentityOf(*f);
  if (!id) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
  files[key] = *f;
  return {*f, *id};
}

std::shared_ptr<Handle> DatabaseState::handleFor(std::string_view table, bool forStatements) {
  auto [file, id] = resolve(table);
  // The "q:" prefix keeps handles for statements apart from other handles of the same file.
  const std::string key = (forStatements ? "q:" : "") + file.string();
  for (auto it = handles.begin(); it != handles.end(); ++it) {
    if (it->first != key) continue;
    if (it->second->id == id) {
      if (it != handles.begin()) handles.splice(handles.begin(), handles, it);
      return handles.front().second;
    }
    // The same path with another identity means the file was replaced, so the old handle is
    // dropped and a new one is fetched.
    handles.erase(it);  // the file was replaced
    break;
  }
  KeptTables* kept = keptTables();
  std::shared_ptr<Handle> h = kept ? kept->take(folder.string(), poolKey(key), id) : nullptr;
  if (h) {
    setBusyWait(*h, busyMs);
  } else {
    h = openHandle(file, access == Access::ReadOnly, busyMs, label(table));
    h->id = id;
    // Set only on newly opened statement handles; a handle taken from the kept tables already
    // carries it.
    if (forStatements) h->exec("PRAGMA case_sensitive_like=ON");
  }
  if (forStatements) h->label = name;
  handles.emplace_front(key, h);
  // The handles used longest ago, at the back, are handed to the kept tables until no more than
  // kHandleCacheSize remain.
  while (handles.size() > Database::kHandleCacheSize) {
    if (kept) kept->put(folder.string(), stamp, poolKey(handles.back().first), std::move(handles.back().second));
    handles.pop_back();
  }
  return h;
}

void DatabaseState::forget(const std::shared_ptr<Handle>& h) {
  // Removed without being kept, so a handle whose prepare failed is never reused.
  handles.remove_if([&](const auto& p) { return p.second == h; });
}

}  // namespace tarvo::db::detail
