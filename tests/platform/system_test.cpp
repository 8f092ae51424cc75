// File identity and version (what the table store relies on to notice a replaced file), the
// processes, the user, the environment and reading a file.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"

#include <cstdint>

namespace fs = std::filesystem;
using namespace tarvo::platform;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

// Only a regular file has an identity: a missing path or a folder gives none, and a folder gives
// no version either.
TEST(FileIdentity, OnlyRegularFilesHaveOne) {
  ScratchDir dir;
  EXPECT_FALSE(FileIdentityOf(dir / "missing"));
  EXPECT_FALSE(FileIdentityOf(dir.path()));
  EXPECT_FALSE(FileVersionOf(dir.path()));
  WriteFile(dir / "a", "x");
  fs::create_symlink(dir / "a", dir / "link");
  EXPECT_EQ(FileIdentityOf(dir / "link"), FileIdentityOf(dir / "a"));  // links are followed
}

// A rename and an in-place rewrite keep the identity; only the size in the version changes.
// Another file renamed over the name gives a new identity, even with the same content.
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

// A missing file is not opened, and its error contains 'No such file'. A folder opens but gives
// empty text and an error mentioning 'directory'. A cap of 4 bytes returns only 'line'.
TEST(ReadFileText, WholeFileCappedOrWhyNot) {
  ScratchDir dir;
  WriteFile(dir / "a", "line 1\nline 2\n");
  const struct {
    fs::path file;
    std::size_t maxBytes;
    bool opened;
    std::string text;
    const char* errorHas;  // "" = no error
  } cases[] = {
      {dir / "a", SIZE_MAX, true, "line 1\nline 2\n", ""},
      {dir / "a", 4, true, "line", ""},
      {dir / "missing", SIZE_MAX, false, "", "No such file"},
      {dir.path(), SIZE_MAX, true, "", "directory"},  // opens, but reading fails
  };
  for (const auto& c : cases) {
    const FileText read = ReadFileText(c.file, c.maxBytes);
    EXPECT_EQ(read.opened, c.opened) << c.file;
    EXPECT_EQ(read.text, c.text) << c.file;
    if (*c.errorHas)
      EXPECT_NE(read.error.find(c.errorHas), std::string::npos) << read.error;
    else
      EXPECT_EQ(read.error, "") << c.file;
  }
}

// An unset variable gives nullopt, and a variable set to empty gives an empty string.
TEST(Environment, UnsetDiffersFromEmpty) {
  {
    tarvo::test::ScopedEnv unset("TARVO_SYSTEM_TEST", std::nullopt);
    EXPECT_EQ(EnvironmentValue("TARVO_SYSTEM_TEST"), std::nullopt);
  }
  tarvo::test::ScopedEnv empty("TARVO_SYSTEM_TEST", "");
  EXPECT_EQ(EnvironmentValue("TARVO_SYSTEM_TEST"), "");
}

// UserId is a non-empty string of decimal digits, and RuntimeDir names an existing folder.
TEST(User, IdAndRuntimeFolder) {
  const std::string id = UserId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  EXPECT_TRUE(IsFolder(RuntimeDir()));
  EXPECT_FALSE(IsRegularFile(RuntimeDir()));
}
