// The backup and reload of the saved jobs and the memos: the dealer copies a pair of local tables
// to the removable backup drive and brings it back. Headless; the dialog and `tarvo backup` /
// `tarvo reload` run it and show its result through the prompter (ShowBackupResult).
//
//   TDataBackup backup(env.LocalPath, db::marketFromSetting(env.SIMUKE));
//   TBackupResult r = backup.Backup(BackupData::Jobs, TDataBackup::FindBackupDrive());
//   ShowBackupResult(r);
//
// The local tables are never left without a complete copy: a backup writes the new pair beside
// the old one on the drive and renames it over only when both copies are complete; a reload
// copies the pair from the drive into temporary files of the local folder first, keeps the
// local pair under its safety names ("<TABLE>OLD") while the copies are put in place and puts it
// back on any failure. Tables are copied as they stand at one moment while other programs may
// read and write them; a journal is never copied.
#pragma once

#include "db/schema.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Which pair of local tables: the saved jobs (BTCEJB1, BTCEJB2) or the memos (BTCEMEM, BTCEMEC).
enum class BackupData { Jobs, Memos };

struct BackupPair {
  const char* first;
  const char* second;
};
BackupPair TablesOf(BackupData data);

// The result of a file-group operation: ok, or the failing call with its path and the system's
// text ("rename /x/BTCEJB1.DB to /x/BTCEJB1OLD.DB: Permission denied").
struct TGroupResult {
  bool ok = true;
  std::string error;
};

// File groups: every file of a folder whose name is the table name with one extension, without
// regard to case of the name ("BTCEJB1.DB", "btcejb1.DB-journal"; not "BTCEJB1.DB.tmp1"). With
// no matching file each operation succeeds. Each stops at the first failure.
// Deletes every file of the group.
TGroupResult DeleteGroup(const std::filesystem::path& folder, std::string_view name);
// Renames every file of the group to newName with the file's own extension, replacing a file of
// that name.
TGroupResult RenameGroup(const std::filesystem::path& folder, std::string_view name, std::string_view newName);
// Copies the group of each name into `to`, replacing the files there only when every copy is
// complete: the table files as they stood at one moment (one read transaction over all of them),
// other files of the groups as they are, journals never. A name without a table file in `from`
// fails (the backup pair is copied whole or not at all).
TGroupResult CopyGroups(const std::filesystem::path& from, const std::vector<std::string>& names,
                        const std::filesystem::path& to);

struct TBackupResult {
  enum class Outcome {
    Done,          // backed up or reloaded
    NoDrive,       // no removable drive; nothing touched
    NoDisc,        // the drive's folder is missing; nothing touched
    DriveError,    // the drive's folder cannot be read; nothing touched
    NoBackupData,  // reload: the pair is not on the drive whole, readable and of the local layout
    InUse,         // reload: another program holds the local data; the prompter has said so
    Failed,        // a step failed: the local tables are as before (a backup may leave copies)
  };
  Outcome outcome = Outcome::Failed;
  std::filesystem::path drive;  // the backup drive's folder (empty for NoDrive)
  std::string message;          // the text to show, in the interface language (empty for InUse)
  bool ok() const { return outcome == Outcome::Done; }
};
// "done", "noDrive", "noDisc", "driveError", "noBackupData", "inUse", "failed".
std::string_view OutcomeName(TBackupResult::Outcome outcome);

// Shows the result's message through the prompter: information on success, an error otherwise;
// nothing when it has none.
void ShowBackupResult(const TBackupResult& result);

class TDataBackup {
public:
  // localFolder: LocalPath; market: that of the local tables (their layouts).
  TDataBackup(std::filesystem::path localFolder, db::Market market);

  // The backup drive: the first removable mount (TARVO_BACKUP_DRIVE names a folder instead);
  // nullopt when there is none.
  static std::optional<std::filesystem::path> FindBackupDrive();

  // The drive check (platform::CheckDrive): Done when the drive's file system answers, else
  // NoDrive (no folder given), NoDisc (no medium, the folder gone) or DriveError (the system's
  // reason follows), with the message to show.
  static TBackupResult CheckDrive(const std::optional<std::filesystem::path>& drive);

  // Copies the pair from the local folder to the drive's folder (the second table, then the
  // first, both read at one moment), replacing a previous backup only when both copies are
  // complete. Failure: the call's own text and path; the previous backup is then kept. Temporary
  // copies that a killed backup left on the drive are removed first.
  TBackupResult Backup(BackupData data, const std::optional<std::filesystem::path>& drive) const;

  // Brings the pair back from the drive's folder. First checks that both tables are there,
  // readable and of the local layout of the market, else NoBackupData and nothing changes. Then
  // takes the local data exclusively without waiting (TLocalDataExclusive: InUse when another
  // program holds them, nothing changed), copies both into temporary files of the local folder, deletes old safety copies, renames the
  // local pair to its safety names (undoing the renames done when one fails), puts the copies in
  // place and deletes the safety copies. A failure after the renames removes what was put in
  // place and renames the safety copies back; every failure reports the call's text and path.
  TBackupResult Reload(BackupData data, const std::optional<std::filesystem::path>& drive) const;

  // Puts back what a reload that was killed left in the local folder: a table of a pair that is
  // missing while its safety copy ("<TABLE>OLD") is there gets the safety copy back under its own
  // name (the copies from the drive are put in place both or none, so a missing table means the
  // reload had not put them in place). Interrupted placements are undone first. Silent, and only
  // when no other program uses the local data (it takes their lock exclusively without waiting,
  // so a reload at work in another program is left alone). Run at the viewer's start; a reload
  // does the same under its own lock.
  static void RecoverInterruptedReload(const std::filesystem::path& localFolder);

private:
  std::filesystem::path local_;
  db::Market market_;
};

}  // namespace tarvo
