#include "db/leftovers.h"

#include "db/table.h"

#include "platform/system.h"
#include "platform/text.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace tarvo::db {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// SQLite names a super-journal after the first file of the transaction: "-mj", six hex digits,
// "9", two hex digits.
bool IsSuperJournalName(std::string_view name) {
  constexpr std::string_view kMark = ".DB-mj";
  constexpr std::size_t kTail = 9;
  if (name.size() < kMark.size() + kTail + 1) return false;
  const std::string_view tail = name.substr(name.size() - kTail);
  if (!platform::EqualNoCase(name.substr(name.size() - kTail - kMark.size(), kMark.size()), kMark)) return false;
  for (std::size_t i = 0; i < kTail; ++i)
    if (!IsHex(tail[i]) || (i == 6 && tail[i] != '9')) return false;
  return true;
}

// The process id of a temporary table file "<TABLE>.DB.tmp<pid>-<n>[-journal]" or of a
// placement record "TARVOPUT.JNL.tmp<pid>-<n>"; nullopt for any other name.
std::optional<int> TemporaryTableFileProcess(std::string_view name) {
  if (name.ends_with("-journal")) name.remove_suffix(8);
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at < 4 ||
      (!platform::EqualNoCase(name.substr(at - 3, 3), ".DB") && name.substr(0, at) != kPlacementRecordName))
    return std::nullopt;
  const std::string_view rest = name.substr(at + 4);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  for (char c : rest)
    if (c != '-' && (c < '0' || c > '9')) return std::nullopt;
  if (rest.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  int pid = 0;
  const auto r = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (r.ec != std::errc() || r.ptr != rest.data() + dash) return std::nullopt;
  return pid;
}

// The table files a super-journal lists (each name ends in a NUL); nullopt when unreadable.
std::optional<std::vector<std::string>> SuperJournalFiles(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > (1u << 20)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  std::vector<std::string> files;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\0', pos);
    if (end == std::string::npos) break;  // a name cut short: the journal was being written
    if (end > pos) files.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return files;
}

bool OldEnough(const fs::path& file, std::chrono::seconds minimumAge) {
  if (minimumAge.count() <= 0) return true;
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  return !ec && fs::file_time_type::clock::now() - written >= minimumAge;
}

bool NoJournalNeedsIt(const fs::path& superJournal) {
  const auto files = SuperJournalFiles(superJournal);
  if (!files) return false;
  std::error_code ec;
  for (const std::string& f : *files)
    if (fs::exists(fs::path(f + "-journal"), ec) || ec) return false;
  return true;
}

}  // namespace

std::vector<fs::path> removeTableLeftovers(const fs::path& folder, std::chrono::seconds superJournalMinimumAge) {
  std::vector<fs::path> removed;
  // the old tables of an interrupted placement back first: they lie under temporary names
  recoverTablePlacement(folder);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!fs::is_regular_file(it->symlink_status(typeError))) continue;
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    bool leftover = false;
    if (IsSuperJournalName(name))
      leftover = OldEnough(file, superJournalMinimumAge) && NoJournalNeedsIt(file);
    else if (const auto pid = TemporaryTableFileProcess(name))
      leftover = *pid != platform::ProcessId() && !platform::ProcessRunning(*pid);
    std::error_code removeError;
    if (leftover && fs::remove(file, removeError)) removed.push_back(file);
  }
  return removed;
}

}  // namespace tarvo::db
