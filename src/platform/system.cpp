/*
 * These are POSIX wrappers for the platform layer: file and folder identity and change stamps from
 * stat, the open-file limit, shared-library loading, process and user queries, environment lookup,
 * a per-user runtime folder, bounded file reading and a process liveness check. The functions are
 * independent of one another and report failure as nullopt, false, zero, a null pointer or an
 * error text.
 */
#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::platform {

std::optional<FileVersion> FileVersionOf(const std::filesystem::path& file) {
  struct stat st {};
  // stat follows symbolic links, and anything other than a regular file gives nullopt.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileVersion v;
  v.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  v.size = static_cast<std::uint64_t>(st.st_size);
  // For example, tv_sec 2 and tv_nsec 500 give 2000000500.
  v.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return v;
}

std::optional<FileVersion> FolderVersionOf(const std::filesystem::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  FileVersion v;
  v.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  v.size = static_cast<std::uint64_t>(st.st_size);
  v.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return v;
}

std::size_t OpenFileLimit() {
  struct rlimit r {};
  // The result is 0 when the limit is unlimited or cannot be read, so callers must treat 0 as
  // having no bound.
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::size_t>(r.rlim_cur);
}

std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& file) {
  if (auto v = FileVersionOf(file)) return v->identity;
  return std::nullopt;
}

void* LoadSharedLibrary(const std::string& name, std::string& error) {
  // RTLD_NOW resolves every symbol at load, so a missing one fails here instead of later;
  // RTLD_LOCAL keeps this library's symbols from resolving those of libraries loaded afterwards.
  void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    // dlerror can return null, in which case the name is used to build a message.
    error = why ? why : name + ": cannot be loaded";
  }
  return library;
}

void* SharedLibrarySymbol(void* library, const char* symbol) { return library ? ::dlsym(library, symbol) : nullptr; }

int ProcessId() { return static_cast<int>(::getpid()); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::string UserId() { return std::to_string(::getuid()); }

std::filesystem::path RuntimeDir() {
  if (const auto session = EnvironmentValue("XDG_RUNTIME_DIR"); session && !session->empty() && IsFolder(*session))
    return *session;
  // Without a session folder: a folder of this user's own in the temporary folder, or the
  // temporary folder itself when that name is taken by someone else.
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec || temp.empty()) temp = "/tmp";
  const std::filesystem::path own = temp / ("runtime-" + UserId());
  ::mkdir(own.c_str(), 0700);
  struct stat st {};
  // mkdir's result is not checked, because this test decides instead. lstat rejects a symbolic
  // link, and a folder owned by another user falls back to the plain temporary folder.
  if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) return own;
  return temp;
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
    // With maxBytes 100000, the reads are 65536 and then 34464, and the loop ends at the bound;
    // longer files are cut without error. A short read ends the loop, and error is set only if
    // ferror reports one.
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
