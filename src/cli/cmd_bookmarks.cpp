// tarvo bookmarks: the bookmark list of the top screen (of the catalogue of a vehicle or
// catalogue when one is given, and for a vehicle only the bookmarks whose figure applies), and
// deleting a bookmark of that list.
#include "cli/call.h"
#include "cli/texttable.h"

#include "common/appenv.h"
#include "platform/text.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

int RunBookmarks(Call& call) {
  // Without --delete, n is 0 and the bookmarks are listed. With --delete, the value must parse as
  // a positive int32: "--delete 3" deletes the third row, while "--delete 0", "--delete -1" or
  // "--delete x" are bad options.
  const std::optional<std::int32_t> n = call.Has("--delete") ? ParseInt32(call.Value("--delete")) : 0;
  if (!n || *n < 0 || (call.Has("--delete") && *n == 0)) return call.BadOption("--delete");
  const int remove = *n;
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  TopSession session(call);
  // A failed open already yields its own exit code, which is returned unchanged.
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  std::vector<TBookmarkRow> rows;
  rows = top.Searches().ListBookmarks();
  // The number is 1-based into the list as read just above. With 4 bookmarks, "--delete 5" is a
  // usage error, and "--delete 4" picks rows[3].
  if (remove) {
    if (static_cast<std::size_t>(remove) > rows.size()) {
      err << "tarvo bookmarks: there is no bookmark " << remove << " (the list has " << rows.size() << ")\n";
      return kUsage;
    }
    const TBookmarkRow& r = rows[static_cast<std::size_t>(remove - 1)];
    // The bookmark is identified by catalogue, section and figure, not by its number. A false
    // result means that entry no longer exists, and is reported as kFailed.
    if (!top.Searches().DeleteBookmark(r.CatalogNo, r.Section, r.Figure)) {
      err << "tarvo bookmarks: bookmark " << remove << " was deleted meanwhile\n";
      return kFailed;
    }
    out << "Deleted bookmark " << remove << ": " << r.CatalogNo << ' ' << r.Section << ' ' << r.Figure << ' ' << r.Note
        << '\n';
    return kOk;
  }
  if (call.json) {
    QJsonArray a;
    // "no" is converted with std::stoi from the row's text. A non-numeric No throws, and the
    // command then ends with that message and kFailed.
    for (const TBookmarkRow& r : rows)
      a.append(QJsonObject{{"no", std::stoi(r.No)},
                           {"displayName", Q(r.DisplayName)},
                           {"section", Q(r.Section)},
                           {"figure", Q(r.Figure)},
                           {"note", Q(r.Note)},
                           {"time", Q(r.Time)},
                           {"storedTime", Q(r.StoredTime)},
                           {"catalogue", Q(r.CatalogNo)}});
    return call.PrintJson(a);
  }
  // The columns follow the JSON fields in the same order, except storedTime, which only JSON
  // shows.
  TextTable t({"No", "Model name", "Section", "Figure", "Bookmark name", "Date", "Catalogue"});
  for (const TBookmarkRow& r : rows) t.Add({r.No, r.DisplayName, r.Section, r.Figure, r.Note, r.Time, r.CatalogNo});
  t.Print(out);
  return kOk;
}

}  // namespace tarvo::cli
