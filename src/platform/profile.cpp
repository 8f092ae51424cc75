#include "platform/profile.h"

#include "platform/files.h"
#include "platform/text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {

// Larger files are not treated as settings files (read gives defaults, write fails).
constexpr std::uintmax_t kMaxProfileSize = 16u * 1024u * 1024u;

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path HomeDir() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lead bytes of a double-byte character in the Japanese code page. Their trail byte may look
// like an ASCII letter and must then be compared as it is.
bool IsDbcsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Names compare without regard to the case of ASCII letters; other bytes must be equal.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca == cb && IsDbcsLead(ca) && i + 1 < a.size()) {
      ++i;
      if (a[i] != b[i]) return false;
      continue;
    }
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

struct Line {
  std::size_t begin = 0;       // first byte of the line
  std::size_t contentEnd = 0;  // end of the text without CR/LF
  std::size_t end = 0;         // one past the line end (after LF), or the file end
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;       // section name or key (trimmed)
  std::size_t valueBegin = 0;  // Key: first byte after '=' and the blanks that follow it
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // A UTF-8 byte order mark in front of the first line is not part of it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    Line ln;
    ln.begin = pos;
    std::size_t nl = text.find('\n', pos);
    ln.end = nl == std::string_view::npos ? text.size() : nl + 1;
    ln.contentEnd = nl == std::string_view::npos ? text.size() : nl;
    if (ln.contentEnd > ln.begin && text[ln.contentEnd - 1] == '\r') --ln.contentEnd;
    std::string_view content = text.substr(ln.begin, ln.contentEnd - ln.begin);
    std::string_view t = Trim(content);
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      ln.kind = Line::Section;
      ln.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (!t.empty() && t.front() != ';') {
      std::size_t eq = content.find('=');
      if (eq != std::string_view::npos) {
        std::string_view key = Trim(content.substr(0, eq));
        if (!key.empty()) {
          ln.kind = Line::Key;
          ln.name = key;
          std::size_t v = ln.begin + eq + 1;
          while (v < ln.contentEnd && IsBlank(text[v])) ++v;
          ln.valueBegin = v;
        }
      }
    }
    lines.push_back(ln);
    pos = ln.end;
  }
  return lines;
}

struct Found {
  std::optional<std::size_t> firstSection;    // index of the first matching section header
  std::optional<std::size_t> lastKeyInFirst;  // last key line inside that section
  std::optional<std::size_t> key;             // the matching key line
};

// The key is the first matching key line of any section with that name, in file order.
Found Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Found f;
  bool inMatch = false;
  bool inFirst = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& ln = lines[i];
    if (ln.kind == Line::Section) {
      inMatch = NamesEqual(ln.name, section);
      inFirst = inMatch && !f.firstSection;
      if (inFirst) f.firstSection = i;
    } else if (ln.kind == Line::Key && inMatch) {
      if (inFirst) f.lastKeyInFirst = i;
      if (!f.key && NamesEqual(ln.name, key)) f.key = i;
    }
  }
  return f;
}

std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

enum class ReadState { Ok, Missing, Failed };

ReadState ReadWholeFile(const fs::path& file, std::string& out) {
  std::error_code ec;
  fs::file_status st = fs::status(file, ec);
  if (!fs::exists(st)) return ReadState::Missing;
  if (!fs::is_regular_file(st)) return ReadState::Failed;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxProfileSize) return ReadState::Failed;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ReadState::Failed;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || out.size() > kMaxProfileSize) return ReadState::Failed;
  return ReadState::Ok;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Ends the last line of out unless it has its line end already: a bare CR gets its LF (a second
// CR would stay in that line's value), no line end at all gets eol.
void EndLastLine(std::string& out, std::string_view eol) {
  if (out.empty() || out.back() == '\n') return;
  if (out.back() == '\r')
    out.push_back('\n');
  else
    out.append(eol);
}

std::string_view LineEnding(std::string_view text) {
  std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos) return "\n";
  return (nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A settings file may hold a password: a new one is readable by its owner only (mkstemp's mode).
constexpr mode_t kNewFileMode = 0600;

// The temporary copy of a file being replaced: "." + its name + kTempMark + 6 characters.
constexpr std::string_view kTempMark = ".tarvo-tmp.";

bool IsTemporaryCopyName(std::string_view name) {
  const std::size_t tail = kTempMark.size() + 6;
  if (name.size() < 2 + tail || name.front() != '.') return false;
  if (name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return false;
  for (char c : name.substr(name.size() - 6))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Writes the content to a temporary file beside target and renames it over target.
bool ReplaceFile(const fs::path& target, std::string_view content, std::optional<mode_t> mode) {
  std::string tmpl =
      (target.parent_path() / ("." + target.filename().string() + std::string(kTempMark) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content) && ::fchmod(fd, mode ? *mode : kNewFileMode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

// Serialises writers of the files of one folder (several programs share the settings file).
class FolderLock {
public:
  explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Held() const { return fd_ >= 0; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

private:
  int fd_;
};

}  // namespace

fs::path WindowsDir() {
  if (std::string v = EnvOrEmpty("TARVO_WINDIR"); !v.empty()) return v;
  if (std::string v = EnvOrEmpty("XDG_CONFIG_HOME"); !v.empty()) return fs::path(v) / "tarvo";
  return HomeDir() / ".config" / "tarvo";
}

fs::path TempDir() {
  if (std::string v = EnvOrEmpty("TEMP"); !v.empty()) return v;
  if (std::string v = EnvOrEmpty("TMPDIR"); !v.empty()) return v;
  return "/tmp";
}

fs::path ProfileFile(std::string_view bareName) {
  fs::path dir = WindowsDir();
  fs::path name{std::string(bareName)};
  if (auto found = FindNoCase(dir, name)) return *found;
  return dir / name;
}

std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section, std::string_view key) {
  std::vector<Line> lines = SplitLines(text);
  Found f = Locate(lines, Trim(section), Trim(key));
  if (!f.key) return std::nullopt;
  const Line& ln = lines[*f.key];
  std::string_view value(text.data() + ln.valueBegin, ln.contentEnd - ln.valueBegin);
  return Unquote(Trim(value));
}

std::optional<std::string> ProfileTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                                                std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // A line break would add lines of its own; '=' in a key or ']' in a section name could not be
  // read back as written.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos || key.front() == '[' ||
      key.front() == ';')
    return std::nullopt;
  std::vector<Line> lines = SplitLines(text);
  Found f = Locate(lines, section, key);
  std::string_view eol = LineEnding(text);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (f.key) {
    const Line& ln = lines[*f.key];
    out.append(text, 0, ln.valueBegin);
    out.append(value);
    out.append(text, ln.contentEnd, std::string::npos);
  } else {
    std::string newLine = std::string(key) + "=" + std::string(value) + std::string(eol);
    if (f.firstSection) {
      const Line& after = lines[f.lastKeyInFirst ? *f.lastKeyInFirst : *f.firstSection];
      out.append(text, 0, after.end);
      EndLastLine(out, eol);
      out.append(newLine);
      out.append(text, after.end, std::string::npos);
    } else {
      out = text;
      EndLastLine(out, eol);
      out.append("[").append(section).append("]").append(eol);
      out.append(newLine);
    }
  }
  return out;
}

std::string GetProfileString(const fs::path& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
  try {
    std::string text;
    if (ReadWholeFile(file, text) != ReadState::Ok) return std::string(defaultValue);
    return ProfileTextValue(text, section, key).value_or(std::string(defaultValue));
  } catch (const std::exception&) {
    return std::string(defaultValue);
  }
}

namespace {

// Reads the file under the folder lock, lets change() make the new text from the old one
// (nullopt: refuse) and replaces the file when the text changed.
template <typename Change>
bool RewriteProfile(const fs::path& file, Change change) {
  try {
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
      target = fs::weakly_canonical(file, ec);
      if (ec) return false;
    }
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    if (target.parent_path().empty()) target = folder / target;

    FolderLock lock(folder);
    std::string text;
    std::optional<mode_t> mode;
    switch (ReadWholeFile(target, text)) {
      case ReadState::Failed:
        return false;  // never replace a file we could not read
      case ReadState::Missing:
        break;
      case ReadState::Ok: {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
        break;
      }
    }
    std::optional<std::string> out = change(std::string_view(text));
    if (!out) return false;
    if (*out == text && mode) return true;
    return ReplaceFile(target, *out, mode);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key, std::string_view value) {
  if (!ProfileTextWithValue("", section, key, value)) return false;  // refused names or value
  return RewriteProfile(file, [&](std::string_view text) { return ProfileTextWithValue(text, section, key, value); });
}

bool WriteProfileText(const fs::path& file, std::string_view text) {
  return RewriteProfile(file, [&](std::string_view) { return std::optional<std::string>(text); });
}

int RemoveProfileLeftovers(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  // Every writer holds this lock from its temporary copy to the rename: under it, a temporary
  // copy belongs to a write that was interrupted.
  FolderLock lock(folder);
  if (!lock.Held()) return 0;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryCopyName(it->path().filename().string())) continue;
    std::error_code typeError;
    if (!fs::is_regular_file(it->symlink_status(typeError))) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace tarvo::platform
