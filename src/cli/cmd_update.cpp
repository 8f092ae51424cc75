// tarvo update cd | restart: the updater's two jobs without its window, as binupdate runs them.
#include "cli/call.h"

#include "common/appenv.h"
#include "common/localdata.h"
#include "platform/qtext.h"
#include "update/tdataupdate.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <ostream>

namespace tarvo::cli {

namespace {

// Each string becomes a JSON string through Q, in the list's order.
QJsonArray Strings(const std::vector<std::string>& list) {
  QJsonArray a;
  for (const std::string& s : list) a.append(Q(s));
  return a;
}

QJsonObject TableJson(const TUpdateTable& t) {
  // The counts are widened to qint64 so QJsonValue takes them whatever their own integer type.
  return {{"table", Q(t.table)},
          {"action", Q(t.action)},
          {"differences", Strings(t.differences)},
          {"carried", qint64(t.carried)},
          {"changed", qint64(t.changed)},
          {"removed", qint64(t.removed)},
          {"replaced", qint64(t.replaced)},
          {"appended", qint64(t.appended)}};
}

}  // namespace

// Runs the CD update on the first operand. operands.at throws when there is none. The flags
// --first-install and --dry-run pass straight to RunCd. The exit code follows r.ok alone, in both
// output modes.
int RunUpdateCd(Call& call) {
  TAppEnv env(AppProgram::Update);
  // The command runs as the updater does: the local data in its hold, which the restructure
  // makes exclusive.
  HoldLocalData(env.LocalPath);
  // The prompter exists before TDataUpdate is built and lives until the function returns, so it is
  // in place for everything RunCd does.
  const ScopedErrPrompter prompter(call.err, true);
  TDataUpdate update(env);
  const TUpdateResult r = update.RunCd(call.operands.at(0), call.Has("--first-install"), call.Has("--dry-run"));
  if (call.json) {
    QJsonArray steps, tables;
    for (const TUpdateStep& s : r.steps)
      steps.append(QJsonObject{{"step", Q(s.name)}, {"ok", s.ok}, {"skipped", s.skipped}, {"detail", Q(s.detail)}});
    for (const TUpdateTable& t : r.tables) tables.append(TableJson(t));
    // PrintJson's own result is discarded here; the exit code still comes from r.ok below.
    call.PrintJson(QJsonObject{{"ok", r.ok},
                               {"dryRun", call.Has("--dry-run")},
                               {"steps", steps},
                               {"vinField", Q(r.vinField)},
                               {"vinFieldWritten", r.vinFieldWritten},
                               {"tables", tables},
                               {"staged", Strings(r.staged)},
                               {"message", Q(r.message)}});
  } else {
    for (const TUpdateStep& s : r.steps)
      call.out << s.name << ": " << (s.skipped ? "skipped" : s.ok ? "done" : "failed") << '\n';
    if (r.vinFieldWritten) call.out << "VIN_FIELD=" << r.vinField << '\n';
    for (const TUpdateTable& t : r.tables) {
      call.out << "  " << t.table << ": " << t.action;
      // Only the actions "rebuilt" and "merged" carry counts; any other action prints just its
      // name.
      if (t.action == "rebuilt") call.out << ", " << t.carried << " rows carried";
      if (t.action == "merged")
        call.out << ", " << t.changed << " changed, " << t.removed << " removed, " << t.replaced << " replaced, "
                 << t.appended << " appended";
      call.out << '\n';
      // Each table's differences follow its line, indented one level deeper.
      for (const std::string& d : t.differences) call.out << "    " << d << '\n';
    }
    for (const std::string& s : r.staged) call.out << "  staged " << s << '\n';
  }
  return r.ok ? kOk : kFailed;
}

// Installs what the first operand names and, unless --no-start is given, asks RunRestart to start
// the program afterwards.
int RunUpdateRestart(Call& call) {
  TAppEnv env(AppProgram::Update);
  const ScopedErrPrompter prompter(call.err, true);
  TDataUpdate update(env);
  const TRestartResult r = update.RunRestart(call.operands.at(0), !call.Has("--no-start"));
  if (call.json) {
    call.PrintJson(QJsonObject{{"ok", r.ok},
                               {"callerEnded", r.callerEnded},
                               {"installed", Strings(r.installed)},
                               {"started", r.started},
                               {"message", Q(r.message)}});
  } else {
    for (const std::string& f : r.installed) call.out << "installed " << f << '\n';
    // In plain mode a success prints only the installed files; a failure adds the message, with
    // the call's prefix, on the error stream.
    if (!r.ok) call.err << call.Prefix() << r.message << '\n';
  }
  // Success needs r.ok and, without --no-start, also r.started. For example, ok with started false
  // and no --no-start gives kFailed.
  return r.ok && (call.Has("--no-start") || r.started) ? kOk : kFailed;
}

}  // namespace tarvo::cli
