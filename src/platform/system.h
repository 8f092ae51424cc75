// Small facts the operating system knows about files and this process. Each is one function;
// callers outside src/platform ask here instead of calling the system themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvo::platform {

// The identity of a file: the device and the file number on it. A file replaced under the
// same name (written anew and renamed over, deleted and created again) has another identity;
// a file renamed or written in place keeps it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A regular file's identity, size and last modification time: together they change whenever
// the file is replaced or written to.
struct FileVersion {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since 1970-01-01 UTC
  bool operator==(const FileVersion&) const = default;
};

// The identity of a regular file (symbolic links followed); nullopt when the path is missing,
// unreadable or not a regular file.
std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& file);

// The version of a regular file (symbolic links followed); nullopt as for FileIdentityOf.
std::optional<FileVersion> FileVersionOf(const std::filesystem::path& file);

// The id of this process (distinct from every other running process).
int ProcessId();

}  // namespace tarvo::platform
