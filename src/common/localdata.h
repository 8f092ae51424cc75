// Use of the local database (the tables in LocalPath) by the programs.
//
// Every program holds a shared lock on the lock file "TARVO.LCK" in LocalPath while it runs
// (HoldLocalData at start). A step that needs the local tables alone (a reload of the tables, a
// rebuild of their structure) takes the lock exclusively without waiting (TLocalDataExclusive);
// when another program holds it, the step says so and changes nothing.
#pragma once

#include <filesystem>
#include <string>

#include "platform/filelock.h"
#include "platform/mounts.h"

namespace tarvo {

inline constexpr const char* kLocalLockFileName = "TARVO.LCK";

// The lock file of the local database in localPath.
std::filesystem::path LocalLockFile(const std::filesystem::path& localPath);

// Takes this process's shared lock on the local database in localPath and holds it until the
// process ends (or until HoldLocalData names another folder: the old hold ends then). Silent;
// false when it cannot be taken (an empty, missing or read-only LocalPath, a program holding it
// exclusively): the program runs on without it.
bool HoldLocalData(const std::filesystem::path& localPath, std::string* error = nullptr);
// Whether this process holds the local database in localPath (shared or exclusively).
bool HoldsLocalData(const std::filesystem::path& localPath);
// Ends this process's hold (for tests).
void ReleaseLocalData();

// Whether localPath lies on a network file system (nfs, cifs/smb, sshfs: platform::MountOf). The
// lock of the local data and the tables' own locks are not dependable there, nor is a file synced
// there safe on the disk, so the local data belong on a disk of the workstation.
bool LocalDataOnNetwork(const std::filesystem::path& localPath, const platform::MountSources& sources = {});
// At a program's start, once: when localPath is on a network drive, a warning through the
// prompter ("The local data folder %s is on a network drive, ...", OK); the program runs on.
// True when it warned.
bool WarnLocalDataOnNetwork(const std::filesystem::path& localPath, const platform::MountSources& sources = {});

// The local database in localPath taken exclusively for as long as this object lives. When this
// process holds the shared lock (HoldLocalData) the hold is changed to exclusive and back to
// shared at the end; otherwise a lock of its own is taken. Nothing is waited for: when another
// program holds the lock, the prompter says "The local data are in use by another program."
// (information, OK) and taken() is false; the caller then changes nothing.
class TLocalDataExclusive {
public:
  explicit TLocalDataExclusive(const std::filesystem::path& localPath);
  ~TLocalDataExclusive();
  TLocalDataExclusive(const TLocalDataExclusive&) = delete;
  TLocalDataExclusive& operator=(const TLocalDataExclusive&) = delete;

  bool taken() const { return taken_; }

private:
  bool taken_ = false;
  bool changedHold_ = false;  // the process's shared hold was made exclusive
  platform::FileLock own_;
};

}  // namespace tarvo
