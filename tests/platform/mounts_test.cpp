/*
 * Tests how mountinfo text is turned into Mount entries that are fixed, removable, optical or
 * network, or left out. A fake sysfs tree decides which disks are removable. The tests also cover
 * how the environment variables TARVO_CD_DRIVES and TARVO_BACKUP_DRIVE add or replace drives in
 * the listing, and how MountOf finds the deepest mount holding a path. CheckDrive is shown to tell
 * ready, not ready and error apart.
 */
#include "platform/mounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {

// One line of /proc/self/mountinfo; the fields are written as the kernel escapes them.
std::string Line(const std::string& point, const std::string& type, const std::string& source,
                 const std::string& optional = "shared:1") {
  // Each line gives IDs, the device number, the root and the mount point, the options and zero or
  // more optional fields, then "-", the type, the source and the super options. With no optional
  // fields, no extra blank is added, so "- " follows the options directly.
  return "36 25 8:1 / " + point + " rw,relatime " + optional + (optional.empty() ? "" : " ") + "- " + type + " " +
         source + " rw\n";
}

// A sysfs tree: sda fixed, sdb removable by its flag, sdc on USB (its folder is a link into the
// device tree, as the kernel makes it), each with its first partition.
class SysFs {
public:
  // Only sdb has its removable flag set. DiskOnUsb still expects sdc1 to be removable, so
  // classification also looks at where block/sdc leads inside the device tree.
  SysFs() {
    Disk(dir_ / "block/sda", "0");
    Disk(dir_ / "block/sdb", "1");
    Disk(dir_ / "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdc", "0");
    fs::create_directory_symlink("../devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdc",
                                 dir_ / "block/sdc");
  }
  const fs::path& path() const { return dir_.path(); }

private:
  // This creates a disk folder with its first partition below it, for example sda/sda1, and a
  // removable flag ending in a newline.
  static void Disk(const fs::path& disk, const std::string& removable) {
    fs::create_directories(disk / (disk.filename().string() + "1"));
    test::WriteFile(disk / "removable", removable + "\n");
  }
  test::ScratchDir dir_{"sysfs"};
};

struct KindCase {
  const char* name;
  std::string line;
  std::optional<DriveKind> kind;  // nullopt: left out
  // The default is overridden only where an escape in the line decodes to a different mount point.
  const char* mountPoint = "/mnt/x";
};

// A partition such as sdb1 takes the flag of its whole disk. A device unknown to sysfs counts as
// fixed. iso9660 and udf are optical whatever the device, and an sr device is optical whatever the
// type. Pseudo file systems, squashfs and a line without "-" are left out. Octal escapes \040,
// \011, \012 and \134 decode, while "\9b" is kept as written.
const KindCase kKindCases[] = {
    {"LocalDiskPartition", Line("/mnt/x", "ext4", "/dev/sda1"), DriveKind::Fixed},
    {"RemovableFlagOfTheDisk", Line("/mnt/x", "vfat", "/dev/sdb1"), DriveKind::Removable},
    {"RemovableWholeDisk", Line("/mnt/x", "vfat", "/dev/sdb"), DriveKind::Removable},
    {"DiskOnUsb", Line("/mnt/x", "exfat", "/dev/sdc1"), DriveKind::Removable},
    {"DeviceUnknownToSysfs", Line("/mnt/x", "ext4", "/dev/mapper/vg-root"), DriveKind::Fixed},
    {"Overlay", Line("/mnt/x", "overlay", "overlay"), DriveKind::Fixed},
    {"Iso9660", Line("/mnt/x", "iso9660", "/dev/loop3"), DriveKind::Optical},
    {"Udf", Line("/mnt/x", "udf", "/dev/sr0"), DriveKind::Optical},
    {"ScsiCdDevice", Line("/mnt/x", "hfsplus", "/dev/sr1"), DriveKind::Optical},
    {"Nfs", Line("/mnt/x", "nfs4", "server:/export"), DriveKind::Network},
    {"Cifs", Line("/mnt/x", "cifs", "//server/share"), DriveKind::Network},
    {"Sshfs", Line("/mnt/x", "fuse.sshfs", "clerk@server:/cd"), DriveKind::Network},
    {"Proc", Line("/mnt/x", "proc", "proc"), std::nullopt},
    {"Sysfs", Line("/mnt/x", "sysfs", "sysfs"), std::nullopt},
    {"Tmpfs", Line("/mnt/x", "tmpfs", "tmpfs"), std::nullopt},
    {"Cgroup2", Line("/mnt/x", "cgroup2", "cgroup2"), std::nullopt},
    {"Devpts", Line("/mnt/x", "devpts", "devpts"), std::nullopt},
    {"PackageImage", Line("/mnt/x", "squashfs", "/dev/loop0"), std::nullopt},
    {"NoOptionalFields", Line("/mnt/x", "ext4", "/dev/sda1", ""), DriveKind::Fixed},
    {"SeveralOptionalFields", Line("/mnt/x", "ext4", "/dev/sdb1", "shared:7 master:2 unbindable"),
     DriveKind::Removable},
    {"NoSeparator", "36 25 8:1 / /mnt/x rw,relatime shared:1 ext4 /dev/sda1 rw\n", std::nullopt},
    {"EscapedBlank", Line("/media/clerk/CD\\040ROM", "iso9660", "/dev/sr0"), DriveKind::Optical, "/media/clerk/CD ROM"},
    {"EscapedTabNewlineBackslash", Line("/mnt/a\\011b\\012c\\134d", "ext4", "/dev/sda1"), DriveKind::Fixed,
     "/mnt/a\tb\nc\\d"},
    {"BackslashNotAnEscape", Line("/mnt/a\\9b", "ext4", "/dev/sda1"), DriveKind::Fixed, "/mnt/a\\9b"},
};

class MountKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(MountKind, KindOrLeftOut) {
  const KindCase& c = GetParam();
  SysFs sys;
  const std::vector<Mount> mounts = ParseMountInfo(c.line, sys.path());
  if (!c.kind) {
    // The message, and with it front(), is evaluated only when the check fails, that is, only when
    // mounts is non-empty.
    EXPECT_TRUE(mounts.empty()) << mounts.front().mountPoint;
    return;
  }
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].kind, *c.kind) << DriveKindName(mounts[0].kind);
  EXPECT_EQ(mounts[0].mountPoint, fs::path(c.mountPoint));
}

INSTANTIATE_TEST_SUITE_P(Cases, MountKind, ::testing::ValuesIn(kKindCases), test::CaseName);

// Points formats each entry as "point=kind" so whole listings compare in one assertion.
std::vector<std::string> Points(const std::vector<Mount>& mounts) {
  std::vector<std::string> out;
  for (const Mount& m : mounts) out.push_back(m.mountPoint.string() + "=" + std::string(DriveKindName(m.kind)));
  return out;
}

TEST(Mounts, InMountPointOrderEachPointOnceAsLastMounted) {
  const std::string text = Line("/", "ext4", "/dev/vda1") + Line("/srv/cd", "ext4", "/dev/vda2") +
                           Line("/proc", "proc", "proc") + Line("/home", "ext4", "/dev/vda3") +
                           Line("/srv/cd", "nfs", "server:/cd") + Line("/media/b", "udf", "/dev/sr0");
  const std::vector<Mount> mounts = ParseMountInfo(text, "/nonexistent-sys");
  // The output is sorted by mount point rather than kept in file order, and /proc is dropped.
  // /srv/cd appears once, taken from its later nfs line. Because the sysfs root does not exist,
  // each vda device counts as fixed.
  EXPECT_EQ(Points(mounts),
            (std::vector<std::string>{"/=fixed", "/home=fixed", "/media/b=optical", "/srv/cd=network"}));
  EXPECT_EQ(mounts[3].source, "server:/cd");
  EXPECT_EQ(mounts[3].fsType, "nfs");
}

class MountOverrides : public ::testing::Test {
protected:
  void SetUp() override {
    test::WriteFile(dir_ / "mountinfo", Line("/", "ext4", "/dev/sda1") + Line("/media/cd", "iso9660", "/dev/sr0") +
                                            Line("/media/usb", "vfat", "/dev/sdb1") +
                                            Line("/net/cd", "cifs", "//server/cd"));
    // Every lookup in this fixture reads this file and the fake sysfs.
    sources_.mountInfo = dir_ / "mountinfo";
    sources_.sysRoot = sys_.path();
  }
  SysFs sys_;
  test::ScratchDir dir_{"mounts"};
  MountSources sources_;
};

TEST_F(MountOverrides, FoldersStandInForTheMountedDrives) {
  struct {
    const char* cdDrives;  // nullptr: unset
    const char* backupDrive;
    std::vector<std::string> listed;
    std::vector<fs::path> cdFolders;
    std::optional<fs::path> backup;
  } const cases[] = {
      {nullptr,
       nullptr,
       {"/=fixed", "/media/cd=optical", "/media/usb=removable", "/net/cd=network"},
       {"/media/cd", "/net/cd"},
       fs::path("/media/usb")},
      {"/x/cd2:/x/cd1/::",
       nullptr,
       {"/=fixed", "/media/usb=removable", "/net/cd=network", "/x/cd1=optical", "/x/cd2=optical"},
       {"/net/cd", "/x/cd1", "/x/cd2"},
       fs::path("/media/usb")},
      {nullptr,
       "/x/backup/",
       {"/=fixed", "/media/cd=optical", "/net/cd=network", "/x/backup=removable"},
       {"/media/cd", "/net/cd"},
       fs::path("/x/backup")},
      {"", "", {"/=fixed", "/net/cd=network"}, {"/net/cd"}, std::nullopt},  // set but empty: no such drive
      {"/media/usb",
       nullptr,
       {"/=fixed", "/media/usb=optical", "/net/cd=network"},
       {"/media/usb", "/net/cd"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cdDrives ? c.cdDrives : "-") + " " + (c.backupDrive ? c.backupDrive : "-"));
    // Passing nullopt leaves the variable unset for this scope.
    test::ScopedEnv cd("TARVO_CD_DRIVES", c.cdDrives ? std::optional<std::string>(c.cdDrives) : std::nullopt);
    test::ScopedEnv backup("TARVO_BACKUP_DRIVE",
                           c.backupDrive ? std::optional<std::string>(c.backupDrive) : std::nullopt);
    EXPECT_EQ(Points(ListMounts(sources_)), c.listed);
    EXPECT_EQ(CdDriveFolders(sources_), c.cdFolders);
    EXPECT_EQ(BackupDriveFolder(sources_), c.backup);
    MountSources without = sources_;
    // With environment off, the variables are ignored and the listing is mountinfo as it stands.
    without.environment = false;
    EXPECT_EQ(Points(ListMounts(without)),
              (std::vector<std::string>{"/=fixed", "/media/cd=optical", "/media/usb=removable", "/net/cd=network"}));
  }
}

TEST_F(MountOverrides, MountOfAPathIsTheDeepestMountHoldingIt) {
  test::ScopedEnv cd("TARVO_CD_DRIVES", std::nullopt);
  test::ScopedEnv backup("TARVO_BACKUP_DRIVE", std::nullopt);
  const struct {
    const char* path;
    const char* mountPoint;
  } cases[] = {
      {"/net/cd/BTCEVER.DAT", "/net/cd"},  {"/net/cd", "/net/cd"},     {"/net/cdrom/x", "/"},
      {"/media/usb/../cd/a", "/media/cd"}, {"/home/clerk/local", "/"},
  };
  for (const auto& c : cases) {
    const std::optional<Mount> m = MountOf(c.path, sources_);
    ASSERT_TRUE(m) << c.path;
    EXPECT_EQ(m->mountPoint, fs::path(c.mountPoint)) << c.path;
  }
  // When mountinfo cannot be read, there is no mount for any path and the listing is empty.
  sources_.mountInfo = dir_ / "missing";
  EXPECT_FALSE(MountOf("/net/cd", sources_));
  EXPECT_TRUE(ListMounts(sources_).empty());
}

TEST(CheckDrive, ReadyNotReadyOrWhy) {
  test::ScratchDir dir;
  test::WriteFile(dir / "file", "x");
  const struct {
    fs::path folder;
    DriveState state;
    const char* errorHas;  // "" = no error
  } cases[] = {
      {dir.path(), DriveState::Ready, ""},
      {dir / "gone", DriveState::NotReady, ""},
      {fs::path(), DriveState::NotReady, ""},
      {dir / "file", DriveState::Error, "Not a directory"},
      {dir / "file" / "below", DriveState::Error, "Not a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(CheckDrive(c.folder, &error), c.state) << c.folder;
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.folder << ": " << error;
    // find("") always matches, so for the cases that expect no error text, this line is the real
    // check that none was written.
    if (!*c.errorHas) EXPECT_EQ(error, "") << c.folder;
  }
}

}  // namespace
}  // namespace tarvo::platform
