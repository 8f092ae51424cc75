// tarvo maint ...: the maintenance tool's local master data from the command line, over the same
// modules as catmaint (its settings "CATMAINT.INI" and the settings of the installation).
#include "cli/call.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/languagechoice.h"
#include "common/localdata.h"
#include "maint/maintlines.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule3.h"
#include "platform/qtext.h"
#include "platform/text.h"

namespace tarvo::cli {

namespace {

using namespace tarvo::maint;

// The settings, the common module and, in local mode, the local module, as catmaint makes them.
struct MaintSession {
  // env is declared before common, so it is built first and the common module receives a finished
  // environment. Reordering these members would hand common an unbuilt one.
  explicit MaintSession(const Call& call)
      : env(AppProgram::Maint), common(env, MaintSettings::Load(MaintSettingsFile())), call(call) {
    // HoldLocalData runs for every session, while a language is chosen only when an installation
    // path is set.
    HoldLocalData(env.LocalPath);
    if (!env.InstallPath.empty()) ChooseLanguage(locale, env);
  }
  // The local module; nullptr (with the message on err) in central mode or without the local folder.
  TDataModule3* Local() {
    // In central mode nothing is created, and every caller of Local() then returns kFailed with
    // this message already printed.
    if (common.Mode() == DbMode::Central) {
      call.err << call.Prefix() << "the local data are not maintained in central mode (\"SETUP\"/\"DB\" of "
               << MaintSettingsFile().string() << ")\n";
      return nullptr;
    }
    common.Unattended = true;  // messages go to the log; questions are answered without asking
    // The local module is made once per session and reused on later calls.
    if (!local) local = std::make_unique<TDataModule3>(common);
    // A module that did not open stays made, but each call reports the missing database path and
    // returns nullptr.
    if (!local->IsOpen()) {
      call.err << call.Prefix() << MaintText(msg::kLocal, msg::kNoDbPath) << '\n';
      return nullptr;
    }
    return local.get();
  }
  // Opens the log LOG/<name> anew; false with the message on err.
  bool OpenLog(const std::string& name) {
    // An empty log folder leaves the log file name empty. A negative PrepareLogFolder result or a
    // failed OpenLog both report the name and the error text.
    common.LogFileName = common.LogFolder.empty() ? std::filesystem::path() : common.LogFolder / name;
    std::string error;
    if (common.PrepareLogFolder() < 0 || !common.OpenLog(&error)) {
      call.err << call.Prefix() << "cannot write the log " << common.LogFileName.string() << " " << error << '\n';
      return false;
    }
    return true;
  }

  TAppEnv env;
  TDataModule1 common;
  TAppLocale locale;
  // This stays empty until the first Local() call outside central mode.
  std::unique_ptr<TDataModule3> local;
  // This is held by reference, so the Call must outlive the session.
  const Call& call;
};

// The usage message is printed here and its return value dropped, so callers turn nullopt into
// kUsage themselves.
std::optional<MaintTable> TableOperand(const Call& call, const std::string& code) {
  const auto t = MaintTableOfCode(code);
  if (!t) call.Usage("\"" + code + "\" is not a table code (PCR, BRT_S, BRT_P, MEM, NLI, PPC, CST, HIS)");
  return t;
}

// These are the result codes of the module runs: 1 is done, 0 cancelled, 9 notFound, and anything
// else, such as -1, failed.
const char* ResultName(int r) {
  switch (r) {
    case 1:
      return "done";
    case 0:
      return "cancelled";
    case 9:
      return "notFound";
    default:
      return "failed";
  }
}

// Only 1 counts as success. Cancelled and notFound also return kFailed, and their text goes to the
// error output with the prefix, while the JSON gets "result" in every case.
int Report(const Call& call, int result, QJsonObject json, const std::string& text) {
  json.insert("result", ResultName(result));
  if (call.json)
    call.PrintJson(json);
  else
    (result == 1 ? call.out : call.err) << (result == 1 ? "" : call.Prefix()) << text << '\n';
  return result == 1 ? kOk : kFailed;
}

QString Path(const std::filesystem::path& p) { return Q(p.string()); }

}  // namespace

int RunMaintInfo(Call& call) {
  MaintSession s(call);
  const TDataModule1& c = s.common;
  QJsonArray errors;
  for (const char* e : c.StartErrors()) errors.append(Q(MaintText(msg::kCommon, e)));
  const QJsonObject o{{"mode", c.Mode() == DbMode::Central ? "central" : "local"},
                      {"settingsFile", Path(MaintSettingsFile())},
                      {"importFolder", Q(c.ImportFolder)},
                      {"exportFolder", Q(c.ExportFolder)},
                      {"separator", QString(QChar(c.Settings().Separator))},
                      {"country", Q(c.Country)},
                      {"language", Q(c.Language)},
                      {"destination", Q(c.Destination)},
                      {"group", Q(c.CurrentGroup)},
                      {"backup", Q(c.BackupFlag)},
                      {"backupFolder", Q(c.BackupDir)},
                      {"logFolder", Path(c.LogFolder)},
                      {"startErrors", errors}};
  if (call.json) return call.PrintJson(o);
  // Text output walks the JSON object's keys but skips startErrors, whose array has no string
  // form, and then prints each error on its own startError= line.
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (it.key() == "startErrors") continue;
    call.out << it.key().toStdString() << '=' << it.value().toString().toStdString() << '\n';
  }
  for (const auto& e : errors) call.out << "startError=" << e.toString().toStdString() << '\n';
  return kOk;
}

int RunMaintMenu(Call& call) {
  MaintSession s(call);
  // The rights line is reached through a callback, so it is read only if LayoutMenu calls it, and
  // MenuButtonOffered decides which buttons are offered.
  const MenuLayout layout = LayoutMenu(
      s.common.Mode(), s.common.Destination, [&] { return ReadRightsLine(s.env.LocalPath); }, &MenuButtonOffered);
  QJsonArray buttons;
  for (const MenuPlacement& p : layout.buttons)
    buttons.append(QJsonObject{{"name", MenuButtonName(p.button)},
                               {"caption", Q(MaintText("tarvo::TFormMenu", MenuButtonCaption(p.button)))},
                               {"top", p.top}});
  if (call.json)
    return call.PrintJson(QJsonObject{
        {"buttons", buttons}, {"windowHeight", layout.windowHeight}, {"notAuthorized", layout.notAuthorized}});
  // Text output prints each button as top offset, tab and caption, then the window height, then
  // the not-authorized notice when it applies.
  for (const auto& b : buttons)
    call.out << b.toObject()["top"].toInt() << '\t' << b.toObject()["caption"].toString().toStdString() << '\n';
  call.out << "height\t" << layout.windowHeight << '\n';
  if (layout.notAuthorized) call.out << MaintText(msg::kCommon, msg::kNotAuthorized) << '\n';
  return kOk;
}

int RunMaintSetup(Call& call) {
  MaintSession s(call);
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  std::vector<std::pair<std::string, std::string>> given;
  for (const std::string& op : call.operands) {
    const auto eq = op.find('=');
    // Table names are upper-cased, so "pcr=a.txt" names PCR. The file part is trimmed and must not
    // be empty, and a table not among SetupRows is a usage error.
    const std::string table = platform::UpperAscii(op.substr(0, eq == std::string::npos ? op.size() : eq));
    const bool known =
        std::any_of(SetupRows().begin(), SetupRows().end(), [&](const SetupRow& r) { return table == r.table; });
    if (eq == std::string::npos || !known || platform::Trim(op.substr(eq + 1)).empty())
      return call.Usage("\"" + op + "\" is not TABLE=FILE with a table of the set-up");
    given.emplace_back(table, std::string(platform::Trim(op.substr(eq + 1))));
  }
  // In the order of the set-up screen's rows, whatever the order of the operands.
  std::vector<TWorkItem> items;
  // Items follow the order of SetupRows. A table given twice yields two items, in the order the
  // operands gave them.
  for (const SetupRow& row : SetupRows())
    for (const auto& [table, file] : given)
      if (table == row.table) items.push_back({row.table, MakeImportBase(file, row.keepSuffix)});
  // env.Group is saved before the run and put back afterwards, whatever RunLogged leaves in it.
  const std::string group = s.env.Group;
  const int result = local->RunLogged("D", items, {});
  s.env.Group = group;
  // The log reported is the file name the run left in the common module.
  const std::filesystem::path log = s.common.LogFileName;
  return Report(call, result, QJsonObject{{"log", Path(log)}}, "log: " + log.string());
}

int RunMaintUnattended(Call& call) {
  // The letter is upper-cased, so "a" and "b" are accepted as well, and A passes "A" to the import
  // while B passes "D".
  const std::string which = platform::UpperAscii(call.operands.at(0));
  if (which != "A" && which != "B") return call.Usage("\"" + call.operands[0] + "\" is neither A nor B");
  MaintSession s(call);
  // Every start error is printed and the run refused before the local module is made.
  if (!s.common.StartErrors().empty()) {
    for (const char* e : s.common.StartErrors()) call.err << call.Prefix() << MaintText(msg::kCommon, e) << '\n';
    return kFailed;
  }
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  const int result = local->UnattendedImport(which == "A" ? "A" : "D");
  return Report(call, result, QJsonObject{{"log", Path(s.common.LogFileName)}},
                "log: " + s.common.LogFileName.string());
}

int RunMaintExport(Call& call) {
  const auto table = TableOperand(call, call.operands.at(0));
  if (!table) return kUsage;
  MaintSession s(call);
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  TDataModule1& c = s.common;
  c.Unattended = false;  // a failure's message goes to the error output (no log is open)
  // Conditions from earlier use are cleared, so only this call's SLOT=VALUE operands apply.
  c.ClearConditions();
  // Operands after TABLE and FILE are conditions: "3=ABC" sets condition 3 to "ABC". The value may
  // be empty, but the slot must be 1 to 16.
  for (std::size_t i = 2; i < call.operands.size(); ++i) {
    const std::string& op = call.operands[i];
    const auto eq = op.find('=');
    const auto slot = eq == std::string::npos ? std::nullopt : ParseInt32(op.substr(0, eq));
    if (!slot || *slot < 1 || *slot > 16) return call.Usage("\"" + op + "\" is not SLOT=VALUE (slot 1 to 16)");
    c.Condition(*slot) = op.substr(eq + 1);
  }
  // With no condition operands, AllData is set, and any condition turns it off.
  c.AllData = call.operands.size() <= 2;
  // For tables that are not per language, the file name keeps its suffix.
  c.TargetFile = MakeImportBase(call.operands.at(1), !PerLanguage(*table));
  c.CancelRequested = false;
  const int result = local->Export(*table);
  QJsonArray files;
  for (const auto& f : local->LastFiles()) files.append(Path(f));
  std::string text;
  for (const auto& f : local->LastFiles()) text += (text.empty() ? "" : "\n") + f.string();
  // The text is the written files one per line, replaced by the not-found message for 9 or "export
  // failed" for -1.
  if (result == 9) text = MaintText("tarvo::TDlgLocalExport", "The data to be exported was not found.");
  if (result == -1) text = "export failed";
  return Report(call, result, QJsonObject{{"files", files}}, text);
}

int RunMaintImport(Call& call) {
  const auto table = TableOperand(call, call.operands.at(0));
  if (!table) return kUsage;
  MaintSession s(call);
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  TDataModule1& c = s.common;
  // The log name takes the first three characters of the table code, so BRT_S and BRT_P both log
  // to BTCEBRT.log and PCR logs to BTCEPCR.log.
  if (!s.OpenLog("BTCE" + std::string(MaintTableCode(*table)).substr(0, 3) + ".log")) return kFailed;
  c.TargetFile = MakeImportBase(call.operands.at(1), !PerLanguage(*table));
  const bool backup = !call.Has("--no-backup");
  if (backup) {
    // The backup goes to --backup, or else to the configured BackupDir. A failed backup closes the
    // log and reports -1 without importing.
    c.BackupFolder = call.Has("--backup") ? call.Value("--backup") : c.BackupDir;
    if (local->BackupTable(*table) < 0) {
      c.CloseLog();
      return Report(call, -1, {{"log", Path(c.LogFileName)}}, "backup failed; log: " + c.LogFileName.string());
    }
  }
  // Without --update the import runs in replace mode.
  c.ReplaceMode = !call.Has("--update");
  c.CancelRequested = false;
  const int result = local->Import(*table);
  // The table is packed only after a successful import. Any other result restores the backup just
  // taken, unless --no-backup skipped it.
  if (result == 1) {
    local->PackAndLog(*table);
  } else if (backup) {
    local->RestoreTable(*table);
  }
  // The log is closed before reporting, and the counts are reported whatever the result.
  c.CloseLog();
  const TImportCounts& n = local->LastCounts();
  return Report(call, result,
                QJsonObject{{"log", Path(c.LogFileName)},
                            {"lines", n.lines},
                            {"added", n.added},
                            {"updated", n.updated},
                            {"skipped", n.skipped}},
                "lines " + std::to_string(n.lines) + ", added " + std::to_string(n.added) + ", updated " +
                    std::to_string(n.updated) + ", skipped " + std::to_string(n.skipped) +
                    "; log: " + c.LogFileName.string());
}

namespace {

int BackupOrRestore(Call& call, bool backup) {
  const auto table = TableOperand(call, call.operands.at(0));
  if (!table) return kUsage;
  const char* option = backup ? "--to" : "--from";
  // A missing or empty --to or --from is refused before the session is made.
  if (call.Value(option).empty()) return call.Usage(std::string(option) + " DIR is missing");
  MaintSession s(call);
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  if (!s.OpenLog(backup ? "BTCE_BACKUP.log" : "BTCE_RESTORE.log")) return kFailed;
  s.common.BackupFolder = call.Value(option);
  const int r = backup ? local->BackupTable(*table) : local->RestoreEarlierBackup(*table);
  s.common.CloseLog();
  // Any result other than 1 is reported as -1. A result of 0 adds the note that the folder holds
  // no backup of the table.
  return Report(call, r == 1 ? 1 : -1, QJsonObject{{"log", Path(s.common.LogFileName)}},
                (r == 1 ? "" : std::string(r == 0 ? "no backup of the table in the folder; " : "failed; ")) +
                    "log: " + s.common.LogFileName.string());
}

}  // namespace

int RunMaintBackup(Call& call) { return BackupOrRestore(call, true); }
int RunMaintRestore(Call& call) { return BackupOrRestore(call, false); }

int RunMaintPack(Call& call) {
  const auto table = TableOperand(call, call.operands.at(0));
  if (!table) return kUsage;
  MaintSession s(call);
  TDataModule3* local = s.Local();
  if (!local) return kFailed;
  // An exception from PackTable is reported as failed, with its text in the JSON "message" and in
  // the text output.
  try {
    local->PackTable(*table);
  } catch (const std::exception& e) {
    return Report(call, -1, QJsonObject{{"message", e.what()}}, e.what());
  }
  // The success text is built from the log time and the table name.
  return Report(call, 1, QJsonObject{{"table", MaintTableName(*table)}},
                MaintText(msg::kLocal, msg::kPacked, {LogTime(), MaintTableName(*table)}));
}

}  // namespace tarvo::cli
