/*
 * Checks how the program locks its local data folder: a shared hold while it runs, an exclusive
 * step that gets the lock only when no other program holds it, the error and in-use messages that
 * step shows, and the one-time warning when the folder lies on a network mount. Other programs are
 * played by forked child processes that try the lock file and report the result through their exit
 * status. The fixture's recording script captures every prompt, and TearDown drops any hold so
 * each test starts with none.
 */
#include "common/localdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace tarvo {
namespace {

using platform::FileLock;
using platform::LockMode;
using platform::LockResult;

const std::string kInUse = "The local data are in use by another program.";

// Whether another program could take the local data in localPath in the mode (without waiting).
bool OtherProgramGets(const fs::path& localPath, LockMode mode) {
  // The attempt runs in a separate process so the lock is contended as it would be by another
  // program, not re-entered by this one.
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's lock is released when the process ends; _exit skips atexit handlers and static
    // destructors that belong to the test runner.
    FileLock lock;
    ::_exit(lock.Take(LocalLockFile(localPath), mode) == LockResult::Taken ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that crashed or was killed counts as not having got the lock.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LocalData : public ::testing::Test {
protected:
  void TearDown() override { ReleaseLocalData(); }
  test::ScratchDir local_{"local"};
  test::ScopedScript prompts_;
};

TEST_F(LocalData, ProgramHoldsItSharedWhileItRuns) {
  ASSERT_TRUE(HoldLocalData(local_.path()));
  EXPECT_TRUE(HoldsLocalData(local_.path()));
  EXPECT_TRUE(fs::exists(local_ / kLocalLockFileName));
  EXPECT_TRUE(OtherProgramGets(local_.path(), LockMode::Shared));
  EXPECT_FALSE(OtherProgramGets(local_.path(), LockMode::Exclusive));
  ReleaseLocalData();
  EXPECT_TRUE(OtherProgramGets(local_.path(), LockMode::Exclusive));

  std::string error;
  EXPECT_FALSE(HoldLocalData(local_ / "missing", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(HoldsLocalData(local_ / "missing"));
  // An empty path must fail rather than create a lock file in the current directory.
  EXPECT_FALSE(HoldLocalData(""));       // never a lock file in the working folder
  EXPECT_TRUE(prompts_->shown.empty());  // holding is silent
}

// Each case: whether this program holds the local data, whether another program holds them
// shared; what the exclusive step gets, and what the others can take while it has it and after.
TEST_F(LocalData, ExclusiveOnlyWhenNoOtherProgramHoldsIt) {
  const struct {
    const char* name;
    bool thisHolds;
    bool otherHolds;
    bool taken;
  } cases[] = {
      {"alone, holding", true, false, true},
      {"alone, not holding", false, false, true},
      {"another program, holding", true, true, false},
      {"another program, not holding", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_->shown.clear();
    if (c.thisHolds) ASSERT_TRUE(HoldLocalData(local_.path()));
    FileLock other;
    // The other holder is a lock in this same process on the same lock file; it stays held until
    // Release below.
    if (c.otherHolds) ASSERT_EQ(other.Take(LocalLockFile(local_.path()), LockMode::Shared), LockResult::Taken);
    {
      // The exclusive step lasts only for this scope; leaving it must restore whatever shared hold
      // this program had before.
      TLocalDataExclusive exclusive(local_.path());
      EXPECT_EQ(exclusive.taken(), c.taken);
      EXPECT_EQ(prompts_->Texts(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{kInUse});
      // While the exclusive lock is held, another program cannot even get a shared one.
      if (c.taken) EXPECT_FALSE(OtherProgramGets(local_.path(), LockMode::Shared));
    }
    other.Release();
    EXPECT_EQ(HoldsLocalData(local_.path()), c.thisHolds);  // back to the shared hold
    EXPECT_TRUE(OtherProgramGets(local_.path(), LockMode::Shared));
    // Afterwards another program can take the lock exclusively only if this program is not still
    // holding it shared.
    EXPECT_EQ(OtherProgramGets(local_.path(), LockMode::Exclusive), !c.thisHolds);
    // Released so that the next case starts without a hold.
    ReleaseLocalData();
  }
}

TEST_F(LocalData, ExclusiveStepSaysWhyWhenTheLockFileCannotBeMade) {
  TLocalDataExclusive exclusive(local_ / "missing");
  EXPECT_FALSE(exclusive.taken());
  ASSERT_EQ(prompts_->shown.size(), 1u);
  EXPECT_EQ(prompts_->shown[0].kind, MsgKind::Error);
  EXPECT_NE(prompts_->shown[0].text.find("The local data cannot be locked: "), std::string::npos);
  EXPECT_NE(prompts_->shown[0].text.find("missing"), std::string::npos) << prompts_->shown[0].text;
}

TEST_F(LocalData, NetworkDriveIsWarnedOfOnceAndTheProgramRunsOn) {
  // the mounts: the root on a local disk, a network share mounted below it
  const auto line = [](const std::string& point, const std::string& type, const std::string& source) {
    // One mountinfo line: ids, device, root, mount point, options, an optional field, the
    // separator, then filesystem type and source.
    return "36 25 8:1 / " + point + " rw,relatime shared:1 - " + type + " " + source + " rw\n";
  };
  test::WriteFile(local_ / "mountinfo", line("/", "ext4", "/dev/sda1") + line("/mnt/epc", "cifs", "//server/epc") +
                                            line("/mnt/home", "fuse.sshfs", "user@server:"));
  platform::MountSources sources;
  sources.mountInfo = local_ / "mountinfo";
  sources.sysRoot = local_ / "sys";
  sources.environment = false;
  const struct {
    const char* localPath;
    bool network;
  } cases[] = {{"/mnt/epc/Local", true},
               {"/mnt/home/epc", true},
               {"/mnt/epcold/Local", false},
               {"/home/dealer/epc", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localPath);
    prompts_->shown.clear();
    EXPECT_EQ(LocalDataOnNetwork(c.localPath, sources), c.network);
    // The warning call reports the same result as the check and shows its message only when the
    // folder is on a network mount.
    EXPECT_EQ(WarnLocalDataOnNetwork(c.localPath, sources), c.network);
    if (!c.network) {
      EXPECT_TRUE(prompts_->shown.empty());
      continue;
    }
    ASSERT_EQ(prompts_->shown.size(), 1u);
    EXPECT_EQ(prompts_->shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(prompts_->shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(prompts_->shown[0].text, "The local data folder " + std::string(c.localPath) +
                                           " is on a network drive, where the locks that keep programs from spoiling "
                                           "each other's work are not dependable. Keep the local data on a disk of "
                                           "this computer.");
  }
}

}  // namespace
}  // namespace tarvo
