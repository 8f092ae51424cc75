#include "platform/system.h"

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

}  // namespace tarvo::platform
