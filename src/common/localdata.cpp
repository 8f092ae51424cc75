/*
 * Keeps one process-wide shared lock on the local data lock file and lets a scoped object make it
 * exclusive. ProcessHold is the single Hold, recording the normalised file it locks. HoldLocalData
 * moves that hold to a folder, and HoldsLocalData compares against it. TLocalDataExclusive either
 * changes that hold's mode or takes a lock of its own.
 */
#include "common/localdata.h"

#include <optional>
#include <system_error>

#include "common/messages.h"

namespace fs = std::filesystem;

namespace tarvo {
namespace {

struct Hold {
  fs::path file;
  platform::FileLock lock;
};

Hold& ProcessHold() {
  static Hold hold;
  return hold;
}

// The lock file's path as compared between calls (absolute, normalised).
fs::path Normal(const fs::path& file) {
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  // When absolute() fails, the given path is normalised as it is, so repeated calls still compare
  // the same spelling.
  return (ec ? file : full).lexically_normal();
}

constexpr const char* kContext = "LocalData";

}  // namespace

fs::path LocalLockFile(const fs::path& localPath) { return localPath / kLocalLockFileName; }

bool HoldLocalData(const fs::path& localPath, std::string* error) {
  if (localPath.empty()) {
    if (error) *error = "no local folder";
    return false;
  }
  Hold& hold = ProcessHold();
  const fs::path file = Normal(LocalLockFile(localPath));
  // A repeated call for the same folder changes nothing; another folder ends the old hold before
  // taking the new one.
  if (hold.lock.held() && hold.file == file) return true;
  hold.lock.Release();
  // The file is recorded before Take, so after a failure hold.file names a file that is not held;
  // every comparison checks held() first.
  hold.file = file;
  std::string why;
  switch (hold.lock.Take(file, platform::LockMode::Shared, &why)) {
    case platform::LockResult::Taken:
      return true;
    case platform::LockResult::Busy:
      // Busy gets a fixed message naming the file; Failed keeps the text that Take wrote into why.
      why = file.string() + ": held exclusively by another program";
      break;
    case platform::LockResult::Failed:
      break;
  }
  if (error) *error = why;
  return false;
}

bool HoldsLocalData(const fs::path& localPath) {
  const Hold& hold = ProcessHold();
  return hold.lock.held() && hold.file == Normal(LocalLockFile(localPath));
}

void ReleaseLocalData() { ProcessHold().lock.Release(); }

bool LocalDataOnNetwork(const fs::path& localPath, const platform::MountSources& sources) {
  if (localPath.empty()) return false;
  const std::optional<platform::Mount> mount = platform::MountOf(localPath, sources);
  return mount && mount->kind == platform::DriveKind::Network;
}

bool WarnLocalDataOnNetwork(const fs::path& localPath, const platform::MountSources& sources) {
  if (!LocalDataOnNetwork(localPath, sources)) return false;
  ShowTranslated(MsgKind::Warning, MsgButtons::Ok, kContext,
                 QT_TRANSLATE_NOOP("LocalData",
                                   "The local data folder %s is on a network drive, where the locks that keep "
                                   "programs from spoiling each other's work are not dependable. Keep the local "
                                   "data on a disk of this computer."),
                 localPath.string());
  return true;
}

TLocalDataExclusive::TLocalDataExclusive(const fs::path& localPath) {
  platform::LockResult result;
  std::string error;
  // When this process already holds this folder, its shared hold is made exclusive instead of
  // taking a second lock. changedHold_ records only a successful change, so the destructor undoes
  // only that.
  if (HoldsLocalData(localPath)) {
    result = ProcessHold().lock.Change(platform::LockMode::Exclusive, &error);
    changedHold_ = result == platform::LockResult::Taken;
  } else {
    result = own_.Take(LocalLockFile(localPath), platform::LockMode::Exclusive, &error);
  }
  taken_ = result == platform::LockResult::Taken;
  // Busy only informs, while Failed shows an error with the text from Change or Take; taken_ stays
  // false in both cases.
  if (result == platform::LockResult::Busy)
    InformTranslated(kContext, QT_TRANSLATE_NOOP("LocalData", "The local data are in use by another program."));
  else if (result == platform::LockResult::Failed)
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext,
                   QT_TRANSLATE_NOOP("LocalData", "The local data cannot be locked: %s"), error);
}

TLocalDataExclusive::~TLocalDataExclusive() {
  // The hold goes back to shared only when this object made it exclusive.
  if (changedHold_) ProcessHold().lock.Change(platform::LockMode::Shared);
}

}  // namespace tarvo
