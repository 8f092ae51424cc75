// The state behind a Database. See internal/connection.h.
#include "db/internal/connection.h"

#include "db/internal/caches.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace tarvo::db::detail {

std::string DatabaseState::poolKey(const std::string& file) const {
  return (access == Access::ReadOnly ? "r:" : "w:") + file;
}

void DatabaseState::dropHandles() {
  for (auto& [file, h] : handles) idleHandles().put(poolKey(file), std::move(h));
  handles.clear();
  files.clear();
}

std::string DatabaseState::label(std::string_view table) const { return "Table " + std::string(table); }

std::pair<fs::path, platform::FileIdentity> DatabaseState::resolve(std::string_view table) {
  if (!open) throw DbError("Table " + std::string(table) + ": the connection " + name + " is not bound to a folder");
  const std::string key = platform::UpperAscii(table);
  auto it = files.find(key);
  if (it != files.end()) {
    if (auto id = platform::FileIdentityOf(it->second)) return {it->second, *id};
    files.erase(it);
  }
  auto f = findTableFile(folder, table);
  if (!f) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
  auto id = platform::FileIdentityOf(*f);
  if (!id) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
  files[key] = *f;
  return {*f, *id};
}

std::shared_ptr<Handle> DatabaseState::handleFor(std::string_view table) {
  auto [file, id] = resolve(table);
  const std::string key = file.string();
  for (auto it = handles.begin(); it != handles.end(); ++it) {
    if (it->first != key) continue;
    if (it->second->id == id) {
      if (it != handles.begin()) handles.splice(handles.begin(), handles, it);
      return handles.front().second;
    }
    handles.erase(it);  // the file was replaced
    break;
  }
  auto h = idleHandles().take(poolKey(key), id);
  if (h) {
    setBusyWait(*h, busyMs);
  } else {
    h = openHandle(file, access == Access::ReadOnly, busyMs, label(table));
    h->id = id;
  }
  handles.emplace_front(key, h);
  while (handles.size() > Database::kHandleCacheSize) handles.pop_back();
  return h;
}

void DatabaseState::forget(const std::shared_ptr<Handle>& h) {
  handles.remove_if([&](const auto& p) { return p.second == h; });
}

}  // namespace tarvo::db::detail
