// tarvo dcodes: the multiple D-code search for a vehicle (or a catalogue without a vehicle): for
// each code or code beginning, in the order given, the part lines that carry it with section,
// figure, the number to order after conversion and supersession and whether it applies; one
// not-found line for a code without results.
#include "cli/call.h"
#include "cli/texttable.h"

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
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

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

QJsonArray Json(const TDataDCode& d) {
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
  return a;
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

int RunDCodes(Call& call) {
  std::vector<std::string> codes;
  for (const std::string& a : call.operands) codes.push_back(AsEntered(a));
  const bool all = call.Has("--all");
  std::ostream& err = call.err;
  if (const char* problem = TDataDCode::EntryProblem(codes)) {
    err << Message(dcodemsg::kEntryContext, problem) << '\n';
    return kFailed;
  }

  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  // Narrowing is on exactly when a vehicle is known, as the entry screen sets it.
  top.Vehicle().Job().Identified = !top.Vehicle().ModelCodes().empty() && !all;
  TDataDCode d(top);
  d.RunDCodeSearch(codes);
  if (call.json)
    call.PrintJson(Json(d));
  else
    PrintText(d, all, call.out);
  return kOk;
}

}  // namespace tarvo::cli
