// Bookmarks on figures of a catalogue: a note and the time it was set. The table keeps the newest
// 100; saving one more removes the oldest, in the same transaction.
#include "db/names.h"
#include "viewer/browse/tdataimagetext.h"

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

constexpr const char* kBookmarks = tbl::BTCEBMK;
constexpr std::int64_t kMaxBookmarks = 100;

}  // namespace

std::string TDataImageText::GetBookmarkNote(const std::string& section, const std::string& illust) {
  if (!LocalDB().tableExists(kBookmarks)) return {};
  const auto r = LocalDB().table(kBookmarks).findKey(idx::PK, {Job().CatalogNo, section, illust});
  return r ? r->text(fld::XC26KJ20) : std::string();
}

void TDataImageText::SaveBookmark(const std::string& section, const std::string& illust, const std::string& note) {
  db::Transaction tx(LocalDB(), {kBookmarks});
  db::Table bookmarks = tx.table(kBookmarks);
  const std::string now = Now("yyyy-MM-dd HH:mm:ss.zzz");
  if (const auto r = bookmarks.findKey(idx::PK, {Job().CatalogNo, section, illust}))
    bookmarks.update(r->rowId(), {{fld::XC26KJ20, note}, {fld::XC26UPTM, now}});
  else
    bookmarks.append({{fld::XC26GPCG, Job().CatalogNo},
                      {fld::XC26PSNO, section},
                      {fld::PCGIDINO, illust},
                      {fld::XC26KJ20, note},
                      {fld::XC26UPTM, now}});
  // Index "UPTM" runs newest first: its last rows are the oldest.
  const std::int64_t count = bookmarks.count();
  if (count > kMaxBookmarks) {
    db::Select oldest = db::Select::on(idx::UPTM);
    std::vector<std::int64_t> remove;
    std::int64_t position = 0;
    bookmarks.forEach(oldest, [&](const db::Record& r) {
      if (++position > kMaxBookmarks) remove.push_back(r.rowId());
      return true;
    });
    for (std::int64_t id : remove) bookmarks.remove(id);
  }
  tx.commit();
}

}  // namespace tarvo
