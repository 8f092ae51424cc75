// Structure cache and idle handle pool of the table store. See internal/caches.h.
#include "db/internal/caches.h"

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

void IdleHandles::put(const std::string& key, std::shared_ptr<Handle> h) {
  if (!h || h->inTransaction || h.use_count() > 1) return;  // still in use elsewhere
  items_.emplace_front(key, std::move(h));
  while (items_.size() > kMax) items_.pop_back();
}

std::shared_ptr<Handle> IdleHandles::take(const std::string& key, const platform::FileIdentity& id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->first != key) continue;
    std::shared_ptr<Handle> h = std::move(it->second);
    items_.erase(it);
    if (h->id == id) return h;
    return nullptr;  // the file was replaced: the handle is closed here
  }
  return nullptr;
}

IdleHandles& idleHandles() {
  thread_local IdleHandles pool;
  return pool;
}

}  // namespace tarvo::db::detail
