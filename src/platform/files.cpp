/*
 * File helpers: wildcard matching and lookup without regard to case, copying one file or a folder
 * tree, guarded removal of trees and folder contents, and replacing files through synced temporary
 * files. RemoveTree and EmptyFolder first pass the path through RemovablePath, which refuses empty
 * paths, roots and anything holding the home folder. RemoveNoFollow then deletes without following
 * links. CopyTree collects every file and folder before creating or copying anything, so its
 * progress callback knows the total. WriteFilesReplacing writes every temporary before renaming
 * any of them.
 */
#include "platform/files.h"

#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {

// Plain '*' / '?' match, iterative with back-tracking to the last '*'.
bool GlobMatch(std::string_view p, std::string_view n) {
  // starP holds the last '*' in the pattern and starN the name position where that star stopped.
  // For "A*C" against "abbc", the 'C' fails on each 'b', the star takes one more character each
  // time, and the final 'c' matches.
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || UpperAscii(p[pi]) == UpperAscii(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Stars left at the end of the pattern match the empty rest.
  return pi == p.size();
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Describe(const fs::path& p, const std::error_code& ec) { return p.string() + ": " + ec.message(); }

fs::path HomeDir() {
  // HOME is preferred, then the user's passwd entry. When neither gives a folder, the result is
  // empty and the home check is skipped.
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// The path to remove, made absolute and without a trailing separator; nullopt (with a reason)
// for paths that must never be removed: empty, "/", the home folder, or anything holding it.
// The last component is not resolved, so a link to such a folder may still be removed itself.
std::optional<fs::path> RemovablePath(const fs::path& p, std::string* error) {
  if (p.empty()) {
    SetError(error, "refusing to remove an empty path");
    return std::nullopt;
  }
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec).lexically_normal();
  // A trailing separator leaves an empty filename: "/tmp/x/" becomes "/tmp/x". A root stays as it
  // is and is refused just below.
  if (!ec && !abs.has_filename() && abs != abs.root_path()) abs = abs.parent_path();
  if (ec || abs == abs.root_path() || abs.filename() == "..") {
    SetError(error, "refusing to remove " + p.string());
    return std::nullopt;
  }
  // Only the parent is resolved, so a link as the last part is removed as a link.
  fs::path real = fs::weakly_canonical(abs.parent_path(), ec) / abs.filename();
  if (ec) {
    SetError(error, Describe(p, ec));
    return std::nullopt;
  }
  fs::path home = HomeDir();
  if (!home.empty()) {
    fs::path h = fs::weakly_canonical(home, ec);
    if (!ec) {
      // real is the home folder or one of its ancestors when home starts with all its parts.
      auto endReal = std::mismatch(real.begin(), real.end(), h.begin(), h.end()).first;
      if (endReal == real.end()) {
        SetError(error, "refusing to remove " + real.string() + ", it holds the home folder");
        return std::nullopt;
      }
    }
  }
  return abs;
}

// Removes p without following symbolic links; folders are made writable first so that
// read-only copies can be removed.
bool RemoveNoFollow(const fs::path& p, std::string* error) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    SetError(error, p.string() + ": " + std::strerror(errno));
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    // The owner gets read, write and search rights on the folder so its children can be listed and
    // unlinked.
    if ((st.st_mode & S_IRWXU) != S_IRWXU) ::chmod(p.c_str(), st.st_mode | S_IRWXU);
    std::error_code ec;
    std::vector<fs::path> children;
    // The children are listed in full before any removal, so the iteration does not run over a
    // folder that is changing. The first failure stops everything.
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
    if (ec) {
      SetError(error, Describe(p, ec));
      return false;
    }
    for (const fs::path& c : children)
      if (!RemoveNoFollow(c, error)) return false;
    if (::rmdir(p.c_str()) != 0) {
      SetError(error, p.string() + ": " + std::strerror(errno));
      return false;
    }
    return true;
  }
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
    SetError(error, p.string() + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool NameListed(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualNoCase(n, name); });
}

struct Job {
  fs::path from;
  fs::path to;
};

bool Collect(const fs::path& fromDir, const fs::path& toDir, const TreeCopyOptions& opt, std::vector<Job>& jobs,
             std::vector<fs::path>& dirs, std::string& error) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(fromDir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) {
    error = Describe(fromDir, ec);
    return false;
  }
  // Sorting by name gives a fixed copy order and progress sequence.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& e : entries) {
    std::string name = e.path().filename().string();
    std::error_code sec;
    // directory_entry::is_directory follows links, so a link to a folder is skipped here. A link
    // to a file passes is_regular_file below and its content is copied.
    if (e.is_symlink(sec) && e.is_directory(sec)) continue;  // never follow folder links
    if (e.is_directory(sec)) {
      if (!opt.recursive || NameListed(opt.skipFolders, name)) continue;
      // Target folders are recorded even when no file in them matches, so empty folders are
      // recreated too.
      dirs.push_back(toDir / name);
      if (!Collect(e.path(), toDir / name, opt, jobs, dirs, error)) return false;
    } else if (e.is_regular_file(sec) && WildcardMatch(opt.pattern, name)) {
      jobs.push_back({e.path(), toDir / name});
    }
  }
  return true;
}

}  // namespace

// "*.*" matches names without a dot as well. "README.*" also matches "README", and "NAME." matches
// "NAME" but not "NAME.TXT". All comparisons ignore ASCII case.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (GlobMatch(pattern, name)) return true;
  // "NAME.*" also matches "NAME" (Windows treats a missing extension as an empty one).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  // "NAME." matches only names without an extension.
  if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
    return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

bool CopyFileOverwrite(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    SetError(error, from.string() + ": not a readable file");
    return false;
  }
  // Refuses to copy a file onto itself.
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) {
    SetError(error, to.string() + ": source and target are the same file");
    return false;
  }
  // A read-only copy left by an earlier run must not block the new one.
  struct stat st {};
  if (::stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    ::chmod(to.c_str(), (st.st_mode & 07777) | S_IWUSR);
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
    SetError(error, Describe(to, ec));
    return false;
  }
  // Owner read and write are added so that a copy of a read-only source can be overwritten by the
  // next run.
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (ec) {
    SetError(error, Describe(to, ec));
    return false;
  }
  return true;
}

TreeCopyResult CopyTree(const fs::path& fromDir, const fs::path& toDir, const TreeCopyOptions& options) {
  TreeCopyResult r;
  std::error_code ec;
  if (!fs::is_directory(fromDir, ec)) {
    r.error = fromDir.string() + ": not a folder";
    return r;
  }
  std::vector<Job> jobs;
  // dirs starts with toDir, so the target folder is created even when nothing matches.
  std::vector<fs::path> dirs{toDir};
  try {
    if (!Collect(fromDir, toDir, options, jobs, dirs, r.error)) return r;
  } catch (const std::exception& e) {
    r.error = e.what();
    return r;
  }
  for (const fs::path& d : dirs) {
    fs::create_directories(d, ec);
    if (!fs::is_directory(d, ec)) {
      r.error = d.string() + ": cannot create folder";
      return r;
    }
  }
  for (const Job& job : jobs) {
    // Progress is asked before each file, with the count already copied and the total. Returning
    // false cancels the run, and files already copied stay.
    if (options.progress && !options.progress(job.from, r.filesCopied, jobs.size())) {
      r.cancelled = true;
      return r;
    }
    std::string err;
    // An onError that returns true retries the same file, so the loop ends only on success or
    // refusal.
    while (!CopyFileOverwrite(job.from, job.to, &err)) {
      if (!options.onError || !options.onError(job.from, err)) {
        r.error = err;
        return r;
      }
    }
    ++r.filesCopied;
  }
  r.ok = true;
  return r;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The view holds three characters so that the NUL is searched for too; a plain literal would end
  // before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> FindNoCase(const fs::path& folder, const fs::path& relative) {
  if (relative.is_absolute()) return std::nullopt;
  std::error_code ec;
  fs::path cur = folder;
  if (!fs::is_directory(cur, ec)) return std::nullopt;
  for (const fs::path& part : relative) {
    std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") return std::nullopt;
    // An exact name, even a dangling link, is taken first. Otherwise the folder is scanned.
    if (fs::exists(fs::symlink_status(cur / name, ec))) {
      cur /= name;
      continue;
    }
    std::optional<fs::path> best;
    for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
      fs::path cand = it->path().filename();
      // When several names are equal apart from case, the smallest by byte order wins: with "Data"
      // and "DATA", "DATA" is chosen. A listing error leaves best empty, and nullopt results.
      if (EqualNoCase(cand.string(), name) && (!best || cand < *best)) best = cand;
    }
    if (!best) return std::nullopt;
    cur /= *best;
  }
  if (!fs::exists(fs::symlink_status(cur, ec))) return std::nullopt;
  return cur;
}

bool IsRemovable(const fs::path& path, std::string* error) { return RemovablePath(path, error).has_value(); }

bool RemoveTree(const fs::path& path, std::string* error) {
  std::optional<fs::path> p = RemovablePath(path, error);
  return p && RemoveNoFollow(*p, error);
}

bool EmptyFolder(const fs::path& folderIn, std::string* error) {
  std::optional<fs::path> p = RemovablePath(folderIn, error);
  if (!p) return false;
  const fs::path& folder = *p;
  std::error_code ec;
  // A link to a folder is refused, so only the folder itself is emptied; the folder stays in
  // place.
  if (fs::is_symlink(fs::symlink_status(folder, ec)) || !fs::is_directory(folder, ec)) {
    SetError(error, folder.string() + ": not a folder");
    return false;
  }
  std::vector<fs::path> children;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
  if (ec) {
    SetError(error, Describe(folder, ec));
    return false;
  }
  for (const fs::path& c : children)
    if (!RemoveNoFollow(c, error)) return false;
  return true;
}

namespace {

constexpr std::size_t kTempSuffixLength = 6;  // the XXXXXX of mkstemp

std::string ReplacementPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp."; }

}  // namespace

// Only names of exactly the prefix plus six letters or digits count, and only regular files, not
// links, are removed. The age spares a temporary that another writer is still filling.
std::size_t RemoveStaleReplacements(const fs::path& file, std::chrono::seconds age) {
  const std::string prefix = ReplacementPrefix(file);
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const auto now = fs::file_time_type::clock::now();
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c); }))
      continue;
    std::error_code fileEc;
    if (!fs::is_regular_file(it->symlink_status(fileEc))) continue;
    const auto written = fs::last_write_time(it->path(), fileEc);
    if (fileEc || now - written < age) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

namespace {

// Writes the bytes to a new temporary file beside `file` (its path into `temp`), synced, with the
// usual permissions. 0, or the errno of the failure (the temporary file is removed then); `created`
// tells whether the temporary file could be made at all.
int WriteTemporary(const fs::path& file, std::string_view bytes, std::string& temp, bool& created) {
  // mkstemp replaces the six X's in place, so temp ends up holding the real name.
  temp = (file.parent_path() / (ReplacementPrefix(file) + std::string(kTempSuffixLength, 'X'))).string();
  const int fd = ::mkstemp(temp.data());
  created = fd >= 0;
  if (fd < 0) return errno;
  // umask has no read-only form, so it is set and then restored to learn the mask. mkstemp creates
  // the file 0600, and fchmod gives the usual 0644 less the mask: 0600 under umask 077.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int err = 0;
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  // write may return fewer bytes than asked, so the loop continues from where it stopped; EINTR
  // retries.
  while (left > 0 && err == 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fchmod(fd, 0644 & ~mask) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // A close error counts as a failure, because delayed write errors can surface there.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

}  // namespace

bool WriteFilesReplacing(const std::vector<std::pair<fs::path, std::string_view>>& files, std::string* error) {
  std::vector<std::string> temps;
  // Temporaries from keepFrom on are unlinked, while earlier ones have already been renamed into
  // place. With three files and a failed second rename, the first target is already new and the
  // other two targets are unchanged.
  const auto fail = [&](const std::string& what, const fs::path& file, int err, std::size_t keepFrom) {
    for (std::size_t i = keepFrom; i < temps.size(); ++i) ::unlink(temps[i].c_str());
    if (error) *error = what + ": " + file.string() + ": " + std::strerror(err);
    return false;
  };
  for (const auto& [file, bytes] : files) {
    // Leftovers older than the default age are cleared before each new temporary.
    RemoveStaleReplacements(file);
    std::string temp;
    bool created = false;
    if (const int err = WriteTemporary(file, bytes, temp, created))
      return fail(created ? "cannot write" : "cannot create a file", file, err, 0);
    temps.push_back(temp);
  }
  // Renaming starts only after every temporary is written and synced, so a write failure leaves
  // all targets untouched.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (::rename(temps[i].c_str(), files[i].first.c_str()) != 0) return fail("cannot write", files[i].first, errno, i);
  return true;
}

namespace {

bool Sync(const fs::path& path, int flags, std::string* error) {
  // Opening a folder with O_DIRECTORY and syncing it makes renames inside it durable.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  int err = fd < 0 ? errno : 0;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (fd >= 0) ::close(fd);
  if (err != 0) SetError(error, path.string() + ": " + std::strerror(err));
  return err == 0;
}

}  // namespace

bool SyncFile(const fs::path& file, std::string* error) { return Sync(file, O_RDONLY, error); }

bool SyncFolder(const fs::path& folder, std::string* error) {
  // An empty path means the current folder.
  return Sync(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY, error);
}

bool WriteFileReplacing(const fs::path& file, std::string_view bytes, std::string* error) {
  return WriteFilesReplacing({{file, bytes}}, error);
}

}  // namespace tarvo::platform
