// tarvo setup init / first / save: the set-up program without its windows (TDataSetup): the
// installation folder, the first installation and the settings window's save, through the same
// checks and messages.
#include "cli/call.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <ostream>

#include "common/appenv.h"
#include "platform/qtext.h"
#include "setup/tdatasetup.h"

namespace tarvo::cli {

// Defined with the settings command. Setup save reuses it, so its KEY=VALUE operands are checked
// exactly as in settings set.
std::optional<int> ApplySettingOperand(const Call& call, const TDataSetting& data, const std::string& operand,
                                       TSettingForm& form);

namespace {

QJsonArray DataPathsJson(const std::vector<DataPathEntry>& paths) {
  QJsonArray a;
  for (const DataPathEntry& e : paths) a.append(QJsonObject{{"id", Q(e.Id)}, {"folder", Q(e.Folder)}});
  return a;
}

// Accepts any range whose elements convert to std::string, such as the table names and the
// filesystem paths of a save result.
QJsonArray Strings(const auto& list) {
  QJsonArray a;
  for (const auto& s : list) a.append(Q(std::string(s)));
  return a;
}

// Numbers the rows from 1 in list order, for example "DataPath1=A1,FOLDER".
void PrintDataPaths(std::ostream& out, const std::vector<DataPathEntry>& paths) {
  int n = 0;
  for (const DataPathEntry& e : paths) out << "DataPath" << ++n << '=' << e.Id << ',' << e.Folder << '\n';
}

// "--row N:ID=FOLDER" (N from 1 to 10; ID with its side with --rl-type B) or "--row N:" (the row
// emptied) into the form.
std::optional<int> ApplyRow(const Call& call, const std::string& value, TSetupForm& form) {
  const auto colon = value.find(':');
  int n = 0;
  // N is parsed only from the text before the colon. With no colon the range is empty, so the
  // parse fails. The ptr check rejects trailing characters such as "1x:".
  const auto r = std::from_chars(value.data(), value.data() + (colon == std::string::npos ? 0 : colon), n);
  if (colon == std::string::npos || r.ec != std::errc() || r.ptr != value.data() + colon || n < 1 ||
      n > TAppEnv::MaxDataPaths)
    return call.Usage("--row needs N:ID=FOLDER with N from 1 to 10, not '" + value + "'");
  TCatalogueRow& row = form.Rows[std::size_t(n - 1)];
  // The row is cleared before the new value is read. "N:" leaves it empty, and a new ID never
  // keeps an old Side.
  row = {};
  const std::string rest = value.substr(colon + 1);
  if (rest.empty()) return std::nullopt;
  const auto eq = rest.find('=');
  if (eq == std::string::npos) return call.Usage("--row needs N:ID=FOLDER, not '" + value + "'");
  const std::string id = rest.substr(0, eq);
  // With sides enabled, "LA1" splits into Side "L" and Cd "A1". Without sides, the ID must be
  // exactly two characters and is all CD.
  if (form.SidesEnabled()) {
    if (id.size() != 3) return call.Usage("with --rl-type B a row's ID is side and CD, such as LA1: '" + id + "'");
    row.Side = id.substr(0, 1);
    row.Cd = id.substr(1);
  } else {
    if (id.size() != 2) return call.Usage("a row's ID is a CD such as A1: '" + id + "'");
    row.Cd = id;
  }
  // The folder is everything after the first '=', so it may itself contain '='.
  row.Folder = rest.substr(eq + 1);
  return std::nullopt;
}

}  // namespace

int RunSetupInit(Call& call) {
  ScopedErrPrompter prompter(call.err, true);
  // A present but empty --install is refused like a missing one.
  if (!call.Has("--install") || call.Value("--install").empty()) return call.Usage("--install DIR is required");
  TAppEnv env(AppProgram::Setup);
  std::string error;
  // InitInstallation reports its failure through error, which is printed with the command prefix.
  if (!InitInstallation(env, call.Value("--install"), call.Value("--market"), error)) {
    call.err << call.Prefix() << error << '\n';
    return kFailed;
  }
  if (call.json)
    return call.PrintJson(QJsonObject{{"settings", Q(env.File().string())},
                                      {"installPath", Q(env.InstallPath)},
                                      {"savePath", Q(env.SavePath)},
                                      {"localPath", Q(env.LocalPath)},
                                      {"market", Q(env.SIMUKE)}});
  call.out << "InstallPath=" << env.InstallPath << "\nSavePath=" << env.SavePath << "\nLocalPath=" << env.LocalPath
           << "\nSIMUKE=" << env.SIMUKE << '\n';
  return kOk;
}

int RunSetupFirst(Call& call) {
  ScopedErrPrompter prompter(call.err, true);
  // Comparing the two Has results catches both cases at once: both options given, or neither.
  if (call.Has("--server") == call.Has("--client")) return call.Usage("give one of --server and --client");
  TAppEnv env(AppProgram::Setup);
  TDataSetup data(env);
  // Only the settings-file write failure gets its own message here. A FirstInstallation failure
  // just returns kFailed.
  if (!data.FirstInstallation(call.Has("--server") ? TInstallKind::Server : TInstallKind::Client,
                              call.Value("--folder")))
    return kFailed;
  if (!env.SaveSettings()) {
    call.err << call.Prefix() << "Cannot write file \"" << env.File().string() << "\".\n";
    return kFailed;
  }
  if (call.json) return call.PrintJson(QJsonObject{{"cs", Q(env.CS)}, {"dataPaths", DataPathsJson(env.DataPaths)}});
  call.out << "CS=" << env.CS << '\n';
  PrintDataPaths(call.out, env.DataPaths);
  return kOk;
}

// Builds one form from the current setup, overlays every given option and setting operand, then
// makes a single SaveSetup call. Any bad option returns its usage code before anything is saved.
int RunSetupSave(Call& call) {
  // A question (an old catalogue copy to delete) is answered Yes only with --delete-old.
  ScopedErrPrompter prompter(call.err, !call.Has("--delete-old"));
  TAppEnv env(AppProgram::Setup);
  TSetupOptions options;
  options.dryRun = call.Has("--dry-run");
  TDataSetup data(env, options);
  data.LoadLists();  // a missing list is reported; the check then finds nothing chosen
  TSetupForm form = data.ShowSettings();
  const auto text = [&](const char* option, std::string& into) {
    if (call.Has(option)) into = call.Value(option);
  };
  if (call.Has("--kind")) {
    const std::string kind = call.Value("--kind");
    if (kind != "S" && kind != "C") return call.BadOption("--kind");
    form.CS = kind;
  }
  text("--save-path", form.SavePath);
  text("--local-path", form.LocalPath);
  // The comma sets both fields. The --no-bulletin check comes after, so it wins when both options
  // are given.
  if (call.Has("--bulletin-dir")) form.Bulletin = true, form.BulletinDir = call.Value("--bulletin-dir");
  if (call.Has("--no-bulletin")) form.Bulletin = false;
  if (call.Has("--backup-dir")) form.Backup = true, form.BackupDir = call.Value("--backup-dir");
  if (call.Has("--no-backup")) form.Backup = false;
  if (call.Has("--paper-size")) {
    const std::string v = call.Value("--paper-size");
    // -1 marks "not found". The value may match either a name or a numeric code; for example,
    // "--paper-size 4" matches the entry whose code is 4.
    form.PaperSize = -1;
    for (const TPaperSize& p : PaperSizes())
      if (v == p.Name || v == std::to_string(p.Code)) form.PaperSize = p.Code;
    if (form.PaperSize < 0) return call.BadOption("--paper-size");
  }
  if (call.Has("--rl-type")) {
    const std::string v = call.Value("--rl-type");
    if (v != "B" && v != "O") return call.BadOption("--rl-type");
    form.RLType = v;
  }
  // Rows apply in order, so a later --row with the same N replaces the earlier one.
  for (const std::string& row : call.Values("--row"))
    if (const std::optional<int> rc = ApplyRow(call, row, form)) return *rc;
  if (call.Has("--external")) form.External = true;
  if (call.Has("--no-external")) form.External = false;
  text("--alias", form.Alias);
  text("--user", form.User);
  // A separate TDataSetting on the same env supplies the LinkageKinds that the Renkei operand is
  // checked against.
  TDataSetting setting(env);
  setting.LoadLists();
  for (const std::string& operand : call.operands)
    if (const std::optional<int> rc = ApplySettingOperand(call, setting, operand, form.Setting)) return *rc;

  const TSaveResult r = data.SaveSetup(form);
  if (call.json) {
    QJsonObject o{{"ok", r.ok},
                  {"dryRun", call.Has("--dry-run")},
                  {"message", Q(r.failure)},
                  {"noStorage", r.noStorage},
                  {"moved", r.moved},
                  {"moveFailed", r.moveFailed},
                  {"localPath", Q(call.Has("--dry-run") ? form.LocalPath : env.LocalPath)},
                  {"dataPaths", DataPathsJson(r.dataPaths)},
                  {"createdTables", Strings(r.createdTables)},
                  {"deleted", Strings(r.deleted)},
                  {"notDeleted", Strings(r.notDeleted)}};
    call.PrintJson(o);
    return r.ok ? kOk : kFailed;
  }
  // On failure the text form returns kFailed without printing r.failure, which only JSON carries,
  // as "message".
  if (!r.ok) return kFailed;
  // A dry run skips the env values but still lists the resulting data paths.
  if (!call.Has("--dry-run"))
    call.out << "CS=" << env.CS << "\nSavePath=" << env.SavePath << "\nLocalPath=" << env.LocalPath << '\n';
  PrintDataPaths(call.out, r.dataPaths);
  for (const auto& d : r.deleted) call.out << "deleted " << d.string() << '\n';
  return kOk;
}

}  // namespace tarvo::cli
