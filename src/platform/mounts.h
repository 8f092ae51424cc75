// The mounted file systems, which stand for the drives of the catalogue's workstation: a CD drive
// is a mount of an optical disc, the backup drive a mount of a removable disk (a USB stick).
//
// Environment overrides, for tests and scripts:
//   TARVO_CD_DRIVES     a colon-separated list of folders that are the CD drives (kind Optical);
//                       when set, mounted optical file systems are not listed
//   TARVO_BACKUP_DRIVE  a folder that is the removable backup drive (kind Removable); when set,
//                       mounted removable disks are not listed
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

enum class DriveKind {
  Fixed,      // a local disk
  Removable,  // a disk whose device says it is removable, or one on USB
  Optical,    // a CD or DVD: iso9660 or udf, or a mount of an "sr" device
  Network,    // nfs, cifs/smb, sshfs and the like
};

// "fixed", "removable", "optical", "network".
std::string_view DriveKindName(DriveKind kind);

struct Mount {
  std::filesystem::path mountPoint;  // escapes decoded ("\040" is a blank)
  std::string fsType;                // "ext4", "iso9660", "fuse.sshfs"; empty for an override folder
  std::string source;                // "/dev/sr0", "server:/export"; empty for an override folder
  DriveKind kind = DriveKind::Fixed;
};

// Where the mounts are read from; tests give fixture files and folders.
struct MountSources {
  std::filesystem::path mountInfo = "/proc/self/mountinfo";
  std::filesystem::path sysRoot = "/sys";  // for <sysRoot>/block/<disk>/removable and the device's path
  bool environment = true;                 // whether TARVO_CD_DRIVES and TARVO_BACKUP_DRIVE apply
};

// The mounts of a mountinfo text, in mount-point order, each mount point once (the last mount on
// it, the one that is seen). Pseudo file systems (proc, sysfs, tmpfs, cgroup, ...) and read-only
// package images (squashfs) are left out. No environment overrides.
std::vector<Mount> ParseMountInfo(std::string_view text, const std::filesystem::path& sysRoot = "/sys");

// The mounts of sources.mountInfo (as ParseMountInfo) with the environment overrides, in
// mount-point order. Empty when the file cannot be read (and no override is set).
std::vector<Mount> ListMounts(const MountSources& sources = {});

// The folders where a catalogue CD is looked for: the optical and the network mounts, in
// mount-point order.
std::vector<std::filesystem::path> CdDriveFolders(const MountSources& sources = {});

// The backup drive: the first removable mount in mount-point order; nullopt when there is none.
std::optional<std::filesystem::path> BackupDriveFolder(const MountSources& sources = {});

// The mount that holds path (the longest mount point that is path or a folder above it; path made
// absolute, not resolved); nullopt when none does.
std::optional<Mount> MountOf(const std::filesystem::path& path, const MountSources& sources = {});

enum class DriveState {
  Ready,     // its file system answers
  NotReady,  // no medium: the folder is gone (the disc or stick was taken out and unmounted) or
             // the device reports no medium
  Error,     // anything else (the reason in error)
};
// Whether the folder of a drive can be used now (as a drive check before a backup or a reload).
// An empty folder (no drive found) is NotReady.
DriveState CheckDrive(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace tarvo::platform
