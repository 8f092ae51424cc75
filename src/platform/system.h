// Small facts the operating system knows about files and this process. Each is one function;
// callers outside src/platform ask here instead of calling the system themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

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

// The same of a folder (its modification time moves when an entry is created, removed or
// renamed); nullopt when the path is missing or not a folder.
std::optional<FileVersion> FolderVersionOf(const std::filesystem::path& folder);

// How many files this process may hold open at once (the soft limit); 0 when unknown.
std::size_t OpenFileLimit();

// A shared library loaded at run time (for a library that only one optional feature needs, so
// that the programs start without it). nullptr with the loader's text in `error` when it cannot
// be loaded; never unloaded.
void* LoadSharedLibrary(const std::string& name, std::string& error);
// The address of a symbol of a loaded library; nullptr when it has none.
void* SharedLibrarySymbol(void* library, const char* symbol);

// The id of this process (distinct from every other running process).
int ProcessId();

// The id of the user running this process, as text (per-user names of locks and sockets).
std::string UserId();

// This user's folder for sockets and lock files: the session's runtime folder
// ($XDG_RUNTIME_DIR), else "runtime-<user id>" in the temporary folder (created, owner only).
std::filesystem::path RuntimeDir();

// The value of an environment variable; nullopt when it is not set (set but empty gives "").
std::optional<std::string> EnvironmentValue(std::string_view name);

// Whether the path is an existing folder / an existing regular file (symbolic links followed).
bool IsFolder(const std::filesystem::path& path);
bool IsRegularFile(const std::filesystem::path& path);

// What ReadFileText read.
struct FileText {
  bool opened = false;  // false: the file could not be opened (error says why)
  std::string text;     // the bytes read: the whole file, or up to maxBytes, or up to a read error
  std::string error;    // the system's reason for an open or read failure ("No such file or
                        // directory"); empty when the file was read without error
};

// Reads a file from its start, at most maxBytes.
FileText ReadFileText(const std::filesystem::path& file,
                      std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Whether the process's standard error is a terminal (for progress lines that only a person reads).
bool StandardErrorIsTerminal();

// Whether a process with this id is running on this machine (ids are reused, so a true answer
// may also mean another process got the id since).
bool ProcessRunning(int pid);

}  // namespace tarvo::platform
