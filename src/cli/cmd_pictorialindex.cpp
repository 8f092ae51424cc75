// tarvo pictorial-index: the pictorial-index list of a vehicle's catalogue (or a catalogue
// without a vehicle): top line, groups and entries with their applicability.
#include "cli/cli.h"
#include "cli/texttable.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo pictorial-index (--vin ID | --model M --serial S | --category C | --plate P |\n"
    "                              --customer NAME | --catalogue NO --cd ID) [--side L|R] [--choose N] [--json]\n"
    "Prints the pictorial-index list: level (1 top, 2 group, 3 entry), number, name and whether the\n"
    "entry applies to the vehicle (\"-\" when not). --json prints an array of objects with \"level\",\n"
    "\"groupCode\", \"number\", \"name\" and \"applicable\". An empty list: exit code 1.\n";

}  // namespace

int RunPictorialIndex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    }
    if (a == "--json") {
      json = true;
    } else if (!options.Take(args, i).value_or(false)) {
      err << "tarvo pictorial-index: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "pictorial-index", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, false, "pictorial-index", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  try {
    if (top.Searches().BuildPictorialIndex() == 0) {
      err << "tarvo pictorial-index: catalogue " << top.Vehicle().Job().CatalogNo
          << " has no pictorial index in language " << top.Vehicle().Job().Language << '\n';
      return kFailed;
    }
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  const std::vector<TPicListRec>& list = top.Searches().Lists().PicList;
  if (json) {
    QJsonArray a;
    for (const TPicListRec& r : list)
      a.append(QJsonObject{{"level", r.Level},
                           {"groupCode", r.GroupCode},
                           {"number", Q(r.Number)},
                           {"name", Q(std::string(Trim(r.Name)))},
                           {"applicable", r.Applicable}});
    out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
    return kOk;
  }
  TextTable t({"Level", "Number", "Name", ""});
  for (const TPicListRec& r : list) t.Add({std::to_string(r.Level), r.Number, r.Name, r.Applicable ? "" : "-"});
  t.Print(out);
  return kOk;
}

}  // namespace tarvo::cli
