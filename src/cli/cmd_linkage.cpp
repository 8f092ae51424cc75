// tarvo linkage: start mode "4" of the viewer without its screen. The dealer program's request file
// resolved for a vehicle (TDataHitRenkei), the supersession choices of a row, and the answer file
// with the rows ticked as the linkage screen ticks them or as given.
#include "cli/call.h"

#include "platform/profile.h"
#include "platform/qtext.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/moneytext.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/startup/tdatatop.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <ostream>
#include <sstream>

namespace tarvo::cli {

namespace {

namespace fs = std::filesystem;

// A row number as typed (1 to `rows`); nullopt otherwise.
std::optional<std::size_t> RowNumber(const std::string& text, std::size_t rows) {
  // At most six digits are accepted, so std::stoul stays in range. Numbers count from 1, so with 5
  // rows "0" and "6" are refused and "5" gives 5.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::size_t n = std::stoul(text);
  if (n < 1 || n > rows) return std::nullopt;
  return n;
}

// Opens the session on the vehicle and resolves the request file (--requests, else TEMP's).
// kOk, or the exit code after the message.
int Resolve(Call& call, TopSession& session, TDataHitRenkei& data) {
  // An empty --requests is refused before the session is opened.
  if (call.Has("--requests") && call.Value("--requests").empty()) return call.BadOption("--requests");
  // The session is opened before the request file is read, and a failure of either returns its
  // code, leaving data unresolved.
  if (const int rc = session.Open(); rc != kOk) return rc;
  const fs::path file =
      call.Has("--requests") ? fs::path(call.Value("--requests")) : platform::TempDir() / kLinkageRequestFile;
  std::string error;
  if (!data.ReadRequestsFrom(file, &error)) {
    call.err << call.Prefix() << error << '\n';
    return kFailed;
  }
  // Once the read succeeds, TickSingleRows sets the starting ticks, which resolve prints and from
  // which --transfer and --tick in answer go on.
  data.TickSingleRows();
  return kOk;
}

QJsonObject RowJson(std::size_t index, const TRenkei& r) {
  // Rows are numbered from 1, the same numbers ROW, --transfer and --tick take, and the request
  // number is stored as a JSON double.
  return QJsonObject{{"row", static_cast<int>(index + 1)},
                     {"kind", Q(r.Kind)},
                     {"requestNo", static_cast<double>(r.ReqNo)},
                     {"partCode", Q(r.PartCode)},
                     {"section", Q(r.SecNo)},
                     {"sectionName", Q(r.SecName)},
                     {"dcode", Q(r.Dcode)},
                     {"partNumber", Q(r.PartsNo)},
                     {"partName", Q(r.PartsName)},
                     {"partKind", Q(r.PartsKind)},
                     {"supersessionType", Q(r.SSType)},
                     {"quantity", r.Num},
                     {"ticked", r.Checked}};
}

void PrintRows(std::ostream& out, const std::vector<TRenkei>& rows) {
  // The header widths follow the snprintf columns below.
  out << "Row  Tick  Request     Code  Section  D-code  Part number         Qty  S/S  Part name\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TRenkei& r = rows[i];
    // snprintf cuts the fixed columns at 159 characters. The part name is written after the
    // buffer, so a long name is never cut.
    char line[160];
    // Rows of kind "E" show "-" instead of a tick box and "(no part)" instead of a part number.
    std::snprintf(line, sizeof line, "%-4zu %-5s %-11lld %-5s %-8s %-7s %-19s %-4d %-4s ", i + 1,
                  r.Kind == "E" ? "-" : (r.Checked ? "[x]" : "[ ]"), static_cast<long long>(r.ReqNo),
                  r.PartCode.c_str(), r.SecNo.c_str(), r.Dcode.c_str(),
                  (r.Kind == "E" ? std::string("(no part)") : PartNumberDisplay(r.PartsNo)).c_str(), r.Num,
                  r.SSType.c_str());
    out << line << r.PartsName << '\n';
  }
}

}  // namespace

int RunLinkageResolve(Call& call) {
  TopSession session(call);
  TDataHitRenkei data(session.top);
  if (const int rc = Resolve(call, session, data); rc != kOk) return rc;
  if (call.json) {
    QJsonArray rows;
    for (std::size_t i = 0; i < data.Results().size(); ++i) rows.append(RowJson(i, data.Results()[i]));
    // Both counts are given: the number of requests read and, through the array, the rows they
    // resolved to.
    return call.PrintJson(QJsonObject{{"requests", static_cast<int>(data.Requests().size())}, {"rows", rows}});
  }
  PrintRows(call.out, data.Results());
  return kOk;
}

int RunLinkageChoices(Call& call) {
  TopSession session(call);
  TDataHitRenkei data(session.top);
  if (const int rc = Resolve(call, session, data); rc != kOk) return rc;
  // The row is checked against the resolved rows, so the session is opened and the file read
  // before a bad ROW is noticed.
  const std::optional<std::size_t> row = RowNumber(call.operands.at(0), data.Results().size());
  if (!row) return call.Usage("ROW is a row number that tarvo linkage resolve lists");
  // ListChoices takes the zero-based index, so ROW 1 lists the choices of Results()[0].
  const std::vector<TLinkageChoice> choices = data.ListChoices(*row - 1);
  if (call.json) {
    QJsonArray items;
    for (const TLinkageChoice& c : choices)
      items.append(QJsonObject{{"oldPartNumber", Q(c.OldCaption)},
                               {"seqNo", Q(c.SeqNo)},
                               {"newPartNumber", Q(c.NewCaption)},
                               {"newest", Q(c.Newest)},
                               {"cause", Q(c.Cause)},
                               {"ratio", c.Ratio}});
    return call.PrintJson(QJsonObject{{"row", RowJson(*row - 1, data.Results()[*row - 1])}, {"choices", items}});
  }
  if (choices.empty()) call.out << "(no supersession choices)\n";
  // An empty old caption is printed as twenty blanks so the arrows stay in line, and the cause is
  // appended only when present.
  for (const TLinkageChoice& c : choices)
    call.out << c.SeqNo << "  " << (c.OldCaption.empty() ? std::string(20, ' ') : c.OldCaption) << "  -> "
             << c.NewCaption << "  ratio " << c.Ratio << (c.Cause.empty() ? "" : "  " + c.Cause) << '\n';
  return kOk;
}

int RunLinkageAnswer(Call& call) {
  for (const char* option : {"--out", "--tick", "--transfer"})
    if (call.Has(option) && call.Value(option).empty()) return call.BadOption(option);
  TopSession session(call);
  TDataHitRenkei data(session.top);
  if (const int rc = Resolve(call, session, data); rc != kOk) return rc;
  // --transfer ROW:SEQ[,SEQ...]: the choices ticked in the supersession window, row by row in the
  // order given, each on the rows as the transfers before it left them.
  for (const std::string& t : call.Values("--transfer")) {
    // "--transfer 3:1,2" ticks choices 1 and 2 of row 3. A token without a colon, or with a row
    // outside the current rows, refuses the option.
    const std::size_t colon = t.find(':');
    const std::optional<std::size_t> row =
        colon == std::string::npos ? std::nullopt : RowNumber(t.substr(0, colon), data.Results().size());
    if (!row) return call.BadOption("--transfer");
    std::vector<TLinkageChoice> choices = data.ListChoices(*row - 1);
    std::stringstream seqs(t.substr(colon + 1));
    for (std::string seq; std::getline(seqs, seq, ',');) {
      // Choice numbers are checked against this row's fresh list. An empty token as in "3:1,,2" is
      // refused, while "3:" transfers the list with nothing ticked.
      const std::optional<std::size_t> n = RowNumber(seq, choices.size());
      if (!n) return call.BadOption("--transfer");
      choices[*n - 1].Checked = true;
    }
    // The whole list goes to TransferChoices, ticked and unticked choices alike, with the
    // zero-based row.
    data.TransferChoices(*row - 1, choices);
  }
  // --tick ROWS: exactly these rows ticked (numbers after the transfers); else the screen's ticks.
  if (call.Has("--tick")) {
    // Every tick is cleared first, so "--tick 2,4" leaves only rows 2 and 4 ticked. A bad number
    // then stops the command with the ticks cleared and no answer written.
    for (std::size_t i = 0; i < data.Results().size(); ++i) data.SetChecked(i, false);
    std::stringstream rows(call.Value("--tick"));
    for (std::string r; std::getline(rows, r, ',');) {
      const std::optional<std::size_t> n = RowNumber(r, data.Results().size());
      if (!n) return call.BadOption("--tick");
      data.SetChecked(*n - 1, true);
    }
  }
  // Without --out, the answer goes into the temporary folder, the same folder the request file is
  // read from by default.
  const fs::path folder = call.Has("--out") ? fs::path(call.Value("--out")) : platform::TempDir();
  std::string error;
  if (!data.WriteAnswerTo(folder, &error)) {
    call.err << call.Prefix() << error << '\n';
    return kFailed;
  }
  // The path reported is built here from the folder and kLinkageAnswerFile.
  const fs::path file = folder / kLinkageAnswerFile;
  if (call.json) {
    QJsonArray rows;
    for (std::size_t i = 0; i < data.Results().size(); ++i) rows.append(RowJson(i, data.Results()[i]));
    return call.PrintJson(QJsonObject{{"file", Q(file.string())}, {"rows", rows}});
  }
  PrintRows(call.out, data.Results());
  call.out << "Answer written: " << file.string() << '\n';
  return kOk;
}

}  // namespace tarvo::cli
