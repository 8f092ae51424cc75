// tarvo dms ...: the DMS transfer formats of the local folder, over the format editor's data
// module (TDataDMS): list, show, add, delete, export and import a definition file; and the
// transfer of a job or of lines by a format, as the parts list's "DMS" does (TDataDmsTransfer).
#include "cli/call.h"
#include "cli/joblines.h"
#include "cli/texttable.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/languagechoice.h"
#include "common/localdata.h"
#include "common/messages.h"
#include "linkfmt/tdatadms.h"
#include "platform/qtext.h"
#include "viewer/linkage/tdatadmstransfer.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

namespace tarvo::cli {

namespace {

// The editor's settings and language, and its data module on LocalPath.
struct DmsSession {
  // Members are built in declaration order, so env and locale exist before dms is opened on the
  // path Open returns. An open failure is reported here once, and callers only check IsOpen and
  // return kFailed.
  DmsSession(const Call& call, TDataDMS::Family family) : env(AppProgram::LinkFmt), dms(Open(env, locale), family) {
    if (!dms.IsOpen()) call.err << call.Prefix() << dms.LastError() << '\n';
  }
  // Holds the local data folder before anything reads it. The language is chosen only when an
  // install path is configured. Returns LocalPath so the data module opens there.
  static const std::string& Open(const TAppEnv& env, TAppLocale& locale) {
    HoldLocalData(env.LocalPath);
    if (!env.InstallPath.empty()) ChooseLanguage(locale, env);
    return env.LocalPath;
  }
  TAppEnv env;
  TAppLocale locale;
  TDataDMS dms;
};

// Reports the data module's last error under the command prefix and gives the failure exit code.
int Failed(const Call& call, const TDataDMS& dms) {
  call.err << call.Prefix() << dms.LastError() << '\n';
  return kFailed;
}

// Accepts 1 to 32767. Text such as "0", "40000" or "abc" is reported through call.Usage and yields
// nullopt, which callers turn into kUsage.
std::optional<int> Number(const Call& call, const std::string& text) {
  const std::optional<std::int32_t> n = ParseInt32(text);
  if (!n || *n < 1 || *n > 32767) {
    call.Usage("\"" + text + "\" is not a linkage number");
    return std::nullopt;
  }
  return *n;
}

// The delimiter as the File Interface dialog shows it: TAB, two hexadecimal digits for a control
// character, else the character.
std::string DelimiterText(const std::string& d) {
  // An empty delimiter shows as empty text.
  if (d.empty()) return "";
  if (d == "\t") return "TAB";
  // Only the first byte is looked at. For example ";" shows as ";", a 0x1F byte as "0x1F", and any
  // byte above '~' (such as a UTF-8 lead byte) is also shown in hex.
  const auto c = static_cast<unsigned char>(d[0]);
  if (c < ' ' || c > '~') {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
  }
  return d;
}

// An absent number becomes empty text in tables (Num) and JSON null (JNum).
std::string Num(const std::optional<int>& n) { return n ? std::to_string(*n) : ""; }
QJsonValue JNum(const std::optional<int>& n) { return n ? QJsonValue(*n) : QJsonValue(); }

// Layout "1" is "fixed", "0" is "delimited", and any other value is an empty string. Absent record
// length or lines per send become null.
QJsonObject FormatJson(const TDmsFormat& f) {
  return {{"no", f.No},
          {"name", Q(f.Name)},
          {"type", Q(f.Type)},
          {"typeName", TDataDMS::TypeName(f.Type)},
          {"enabled", f.Enabled},
          {"layout", f.Layout == "1"   ? "fixed"
                     : f.Layout == "0" ? "delimited"
                                       : ""},
          {"delimiter", Q(f.Delimiter)},
          {"recordLength", JNum(f.RecordLength)},
          {"lineFeed", f.LineFeed},
          {"linesPerSend", JNum(f.LinesPerSend)}};
}

// Same layout mapping as FormatJson, for text output.
std::string LayoutText(const TDmsFormat& f) { return f.Layout == "1" ? "fixed" : f.Layout == "0" ? "delimited" : ""; }

// The comparison is lexicographic on the whole string: "A" to "D" give the menu-pricing family,
// "E" gives the parts-list family, and "DA" sorts after "D" so it goes to the parts list.
TDataDMS::Family FamilyOfType(const std::string& type) {
  return type >= "A" && type <= "D" ? TDataDMS::Family::MenuPricing : TDataDMS::Family::PartsList;
}

}  // namespace

// --menu selects which family of formats is listed; otherwise parts-list formats are listed.
int RunDmsList(Call& call) {
  DmsSession s(call, call.Has("--menu") ? TDataDMS::Family::MenuPricing : TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  const std::vector<TDmsFormat> formats = s.dms.ListFormats();
  // An empty list is a valid result, so a failure is recognised only by a non-empty LastError.
  if (!s.dms.LastError().empty()) return Failed(call, s.dms);
  if (call.json) {
    QJsonArray a;
    for (const TDmsFormat& f : formats) a.append(FormatJson(f));
    return call.PrintJson(a);
  }
  TextTable t({"No", "Name", "Type", "Enabled", "Layout", "Delimiter", "Length", "Line feed", "Lines per send"});
  for (const TDmsFormat& f : formats)
    t.Add({std::to_string(f.No), f.Name, TDataDMS::TypeName(f.Type), f.Enabled ? "True" : "False", LayoutText(f),
           DelimiterText(f.Delimiter), Num(f.RecordLength), f.LineFeed ? "Yes" : "No", Num(f.LinesPerSend)});
  t.Print(call.out);
  return kOk;
}

// The module is opened as the parts-list family just to read the format. The format's own type
// then decides which family's instructions caption its items.
int RunDmsShow(Call& call) {
  const std::optional<int> no = Number(call, call.operands[0]);
  if (!no) return kUsage;
  DmsSession s(call, TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  const std::optional<TDmsFormat> f = s.dms.Format(*no);
  if (!f) return Failed(call, s.dms);
  const std::vector<TDmsFile> files = s.dms.Files(*no);
  const std::vector<TDmsItem> items = s.dms.Items(*no);
  const TDataDMS::Family family = FamilyOfType(f->Type);
  // Items whose code has no instruction in that family get an empty caption.
  auto caption = [&](const TDmsItem& i) {
    const TDmsInstruction* in = TDataDMS::FindInstruction(family, i.Code);
    return in ? in->Caption : "";
  };
  if (call.json) {
    QJsonObject o = FormatJson(*f);
    QJsonArray fa, ia;
    for (const TDmsFile& x : files)
      fa.append(QJsonObject{{"kind", Q(x.Kind)}, {"no", x.FileNo}, {"path", Q(x.Path)}, {"className", Q(x.ClassName)}});
    // Alignment "1" is shown as right; any other value as left.
    for (const TDmsItem& i : items)
      ia.append(QJsonObject{{"kind", Q(i.Kind)},
                            {"file", i.FileNo},
                            {"order", i.Order},
                            {"code", Q(i.Code)},
                            {"instruction", caption(i)},
                            {"data", Q(i.Data)},
                            {"start", JNum(i.Start)},
                            {"length", JNum(i.Count)},
                            {"from", JNum(i.From)},
                            {"to", JNum(i.To)},
                            {"alignment", i.Alignment == "1" ? "right" : "left"},
                            {"delay", JNum(i.Delay)}});
    o.insert("files", fa);
    o.insert("items", ia);
    return call.PrintJson(o);
  }
  std::ostream& out = call.out;
  out << "Linkage " << f->No << ": " << f->Name << " (" << TDataDMS::TypeName(f->Type) << ", "
      << (f->Enabled ? "enabled" : "not enabled") << ")\n";
  out << "Layout: " << (LayoutText(*f).empty() ? "not set" : LayoutText(*f));
  // Only a fixed layout shows a record length, and only a non-fixed layout shows its delimiter.
  if (f->Layout == "1") out << ", " << Num(f->RecordLength) << " bytes";
  if (f->Layout != "1" && !f->Delimiter.empty()) out << ", delimiter " << DelimiterText(f->Delimiter);
  out << ", line feed " << (f->LineFeed ? "Yes" : "No");
  if (f->LinesPerSend) out << ", " << *f->LinesPerSend << " lines per send";
  out << "\n\n";
  TextTable ft({"Kind", "No", "Path / window / program", "Class name"});
  for (const TDmsFile& x : files) ft.Add({x.Kind, std::to_string(x.FileNo), x.Path, x.ClassName});
  ft.Print(out);
  out << '\n';
  TextTable it({"Kind", "Order", "Code", "Instruction", "Data", "Start", "Len", "From", "To", "Alignment", "Delay"});
  for (const TDmsItem& i : items)
    it.Add({i.Kind, std::to_string(i.Order), i.Code, caption(i), i.Data, Num(i.Start), Num(i.Count), Num(i.From),
            Num(i.To), i.Alignment == "1" ? "Right" : "Left", Num(i.Delay)});
  it.Print(out);
  return kOk;
}

// --type is required because it picks the family the new format belongs to. The format is enabled
// unless --disabled is given, and AddFormat returns the number it assigned.
int RunDmsAdd(Call& call) {
  const std::string& name = call.operands[0];
  const std::string type = call.Value("--type");
  if (!call.Has("--type")) return call.Usage("--type is required");
  DmsSession s(call, FamilyOfType(type));
  if (!s.dms.IsOpen()) return kFailed;
  const std::optional<int> no = s.dms.AddFormat(name, type, !call.Has("--disabled"));
  if (!no) return Failed(call, s.dms);
  // The JSON shows the format as stored, read back by its new number.
  if (call.json) return call.PrintJson(FormatJson(*s.dms.Format(*no)));
  call.out << "Added linkage " << *no << ": " << name << '\n';
  return kOk;
}

// Fields not given keep their current values. --enabled always enables; otherwise the format stays
// enabled only if it was enabled and --disabled is absent. For example, a disabled format with
// neither flag stays disabled.
int RunDmsUpdate(Call& call) {
  const std::optional<int> no = Number(call, call.operands[0]);
  if (!no) return kUsage;
  if (call.Has("--enabled") && call.Has("--disabled")) return call.Usage("--enabled and --disabled exclude each other");
  DmsSession s(call, TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  const std::optional<TDmsFormat> f = s.dms.Format(*no);
  if (!f) return Failed(call, s.dms);
  const std::string name = call.Has("--name") ? call.Value("--name") : f->Name;
  const std::string type = call.Has("--type") ? call.Value("--type") : f->Type;
  const bool enabled = call.Has("--enabled") || (f->Enabled && !call.Has("--disabled"));
  // A second module is opened on the same folder with the family of the resulting type. For
  // example, changing the type to "A" writes through the menu-pricing family, while the session's
  // module was opened only to read the current record.
  TDataDMS dms(s.env.LocalPath, FamilyOfType(type));
  if (!dms.UpdateFormat(*no, name, type, enabled)) return Failed(call, dms);
  if (call.json) return call.PrintJson(FormatJson(*dms.Format(*no)));
  call.out << "Updated linkage " << *no << ": " << name << '\n';
  return kOk;
}

int RunDmsDelete(Call& call) {
  const std::optional<int> no = Number(call, call.operands[0]);
  if (!no) return kUsage;
  DmsSession s(call, TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  if (!s.dms.DeleteFormat(*no)) return Failed(call, s.dms);
  if (call.json) return call.PrintJson(QJsonObject{{"deleted", *no}});
  call.out << "Deleted linkage " << *no << '\n';
  return kOk;
}

// The second operand is the target file of the exported definition.
int RunDmsExport(Call& call) {
  const std::optional<int> no = Number(call, call.operands[0]);
  if (!no) return kUsage;
  const std::string& file = call.operands[1];
  DmsSession s(call, TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  if (!s.dms.ExportFormat(*no, file)) return Failed(call, s.dms);
  if (call.json) return call.PrintJson(QJsonObject{{"exported", *no}, {"file", Q(file)}});
  call.out << "Exported linkage " << *no << " to " << file << '\n';
  return kOk;
}

// ImportFormat returns the number the imported definition received, and the name printed is read
// back under it.
int RunDmsImport(Call& call) {
  const std::string& file = call.operands[0];
  DmsSession s(call, TDataDMS::Family::PartsList);
  if (!s.dms.IsOpen()) return kFailed;
  const std::optional<int> no = s.dms.ImportFormat(file);
  if (!no) return Failed(call, s.dms);
  if (call.json) return call.PrintJson(FormatJson(*s.dms.Format(*no)));
  call.out << "Imported linkage " << *no << ": " << s.dms.Format(*no)->Name << '\n';
  return kOk;
}

// ---- dms transfer ---------------------------------------------------------------------------------

namespace {

// Gives the status names used in the JSON output.
const char* TransferStatusName(TDmsTransferStatus s) {
  switch (s) {
    case TDmsTransferStatus::Nothing:
      return "nothing";
    case TDmsTransferStatus::Done:
      return "done";
    case TDmsTransferStatus::Failed:
      return "failed";
    case TDmsTransferStatus::StartFailed:
      return "startFailed";
  }
  return "";
}

// "1,3,4": the lines of those numbers (from 1) checked; nullopt for a number out of range or a
// list that is not one.
std::optional<std::vector<bool>> CheckedLines(const std::string& list, std::size_t lines) {
  // Every line starts unchecked and each listed number checks its line. For example, "1,3" with 4
  // lines gives true,false,true,false. A repeated number just checks the same line again.
  std::vector<bool> checked(lines, false);
  std::size_t from = 0;
  // The <= bound lets the piece after the last comma be parsed. The pass that reaches the end
  // leaves from at size+1, which stops the loop.
  while (from <= list.size()) {
    // With no further comma, find returns npos, and min clamps it to the end so the rest of the
    // text is the last piece.
    const std::size_t comma = std::min(list.find(',', from), list.size());
    const std::optional<std::int32_t> n = ParseInt32(list.substr(from, comma - from));
    // A number outside 1..lines (e.g. "5" with 4 lines) rejects the whole list.
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > lines) return std::nullopt;
    checked[static_cast<std::size_t>(*n - 1)] = true;
    from = comma + 1;
  }
  return checked;
}

}  // namespace

// Transfers a job's lines or lines read from a file by the DMS format given as the first operand.
// It reports the written files and the started program, and prints the message on err unless the
// status is Done.
int RunDmsTransfer(Call& call) {
  const std::optional<int> no = Number(call, call.operands[0]);
  if (!no) return kUsage;
  const std::string linesFile = call.Value("--lines");
  std::string jobNo = call.Value("--job");
  // An option given with an empty value is rejected by name.
  for (const char* option : {"--lines", "--job", "--out", "--checked"})
    if (call.Has(option) && call.Value(option).empty()) return call.BadOption(option);
  // The test is true when both or neither of --job and --lines are given. Vehicle options are
  // accepted only together with --lines.
  if (linesFile.empty() == jobNo.empty() || (!jobNo.empty() && call.vehicle.AnyGiven()))
    return call.Usage("either --job or --lines (with the vehicle) is required");

  std::vector<TPartsRec> lines;
  // File lines are priced through the price command (ReadPricedLines) before the catalogue session
  // opens.
  if (!linesFile.empty())
    if (const int rc = ReadPricedLines(call, linesFile, lines); rc != kOk) return rc;
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  TDmsTransferContext context;
  if (!jobNo.empty()) {
    TDataPartsList list(top);
    // The job number as typed is converted to its stored form. The job's lines replace any lines,
    // and its number and remark go into the transfer context.
    if (const int rc = LoadJobLines(call, top, list, StoredJobNumber(jobNo)); rc != kOk) return rc;
    lines = list.Lines();
    context.JobNo = list.CurrentJob().JobNo;
    context.JobRemark = list.CurrentJob().Remark;
  }
  // The vehicle is read from the top module after any job has been loaded.
  context.Vehicle = top.Vehicle().Job();

  // All lines are checked by default. --checked replaces this with exactly the listed 1-based line
  // numbers.
  std::vector<bool> checked(lines.size(), true);
  if (call.Has("--checked")) {
    const std::optional<std::vector<bool>> c = CheckedLines(call.Value("--checked"), lines.size());
    if (!c) return call.BadOption("--checked");
    checked = *c;
  }
  TDataDmsTransfer transfer(top.Env(), context, lines, checked);
  if (call.Has("--out")) transfer.SetOutputFolder(call.Value("--out"));
  if (!top.ProgramFolder().empty()) transfer.SetProgramFolder(top.ProgramFolder());
  // The second argument asks for the target program to be started, unless --no-start is given.
  const TDmsTransferResult r = transfer.TransferByFormat(*no, !call.Has("--no-start"));

  // A failed start is reported with the translated startup error, plus the transfer's error in
  // parentheses when there is one. A Nothing result without an error gets an explanation of when
  // nothing is written.
  std::string message = r.Error;
  if (r.Status == TDmsTransferStatus::StartFailed)
    message = TranslatedText("TFormTop", QT_TRANSLATE_NOOP("TFormTop", "Startup error")) +
              (r.Error.empty() ? "" : " (" + r.Error + ")");
  else if (r.Status == TDmsTransferStatus::Nothing && message.empty())
    message = "nothing written: linkage " + std::to_string(*no) +
              " is no parts-list linkage, or SavePath or InstallPath is not set";
  if (call.json) {
    QJsonArray files, arguments, checkedNumbers;
    for (const auto& f : r.Files) files.append(Q(f.string()));
    for (const std::string& a : r.Arguments) arguments.append(Q(a));
    for (std::size_t i = 0; i < checked.size(); ++i)
      if (checked[i]) checkedNumbers.append(static_cast<int>(i + 1));
    // Checked lines are listed as 1-based numbers, and the message is empty when the status is
    // Done.
    call.PrintJson(QJsonObject{{"format", *no},
                               {"status", TransferStatusName(r.Status)},
                               {"files", files},
                               {"lines", static_cast<int>(lines.size())},
                               {"checked", checkedNumbers},
                               {"program", Q(r.Program)},
                               {"arguments", arguments},
                               {"message", Q(r.Status == TDmsTransferStatus::Done ? std::string() : message)}});
  } else {
    for (const auto& f : r.Files) call.out << "written " << f.string() << '\n';
    // "ran" is printed when the transfer waited for the program, "started" otherwise.
    if (r.Status == TDmsTransferStatus::Done && !r.Program.empty() && !call.Has("--no-start"))
      call.out << (r.Waited ? "ran " : "started ") << r.Program << '\n';
  }
  // Written files are listed before this point, so they are shown even when the transfer then
  // fails.
  if (r.Status == TDmsTransferStatus::Done) return kOk;
  call.err << call.Prefix() << message << '\n';
  return kFailed;
}

}  // namespace tarvo::cli
