/*
 * Reads the kernel's mountinfo text into Mount records, sorts each into optical, network,
 * removable or fixed, and answers drive questions from that list. Parse splits each line into
 * fields, decodes escapes, drops pseudo file systems and relative mount points, and keys the rest
 * by mount point in a map, so a later line replaces an earlier one and the map's key order becomes
 * the mount-point order that Sorted flattens. ListMounts lays the environment overrides over
 * Parse's map. CdDriveFolders, BackupDriveFolder and MountOf call ListMounts afresh, so each call
 * rereads the file and the environment. CheckDrive asks the file system directly.
 */
#include "platform/mounts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <system_error>

#include <sys/statvfs.h>

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {

// File systems without files of their own (kernel views, memory) and package images.
constexpr std::string_view kPseudo[] = {
    "autofs", "binfmt_misc", "bpf",      "cgroup",          "cgroup2",     "configfs",   "debugfs",
    "devpts", "devtmpfs",    "efivarfs", "fusectl",         "hugetlbfs",   "mqueue",     "nsfs",
    "proc",   "pstore",      "ramfs",    "rpc_pipefs",      "securityfs",  "selinuxfs",  "squashfs",
    "sysfs",  "tmpfs",       "tracefs",  "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "nfsd"};

constexpr std::string_view kOptical[] = {"iso9660", "udf"};

constexpr std::string_view kNetwork[] = {"nfs",        "nfs4",  "cifs", "smb3", "smbfs",          "sshfs",
                                         "fuse.sshfs", "ncpfs", "afs",  "ceph", "fuse.glusterfs", "9p"};

// Exact, case-sensitive comparison against every listed name.
bool Listed(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A mountinfo field with its octal escapes ("\040" blank, "\011" tab, "\012" newline, "\134"
// backslash) decoded.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash is decoded only when three octal digits follow it; any other backslash is copied
    // as it is.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    field.begin() + static_cast<std::ptrdiff_t>(i) + 4, [](char c) { return c >= '0' && c <= '7'; })) {
      // For "\040" this gives (0<<6)|(4<<3)|0 = 32, a blank.
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// A file that cannot be opened gives an empty string, which Parse reads as no mounts and
// IsRemovableDevice as not removable.
std::string ReadSmallFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The disk folder below <sysRoot>/block of a device name: the disk itself ("sdb") or the disk that
// has the partition ("sdb1" in "sdb"); empty when there is none.
fs::path DiskFolder(const fs::path& sysRoot, const std::string& device) {
  std::error_code ec;
  const fs::path block = sysRoot / "block";
  // A whole disk is an entry of block itself; a partition is a folder inside its disk's entry, so
  // for "sdb1" the loop finds block/sdb/sdb1 and returns block/sdb.
  if (fs::is_directory(block / device, ec)) return block / device;
  for (fs::directory_iterator it(block, ec), end; !ec && it != end; it.increment(ec))
    if (fs::is_directory(it->path() / device, ec)) return it->path();
  return {};
}

bool IsRemovableDevice(const fs::path& sysRoot, const std::string& source) {
  if (!source.starts_with("/dev/")) return false;
  const std::string device = fs::path(source).filename().string();
  if (device.empty()) return false;
  const fs::path disk = DiskFolder(sysRoot, device);
  if (disk.empty()) return false;
  // The kernel's removable flag comes first; otherwise a disk counts as removable when its
  // resolved device path runs through "/usb".
  if (ReadSmallFile(disk / "removable").starts_with('1')) return true;
  std::error_code ec;
  const fs::path real = fs::canonical(disk, ec);
  return !ec && real.string().find("/usb") != std::string::npos;
}

DriveKind KindOf(const fs::path& sysRoot, const std::string& fsType, const std::string& source) {
  // The checks run in this order, so an iso9660 disc in a USB drive is Optical, not Removable;
  // "/dev/sr" must be followed by something ("/dev/sr0"), hence size above 7.
  if (Listed(kOptical, fsType) || (source.starts_with("/dev/sr") && source.size() > 7)) return DriveKind::Optical;
  if (Listed(kNetwork, fsType)) return DriveKind::Network;
  if (IsRemovableDevice(sysRoot, source)) return DriveKind::Removable;
  return DriveKind::Fixed;
}

// Splits on blanks only, and runs of blanks give no empty fields; blanks inside a path are still
// escaped at this point, so they cannot split it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Map iteration follows the key strings, so "/media/a" comes before "/media/b".
std::vector<Mount> Sorted(std::map<std::string, Mount> byPoint) {
  std::vector<Mount> out;
  out.reserve(byPoint.size());
  for (auto& [point, m] : byPoint) out.push_back(std::move(m));
  return out;
}

std::map<std::string, Mount> Parse(std::string_view text, const fs::path& sysRoot) {
  std::map<std::string, Mount> byPoint;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> f = Fields(text.substr(pos, end - pos));
    // On the last line without a newline, end is text.size() and pos passes the end, which stops
    // the loop.
    pos = end + 1;
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    const auto dash = std::find(f.begin(), f.end(), std::string_view("-"));
    // At least six fields must precede the "-" separator so that f[4] exists, and type and source
    // must follow it; a blank or short line is skipped.
    if (f.size() < 6 || dash == f.end() || dash - f.begin() < 6 || f.end() - dash < 3) continue;
    Mount m;
    m.mountPoint = Unescape(f[4]);
    m.fsType = Unescape(dash[1]);
    m.source = Unescape(dash[2]);
    // A mount point that is not absolute cannot be a drive folder and is dropped.
    if (Listed(kPseudo, m.fsType) || !m.mountPoint.is_absolute()) continue;
    m.kind = KindOf(sysRoot, m.fsType, m.source);
    byPoint[m.mountPoint.string()] = std::move(m);  // a later mount on the same point hides the earlier
  }
  return byPoint;
}

// Empty pieces are skipped ("a::b" gives two folders); each is made absolute against the current
// folder and normalized, so "cd/./x" becomes "<cwd>/cd/x".
std::vector<fs::path> Folders(const char* variable) {
  std::vector<fs::path> out;
  const char* value = std::getenv(variable);
  if (!value) return out;
  std::string_view rest(value);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view one = rest.substr(0, colon);
    if (!one.empty()) out.push_back(fs::absolute(fs::path(one)).lexically_normal());
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return out;
}

// Trailing slashes are cut but a lone "/" stays, so "/mnt/cd/" and "/mnt/cd" make one key.
std::string PointKey(fs::path p) {
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

// Fixed, and any value outside the enum, end at "fixed".
std::string_view DriveKindName(DriveKind kind) {
  switch (kind) {
    case DriveKind::Removable:
      return "removable";
    case DriveKind::Optical:
      return "optical";
    case DriveKind::Network:
      return "network";
    case DriveKind::Fixed:
      break;
  }
  return "fixed";
}

std::vector<Mount> ParseMountInfo(std::string_view text, const fs::path& sysRoot) {
  return Sorted(Parse(text, sysRoot));
}

std::vector<Mount> ListMounts(const MountSources& sources) {
  std::map<std::string, Mount> byPoint = Parse(ReadSmallFile(sources.mountInfo), sources.sysRoot);
  if (!sources.environment) return Sorted(std::move(byPoint));
  const auto override = [&](const char* variable, DriveKind kind, bool many) {
    // A variable that is set but empty still removes the detected mounts of its kind and adds
    // none.
    if (!std::getenv(variable)) return;
    std::erase_if(byPoint, [&](const auto& entry) { return entry.second.kind == kind; });
    std::vector<fs::path> folders = Folders(variable);
    // The backup drive is a single folder: only the first one listed is kept.
    if (!many && folders.size() > 1) folders.resize(1);
    for (const fs::path& folder : folders) {
      Mount m;
      m.mountPoint = PointKey(folder);
      m.kind = kind;
      byPoint[PointKey(folder)] = std::move(m);
    }
  };
  override("TARVO_CD_DRIVES", DriveKind::Optical, true);
  // Runs after the CD override, so a backup folder equal to a CD folder replaces that entry.
  override("TARVO_BACKUP_DRIVE", DriveKind::Removable, false);
  return Sorted(std::move(byPoint));
}

std::vector<fs::path> CdDriveFolders(const MountSources& sources) {
  std::vector<fs::path> out;
  for (const Mount& m : ListMounts(sources))
    if (m.kind == DriveKind::Optical || m.kind == DriveKind::Network) out.push_back(m.mountPoint);
  return out;
}

std::optional<fs::path> BackupDriveFolder(const MountSources& sources) {
  for (const Mount& m : ListMounts(sources))
    if (m.kind == DriveKind::Removable) return m.mountPoint;
  return std::nullopt;
}

std::optional<Mount> MountOf(const fs::path& path, const MountSources& sources) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec).lexically_normal();
  std::optional<Mount> best;
  for (const Mount& m : ListMounts(sources)) {
    // Compares path components, not characters, so "/mnt/cd" holds "/mnt/cd/x" but not
    // "/mnt/cdrom".
    const auto [pointEnd, fullAt] = std::mismatch(m.mountPoint.begin(), m.mountPoint.end(), full.begin(), full.end());
    const bool holds =
        pointEnd == m.mountPoint.end() || (std::next(pointEnd) == m.mountPoint.end() && pointEnd->empty());
    // The longest holder wins: "/" holds every path and loses to "/home" for "/home/x".
    if (holds && (!best || m.mountPoint.string().size() > best->mountPoint.string().size())) best = m;
  }
  return best;
}

DriveState CheckDrive(const fs::path& folder, std::string* error) {
  if (folder.empty()) return DriveState::NotReady;
  struct statvfs info {};
  int err = 0;
  while (::statvfs(folder.c_str(), &info) != 0 && (err = errno) == EINTR) err = 0;
  if (err == 0) {
    std::error_code ec;
    // statvfs also succeeds on a plain file, so anything that is not a folder is reported as
    // ENOTDIR.
    if (fs::is_directory(folder, ec)) return DriveState::Ready;
    err = ENOTDIR;
  }
  // These errors mean the medium or device is gone rather than a fault.
  if (err == ENOENT || err == ENOMEDIUM || err == ENXIO || err == ENODEV) return DriveState::NotReady;
  if (error) *error = folder.string() + ": " + std::strerror(err);
  return DriveState::Error;
}

}  // namespace tarvo::platform
