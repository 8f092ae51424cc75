/*
 * Checks that FileLock gives shared locks to many holders and an exclusive lock to one, both
 * against a second FileLock in the same process and against a forked child process. The child
 * carries its LockResult back as its exit status, which TakeInOtherProcess turns back into the
 * enum. Every test takes its lock on a file that does not yet exist in a fresh scratch folder.
 * After each release, a probe from another process confirms that no lock was left behind.
 */
#include "platform/filelock.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/scratch.h"

namespace fs = std::filesystem;

namespace tarvo::platform {
namespace {

// What another process gets when it asks for the lock (without waiting).
LockResult TakeInOtherProcess(const fs::path& file, LockMode mode) {
  // The child builds its own FileLock so the request comes from a different process than the
  // holder's. The result travels as the exit status, so each LockResult value must fit in 0..255.
  const pid_t child = ::fork();
  if (child == 0) {
    // _exit ends the child without running the atexit handlers or static destructors it inherited
    // from the test process.
    FileLock lock;
    ::_exit(static_cast<int>(lock.Take(file, mode)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that was killed by a signal, or that did not exit normally, is counted as Failed.
  return WIFEXITED(status) ? static_cast<LockResult>(WEXITSTATUS(status)) : LockResult::Failed;
}

// Results are turned into words so that a failed EXPECT_STREQ prints "busy" or "taken" rather than
// a bare enum value.
const char* Name(LockResult r) { return r == LockResult::Taken ? "taken" : r == LockResult::Busy ? "busy" : "failed"; }

// Each case: the lock one holder has, then what a second holder gets for each mode, from a second
// descriptor in this process and from another process.
TEST(FileLock, SharedBySeveralExclusiveByOne) {
  test::ScratchDir dir;
  const fs::path file = dir / "TARVO.LCK";
  const struct {
    LockMode held;
    LockMode asked;
    LockResult expected;
  } cases[] = {
      {LockMode::Shared, LockMode::Shared, LockResult::Taken},
      {LockMode::Shared, LockMode::Exclusive, LockResult::Busy},
      {LockMode::Exclusive, LockMode::Shared, LockResult::Busy},
      {LockMode::Exclusive, LockMode::Exclusive, LockResult::Busy},
  };
  // Of the four pairings, only shared after shared is granted.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.held)) + "/" + std::to_string(static_cast<int>(c.asked)));
    FileLock first;
    ASSERT_EQ(first.Take(file, c.held), LockResult::Taken);
    FileLock second;
    EXPECT_STREQ(Name(second.Take(file, c.asked)), Name(c.expected));
    EXPECT_EQ(second.held(), c.expected == LockResult::Taken);
    // The second holder releases before the cross-process probe, so only the first holder's lock
    // decides that probe.
    second.Release();
    EXPECT_STREQ(Name(TakeInOtherProcess(file, c.asked)), Name(c.expected));
    first.Release();
    EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Exclusive)), "taken");  // nothing left behind
  }
}

TEST(FileLock, EndsWithTheObjectAndMovesWithIt) {
  test::ScratchDir dir;
  const fs::path file = dir / "TARVO.LCK";
  FileLock outer;
  {
    FileLock inner;
    ASSERT_EQ(inner.Take(file, LockMode::Exclusive), LockResult::Taken);
    // Move assignment hands the held lock to outer. The moved-from inner reports nothing held, and
    // its destructor at the closing brace must not free the lock.
    outer = std::move(inner);
    EXPECT_FALSE(inner.held());
  }
  EXPECT_TRUE(outer.held());
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Shared)), "busy");
  // Assigning an empty FileLock drops the lock outer held, so the child's shared request then
  // succeeds.
  outer = FileLock();
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Shared)), "taken");
}

TEST(FileLock, ChangeToExclusiveOnlyWhenAlone) {
  test::ScratchDir dir;
  const fs::path file = dir / "TARVO.LCK";
  FileLock mine;
  ASSERT_EQ(mine.Take(file, LockMode::Shared), LockResult::Taken);
  {
    FileLock other;
    ASSERT_EQ(other.Take(file, LockMode::Shared), LockResult::Taken);
    // An upgrade that finds another shared holder returns busy and keeps the shared lock rather
    // than losing it.
    EXPECT_STREQ(Name(mine.Change(LockMode::Exclusive)), "busy");
    EXPECT_TRUE(mine.held());  // the shared lock is still held
    EXPECT_EQ(mine.mode(), LockMode::Shared);
  }
  // Once other is gone, mine still holds its shared lock, so an exclusive request from elsewhere
  // stays busy.
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Exclusive)), "busy");
  EXPECT_STREQ(Name(mine.Change(LockMode::Exclusive)), "taken");
  EXPECT_EQ(mine.mode(), LockMode::Exclusive);
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Shared)), "busy");
  // A downgrade lets other processes share again, but still not take the lock exclusively.
  EXPECT_STREQ(Name(mine.Change(LockMode::Shared)), "taken");
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Shared)), "taken");
  EXPECT_STREQ(Name(TakeInOtherProcess(file, LockMode::Exclusive)), "busy");
}

TEST(FileLock, FailsWithTheReasonWhenTheFileCannotBeOpened) {
  test::ScratchDir dir;
  FileLock lock;
  std::string error;
  // The folder "missing" does not exist, so the lock file cannot be opened. The system's reason is
  // written to the optional error string.
  EXPECT_STREQ(Name(lock.Take(dir / "missing" / "TARVO.LCK", LockMode::Shared, &error)), "failed");
  EXPECT_FALSE(lock.held());
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  // Change on a lock that was never taken fails instead of taking one.
  EXPECT_STREQ(Name(lock.Change(LockMode::Exclusive)), "failed");
}

}  // namespace
}  // namespace tarvo::platform
