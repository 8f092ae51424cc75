#include "platform/system.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::platform {

std::optional<FileVersion> FileVersionOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileVersion v;
  v.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  v.size = static_cast<std::uint64_t>(st.st_size);
  v.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return v;
}

std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& file) {
  if (auto v = FileVersionOf(file)) return v->identity;
  return std::nullopt;
}

int ProcessId() { return static_cast<int>(::getpid()); }

std::string UserId() { return std::to_string(::getuid()); }

std::filesystem::path RuntimeDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return std::filesystem::path(dir.toStdString());
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

FileText ReadFileText(const std::filesystem::path& file, std::size_t maxBytes) {
  FileText result;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    result.error = std::strerror(errno);
    return result;
  }
  result.opened = true;
  char buf[65536];
  while (result.text.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buf, maxBytes - result.text.size());
    const std::size_t n = std::fread(buf, 1, want, f);
    result.text.append(buf, n);
    if (n < want) {
      if (std::ferror(f)) result.error = std::strerror(errno);
      break;
    }
  }
  std::fclose(f);
  return result;
}

bool ProcessRunning(int pid) {
  if (pid <= 0) return false;
  // Signal 0 only checks; EPERM means it runs under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace tarvo::platform
