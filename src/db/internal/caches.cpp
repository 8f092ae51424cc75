// Structure cache, folder listings and kept tables of the table store. See internal/caches.h.
#include "db/internal/caches.h"

#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace tarvo::db::detail {

std::optional<std::string> StructureCache::keyOf(const Handle& h, const std::string& table) {
  if (h.path.empty()) return std::nullopt;
  const auto v = platform::FileVersionOf(h.path);
  if (!v || v->identity != h.id) return std::nullopt;
  return std::to_string(v->identity.device) + ":" + std::to_string(v->identity.inode) + ":" + std::to_string(v->size) +
         ":" + std::to_string(v->modifiedNs) + ":" + table;
}

std::shared_ptr<FileTable> StructureCache::find(const std::string& key) const {
  auto it = items_.find(key);
  return it == items_.end() ? nullptr : it->second;
}

void StructureCache::put(const std::string& key, std::shared_ptr<FileTable> ft) {
  if (items_.size() >= kMax) items_.clear();  // rare: start over rather than keep an order
  items_[key] = std::move(ft);
}

StructureCache& structureCache() {
  thread_local StructureCache cache;
  return cache;
}

std::optional<FolderStamp> folderStampOf(const std::filesystem::path& folder) {
  const auto v = platform::FolderVersionOf(folder);
  if (!v) return std::nullopt;
  return FolderStamp{v->identity, v->modifiedNs};
}

const std::map<std::string, std::string>& FolderListings::tables(const std::filesystem::path& folder) {
  return listing(folder).tables;
}

std::vector<std::string> FolderListings::namedIn(
    const std::filesystem::path& folder, std::string_view sql,
    const std::function<std::set<std::string>(std::string_view)>& identifiers) {
  Listing& l = listing(folder);
  const std::string text(sql);
  if (const auto it = l.named.find(text); it != l.named.end()) return it->second;
  std::vector<std::string> out;
  for (const std::string& id : identifiers(sql))
    if (l.tables.count(id)) out.push_back(id);
  if (l.named.size() >= 256) l.named.clear();  // a few statements a folder are the rule
  l.named.emplace(text, out);
  return out;
}

FolderListings::Listing& FolderListings::listing(const std::filesystem::path& folder) {
  const auto stamp = folderStampOf(folder);
  const std::string key = folder.string();
  if (stamp) {
    auto it = items_.find(key);
    if (it != items_.end() && it->second.settled && it->second.stamp == *stamp) return it->second;
  }
  if (items_.size() >= kMax) items_.clear();  // rare: start over rather than keep an order
  Listing& l = items_[key];
  l.tables.clear();
  l.named.clear();
  l.stamp = stamp.value_or(FolderStamp{});
  // listed two seconds or more after the folder's last change: a later change moves the stamp
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  l.settled = stamp && now - stamp->modifiedNs >= 2'000'000'000;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (platform::UpperAscii(e.path().extension().string()) != ".DB" || !e.is_regular_file(ec)) continue;
    const std::string upper = platform::UpperAscii(e.path().stem().string());
    auto [at, added] = l.tables.emplace(upper, name);
    if (!added && name < at->second) at->second = name;  // a stable choice among names alike
  }
  return l;
}

FolderListings& folderListings() {
  thread_local FolderListings listings;
  return listings;
}

std::size_t KeptTables::limit() {
  static const std::size_t most = [] {
    const std::size_t open = platform::OpenFileLimit();
    return open == 0 ? kMaxFiles : std::min(kMaxFiles, open / 4);
  }();
  return most;
}

void KeptTables::erase(Folders::iterator it) {
  files_ -= it->second.files.size();
  index_.erase(it->first);
  folders_.erase(it);
}

void KeptTables::put(const std::string& folder, const FolderStamp& stamp, const std::string& key,
                     std::shared_ptr<Handle> h) {
  if (!h || h->inTransaction || h.use_count() > 1) return;  // still in use elsewhere
  auto at = index_.find(folder);
  if (at != index_.end() && !(at->second->second.stamp == stamp)) {
    erase(at->second);  // kept from another state of the folder
    at = index_.end();
  }
  if (at == index_.end()) {
    folders_.emplace_front(folder, FolderSet{stamp, {}});
    at = index_.emplace(folder, folders_.begin()).first;
  } else if (at->second != folders_.begin()) {
    folders_.splice(folders_.begin(), folders_, at->second);
  }
  FolderSet& set = folders_.front().second;
  for (auto it = set.files.begin(); it != set.files.end(); ++it)
    if (it->first == key) {  // a second handle of the file: the newer one stays
      set.files.erase(it);
      --files_;
      break;
    }
  set.files.emplace_front(key, std::move(h));
  ++files_;
  if (set.files.size() > kMaxPerFolder) {
    set.files.pop_back();
    --files_;
  }
  const std::size_t most = limit();
  while (files_ > most && !folders_.empty()) {
    // from the set used longest ago, its handle used longest ago
    const auto last = std::prev(folders_.end());
    if (!last->second.files.empty()) {
      last->second.files.pop_back();
      --files_;
    }
    if (last->second.files.empty()) erase(last);
  }
}

std::shared_ptr<Handle> KeptTables::take(const std::string& folder, const std::string& key,
                                         const platform::FileIdentity& id) {
  auto at = index_.find(folder);
  if (at == index_.end()) return nullptr;
  FolderSet& set = at->second->second;
  for (auto it = set.files.begin(); it != set.files.end(); ++it) {
    if (it->first != key) continue;
    std::shared_ptr<Handle> h = std::move(it->second);
    set.files.erase(it);
    --files_;
    if (set.files.empty()) erase(at->second);
    if (h->id == id) return h;
    return nullptr;  // the file was replaced: the handle is closed here
  }
  return nullptr;
}

void KeptTables::checkFolder(const std::string& folder, const FolderStamp& stamp) {
  auto at = index_.find(folder);
  if (at != index_.end() && !(at->second->second.stamp == stamp)) erase(at->second);
}

void KeptTables::clear() {
  folders_.clear();
  index_.clear();
  files_ = 0;
}

namespace {

// Set while this thread's kept tables are being closed or gone: connections that end later (in
// the destructors of static objects) close their handles themselves.
thread_local bool keptTablesGone = false;

struct KeptTablesOfThread {
  KeptTables tables;
  ~KeptTablesOfThread() {
    keptTablesGone = true;
    tables.clear();
  }
};

}  // namespace

KeptTables* keptTables() {
  if (keptTablesGone) return nullptr;
  thread_local KeptTablesOfThread kept;
  return &kept.tables;
}

}  // namespace tarvo::db::detail
