// tarvo handover: the parts list's hand-over files for the dealer's other systems, of a saved job
// or of lines in the input format of `tarvo price`, written as the parts list's "Link" and second
// button write them (TDataHandover), and with --start the receiving program started.
#include "cli/call.h"
#include "cli/joblines.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/qtext.h"
#include "viewer/linkage/tdatahandover.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>

namespace tarvo::cli {

namespace {

const char* StatusName(THandoverStatus s) {
  switch (s) {
    case THandoverStatus::Nothing:
      return "nothing";
    case THandoverStatus::Done:
      return "done";
    case THandoverStatus::Failed:
      return "failed";
    case THandoverStatus::StartFailed:
      return "startFailed";
  }
  return "";
}

// A whole number from `low` to `high` as typed; nullopt otherwise.
std::optional<int> Whole(const std::string& text, int low, int high) {
  // At most three digits are accepted, so std::stoi cannot overflow, and signs, blanks or "1.0"
  // are refused; "04" reads as 4 and is then checked against low and high.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(text);
  if (n < low || n > high) return std::nullopt;
  return n;
}

}  // namespace

int RunHandover(Call& call) {
  // The first operand picks the hand-over, and an unknown kind stops with the usage message that
  // lists the accepted names.
  const std::optional<THandoverKind> kind = HandoverKindOf(call.operands.at(0));
  if (!kind) return call.Usage("KIND is one of hit, uoe, mbs, web, ext, csv, bupkg");
  const std::string linesFile = call.Value("--lines");
  std::string jobNo = call.Value("--job");
  // An option given with an empty value is refused here, before the lines file is read or the
  // session opened.
  for (const char* option : {"--lines", "--job", "--out", "--mode", "--item"})
    if (call.Has(option) && call.Value(option).empty()) return call.BadOption(option);
  // Exactly one of --job and --lines must be set, and vehicle options are refused together with
  // --job.
  if (linesFile.empty() == jobNo.empty() || (!jobNo.empty() && call.vehicle.AnyGiven()))
    return call.Usage("either --job or --lines (with the vehicle) is required");

  THandoverRequest request;
  request.Kind = *kind;
  request.Start = call.Has("--start");
  request.Comment = call.Value("--comment");
  // Without --mode the start mode is "1", and that value also appears in the message for the
  // Nothing status.
  request.StartMode = call.Has("--mode") ? call.Value("--mode") : "1";
  if (call.Has("--item")) {
    // --item counts from 1: mbs accepts 1 to 4 and uoe 1 to 3, and every other kind refuses the
    // option. It is stored zero-based, so "--item 2" sets Item to 1.
    const int items = *kind == THandoverKind::Mbs ? 4 : 3;
    const std::optional<int> item = Whole(call.Value("--item"), 1, items);
    if (!item || (*kind != THandoverKind::Uoe && *kind != THandoverKind::Mbs)) return call.BadOption("--item");
    request.Item = *item - 1;
  }

  std::vector<TPartsRec> lines;
  if (!linesFile.empty())
    if (const int rc = ReadPricedLines(call, linesFile, lines); rc != kOk) return rc;
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  // With --job, the stored job's lines are loaded into a parts list over the opened session and
  // take the place of the still empty vector.
  if (!jobNo.empty()) {
    TDataPartsList list(top);
    if (const int rc = LoadJobLines(call, top, list, StoredJobNumber(jobNo)); rc != kOk) return rc;
    lines = list.Lines();
  }

  // The hand-over uses the session's environment and current vehicle job with the chosen lines,
  // and --out, when given, replaces the output folder before Run.
  TDataHandover handover(top.Env(), top.Vehicle().Job(), lines);
  if (call.Has("--out")) handover.SetOutputFolder(call.Value("--out"));
  const THandoverResult r = handover.Run(request);

  // The message only matters when the status is not Done. It is the hand-over's error, or a
  // translated start error with the cause in brackets, or the note for Nothing.
  std::string message = r.Error;
  if (r.Status == THandoverStatus::StartFailed)
    message = TranslatedText("TFormTop", QT_TRANSLATE_NOOP("TFormTop", "Startup error")) +
              (r.Error.empty() ? "" : " (" + r.Error + ")");
  else if (r.Status == THandoverStatus::Nothing)
    message = "nothing written: a folder this hand-over needs is not set (or start mode " + request.StartMode +
              " hands nothing over)";
  if (call.json) {
    QJsonArray files;
    for (const auto& f : r.Files) files.append(Q(f.string()));
    call.PrintJson(QJsonObject{{"kind", Q(HandoverKindName(*kind))},
                               {"status", StatusName(r.Status)},
                               {"files", files},
                               {"lines", static_cast<int>(lines.size())},
                               {"program", Q(r.Program)},
                               {"endsViewer", r.EndsViewer},
                               {"clearsList", r.ClearsTop},
                               {"message", Q(r.Status == THandoverStatus::Done ? std::string() : message)}});
  } else {
    for (const auto& f : r.Files) call.out << "written " << f.string() << '\n';
    if (r.Status == THandoverStatus::Done && !r.Program.empty()) call.out << "started " << r.Program << '\n';
  }
  // Any status other than Done puts the message on the error output and returns kFailed, even
  // after the JSON has been printed.
  if (r.Status == THandoverStatus::Done) return kOk;
  call.err << call.Prefix() << message << '\n';
  return kFailed;
}

}  // namespace tarvo::cli
