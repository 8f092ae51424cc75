/*
 * Backs up and reloads a pair of local tables between the local folder and a backup drive's
 * folder. A table is treated as a group of files that share its name as stem, compared in upper
 * case. CopyGroups stages the table files through the db staging calls and copies the group's
 * other files to temporary names, then places all of them or discards all of them. Backup checks
 * the drive, clears leftovers and copies the pair. Reload validates the drive's pair, takes the
 * local data exclusively and moves the local pair to "OLD" names while the copies are placed,
 * restoring it on failure.
 */
#include "viewer/datasetup/tdatabackup.h"

#include "common/localdata.h"
#include "common/messages.h"
#include "db/leftovers.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/mounts.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/text.h"
#include "viewer/datasetup/backupmessages.h"

#include <utility>

namespace fs = std::filesystem;

namespace tarvo {

namespace {

// Appended to a table name for its safety copy, so the group BTCEJB1 becomes BTCEJB1OLD. Reload,
// PutBackSafetyCopies and ReloadLeftSomething all build the name this way and must agree.
constexpr const char* kSafetySuffix = "OLD";

std::string CallText(const std::string& call, const std::error_code& ec) { return call + ": " + ec.message(); }

// The regular files of the group of `name` in folder (see DeleteGroup).
TGroupResult GroupFiles(const fs::path& folder, std::string_view name, std::vector<fs::path>& files) {
  // Cleared first, so a caller that reuses the vector never sees files of an earlier group, even
  // after an early return.
  files.clear();
  std::error_code ec;
  // A missing folder, or one whose existence cannot be checked, gives an empty group and success,
  // so delete and rename do nothing there.
  if (!fs::exists(folder, ec)) return {};
  // stem() drops only the last extension. "btcejb1.DB-journal" has stem "btcejb1" and matches
  // "BTCEJB1", while "BTCEJB1.DB.tmp1" has stem "BTCEJB1.DB" and does not.
  const std::string want = platform::UpperAscii(name);
  fs::directory_iterator it(folder, ec);
  if (ec) return {false, CallText("read " + folder.string(), ec)};
  // increment(ec) is used instead of ++ so that a read error ends the loop with ec set instead of
  // throwing. That error is then reported after the loop.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    // This error code is separate from ec, so a failed type check skips only that entry and does
    // not fail the whole listing.
    std::error_code typeEc;
    if (platform::UpperAscii(it->path().stem().string()) == want && it->is_regular_file(typeEc))
      files.push_back(it->path());
  }
  if (ec) return {false, CallText("read " + folder.string(), ec)};
  return {};
}

// Matches extensions such as ".DB-journal" in any case. CopyGroups never copies these files.
bool IsJournal(const fs::path& file) { return platform::UpperAscii(file.extension().string()).ends_with("-JOURNAL"); }

bool IsTableFile(const fs::path& file) { return platform::UpperAscii(file.extension().string()) == ".DB"; }

// backup is true for Backup and false for Reload. Any data other than Jobs gets the memo texts.
const char* SuccessText(BackupData data, bool backup) {
  if (data == BackupData::Jobs) return backup ? backupmsg::kJobsBackedUp : backupmsg::kJobsReloaded;
  return backup ? backupmsg::kMemosBackedUp : backupmsg::kMemosReloaded;
}

// ok() is derived from the outcome alone, so a Done result with an empty message still counts as
// success.
TBackupResult Result(TBackupResult::Outcome outcome, const fs::path& drive, std::string message) {
  TBackupResult r;
  r.outcome = outcome;
  r.drive = drive;
  r.message = std::move(message);
  return r;
}

// The translated text with the drive, and the call's own text on a line of its own.
std::string DriveText(const char* source, const fs::path& drive, const std::string& detail = {}) {
  // The drive path is the argument of the translated text. The detail text is added below it only
  // when there is one.
  std::string text = TranslatedText(backupmsg::kContext, source, drive.string());
  if (!detail.empty()) text += "\n" + detail;
  return text;
}

}  // namespace

// The order matters to callers: Backup and Reload stage the second table before the first.
BackupPair TablesOf(BackupData data) {
  if (data == BackupData::Jobs) return {db::tbl::BTCEJB1, db::tbl::BTCEJB2};
  return {db::tbl::BTCEMEM, db::tbl::BTCEMEC};
}

// Stops at the first file that cannot be removed. Files removed before it stay removed.
TGroupResult DeleteGroup(const fs::path& folder, std::string_view name) {
  std::vector<fs::path> files;
  if (TGroupResult r = GroupFiles(folder, name, files); !r.ok) return r;
  for (const fs::path& f : files) {
    std::error_code ec;
    fs::remove(f, ec);
    if (ec) return {false, CallText("delete " + f.string(), ec)};
  }
  return {};
}

// Each file keeps its own extension, so "BTCEJB1.DB" renamed to BTCEJB1OLD becomes
// "BTCEJB1OLD.DB". fs::rename replaces an existing target. Renames done before a failure are not
// undone here.
TGroupResult RenameGroup(const fs::path& folder, std::string_view name, std::string_view newName) {
  std::vector<fs::path> files;
  if (TGroupResult r = GroupFiles(folder, name, files); !r.ok) return r;
  for (const fs::path& f : files) {
    const fs::path target = folder / (std::string(newName) + f.extension().string());
    std::error_code ec;
    fs::rename(f, target, ec);
    if (ec) return {false, CallText("rename " + f.string() + " to " + target.string(), ec)};
  }
  return {};
}

TGroupResult CopyGroups(const fs::path& from, const std::vector<std::string>& names, const fs::path& to) {
  std::vector<db::StagedTableFile> staged;
  try {
    // All table files of all names are staged in one call. A DbError here returns before any other
    // file is copied.
    staged = db::stageTableCopies(from, names, to);
  } catch (const db::DbError& e) {
    return {false, e.what()};
  }
  // the other files of the groups (neither the table file nor a journal) as they are
  int n = 0;
  for (const std::string& name : names) {
    std::vector<fs::path> files;
    TGroupResult r = GroupFiles(from, name, files);
    for (const fs::path& f : files) {
      // After a listing failure or a failed copy, the remaining files of the group are skipped.
      if (!r.ok) break;
      if (IsTableFile(f) || IsJournal(f)) continue;
      // The process id and a running counter keep temporary names apart across programs and files.
      // For example "BTCEJB1.IDX" copied by process 4321 as the first file becomes
      // "BTCEJB1.IDX.tmp4321-c0".
      const fs::path temp =
          to / (f.filename().string() + ".tmp" + std::to_string(platform::ProcessId()) + "-c" + std::to_string(n++));
      std::error_code ec;
      fs::copy_file(f, temp, fs::copy_options::overwrite_existing, ec);
      if (ec) r = {false, CallText("copy " + f.string() + " to " + temp.string(), ec)};
      // The file is recorded even when its copy failed, so the discard below also removes a partly
      // written temporary file.
      staged.push_back({name, temp, to / f.filename()});
    }
    // A failure in any group discards every staged file of every group, table copies included. No
    // file in `to` has been replaced at this point.
    if (!r.ok) {
      db::discardStagedTableFiles(staged);
      return r;
    }
  }
  try {
    // Only here are the targets in `to` replaced. A DbError from placement discards what is still
    // staged.
    db::placeStagedTableFiles(staged);
  } catch (const db::DbError& e) {
    db::discardStagedTableFiles(staged);
    return {false, e.what()};
  }
  return {};
}

// The return after the switch covers values outside the listed enumerators.
std::string_view OutcomeName(TBackupResult::Outcome outcome) {
  switch (outcome) {
    case TBackupResult::Outcome::Done:
      return "done";
    case TBackupResult::Outcome::NoDrive:
      return "noDrive";
    case TBackupResult::Outcome::NoDisc:
      return "noDisc";
    case TBackupResult::Outcome::DriveError:
      return "driveError";
    case TBackupResult::Outcome::NoBackupData:
      return "noBackupData";
    case TBackupResult::Outcome::InUse:
      return "inUse";
    case TBackupResult::Outcome::Failed:
      return "failed";
  }
  return "failed";
}

void ShowBackupResult(const TBackupResult& result) {
  // An InUse result has an empty message, so nothing is shown for it here.
  if (result.message.empty()) return;
  ShowMessage(result.ok() ? MsgKind::Info : MsgKind::Error, std::string(), result.message, MsgButtons::Ok);
}

TDataBackup::TDataBackup(fs::path localFolder, db::Market market) : local_(std::move(localFolder)), market_(market) {}

std::optional<fs::path> TDataBackup::FindBackupDrive() { return platform::BackupDriveFolder(); }

TBackupResult TDataBackup::CheckDrive(const std::optional<fs::path>& drive) {
  using O = TBackupResult::Outcome;
  // Both a missing and an empty path count as no drive. The NoDisc text is used with the
  // translated "no drive" wording as its argument.
  if (!drive || drive->empty()) {
    const std::string none = TranslatedText(backupmsg::kContext, backupmsg::kNoDrive);
    return Result(O::NoDrive, {}, TranslatedText(backupmsg::kContext, backupmsg::kNoDisc, none));
  }
  std::string error;
  switch (platform::CheckDrive(*drive, &error)) {
    case platform::DriveState::Ready:
      return Result(O::Done, *drive, {});
    case platform::DriveState::NotReady: {
      // fs::status is called only to get the system's reason for a drive that is not ready. That
      // reason is appended only when the call fails.
      std::error_code ec;
      (void)fs::status(*drive, ec);
      return Result(O::NoDisc, *drive,
                    DriveText(backupmsg::kNoDisc, *drive, ec ? CallText("stat " + drive->string(), ec) : ""));
    }
    case platform::DriveState::Error:
      break;
  }
  // The Error state reaches this line through the break. The text filled in by
  // platform::CheckDrive follows "statvfs".
  return Result(O::DriveError, *drive, DriveText(backupmsg::kDriveError, *drive, "statvfs " + error));
}

namespace {

// RecoverInterruptedReload with the local data held exclusively.
void PutBackSafetyCopies(const fs::path& localFolder) {
  // Interrupted placements are undone before the safety copies are judged. A table gets its OLD
  // copy back only when the table is missing and the copy is present. When both exist the OLD
  // group stays, and the next reload deletes it. Rename failures are ignored.
  db::recoverTablePlacement(localFolder);
  for (BackupData data : {BackupData::Jobs, BackupData::Memos}) {
    const BackupPair pair = TablesOf(data);
    for (const char* t : {pair.first, pair.second}) {
      const std::string safety = std::string(t) + kSafetySuffix;
      if (!db::findTableFile(localFolder, t) && db::findTableFile(localFolder, safety))
        RenameGroup(localFolder, safety, t);
    }
  }
}

}  // namespace

namespace {

// Whether a reload or a placement may have been interrupted in the local folder (cheap: no lock
// file is made for a folder that needs nothing).
bool ReloadLeftSomething(const fs::path& localFolder) {
  std::error_code ec;
  // A surviving placement record, or any OLD table file of either pair, counts as something left.
  // An error from exists counts as absent.
  if (fs::exists(localFolder / db::kPlacementRecordName, ec)) return true;
  for (BackupData data : {BackupData::Jobs, BackupData::Memos}) {
    const BackupPair pair = TablesOf(data);
    for (const char* t : {pair.first, pair.second})
      if (db::findTableFile(localFolder, std::string(t) + kSafetySuffix)) return true;
  }
  return false;
}

}  // namespace

void TDataBackup::RecoverInterruptedReload(const fs::path& localFolder) {
  // These early returns mean that no lock file is made when the folder is empty, when
  // HoldsLocalData reports it, or when nothing is left.
  if (localFolder.empty() || HoldsLocalData(localFolder) || !ReloadLeftSomething(localFolder)) return;
  platform::FileLock alone;
  // Any lock result other than Taken gives up silently. The lock is held until `alone` goes out of
  // scope after the recovery.
  if (alone.Take(LocalLockFile(localFolder), platform::LockMode::Exclusive) != platform::LockResult::Taken) return;
  PutBackSafetyCopies(localFolder);
}

TBackupResult TDataBackup::Backup(BackupData data, const std::optional<fs::path>& drive) const {
  TBackupResult check = CheckDrive(drive);
  if (!check.ok()) return check;
  // temporary copies of an earlier backup that was killed
  db::removeTableLeftovers(*drive);
  const BackupPair pair = TablesOf(data);
  // The second table is copied before the first. On failure the previous backup on the drive stays
  // as it was.
  if (TGroupResult r = CopyGroups(local_, {pair.second, pair.first}, *drive); !r.ok)
    return Result(TBackupResult::Outcome::Failed, *drive, r.error);
  return Result(TBackupResult::Outcome::Done, *drive, TranslatedText(backupmsg::kContext, SuccessText(data, true)));
}

TBackupResult TDataBackup::Reload(BackupData data, const std::optional<fs::path>& drive) const {
  using O = TBackupResult::Outcome;
  TBackupResult check = CheckDrive(drive);
  if (!check.ok()) return check;
  const fs::path& from = *drive;
  const BackupPair pair = TablesOf(data);
  const std::vector<std::string> tables{pair.first, pair.second};

  // a backup that was killed while its copies were put in place: the pair before it
  db::recoverTablePlacement(from);
  if (std::error_code ec; fs::exists(from / db::kPlacementRecordName, ec))
    return Result(O::NoBackupData, from,
                  DriveText(backupmsg::kNoBackupData, from,
                            (from / db::kPlacementRecordName).string() + ": an interrupted backup cannot be undone"));

  // both tables on the drive, readable and of the local layout
  for (const std::string& t : tables) {
    const auto file = db::findTableFile(from, t);
    if (!file) return Result(O::NoBackupData, from, DriveText(backupmsg::kNoBackupData, from));
    std::string problem;
    try {
      // Each table is compared against the market's default-edition definition. Only the first
      // difference is reported.
      const db::TableDef* want = db::findTableDef(t, market_, db::Edition::Default);
      const std::vector<db::StructureDifference> diff = db::compareStructures(*want, db::readStructure(*file));
      if (!diff.empty()) problem = file->string() + ": " + diff.front().text;
    } catch (const db::DbError& e) {
      problem = e.what();
    }
    if (!problem.empty()) return Result(O::NoBackupData, from, DriveText(backupmsg::kNoBackupData, from, problem));
  }

  // the local tables alone while they are replaced
  const TLocalDataExclusive alone(local_);
  if (!alone.taken()) return Result(O::InUse, from, {});
  // An earlier reload's safety copies are put back before new ones are made. Otherwise the
  // deletion of OLD groups below would destroy the only copy of a table.
  PutBackSafetyCopies(local_);

  // the copies beside the local tables, read from the drive at one moment
  std::vector<db::StagedTableFile> staged;
  try {
    staged = db::stageTableCopies(from, {pair.second, pair.first}, local_);
  } catch (const db::DbError& e) {
    return Result(O::Failed, from, e.what());
  }
  // Discards the staged copies and reports failure. Any undoing of renames is done by the caller
  // before calling it.
  auto fail = [&](const std::string& error) {
    db::discardStagedTableFiles(staged);
    return Result(O::Failed, from, error);
  };

  // the local pair under its safety names
  for (const std::string& t : tables)
    if (TGroupResult r = DeleteGroup(local_, t + kSafetySuffix); !r.ok) return fail(r.error);
  // A table is added before its rename, so the undo also moves back files that a failing rename
  // had already moved. The undo runs in reverse order and its results are ignored.
  std::vector<std::string> renamed;
  for (const std::string& t : tables) {
    renamed.push_back(t);
    if (TGroupResult r = RenameGroup(local_, t, t + kSafetySuffix); !r.ok) {
      for (auto i = renamed.rbegin(); i != renamed.rend(); ++i) RenameGroup(local_, *i + kSafetySuffix, *i);
      return fail(r.error);
    }
  }

  try {
    db::placeStagedTableFiles(staged);
  } catch (const db::DbError& e) {
    // what was put in place goes; the safety copies come back under their own names
    for (const std::string& t : tables) DeleteGroup(local_, t);
    // The placed groups are deleted first, so files the safety group lacks do not stay beside the
    // restored tables.
    for (const std::string& t : tables) RenameGroup(local_, t + kSafetySuffix, t);
    return fail(e.what());
  }
  // After success the safety copies are deleted and failures are ignored. A leftover OLD group is
  // deleted by the next reload before it renames.
  for (const std::string& t : tables) DeleteGroup(local_, t + kSafetySuffix);
  return Result(O::Done, from, TranslatedText(backupmsg::kContext, SuccessText(data, false)));
}

}  // namespace tarvo
