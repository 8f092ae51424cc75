// tarvo pictorial-index: the pictorial-index list of a vehicle's catalogue (or a catalogue
// without a vehicle): top line, groups and entries with their applicability.
#include "cli/call.h"
#include "cli/texttable.h"

#include "common/appenv.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

// Opens the session's catalogue and builds the pictorial index. If the build returns zero entries,
// it writes a message naming the catalogue number and language and returns kFailed. Otherwise it
// prints the list and returns kOk, or returns the session's own code when opening fails.
int RunPictorialIndex(Call& call) {
  std::ostream& out = call.out;
  std::ostream& err = call.err;
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  if (top.Searches().BuildPictorialIndex() == 0) {
    err << "tarvo pictorial-index: catalogue " << top.Vehicle().Job().CatalogNo
        << " has no pictorial index in language " << top.Vehicle().Job().Language << '\n';
    return kFailed;
  }
  const std::vector<TPicListRec>& list = top.Searches().Lists().PicList;
  if (call.json) {
    QJsonArray a;
    for (const TPicListRec& r : list)
      a.append(QJsonObject{{"level", r.Level},
                           {"groupCode", r.GroupCode},
                           {"number", Q(r.Number)},
                           {"name", Q(std::string(Trim(r.Name)))},
                           {"applicable", r.Applicable}});
    // JSON trims the name but the table below prints it as stored.
    return call.PrintJson(a);
  }
  TextTable t({"Level", "Number", "Name", ""});
  // The unnamed last column is empty for applicable entries and "-" for the rest.
  for (const TPicListRec& r : list) t.Add({std::to_string(r.Level), r.Number, r.Name, r.Applicable ? "" : "-"});
  t.Print(out);
  return kOk;
}

}  // namespace tarvo::cli
