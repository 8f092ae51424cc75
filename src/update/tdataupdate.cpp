/*
 * Carries out the update program's work in one of two modes chosen from its arguments. In CD mode
 * RunCd drives a CdJob through three steps: the VIN field setting, the local database tables
 * (server installs only) and the program files staged into the Work folder. It stops at the first
 * failure and records every step, table and copied file in a TUpdateResult. In restart mode
 * RunRestart waits for the calling program to end, copies the staged files into BIN through a
 * temporary copy and rename, removes Work once all are in, and starts the caller again. The
 * staging marker links the two: Programs writes it last, and RunRestart installs only when it is
 * present. With dryRun the job checks and records without writing.
 */
#include "update/tdataupdate.h"

#include "common/instancelock.h"
#include "common/localdata.h"
#include "common/messages.h"
#include "db/leftovers.h"
#include "db/names.h"
#include "db/restructure.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "platform/text.h"
#include "update/updatemessages.h"
#include "viewer/datasetup/tdatacdimport.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace tarvo {

namespace fs = std::filesystem;
using namespace updatemsg;

namespace {

// The programs staged from the CD's program folder, each with its resource modules (the name
// with ".*" appended): the five programs, the files whose names begin with "Vantra" and the
// command line. The updater itself is copied by the CD import.
const char* const kProgramPatterns[] = {"partview", "catsetup", "Vantra*", "catmaint", "linkfmt", "dmsbridge", "tarvo"};

std::string Upper(std::string s) { return platform::UpperAscii(s); }

// Case-insensitive: "APP.Exe" gives true; a name shorter than four characters gives false.
bool EndsWithExe(const std::string& s) { return s.size() >= 4 && Upper(s.substr(s.size() - 4)) == ".EXE"; }

// A folder value with a drive letter counts as not set.
bool FolderSet(const std::string& folder) {
  // "C:\Data" gives false, "" gives false, and "/srv/data" gives true.
  return !folder.empty() &&
         !(folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0])));
}

// Copies one file through a temporary copy beside the target and a rename, keeping the source's
// permission bits (run bits included) plus owner read and write.
bool CopyReplacing(const fs::path& from, const fs::path& to, std::string& error) {
  // The temporary name ".<name>.tmp<pid>" sits in the target's folder, so the rename stays within
  // one file system, and the process id keeps two runs apart. The file is synced before the rename
  // so only complete content appears under the target name. On any failure the temporary copy is
  // removed and the target is left as it was.
  std::error_code ec;
  const fs::path temp =
      to.parent_path() / ("." + to.filename().string() + ".tmp" + std::to_string(platform::ProcessId()));
  if (!platform::CopyFileOverwrite(from, temp, &error)) {
    fs::remove(temp, ec);
    return false;
  }
  if (!platform::SyncFile(temp, &error)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, to, ec);
  if (ec) {
    error = to.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  // The folder is synced so the renamed entry itself is written to disk.
  platform::SyncFolder(to.parent_path());
  return true;
}

}  // namespace

// Restart when the first argument ends in ".exe" or is a regular file with any run bit set;
// otherwise CD. For example, an executable "/opt/bin/partview" gives Restart and a CD folder gives
// Cd. Errors go to ec, so a path that does not exist gives Cd.
UpdateMode DecideUpdateMode(const std::vector<std::string>& args) {
  if (args.empty()) return UpdateMode::NoArguments;
  const std::string& a = args[0];
  if (EndsWithExe(a)) return UpdateMode::Restart;
  std::error_code ec;
  const fs::perms runBits = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if (fs::is_regular_file(a, ec) && (fs::status(a, ec).permissions() & runBits) != fs::perms::none)
    return UpdateMode::Restart;
  return UpdateMode::Cd;
}

// True only when a second argument is exactly "-1"; the first argument is the mode's own.
bool IsFirstInstall(const std::vector<std::string>& args) { return args.size() > 1 && args[1] == "-1"; }

TDataUpdate::TDataUpdate(TAppEnv& env, TUpdateHooks hooks) : env_(env), hooks_(std::move(hooks)) {}

// The status hook is optional; events are processed even without one.
void TDataUpdate::Status(const std::string& text) const {
  if (hooks_.status) hooks_.status(text);
  // Pending window messages run, so the window repaints.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Both folders are empty when InstallPath is unset, which RunRestart checks before looking for
// staged files.
fs::path TDataUpdate::ProgramFolder() const {
  return env_.InstallPath.empty() ? fs::path() : fs::path(env_.InstallPath) / "BIN";
}
fs::path TDataUpdate::WorkFolder() const {
  return env_.InstallPath.empty() ? fs::path() : fs::path(env_.InstallPath) / "Work";
}

// ---- CD mode ------------------------------------------------------------------------------------

class TDataUpdate::CdJob {
public:
  // Folders are found case-insensitively. When missing they fall back to the exact names, so later
  // checks fail and report that path. local_ is copied from the settings once, here.
  CdJob(TDataUpdate& owner, const fs::path& cdRoot, bool dryRun)
      : o_(owner), env_(owner.env_), root_(cdRoot), dry_(dryRun) {
    programs_ = platform::FindNoCase(root_, "TRVEPC").value_or(root_ / "TRVEPC");
    data_ = platform::FindNoCase(root_, "HDDATA").value_or(root_ / "HDDATA");
    local_ = env_.LocalPath;
  }

  TUpdateResult result;

  // A missing SETUP.INI or key reads as an empty list. Equal to the stored value: nothing happens.
  // Different: vinFieldWritten is set even in a dry run, meaning it would be written, and
  // otherwise the key is saved.
  bool VinField() {
    const auto ini = platform::FindNoCase(programs_, "SETUP.INI");
    const std::string list = ini ? platform::GetProfileString(*ini, "Option", "VIN_FIELD", "") : "";
    result.vinField = list;
    if (list == env_.VIN_FIELD) return true;
    result.vinFieldWritten = true;
    if (dry_) return true;
    env_.VIN_FIELD = list;
    if (!env_.SaveKey("VIN_FIELD")) return Fail(env_.File().string() + ": VIN_FIELD cannot be written");
    return true;
  }

  bool LocalDatabase() {
    if (local_.empty()) return FailTranslated(kFolderNotSet, "LocalPath");
    if (!fs::is_directory(data_)) return FailTranslated(kCannotCopy, (data_ / "BTCEVER.DB").string());
    // The tables alone for the whole step; said when another program has them.
    std::optional<TLocalDataExclusive> alone;
    if (!dry_) {
      alone.emplace(local_);
      // show = false records the message without a dialog.
      if (!alone->taken()) return Fail("The local data are in use by another program.", false);
      // A placement an interrupted run left is put back before anything else.
      db::removeTableLeftovers(local_);
    }
    const db::Market market = db::marketFromSetting(env_.SIMUKE);
    // These two tables are installed only when they are missing locally.
    for (const char* t : {db::tbl::BTCEBMK, db::tbl::BTCEMKD})
      if (!db::findTableFile(local_, t) && !Install({t})) return false;
    if (!SyncIndexes(db::tbl::BTCEMEM)) return false;
    for (const char* t : {db::tbl::BTCEVER, db::tbl::BTCEJB1, db::tbl::BTCEPRV})
      if (!RebuildIfChanged(t)) return false;
    const std::vector<std::string> lookups = {db::tbl::BTCECAT, db::tbl::BTCEKCT, db::tbl::BTCEVCT};
    // Without "B" the three lookup tables are replaced whole. With "B" they are merged under a
    // remove filter on XC26RLKB equal to the CD version's side, which requires the CD's version
    // record.
    if (env_.RLType != "B") {
      if (!Install(lookups)) return false;
    } else {
      const TCdVersionRead v = ReadCdVersion(root_);
      if (!v.found) return FailTranslated(kNoSide, (root_ / "BTCEVER.DAT").string());
      db::MergeRule bySide;
      bySide.remove = {"XC26RLKB = ?", {v.version.side}};
      for (const std::string& t : lookups)
        if (!Merge(t, bySide, t)) return false;
    }
    std::vector<std::string> masters = {db::tbl::BTCEPIG, db::tbl::BTCEU04};
    // BTCEU00 is installed only in the home market.
    if (market == db::Market::Home) masters.push_back(db::tbl::BTCEU00);
    if (!Install(masters)) return false;
    // Memos: maker rows go, the dealer's rows stay ("L" becomes "A"), the distributor's go when
    // the CD brings its own.
    const bool distributor = CdHasGroup(db::tbl::BTCEMEC, "D");
    db::MergeRule memos = GroupRule(distributor);
    memos.change = {"XC26EUGR = ?", {"L"}};
    memos.changeTo = {{db::fld::XC26EUGR, db::Value("A")}};
    // The same rule is applied to both memo tables; the second merge runs only when the first
    // succeeds.
    if (!Merge(db::tbl::BTCEMEC, memos, db::tbl::BTCEMEC) || !Merge(db::tbl::BTCEMEM, memos, db::tbl::BTCEMEM))
      return false;
    // The home market ends here. Other markets also merge BTCENLI and BTCEBRT, each with its own
    // distributor check and shown as "<name>.DB", and then copy the bulletins.
    if (market == db::Market::Home) return true;
    for (const char* t : {db::tbl::BTCENLI, db::tbl::BTCEBRT})
      if (!Merge(t, GroupRule(CdHasGroup(t, "D")), std::string(t) + ".DB")) return false;
    return Bulletins();
  }

  bool Programs(bool firstInstall) {
    // The HTML Help component of the other platform has no counterpart here: its check succeeds.
    if (firstInstall) return true;
    if (env_.InstallPath.empty()) return FailTranslated(kFolderNotSet, "InstallPath");
    const fs::path install = env_.InstallPath;
    for (const char* list : {"BTCEALA.DAT", "BTCEDST.DAT"})
      if (!CopyOneFile(data_, install, list)) return false;
    const fs::path work = o_.WorkFolder();
    if (!dry_) {
      std::error_code ec;
      fs::create_directories(work, ec);
      if (!fs::is_directory(work)) return FailTranslated(kCannotCreate, work.string());
      // A fresh staging: what an earlier run left is never installed with it.
      std::string error;
      // EmptyFolder also removes an old marker, so a staging that fails below is never installed.
      if (!platform::EmptyFolder(work, &error)) return Fail(error);
    }
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& e : fs::directory_iterator(programs_, ec)) entries.push_back(e);
    // Sorted so copies and result.staged follow the same order in every run.
    std::sort(entries.begin(), entries.end());
    // Each pattern gets ".*" appended, so "partview" becomes "partview.*". Patterns are tried in
    // list order over the sorted entries.
    for (const char* pattern : kProgramPatterns)
      for (const auto& e : entries)
        if (platform::WildcardMatch(std::string(pattern) + ".*", e.path().filename().string()) &&
            !CopyEntry(e.path(), work / e.path().filename(), fs::path(e.path().filename()), &result.staged))
          return false;
    // The uninstaller, where the CD carries one.
    for (const auto& e : entries)
      if (e.is_regular_file() && (Upper(e.path().filename().string()) == "CATUNINST.EXE" ||
                                  Upper(e.path().filename().string()) == "CATUNINST"))
        if (!CopyOneFile(programs_, install, e.path().filename().string())) return false;
    // The marker is written last, so only a staging that finished is installed.
    if (!dry_) {
      std::string error;
      if (!platform::WriteFileReplacing(work / kStagedMark, "staged\n", &error)) return Fail(error);
    }
    return true;
  }

  // Only the first message is kept. An empty text or show = false still fails but shows no dialog.
  bool Fail(const std::string& text, bool show = true) {
    if (result.message.empty()) result.message = text;
    if (show && !text.empty()) ShowMessage(MsgKind::Error, "", text, MsgButtons::Ok);
    return false;
  }
  // Unlike Fail, this always overwrites the message and always shows the dialog.
  bool FailTranslated(const char* source, const std::string& arg) {
    result.message = TranslatedText(kContext, source, arg);
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, source, arg);
    return false;
  }

private:
  // Rows in group M are always removed; group D is removed as well when the CD brings its own
  // distributor rows.
  static db::MergeRule GroupRule(bool distributor) {
    db::MergeRule r;
    r.remove = distributor ? db::Filter{"XC26EUGR IN (?, ?)", {"M", "D"}} : db::Filter{"XC26EUGR = ?", {"M"}};
    return r;
  }

  void TableStatus(const std::string& table, const char* what) {
    o_.Status(table + " " + TranslatedText(kContext, what));
  }

  // The reference points into result.tables and lasts only until the next Table call appends, so
  // callers fill it in first.
  TUpdateTable& Table(const std::string& name, const std::string& action) {
    TUpdateTable t;
    t.table = name;
    t.action = action;
    result.tables.push_back(std::move(t));
    return result.tables.back();
  }

  // False when the CD folder cannot be opened or lacks the table.
  bool CdHasGroup(const std::string& table, const std::string& group) {
    db::Database cd("HDDATA", db::Access::ReadOnly);
    if (!cd.setPath(data_) || !cd.tableExists(table)) return false;
    db::Select s;
    s.filter = {"XC26EUGR = ?", {group}};
    return cd.table(table).count(s) > 0;
  }

  // The CD's templates of the tables put in place of the local ones, all or none.
  bool Install(const std::vector<std::string>& tables) {
    // Every template is checked and recorded before anything is copied, so a missing one fails
    // with no table changed. Copies are staged first and then placed together. On an exception the
    // staged copies are discarded and the exception is passed on to RunCd's step.
    for (const std::string& t : tables) {
      if (!db::findTableFile(data_, t)) return FailTranslated(kCannotCopy, (data_ / (t + ".DB")).string());
      o_.Status(t + ".DB " + TranslatedText(kContext, kCopying));
      Table(t, "installed");
    }
    if (dry_) return true;
    const std::vector<db::StagedTableFile> staged = db::stageTableCopies(data_, tables, local_);
    try {
      db::placeStagedTableFiles(staged);
    } catch (...) {
      db::discardStagedTableFiles(staged);
      throw;
    }
    return true;
  }

  // A missing local table is installed whole. Otherwise its indexes are brought in line with the
  // template's, and with dry_ the sync only reports which it would drop or create.
  bool SyncIndexes(const std::string& table) {
    TableStatus(table, kConvert);
    const auto templ = db::findTableFile(data_, table);
    if (!templ) return FailTranslated(kCannotCopy, (data_ / (table + ".DB")).string());
    if (!db::findTableFile(local_, table)) return Install({table});
    const db::IndexSyncResult r = db::syncTableIndexes(local_, table, db::readStructure(*templ), dry_);
    TUpdateTable& t = Table(table, r.dropped.empty() && r.created.empty() ? "unchanged" : "indexes");
    for (const std::string& d : r.dropped) t.differences.push_back("index " + d + " dropped");
    for (const std::string& c : r.created) t.differences.push_back("index " + c + " created");
    return true;
  }

  // With no structure differences the table is left alone. A dry run still builds and then
  // discards the rebuilt copy, so its differences and carried row count are real.
  bool RebuildIfChanged(const std::string& table) {
    TableStatus(table, kConvert);
    const auto templ = db::findTableFile(data_, table);
    if (!templ) return FailTranslated(kCannotCopy, (data_ / (table + ".DB")).string());
    const auto file = db::findTableFile(local_, table);
    if (!file) return Install({table});
    const db::TableDef cd = db::readStructure(*templ);
    const std::vector<db::StructureDifference> diffs = db::compareStructures(cd, db::readStructure(*file));
    if (diffs.empty()) {
      Table(table, "unchanged");
      return true;
    }
    const db::RebuildResult r = db::stageRebuiltTable(local_, table, cd);
    if (dry_) {
      db::discardStagedTableFiles({r.staged});
    } else {
      try {
        db::placeStagedTableFiles({r.staged});
      } catch (...) {
        db::discardStagedTableFiles({r.staged});
        throw;
      }
    }
    TUpdateTable& t = Table(table, "rebuilt");
    for (const db::StructureDifference& d : diffs) t.differences.push_back(d.text);
    t.carried = r.rowsCarried;
    return true;
  }

  // shown is only the status text; a missing local table is installed whole instead of merged.
  bool Merge(const std::string& table, const db::MergeRule& rule, const std::string& shown) {
    TableStatus(shown, kMerge);
    if (!db::findTableFile(data_, table)) return FailTranslated(kCannotCopy, (data_ / (table + ".DB")).string());
    if (!db::findTableFile(local_, table)) return Install({table});
    const db::MergeResult m = db::mergeTableRows(local_, table, data_, rule, dry_);
    TUpdateTable& t = Table(table, "merged");
    t.changed = m.changed;
    t.removed = m.removed;
    t.replaced = m.replaced;
    t.appended = m.appended;
    return true;
  }

  // With BulletinFlg "Y" the configured folder must pass FolderSet; otherwise bulletins go to
  // <LocalPath>/bulletin. That check runs before the source is looked for, and a CD without a
  // bulletin folder succeeds with nothing copied.
  bool Bulletins() {
    const auto from = platform::FindNoCase(data_, "bulletin");
    fs::path target;
    if (env_.BulletinFlg != "Y") {
      target = local_ / "bulletin";
    } else {
      if (!FolderSet(env_.BulletinDir)) {
        result.message = TranslatedText(kContext, kNoBulletinFolder);
        ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, kNoBulletinFolder);
        return false;
      }
      target = env_.BulletinDir;
    }
    if (!from || !fs::is_directory(*from)) return true;
    return CopyEntry(*from, target, "bulletin", nullptr);
  }

  // A file or a folder tree copied (files overwritten); each file's path `shown` goes to `copied`.
  bool CopyEntry(const fs::path& from, const fs::path& to, const fs::path& shown, std::vector<std::string>* copied) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
      if (!CopyOneFile(from.parent_path(), to.parent_path(), from.filename().string(), to.filename().string()))
        return false;
      if (copied) copied->push_back(shown.string());
      return true;
    }
    if (!dry_) {
      fs::create_directories(to, ec);
      if (!fs::is_directory(to)) return FailTranslated(kCannotCreate, to.string());
    }
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(from, ec)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& e : entries)
      if (!CopyEntry(e, to / e.filename(), shown / e.filename(), copied)) return false;
    return true;
  }

  // Copies one file, asking Abort/Retry when it fails.
  bool CopyOneFile(const fs::path& fromFolder, const fs::path& toFolder, const std::string& name,
                   std::string targetName = {}) {
    // targetName defaults to name; the source is looked up case-insensitively in fromFolder.
    if (targetName.empty()) targetName = name;
    const fs::path from = platform::FindNoCase(fromFolder, name).value_or(fromFolder / name);
    for (;;) {
      o_.Status(name + " " + TranslatedText(kContext, kCopying));
      std::string error;
      // A dry run only checks that the source is a regular file. Any answer but Retry ends the
      // loop with the message recorded; Retry repeats the copy and its status line.
      if (dry_ ? fs::is_regular_file(from) : CopyReplacing(from, toFolder / targetName, error)) return true;
      if (ShowTranslated(MsgKind::Error, MsgButtons::AbortRetry, kContext, kCannotCopy, from.string()) !=
          MsgResult::Retry) {
        result.message = TranslatedText(kContext, kCannotCopy, from.string());
        return false;
      }
    }
  }

  TDataUpdate& o_;
  TAppEnv& env_;
  fs::path root_, programs_, data_, local_;
  bool dry_;
};

TUpdateResult TDataUpdate::RunCd(const fs::path& cdRoot, bool firstInstall, bool dryRun) {
  // The step lambda records a step even when skipped, and a skipped step counts as passed. A
  // std::exception becomes Fail with its text, which shows a dialog, and detail holds the message
  // only on failure.
  CdJob job(*this, cdRoot, dryRun);
  auto step = [&](const char* name, bool run, const std::function<bool()>& fn) {
    TUpdateStep s;
    s.name = name;
    if (!run) {
      s.ok = true;
      s.skipped = true;
      job.result.steps.push_back(s);
      return true;
    }
    try {
      s.ok = fn();
    } catch (const std::exception& e) {
      s.ok = job.Fail(e.what());
    }
    s.detail = s.ok ? "" : job.result.message;
    job.result.steps.push_back(s);
    return s.ok;
  };
  // && stops at the first failed step, so later steps are not even recorded. The local database
  // step runs only when CS is "S".
  job.result.ok = step("vinField", true, [&] { return job.VinField(); }) &&
                  step("localDatabase", env_.CS == "S", [&] { return job.LocalDatabase(); }) &&
                  step("programs", true, [&] { return job.Programs(firstInstall); });
  return job.result;
}

// ---- restart mode -------------------------------------------------------------------------------

TRestartResult TDataUpdate::RunRestart(const fs::path& program, bool start, std::chrono::milliseconds callerWait) {
  TRestartResult r;
  Status(TranslatedText(kContext, kUpdatingProgram));
  // The caller has really ended (its single-instance lock is free), so the restarted program is
  // not sent to the old one. After the wait the files are installed all the same (a running
  // program's file is replaced by a rename, never overwritten).
  const QString instance = QString::fromStdString(Upper(fs::path(program).stem().string()));
  const auto until = std::chrono::steady_clock::now() + callerWait;
  // Polls every 100 ms until the caller's instance is gone or callerWait has passed; processing
  // events keeps the window responsive while waiting.
  while (InstanceRunning(instance)) {
    r.waited = true;
    if (std::chrono::steady_clock::now() >= until) {
      r.callerEnded = false;
      break;
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  const fs::path work = WorkFolder(), bin = ProgramFolder();
  std::error_code ec;
  r.ok = true;
  // Without the marker nothing is copied. Staged files keep their relative paths, so Work/x/y.dll
  // goes to BIN/x/y.dll, and the sorted order decides which are already in when a copy fails.
  if (!work.empty() && fs::is_regular_file(work / kStagedMark, ec)) {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(work, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().filename() != kStagedMark) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      if (!r.ok) break;
      const fs::path rel = fs::relative(f, work);
      const fs::path to = bin / rel;
      Status(rel.string() + " " + TranslatedText(kContext, kCopying));
      fs::create_directories(to.parent_path(), ec);
      std::string error;
      if (!CopyReplacing(f, to, error)) {
        r.ok = false;
        r.message = TranslatedText(kContext, kCannotCopy, f.string()) + ": " + error;
        break;
      }
      r.installed.push_back(rel.string());
    }
    // The staged files go only when every one is in; otherwise the next run tries again.
    if (r.ok) {
      std::string error;
      // A failed removal only records its message; r.ok stays true.
      if (!platform::RemoveTree(work, &error)) r.message = error;
    }
  }
  if (!r.ok) Status(TranslatedText(kContext, kUpdateInterrupted));
  // The caller is started again even when installing failed.
  if (start) r.started = StartCaller(program);
  return r;
}

bool TDataUpdate::StartCaller(const fs::path& program) {
  std::string error;
  // On failure the translated startup error is shown and the platform's error text is not used.
  if (platform::StartDetached(program, {}, {}, &error)) return true;
  ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, kStartupError);
  return false;
}

}  // namespace tarvo
