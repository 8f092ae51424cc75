// tarvo central ...: the maintenance tool's central master database (catmaint in central mode)
// from the command line, over the same modules: its connection, and the schema of the central
// tables.
#include "cli/call.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/languagechoice.h"
#include "db/schema_central.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"
#include "platform/qtext.h"

namespace tarvo::cli {

namespace {

using namespace tarvo::maint;

// The settings, the common module and the central module, as catmaint makes them in central mode.
struct CentralSession {
  // The settings file is loaded as common is built; the language is chosen only when an install
  // path is set.
  explicit CentralSession(const Call& call)
      : env(AppProgram::Maint), common(env, MaintSettings::Load(MaintSettingsFile())), central(common), call(call) {
    if (!env.InstallPath.empty()) ChooseLanguage(locale, env);
    // The module's messages come back as LastError() and are said here, once (no log is open).
    common.Unattended = true;
  }
  // false (with the message on err) outside central mode.
  bool CentralMode() const {
    // Central mode comes from the settings; any other mode is refused with a message naming the
    // settings file.
    if (common.Mode() == DbMode::Central) return true;
    call.err << call.Prefix() << "the central database is used in central mode only (\"SETUP\"/\"DB\" of "
             << MaintSettingsFile().string() << " is not \"REMOTE\")\n";
    return false;
  }
  // The module's message as the command's failure: on err, and in the JSON object with --json.
  int Failed() const {
    // With --json the failure is also printed as an object, so the message appears both there and
    // on err.
    if (call.json) call.PrintJson(QJsonObject{{"ok", false}, {"message", Q(central.LastError())}});
    call.err << call.Prefix() << central.LastError() << '\n';
    return kFailed;
  }

  // Members are initialised in this order, not in the order of the initialiser list, so env must
  // stay before common and common before central.
  TAppEnv env;
  TDataModule1 common;
  TDataModule2 central;
  TAppLocale locale;
  const Call& call;
};

QJsonArray Strings(const std::vector<std::string>& list) {
  QJsonArray a;
  for (const auto& s : list) a.append(Q(s));
  return a;
}

}  // namespace

int RunCentralPing(Call& call) {
  CentralSession s(call);
  if (!s.CentralMode()) return kFailed;
  // A connection that does not open, or a server that reports no version, fails with the module's
  // last error.
  if (!s.central.Open(false)) return s.Failed();
  const std::string version = s.central.ServerVersion();
  if (version.empty()) return s.Failed();
  if (call.json)
    return call.PrintJson(QJsonObject{{"ok", true}, {"schema", Q(s.central.Schema())}, {"server", Q(version)}});
  call.out << "schema=" << s.central.Schema() << '\n' << "server=" << version << '\n';
  return kOk;
}

int RunCentralSchema(Call& call) {
  const bool create = call.Has("--create"), check = call.Has("--check");
  if (create && check) return call.Usage("--create already checks; give one of --create and --check");
  if (!create && !check) {
    // The layouts themselves: no database needed.
    QJsonArray tables;
    // With neither flag the table layouts are printed straight from their definitions.
    for (const auto& t : db::centralTableDefs()) {
      QJsonArray columns;
      for (const auto& c : t.columns) columns.append(QJsonObject{{"name", Q(c.name)}, {"type", Q(c.sqlType())}});
      tables.append(QJsonObject{{"name", Q(t.name)},
                                {"prefixed", t.prefixed},
                                {"readOnly", t.readOnly},
                                {"description", Q(t.description)},
                                {"columns", columns},
                                {"key", Strings(t.key)}});
    }
    if (call.json) return call.PrintJson(tables);
    for (const auto& t : db::centralTableDefs()) {
      call.out << t.name << (t.prefixed ? " (prefixed)" : "") << (t.readOnly ? " (read only)" : "") << ": "
               << t.description << '\n';
      for (const auto& c : t.columns) call.out << "  " << c.name << ' ' << c.sqlType() << '\n';
      call.out << "  key (";
      for (std::size_t i = 0; i < t.key.size(); ++i) call.out << (i ? ", " : "") << t.key[i];
      call.out << ")\n";
    }
    return kOk;
  }
  CentralSession s(call);
  if (!s.CentralMode()) return kFailed;
  std::vector<std::string> created;
  // Tables created go into created; after a successful create the check runs, so --create also
  // reports any table that still differs.
  if (create && !s.central.CreateSchema(&created)) return s.Failed();
  const std::optional<std::vector<std::string>> differences = s.central.CheckSchema();
  if (!differences) return s.Failed();
  // Any difference makes the command fail; in text mode each difference goes to err.
  const bool ok = differences->empty();
  if (call.json) {
    QJsonObject o{{"ok", ok}, {"schema", Q(s.central.Schema())}, {"differences", Strings(*differences)}};
    if (create) o.insert("created", Strings(created));
    call.PrintJson(o);
  } else {
    for (const auto& t : created) call.out << "created " << t << '\n';
    for (const auto& d : *differences) call.err << call.Prefix() << d << '\n';
    if (ok) call.out << "schema " << s.central.Schema() << ": every central table agrees with its layout\n";
  }
  return ok ? kOk : kFailed;
}

namespace {

// The table of a code operand; nullopt after the usage was said.
std::optional<CentralTableChoice> CentralTableOperand(const Call& call) {
  // An unknown code writes the usage message and yields nullopt, and callers then return kUsage
  // without opening a session.
  const auto t = CentralTableOfCode(call.operands.at(0));
  if (!t) call.Usage("\"" + call.operands.at(0) + "\" is not PCR, BRT, BRT_S, BRT_P, MEM, PRC or USR");
  return t;
}

// The SLOT=VALUE operands after CODE FILE into the condition slots; false after the usage was said.
bool ReadSlots(const Call& call, TDataModule1& c) {
  // Earlier conditions are cleared, so only the slots given here hold values.
  c.ClearConditions();
  for (std::size_t i = 2; i < call.operands.size(); ++i) {
    const std::string& op = call.operands[i];
    const auto eq = op.find('=');
    // For example, 3=ABC sets slot 3 to ABC and 5= sets slot 5 to empty, while 0=x, 17=x or a word
    // without = is a usage error.
    const auto slot = eq == std::string::npos ? std::nullopt : ParseInt32(op.substr(0, eq));
    if (!slot || *slot < 1 || *slot > 16) {
      call.Usage("\"" + op + "\" is not SLOT=VALUE (slot 1 to 16)");
      return false;
    }
    c.Condition(*slot) = op.substr(eq + 1);
  }
  return true;
}

// 1 is done, 0 is cancelled and any other result is failed, as Export and Import return them.
const char* ResultName(int r) { return r == 1 ? "done" : r == 0 ? "cancelled" : "failed"; }

}  // namespace

int RunCentralExport(Call& call) {
  const auto t = CentralTableOperand(call);
  if (!t) return kUsage;
  CentralSession s(call);
  if (!s.CentralMode()) return kFailed;
  TDataModule1& c = s.common;
  if (!ReadSlots(call, c)) return kUsage;
  c.AllData = call.Has("--all");
  c.TargetFile = call.operands.at(1);
  // Without a configured log folder, logs go beside the target file, e.g. out/pcr.csv logs to the
  // absolute path of out.
  if (c.LogFolder.empty()) c.LogFolder = std::filesystem::absolute(c.TargetFile).parent_path();
  // The cancel flag is cleared before each run, so an earlier request cannot stop this one.
  c.CancelRequested = false;
  const int r = s.central.Export(t->table, t->kind);
  // The comma operator prints the JSON, drops PrintJson's result and returns kOk only when r is 1.
  if (call.json)
    return call.PrintJson(QJsonObject{{"result", ResultName(r)},
                                      {"file", Q(c.TargetFile.string())},
                                      {"errorFile", Q(s.central.LastErrorFile().string())},
                                      {"conversionErrors", s.central.LastConversionErrors()},
                                      {"message", Q(r == 1 ? std::string() : s.central.LastError())}}),
           r == 1 ? kOk : kFailed;
  if (r != 1) {
    // A result other than done with no error text is reported as a cancelled export.
    call.err << call.Prefix() << (s.central.LastError().empty() ? "export cancelled" : s.central.LastError()) << '\n';
    return kFailed;
  }
  call.out << c.TargetFile.string() << '\n';
  return kOk;
}

int RunCentralImport(Call& call) {
  const auto t = CentralTableOperand(call);
  if (!t) return kUsage;
  CentralSession s(call);
  if (!s.CentralMode()) return kFailed;
  TDataModule1& c = s.common;
  if (!ReadSlots(call, c)) return kUsage;
  // The questions (a bad line, the replace of a whole table) are said on the error output and
  // answered Yes with --yes, else No.
  c.Unattended = false;
  // Unattended was set for the session; it is turned off just above so the import's questions
  // reach this prompter.
  ScopedErrPrompter prompter(call.err, !call.Has("--yes"));
  // Replace mode is the default; --update switches it off.
  c.ReplaceMode = !call.Has("--update");
  c.TargetFile = call.operands.at(1);
  // The log is opened before the import and closed after it, whatever the result.
  if (call.Has("--log")) {
    c.LogFileName = call.Value("--log");
    std::string error;
    if (!c.OpenLog(&error)) {
      call.err << call.Prefix() << c.LogFileName.string() << ": " << error << '\n';
      return kFailed;
    }
  }
  c.CancelRequested = false;
  const int r = s.central.Import(t->table, t->kind);
  c.CloseLog();
  const CentralCounts& n = s.central.LastCounts();
  // Same comma form as in export: the counts are printed and the exit code follows r.
  if (call.json)
    return call.PrintJson(QJsonObject{{"result", ResultName(r)},
                                      {"lines", n.lines},
                                      {"added", n.added},
                                      {"updated", n.updated},
                                      {"skipped", n.skipped},
                                      {"message", Q(r == 1 ? std::string() : s.central.LastError())}}),
           r == 1 ? kOk : kFailed;
  if (r != 1) {
    call.err << call.Prefix() << "import " << ResultName(r) << "; the table is unchanged\n";
    return kFailed;
  }
  call.out << "lines " << n.lines << ", added " << n.added << ", updated " << n.updated << ", skipped " << n.skipped
           << '\n';
  return kOk;
}

int RunCentralPublish(Call& call) {
  // --country and --to are required; --codepage may be left empty and is passed as it is.
  if (call.Value("--country").empty()) return call.Usage("--country C is missing");
  if (call.Value("--to").empty()) return call.Usage("--to DIR is missing");
  CentralSession s(call);
  if (!s.CentralMode()) return kFailed;
  const int r = s.central.Publish(call.Value("--country"), call.Value("--to"), call.Value("--codepage"));
  // Any result other than 1, cancelled included, fails with the module's last error.
  if (r != 1) return s.Failed();
  QJsonArray files;
  for (const auto& f : s.central.LastFiles()) files.append(Q(f.string()));
  if (call.json) return call.PrintJson(QJsonObject{{"ok", true}, {"files", files}});
  // The files written by the publish run are listed one per line.
  for (const auto& f : s.central.LastFiles()) call.out << f.string() << '\n';
  return kOk;
}

}  // namespace tarvo::cli
