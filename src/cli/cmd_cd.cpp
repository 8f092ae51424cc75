// tarvo cd scan | plan | import | register: the catalogue CDs in the drives, what an import of one
// would do, the import itself and the local CD register, as the data set-up dialog sees them.
#include "cli/call.h"

#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/prompter.h"
#include "platform/qtext.h"
#include "platform/system.h"
#include "viewer/datasetup/tdatacdimport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

namespace fs = std::filesystem;

// Returns true when LocalPath is set; otherwise it says which settings file lacks it and returns
// false, and callers then fail with no further message.
bool NeedLocalPath(const Call& call, const TAppEnv& env) {
  if (!env.LocalPath.empty()) return true;
  call.err << call.Prefix() << "LocalPath is not set in " << env.File().string() << '\n';
  return false;
}

TCdImportHooks Hooks(const Call& call) {
  TCdImportHooks h;
  for (const std::string& r : call.Values("--root")) h.extraRoots.emplace_back(r);
  // --no-overwrite is looked at last, so with both flags it wins; import rejects that pair, while
  // scan and plan do not.
  if (call.Has("--overwrite")) h.overwrite = true;
  if (call.Has("--no-overwrite")) h.overwrite = false;
  // The progress line is drawn only for a terminal and without --json; the carriage return and
  // erase-line escape put each status over the last one on the same line.
  if (!call.json && platform::StandardErrorIsTerminal()) {
    // The stream is kept by address, so the hooks must not outlive the Call.
    std::ostream* err = &call.err;
    h.progress = [err](const std::string& status) {
      *err << "\r\033[K" << status << std::flush;
      return true;
    };
  }
  return h;
}

// The steering side leads the id only when withSide is set: side R, kind K and number 12 give
// RK12, or K12 without the side.
std::string IdOf(const TCdVersion& v, bool withSide) { return (withSide ? v.side : "") + v.kind + v.number; }

QJsonObject VersionJson(const TCdVersion& v) {
  return {{"side", Q(v.side)},
          {"kind", Q(v.kind)},
          {"number", Q(v.number)},
          {"version", Q(v.version)},
          {"month", Q(v.month)}};
}

}  // namespace

int RunCdScan(Call& call) {
  const TAppEnv env(AppProgram::Viewer);
  TCdImportHooks hooks = Hooks(call);
  // Scanning draws no progress line, whatever Hooks chose.
  hooks.progress = {};
  const TDataCdImport module(env, hooks);
  // The side is part of the identifier only when RLType is B.
  const bool withSide = env.RLType == "B";
  QJsonArray rows;
  for (const fs::path& root : module.CandidateRoots()) {
    const TCdVersionRead v = ReadCdVersion(root);
    QJsonObject row{{"root", Q(root.string())}, {"found", v.found}};
    std::string line = root.string() + "  ";
    // Each root ends in one of three cases: nothing found, a version file with a problem, or a
    // valid CD whose registration and data folder are looked up.
    if (!v.found) {
      line += "(no CD)";
    } else if (!v.valid()) {
      row["problem"] = Q(v.problem);
      line += "BTCEVER.DAT: " + v.problem;
    } else {
      const std::string id = IdOf(v.version, withSide);
      const auto parsed = ParseCdId(id, withSide);
      // The registered version is asked for only when the id parses; otherwise the CD counts as
      // not registered.
      const auto installed = parsed ? module.InstalledVersion(*parsed) : std::nullopt;
      const auto folder = env.DataPathOf(id);
      row["id"] = Q(id);
      row["cd"] = VersionJson(v.version);
      // A missing registration or folder becomes JSON null rather than an empty string.
      row["registered"] = installed ? QJsonValue(Q(*installed)) : QJsonValue();
      row["folder"] = folder ? QJsonValue(Q(*folder)) : QJsonValue();
      line += id + " version " + v.version.version + " " + v.version.month +
              (installed ? "  registered " + *installed : "  not registered") +
              (folder ? "  -> " + *folder : "  (no DataPath)");
    }
    rows.append(row);
    // Text lines are written as each root is read; JSON waits until all roots are done.
    if (!call.json) call.out << line << '\n';
  }
  if (call.json) call.PrintJson(rows);
  return kOk;
}

int RunCdPlan(Call& call) {
  const TAppEnv env(AppProgram::Viewer);
  const std::string id = call.operands.at(0);
  TCdImportHooks hooks = Hooks(call);
  hooks.progress = {};
  const TDataCdImport module(env, hooks);
  std::optional<TFoundCd> found;
  // The first candidate root holding this CD stops the search.
  for (const fs::path& root : module.CandidateRoots())
    if ((found = module.CdIn(root, id))) break;
  if (!found) {
    call.err << call.Prefix() << "no CD " << id << " with a valid BTCEVER.DAT in the CD drives or --root folders\n";
    return kFailed;
  }
  // The found CD's overwrite flag comes from --overwrite alone.
  found->overwrite = call.Has("--overwrite");
  const TCdPlan plan = module.Plan(id, *found);
  QJsonArray folders;
  // Folder kind 2 is shown as the image folder, any other kind as a catalogue folder.
  for (const TCdFolderChange& f : plan.folders)
    folders.append(QJsonObject{{"kind", Q(f.folderKind == "2" ? std::string("image") : std::string("catalogue"))},
                               {"name", Q(f.name)},
                               {"change", Q(std::string(FolderChangeName(f.change)))}});
  if (call.json) {
    call.PrintJson(QJsonObject{{"id", Q(id)},
                               {"cdRoot", Q(plan.cdRoot.string())},
                               {"folder", Q(plan.target.string())},
                               {"cd", VersionJson(plan.cd)},
                               {"registered", plan.installed ? QJsonValue(Q(*plan.installed)) : QJsonValue()},
                               {"mode", Q(std::string(CdCopyModeName(plan.mode)))},
                               {"why", Q(plan.why)},
                               {"refusal", Q(plan.refusal)},
                               {"folders", folders}});
  } else {
    call.out << id << ": " << plan.cdRoot.string() << " -> " << plan.target.string() << '\n'
             << "copy: " << CdCopyModeName(plan.mode) << " (" << plan.why << ")\n";
    for (const TCdFolderChange& f : plan.folders)
      call.out << "  " << FolderChangeName(f.change) << ' ' << (f.folderKind == "2" ? "image/" : "") << f.name << '\n';
  }
  // The plan is printed even when refused; the refusal then goes to err and the command fails.
  if (!plan.refusal.empty()) {
    call.err << call.Prefix() << plan.refusal << '\n';
    return kFailed;
  }
  return kOk;
}

int RunCdImport(Call& call) {
  if (call.Has("--overwrite") && call.Has("--no-overwrite"))
    return call.Usage("--overwrite and --no-overwrite exclude each other");
  const bool supersession = call.Has("--supersession");
  // Either --all or explicit identifiers, not both; with neither, only --supersession may run, and
  // then with an empty id list.
  if (call.Has("--all") && !call.operands.empty()) return call.Usage("give either --all or CD identifiers");
  if (!call.Has("--all") && call.operands.empty() && !supersession)
    return call.Usage("give --all, CD identifiers or --supersession");
  // --supersession, --tp and --password-file come as a set: any one without the others is a usage
  // error.
  if (supersession != call.Has("--tp") || supersession != call.Has("--password-file"))
    return call.Usage("--supersession needs --tp CODE and --password-file FILE");
  TAppEnv env(AppProgram::Viewer);
  if (!NeedLocalPath(call, env)) return kFailed;
  std::vector<std::string> ids = call.operands;
  // --all adds the id of every DataPaths entry.
  if (call.Has("--all"))
    for (const DataPathEntry& e : env.DataPaths) ids.push_back(e.Id);

  // Questions asked during the import are written to err while the prompter is in scope.
  ScopedErrPrompter prompter(call.err, true);
  TDataCdImport module(env, Hooks(call));
  std::string company;
  if (supersession) {
    std::ifstream in(call.Value("--password-file"));
    std::string password;
    // Only the first line of the file is the password; trailing carriage returns and spaces are
    // then dropped, so a file saved with CRLF endings still gives the bare password.
    if (!in || !std::getline(in, password)) {
      call.err << call.Prefix() << "cannot read " << call.Value("--password-file") << '\n';
      return kFailed;
    }
    while (!password.empty() && (password.back() == '\r' || password.back() == ' ')) password.pop_back();
    company = call.Value("--tp");
    // A refused access check ends the command with no message of its own here.
    if (!module.CheckAccess(true, company, password)) return kFailed;
  }
  const TCdImportResult r = module.ImportSelected(ids, company);
  // Clears the last progress line before anything else is written.
  if (!call.json && platform::StandardErrorIsTerminal()) call.err << "\r\033[K" << std::flush;
  if (call.json) {
    QJsonArray imported;
    for (const std::string& id : r.imported) imported.append(Q(id));
    call.PrintJson(QJsonObject{{"ok", r.ok},
                               {"imported", imported},
                               {"failed", Q(r.failedCd)},
                               {"cancelled", r.cancelled},
                               {"restartNeeded", r.restartNeeded},
                               {"message", Q(r.message)}});
  }
  // Without --json only the exit code reports the outcome.
  return r.ok ? kOk : kFailed;
}

int RunCdRegister(Call& call) {
  const TAppEnv env(AppProgram::Viewer);
  if (!NeedLocalPath(call, env)) return kFailed;
  // The local register is opened read-only.
  db::Database local("LocalDB", db::Access::ReadOnly);
  QJsonArray rows;
  // A path that cannot be set or a missing BTCEVER table gives an empty list and still succeeds.
  if (local.setPath(env.LocalPath) && local.tableExists(db::tbl::BTCEVER)) {
    for (const db::Record& r : local.table(db::tbl::BTCEVER).read()) {
      // The id joins side, kind and number, as IdOf does for a CD with the side in use.
      const std::string id = r.text(db::fld::XC26RLKB) + r.text(db::fld::XC26GHKB) + r.text(db::fld::XC26ECDV);
      std::int64_t folders = 0;
      // Without a BTCEMKD table each CD shows zero folders.
      if (local.tableExists(db::tbl::BTCEMKD)) {
        db::Select s;
        s.filter = {"XC26GHKB = ? AND XC26ECDV = ?", {r.text(db::fld::XC26GHKB), r.text(db::fld::XC26ECDV)}};
        // With the steering side in use the folders of each side's CD apart.
        if (!r.text(db::fld::XC26RLKB).empty()) {
          s.filter.where += " AND XC26RLKB = ?";
          s.filter.params.emplace_back(r.text(db::fld::XC26RLKB));
        }
        folders = local.table(db::tbl::BTCEMKD).count(s);
      }
      rows.append(QJsonObject{{"side", Q(r.text(db::fld::XC26RLKB))},
                              {"kind", Q(r.text(db::fld::XC26GHKB))},
                              {"number", Q(r.text(db::fld::XC26ECDV))},
                              {"version", Q(r.text(db::fld::XC26CVER))},
                              {"month", Q(r.text(db::fld::XC26CDDT))},
                              {"folders", static_cast<double>(folders)}});
      if (!call.json)
        call.out << id << "  version " << r.text(db::fld::XC26CVER) << "  " << r.text(db::fld::XC26CDDT) << "  "
                 << folders << " folders\n";
    }
  }
  if (call.json) call.PrintJson(rows);
  return kOk;
}

}  // namespace tarvo::cli
