// tarvo dcodes: the multiple D-code search for a vehicle (or a catalogue without a vehicle): for
// each code or code beginning, in the order given, the part lines that carry it with section,
// figure, the number to order after conversion and supersession and whether it applies; one
// not-found line for a code without results.
#include "cli/cli.h"
#include "cli/texttable.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/text.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/core/displayforms.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/tdatatop.h"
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
    "Usage: tarvo dcodes (--vin ID | --model M --serial S | --category C | --plate P | --customer NAME |\n"
    "                     --catalogue NO --cd ID) [--side L|R] [--choose N] [--all] [--json] CODE...\n"
    "Searches up to 100 D-codes or D-code beginnings (6 characters: that D-code; fewer: every D-code\n"
    "starting with them; \"EA-1001\" as shown is taken as EA1001, letters as capitals) as the\n"
    "multiple D-code search does, and prints one line per part line and picture: position, D-code,\n"
    "part name, the number to order (after conversion and supersession, \"S\" with the number it\n"
    "started from), quantity, section and figure. A code without results gives one line saying so.\n"
    "With a vehicle only what applies is listed; --all lists the rest too, marked \"-\".\n"
    "--json prints an array of objects with \"position\", \"code\", \"found\", \"section\", \"figure\",\n"
    "\"dcode\", \"partName\", \"partNumber\", \"catalogueNumber\", \"superseded\", \"quantity\" and\n"
    "\"applicable\" (and \"marker\", \"supersededFrom\", \"sectionName\", \"figureName\", \"file\").\n";

// A message in the interface language, its line breaks as the terminal wants them.
std::string Message(const char* context, const char* text) {
  std::string s = TranslatedText(context, text);
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// The code as the entry box would hold it: the display form's hyphen dropped, capitals.
std::string AsEntered(const std::string& arg) {
  std::string code = FromDisplay(platform::Trim(arg));
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

void PrintJson(const TDataDCode& d, std::ostream& out) {
  QJsonArray a;
  const std::string notFound = Message(dcodemsg::kSelectionContext, dcodemsg::kNotFound);
  for (const TSrchListRec& r : d.Results()) {
    const std::string& code = d.Entries()[static_cast<std::size_t>(r.Position - 1)];
    if (r.NotFound) {
      a.append(QJsonObject{{"position", r.Position},
                           {"code", Q(code)},
                           {"found", false},
                           {"section", QJsonValue()},
                           {"figure", QJsonValue()},
                           {"dcode", Q(r.Dcode)},
                           {"partName", QJsonValue()},
                           {"partNumber", QJsonValue()},
                           {"catalogueNumber", QJsonValue()},
                           {"superseded", false},
                           {"quantity", QJsonValue()},
                           {"applicable", false},
                           {"message", Q(notFound)}});
      continue;
    }
    const bool superseded = r.Marker == "S";
    a.append(QJsonObject{{"position", r.Position},
                         {"code", Q(code)},
                         {"found", true},
                         {"section", Q(r.SectionNo)},
                         {"figure", Q(r.IllustNo)},
                         {"dcode", Q(r.Dcode)},
                         {"partName", Q(r.PartName)},
                         {"partNumber", Q(r.CurrentNumber())},
                         {"catalogueNumber", Q(r.FullNumber)},
                         {"superseded", superseded},
                         {"supersededFrom", Q(superseded ? r.Number : std::string())},
                         {"marker", Q(r.Marker)},
                         {"quantity", ShownQuantity(r.Qty, r.Ratio)},
                         {"applicable", r.Applicable},
                         {"sectionName", Q(r.SectionName)},
                         {"figureName", Q(r.IllustName)},
                         {"file", Q(r.FileName)}});
  }
  out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
}

// As the selection screen shows the lines: the position on its first line, D-code and part name
// on the first line of each D-code.
void PrintText(const TDataDCode& d, bool all, std::ostream& out) {
  std::vector<std::string> captions{"No",   "D-code", "Part name", "Part number", "Mark",
                                    "From", "Qty",    "Section",   "Div.",        "Section name"};
  if (all) captions.insert(captions.begin(), "");
  TextTable t(captions);
  int position = 0;
  std::string dcode;
  for (const TSrchListRec& r : d.Results()) {
    const bool first = r.Position != position;
    const bool newDcode = first || r.Dcode != dcode;
    position = r.Position;
    dcode = r.Dcode;
    std::vector<std::string> cells;
    if (r.NotFound) {
      cells = {std::to_string(r.Position),
               r.Dcode,
               Message(dcodemsg::kSelectionContext, dcodemsg::kNotFound),
               "",
               "",
               "",
               "",
               "",
               "",
               ""};
    } else {
      std::string name = std::string(platform::Trim(r.SectionName));
      const std::string figure(platform::Trim(r.IllustName));
      if (!figure.empty()) name += "  " + figure;
      cells = {first ? std::to_string(r.Position) : "",
               newDcode ? DCodeDisplay(r.Dcode) : "",
               newDcode ? std::string(platform::Trim(r.PartName)) : "",
               PartNumberDisplay(r.CurrentNumber()),
               r.Marker,
               r.Marker == "S" ? PartNumberDisplay(r.Number) : "",
               std::to_string(ShownQuantity(r.Qty, r.Ratio)),
               r.SectionNo,
               r.IllustNo,
               name};
    }
    if (all) cells.insert(cells.begin(), r.NotFound || r.Applicable ? "" : "-");
    t.Add(std::move(cells));
  }
  t.Print(out);
}

}  // namespace

int RunDCodes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  std::vector<std::string> codes;
  bool all = false, json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    }
    if (a == "--json")
      json = true;
    else if (a == "--all")
      all = true;
    else if (a.starts_with("--")) {
      if (!options.Take(args, i).value_or(false)) {
        err << "tarvo dcodes: bad or incomplete option '" << a << "'\n" << kUsageText;
        return kUsage;
      }
    } else {
      codes.push_back(AsEntered(a));
    }
  }
  if (const char* problem = TDataDCode::EntryProblem(codes)) {
    err << Message(dcodemsg::kEntryContext, problem) << '\n';
    return kFailed;
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "dcodes", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, false, "dcodes", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  // Narrowing is on exactly when a vehicle is known, as the entry screen sets it.
  top.Vehicle().Job().Identified = !top.Vehicle().ModelCodes().empty() && !all;
  try {
    TDataDCode d(top);
    d.RunDCodeSearch(codes);
    if (json)
      PrintJson(d, out);
    else
      PrintText(d, all, out);
  } catch (const std::exception& ex) {
    err << ex.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarvo::cli
