/*
 * Builds the bookmark list from BTCEBMK of the local database and deletes a bookmark by its three
 * key fields. ListBookmarks reads the bookmarks in UPTM index order and, with an identified
 * vehicle, runs one section search per bookmark with the search lists switched to bookmark mode.
 * The mode is put back however the call ends. Display names are asked for once per catalogue and
 * cached for the call.
 */
#include "viewer/startup/bookmarks.h"

#include "db/names.h"
#include "viewer/startup/searches.h"
#include "viewer/startup/searchlists.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Record;
using db::Select;

namespace {

// Tries the stored form with milliseconds first, then without; a text that fits neither format is
// shown unchanged.
std::string ShownTime(const std::string& stored) {
  QDateTime t = QDateTime::fromString(QString::fromStdString(stored), "yyyy-MM-dd HH:mm:ss.zzz");
  if (!t.isValid()) t = QDateTime::fromString(QString::fromStdString(stored), "yyyy-MM-dd HH:mm:ss");
  if (!t.isValid()) return stored;
  const QLocale locale = QLocale::system();
  // The date follows the system locale's short format, but the time is always 24-hour HH:mm:ss,
  // and milliseconds are dropped.
  return (locale.toString(t.date(), QLocale::ShortFormat) + ' ' + t.time().toString("HH:mm:ss")).toStdString();
}

}  // namespace

std::vector<TBookmarkRow> ListBookmarks(const TSearchContext& context, TCatalogueSearches& searches,
                                        TSearchLists& lists,
                                        const std::function<std::string(const std::string&)>& displayName) {
  std::vector<TBookmarkRow> rows;
  // A closed database or a missing table gives an empty list, not an error.
  if (!context.LocalDB.isOpen() || !context.LocalDB.tableExists(tbl::BTCEBMK)) return rows;
  Select s = Select::on(idx::UPTM);
  if (!context.Job.CatalogNo.empty())
    s.filter = db::Filter{std::string(fld::XC26GPCG) + " = ?", {context.Job.CatalogNo}};
  const std::vector<Record> marks = context.LocalDB.table(tbl::BTCEBMK).read(s);

  std::map<std::string, std::string> names;
  // The check runs in bookmark mode: its hits go to the section list, the search hit list and
  // the search kind stay as they are.
  struct BookmarkMode {
    // The guard restores the earlier BookmarkMode on every exit, also when SearchSections or
    // displayName throws.
    TSearchLists& lists;
    bool was = lists.BookmarkMode;
    ~BookmarkMode() { lists.BookmarkMode = was; }
  } mode{lists};
  lists.BookmarkMode = true;
  for (const Record& m : marks) {
    const std::string section = m.text(fld::XC26PSNO), figure = m.text(fld::PCGIDINO);
    if (context.Identified()) {
      searches.SearchSections(section, figure);
      // A skipped bookmark uses no row number, because No is taken from rows.size().
      if (CountApplicable(lists.SectionHits) == 0) continue;
    }
    TBookmarkRow row;
    char no[16];
    // The third kept row gives "  3"; numbers above 999 only widen the text, and 16 bytes hold any
    // int.
    std::snprintf(no, sizeof no, "%3d", static_cast<int>(rows.size() + 1));
    row.No = no;
    row.CatalogNo = m.text(fld::XC26GPCG);
    auto name = names.find(row.CatalogNo);
    if (name == names.end())
      name = names.emplace(row.CatalogNo, displayName ? displayName(row.CatalogNo) : std::string()).first;
    row.DisplayName = name->second;
    row.Section = section;
    row.Figure = figure;
    row.Note = m.text(fld::XC26KJ20);
    row.StoredTime = m.text(fld::XC26UPTM);
    row.Time = ShownTime(row.StoredTime);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool DeleteBookmark(db::Database& localDB, const std::string& catalogNo, const std::string& section,
                    const std::string& figure) {
  // A blank key field is stored as null.
  const auto key = [](const std::string& v) { return v.empty() ? db::Value() : db::Value(v); };
  // True when at least one record was removed.
  return localDB.table(tbl::BTCEBMK)
             .removeWhere(db::Filter{
                 std::string(fld::XC26GPCG) + " IS ? AND " + fld::XC26PSNO + " IS ? AND " + fld::PCGIDINO + " IS ?",
                 {key(catalogNo), key(section), key(figure)}}) > 0;
}

}  // namespace tarvo
