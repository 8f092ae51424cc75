// File and folder services: copies, Windows wildcards, case-insensitive look-up, removal.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::platform {

// Copies one file, overwriting the target. The copy keeps the source's permission bits plus
// owner read/write, so copies of read-only (CD) files can be overwritten and removed later.
bool CopyFileOverwrite(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string* error = nullptr);

// Windows wildcard match of one file name: '*' any run of characters, '?' one character,
// letters compared without regard to case. "*.*" and "*" match every name; a pattern ending
// in ".*" also matches the name without that extension ("BINUPDATE.*" matches "BINUPDATE");
// a pattern ending in "." matches only names without a dot ("*." matches "README").
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Called before each file is copied: the source file, files done so far, files in total.
// Return false to cancel.
using CopyProgressFn = std::function<bool(const std::filesystem::path& file, std::size_t done, std::size_t total)>;
// Called when a file cannot be copied: return true to retry, false to give up.
using CopyErrorFn = std::function<bool(const std::filesystem::path& file, const std::string& error)>;

struct TreeCopyOptions {
  std::string pattern = "*.*";           // wildcard for file names (not for folders)
  bool recursive = true;                 // descend into subfolders
  std::vector<std::string> skipFolders;  // folder names never copied, at any level (no case)
  CopyProgressFn progress;               // optional
  CopyErrorFn onError;                   // optional; without it the first failure ends the copy
};

struct TreeCopyResult {
  bool ok = false;
  bool cancelled = false;
  std::size_t filesCopied = 0;
  std::string error;  // what failed when !ok and !cancelled
};

// Copies the files of fromDir matching the pattern into toDir (created as needed), keeping the
// folder structure when recursive. Symbolic links to folders are not followed.
TreeCopyResult CopyTree(const std::filesystem::path& fromDir, const std::filesystem::path& toDir,
                        const TreeCopyOptions& options = {});

// Whether a file or folder name read from a table or an imported file is a single plain name:
// false for an empty name, ".", "..", and a name holding '/', '\\' or a NUL (so also for an
// absolute path). Such a name must never be joined to a folder.
bool IsPlainName(std::string_view name);

// Finds `relative` (one name or several components) inside folder, each component matched
// without regard to case (an exact match wins). The real path, or nullopt when missing. The
// look-up stays inside folder: an absolute path or a ".." component gives nullopt.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                const std::filesystem::path& relative);

// Whether RemoveTree and EmptyFolder accept the path: false (with the reason) for an empty path,
// "/", the home folder and every folder that contains the home folder. The last component is
// not resolved, so a symbolic link to such a folder is acceptable (only the link is removed).
bool IsRemovable(const std::filesystem::path& path, std::string* error = nullptr);
// Removes a file or a whole folder tree. Symbolic links are removed, never followed.
// Refuses empty paths, "/", the home folder and any folder that contains the home folder.
// A missing path counts as success.
bool RemoveTree(const std::filesystem::path& path, std::string* error = nullptr);
// Removes everything inside folder but keeps the folder itself (same refusals).
bool EmptyFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Writes the bytes to a temporary file beside `file` (".<name>.tmp.XXXXXX") and renames it over
// `file`, so that a reader (or a crash, or a full disk) never meets a partly written file: either
// the old file stays or the whole new one is there. The new file gets the usual permissions (0644
// less the umask). False, with the system's reason in error, when anything fails (the temporary
// file is removed then). First it removes the stale temporary files of `file`
// (RemoveStaleReplacements): a writer that was killed leaves its temporary file behind.
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// Writes several files as one, each as WriteFileReplacing does: every file's temporary file is
// written first, and only when all of them are complete are they renamed over their files. So a
// failure while writing (a full disk, a missing folder) leaves every old file as it was.
bool WriteFilesReplacing(const std::vector<std::pair<std::filesystem::path, std::string_view>>& files,
                         std::string* error = nullptr);

// Writes what the system still holds of a file, or of a folder's entries (a rename in it), to the
// disk. False, with the system's reason in error, when it cannot.
bool SyncFile(const std::filesystem::path& file, std::string* error = nullptr);
bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// A temporary file of WriteFileReplacing that was last written this long ago belongs to no writer
// at work any more (one takes moments even on a network folder).
inline constexpr std::chrono::minutes kStaleReplacementAge{10};
// Removes the temporary files WriteFileReplacing made for `file` (exactly its naming) that were
// last written at least `age` ago; younger ones may belong to a writer at work, on this or another
// workstation, and stay. Other files are never touched. The number removed.
std::size_t RemoveStaleReplacements(const std::filesystem::path& file, std::chrono::seconds age = kStaleReplacementAge);

}  // namespace tarvo::platform
