// A lock on a lock file (flock(2)): shared by any number of holders, or exclusive to one. Each
// FileLock opens the file on its own, so two FileLocks conflict even in one process, as two
// programs do. The lock ends when the FileLock ends (or the process ends, however it ends).
#pragma once

#include <filesystem>
#include <string>

namespace tarvo::platform {

enum class LockMode { Shared, Exclusive };

enum class LockResult {
  Taken,   // the lock is held in the mode asked for
  Busy,    // another holder's lock stands in the way (nothing waited for)
  Failed,  // the lock file cannot be opened or locked (the reason in error)
};

class FileLock {
public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Opens the lock file (creating it, and not its folder) and takes the lock without waiting.
  // On Busy and Failed nothing is held.
  LockResult Take(const std::filesystem::path& file, LockMode mode, std::string* error = nullptr);

  // Changes the mode of the lock held, without waiting. The system cannot change a lock in one
  // step: when the exclusive lock is refused (Busy), the shared lock is taken again; if even that
  // is refused (an exclusive holder came in between) nothing is held any more and held() says so.
  LockResult Change(LockMode mode, std::string* error = nullptr);

  // Lets the lock go and closes the file.
  void Release();

  bool held() const { return fd_ >= 0; }
  LockMode mode() const { return mode_; }

private:
  int fd_ = -1;
  LockMode mode_ = LockMode::Shared;
};

}  // namespace tarvo::platform
