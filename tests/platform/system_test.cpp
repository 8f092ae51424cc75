// File identity and version: what the table store relies on to notice a replaced file.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/files.h"
#include "support/scratch.h"

namespace fs = std::filesystem;
using namespace tarvo::platform;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

TEST(FileIdentity, OnlyRegularFilesHaveOne) {
  ScratchDir dir;
  EXPECT_FALSE(FileIdentityOf(dir / "missing"));
  EXPECT_FALSE(FileIdentityOf(dir.path()));
  EXPECT_FALSE(FileVersionOf(dir.path()));
  WriteFile(dir / "a", "x");
  fs::create_symlink(dir / "a", dir / "link");
  EXPECT_EQ(FileIdentityOf(dir / "link"), FileIdentityOf(dir / "a"));  // links are followed
}

TEST(FileIdentity, KeptByRenameAndWritesLostByReplacement) {
  ScratchDir dir;
  WriteFile(dir / "a", "first");
  const auto first = FileVersionOf(dir / "a");
  ASSERT_TRUE(first);
  EXPECT_EQ(FileIdentityOf(dir / "a"), first->identity);

  fs::rename(dir / "a", dir / "b");
  EXPECT_EQ(FileIdentityOf(dir / "b"), first->identity);

  WriteFile(dir / "b", "written in place");  // truncated and rewritten: same file
  const auto written = FileVersionOf(dir / "b");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->identity, first->identity);
  EXPECT_NE(written->size, first->size);

  WriteFile(dir / "new", "first");  // a new file renamed over the old one
  fs::rename(dir / "new", dir / "b");
  EXPECT_NE(FileIdentityOf(dir / "b"), first->identity);
}

TEST(Processes, RunningOrEnded) {
  EXPECT_TRUE(ProcessRunning(ProcessId()));
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_FALSE(ProcessRunning(static_cast<int>(child)));
  EXPECT_FALSE(ProcessRunning(0));
  EXPECT_FALSE(ProcessRunning(-1));
}
