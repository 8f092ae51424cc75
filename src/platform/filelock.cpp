#include "platform/filelock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarvo::platform {
namespace {

int Operation(LockMode mode) { return (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB; }

// flock without waiting: 0, or the errno (EWOULDBLOCK when another holder stands in the way).
int Lock(int fd, LockMode mode) {
  while (::flock(fd, Operation(mode)) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

LockResult Failure(int err, const std::string& what, std::string* error) {
  if (err == EWOULDBLOCK) return LockResult::Busy;
  if (error) *error = what + ": " + std::strerror(err);
  return LockResult::Failed;
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), mode_(other.mode_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the file ends its lock
  fd_ = -1;
}

LockResult FileLock::Take(const std::filesystem::path& file, LockMode mode, std::string* error) {
  Release();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Failure(errno, file.string(), error);
  if (const int err = Lock(fd, mode)) {
    ::close(fd);
    return Failure(err, file.string(), error);
  }
  fd_ = fd;
  mode_ = mode;
  return LockResult::Taken;
}

LockResult FileLock::Change(LockMode mode, std::string* error) {
  if (fd_ < 0) return Failure(EBADF, "no lock held", error);
  if (mode == mode_) return LockResult::Taken;
  if (const int err = Lock(fd_, mode)) {
    // a refused change may have dropped the old lock: take it back
    if (Lock(fd_, mode_) != 0) Release();
    return Failure(err, "lock file", error);
  }
  mode_ = mode;
  return LockResult::Taken;
}

}  // namespace tarvo::platform
