// tarvo backup / tarvo reload: the saved jobs or the memos of the local folder copied to the
// backup drive and brought back, as the data backup dialog does.
#include "cli/call.h"

#include "common/appenv.h"
#include "db/schema.h"
#include "platform/qtext.h"
#include "viewer/datasetup/tdatabackup.h"

#include <QJsonObject>

#include <filesystem>
#include <optional>
#include <ostream>

namespace tarvo::cli {

namespace {

int RunBackupOrReload(Call& call, bool backup) {
  const std::string& what = call.operands.at(0);
  // The operand must be exactly "jobs" or "memos"; anything else is a usage error naming the
  // rejected word.
  if (what != "jobs" && what != "memos") return call.Usage("\"" + what + "\" is neither jobs nor memos");
  const BackupData data = what == "jobs" ? BackupData::Jobs : BackupData::Memos;
  const char* folderOption = backup ? "--to" : "--from";
  std::optional<std::filesystem::path> drive;
  // An explicit --to (backup) or --from (reload) with an empty value is a bad option. Without the
  // option, the drive comes from TDataBackup::FindBackupDrive.
  if (call.Has(folderOption)) {
    if (call.Value(folderOption).empty()) return call.BadOption(folderOption);
    drive = call.Value(folderOption);
  } else {
    drive = TDataBackup::FindBackupDrive();
  }

  // The settings are read as the viewer's. Without LocalPath there is nothing to back up or reload
  // into, so it fails before any copying.
  const TAppEnv env(AppProgram::Viewer);
  if (env.LocalPath.empty()) {
    call.err << call.Prefix() << "LocalPath is not set in " << env.File().string() << '\n';
    return kFailed;
  }
  const TDataBackup module(env.LocalPath, db::marketFromSetting(env.SIMUKE));
  const TBackupResult r = backup ? module.Backup(data, drive) : module.Reload(data, drive);

  // JSON always reports outcome, drive and message, even on failure. Text output prints the
  // message to out on success and to err on failure, and prints nothing when the message is empty.
  if (call.json) {
    call.PrintJson(QJsonObject{{"outcome", Q(std::string(OutcomeName(r.outcome)))},
                               {"drive", Q(r.drive.string())},
                               {"message", Q(r.message)}});
  } else if (!r.message.empty()) {
    (r.ok() ? call.out : call.err) << r.message << '\n';
  }
  return r.ok() ? kOk : kFailed;
}

}  // namespace

int RunBackup(Call& call) { return RunBackupOrReload(call, true); }
int RunReload(Call& call) { return RunBackupOrReload(call, false); }

}  // namespace tarvo::cli
