// tarvo bookmarks: the bookmark list of the top screen (of the catalogue of a vehicle or
// catalogue when one is given, and for a vehicle only the bookmarks whose figure applies), and
// deleting a bookmark of that list.
#include "cli/cli.h"
#include "cli/texttable.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "platform/text.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo bookmarks [--vin ID | --model M --serial S | --category C | --plate P |\n"
    "                        --customer NAME | --catalogue NO --cd ID] [--side L|R] [--choose N]\n"
    "                       [--delete N] [--json]\n"
    "Lists the bookmarks, newest first; with a vehicle or catalogue only those of its catalogue, with\n"
    "a vehicle only those whose figure applies. --delete N removes bookmark N of that list.\n"
    "--json prints an array of objects with \"no\", \"displayName\", \"section\", \"figure\", \"note\",\n"
    "\"time\", \"storedTime\" and \"catalogue\".\n";

}  // namespace

int RunBookmarks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  bool json = false;
  int remove = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--delete") {
      const auto n = i + 1 < args.size() ? ParseInt32(args[++i]) : std::nullopt;
      ok = n && *n > 0;
      if (ok) remove = *n;
    } else {
      ok = options.Take(args, i).value_or(false);
    }
    if (!ok) {
      err << "tarvo bookmarks: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "bookmarks", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, true, "bookmarks", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  std::vector<TBookmarkRow> rows;
  try {
    rows = top.Searches().ListBookmarks();
    if (remove) {
      if (static_cast<std::size_t>(remove) > rows.size()) {
        err << "tarvo bookmarks: there is no bookmark " << remove << " (the list has " << rows.size() << ")\n";
        return kUsage;
      }
      const TBookmarkRow& r = rows[static_cast<std::size_t>(remove - 1)];
      if (!top.Searches().DeleteBookmark(r.CatalogNo, r.Section, r.Figure)) {
        err << "tarvo bookmarks: bookmark " << remove << " was deleted meanwhile\n";
        return kFailed;
      }
      out << "Deleted bookmark " << remove << ": " << r.CatalogNo << ' ' << r.Section << ' ' << r.Figure << ' '
          << r.Note << '\n';
      return kOk;
    }
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  if (json) {
    QJsonArray a;
    for (const TBookmarkRow& r : rows)
      a.append(QJsonObject{{"no", std::stoi(r.No)},
                           {"displayName", Q(r.DisplayName)},
                           {"section", Q(r.Section)},
                           {"figure", Q(r.Figure)},
                           {"note", Q(r.Note)},
                           {"time", Q(r.Time)},
                           {"storedTime", Q(r.StoredTime)},
                           {"catalogue", Q(r.CatalogNo)}});
    out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
    return kOk;
  }
  TextTable t({"No", "Model name", "Section", "Figure", "Bookmark name", "Date", "Catalogue"});
  for (const TBookmarkRow& r : rows) t.Add({r.No, r.DisplayName, r.Section, r.Figure, r.Note, r.Time, r.CatalogNo});
  t.Print(out);
  return kOk;
}

}  // namespace tarvo::cli
