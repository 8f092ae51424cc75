/*
 * Tests the file helpers used for copying and replacing data. They cover Windows-style wildcard
 * matching, overwriting copies, and tree copies with patterns, skipped folders, progress and error
 * callbacks. They also cover case-insensitive path lookup, checks for single plain names, atomic
 * replacing writes with removal of stale temporary files, all-or-nothing group writes, and tree
 * removal with its refusal of root and home. Each test builds its files in a ScratchDir, so no
 * test touches real data.
 */
#include "platform/files.h"

#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace fs = std::filesystem;
using namespace tarvo::platform;
using tarvo::test::ReadFile;
using tarvo::test::ScopedEnv;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(Wildcard, WindowsMeaning) {
  // Matching ignores case ("*.DB" takes "btcemkd.db"), and "X.*" also takes a bare "X" with no
  // dot. "*." takes only names without a dot, "?" needs exactly one character, and an empty
  // pattern matches only the empty name. Non-ASCII bytes compare as they are.
  const MatchCase cases[] = {
      {"*.*", "BTCEVER.DAT", true},
      {"*.*", "README", true},
      {"*.*", ".hidden", true},
      {"*", "a.b.c", true},
      {"*.DB", "btcemkd.db", true},
      {"*.DB", "BTCEMKD.DBX", false},
      {"*.DB", "DB", false},
      {"BINUPDATE.*", "BINUPDATE.EXE", true},
      {"BINUPDATE.*", "binupdate", true},
      {"BINUPDATE.*", "BINUPDATER.EXE", false},
      {"BTCEH?S.*", "BTCEHIS.DB", true},
      {"BTCEH?S.*", "BTCEHS.DB", false},
      {"*.", "README", true},
      {"*.", "READ.ME", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*X*", "abxcd", true},
      {"", "", true},
      {"", "a", false},
      {"?", "", false},
      {"\x93\xfa*", "\x93\xfa.TXT", true},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(CopyFile, CopyIsWritableAndOverwrites) {
  ScratchDir dir;
  WriteFile(dir / "cd" / "A.DB", "new");
  // The source is read-only but carries owner execute. The copy must keep that execute bit while
  // adding owner write.
  fs::permissions(dir / "cd" / "A.DB", fs::perms::owner_read | fs::perms::group_read | fs::perms::owner_exec);
  WriteFile(dir / "local" / "A.DB", "old and longer");
  // The target allows only reading, so a plain open for writing would fail. The copy must replace
  // it anyway, even though the new content is shorter than the old.
  fs::permissions(dir / "local" / "A.DB", fs::perms::owner_read);

  std::string error;
  ASSERT_TRUE(CopyFileOverwrite(dir / "cd" / "A.DB", dir / "local" / "A.DB", &error)) << error;
  EXPECT_EQ(ReadFile(dir / "local" / "A.DB"), "new");
  fs::perms p = fs::status(dir / "local" / "A.DB").permissions();
  EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(p & fs::perms::owner_exec, fs::perms::none) << "programs stay executable";
}

TEST(CopyFile, Failures) {
  ScratchDir dir;
  WriteFile(dir / "a", "x");
  fs::create_directories(dir / "folder");
  struct Case {
    fs::path from, to;
  };
  // The four failures are a missing source, a folder as the source, a file copied onto itself, and
  // a target whose folder does not exist. Each one must also report a reason.
  const Case cases[] = {{dir / "missing", dir / "b"},
                        {dir / "folder", dir / "b"},
                        {dir / "a", dir / "a"},
                        {dir / "a", dir / "no" / "such" / "folder" / "b"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CopyFileOverwrite(c.from, c.to, &error)) << c.from << " -> " << c.to;
    EXPECT_FALSE(error.empty());
  }
  // Copying a file onto itself must leave its content intact rather than truncating it.
  EXPECT_EQ(ReadFile(dir / "a"), "x");
}

// A small CD image: root files, catalogue folders, and folders that are never copied.
class TreeCopy : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* f : {"BTCEVER.DAT", "BTCEMKD.DB", "README", "AB_123/BTCESES.DB", "AB_123/sub/X.db",
                          "image/P001.TIF", "HDDATA/big.dat", "AB_123/trvepc/BINUPDATE.EXE"})
      WriteFile(cd / f, f);
    fs::create_directories(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "outside.db", "o");
    // This link leads to a folder outside cd. The expected sets never list "link/outside.db",
    // which shows that folder links are not followed.
    fs::create_directory_symlink(dir / "elsewhere", cd / "link");
  }
  // Names are relative to local and use forward slashes, so they compare directly with the
  // expected sets.
  std::set<std::string> Copied() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(local))
      if (e.is_regular_file()) names.insert(fs::relative(e.path(), local).generic_string());
    return names;
  }
  ScratchDir dir;
  fs::path cd = dir / "cd";
  fs::path local = dir / "local";
};

TEST_F(TreeCopy, PatternsAndSkippedFolders) {
  struct Case {
    const char* name;
    TreeCopyOptions options;
    std::set<std::string> expected;
  };
  // The fields are the pattern, whether to go below the root, the folder names to skip, and two
  // members left empty. Skipped names match regardless of case ("hddata" skips HDDATA) and apply
  // at any depth ("TRVEPC" skips AB_123/trvepc). RootOnly turns the second field off and gets only
  // root files.
  const Case cases[] = {
      {"WholeTree",
       {"*.*", true, {"hddata", "TRVEPC"}, {}, {}},
       {"BTCEVER.DAT", "BTCEMKD.DB", "README", "AB_123/BTCESES.DB", "AB_123/sub/X.db", "image/P001.TIF"}},
      {"DbOnly", {"*.db", true, {"HDDATA", "TRVEPC"}, {}, {}}, {"BTCEMKD.DB", "AB_123/BTCESES.DB", "AB_123/sub/X.db"}},
      {"RootOnly", {"BTCE*.*", false, {}, {}, {}}, {"BTCEVER.DAT", "BTCEMKD.DB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target is cleared between cases so that Copied sees only this case's files.
    fs::remove_all(local);
    TreeCopyResult r = CopyTree(cd, local, c.options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filesCopied, c.expected.size());
    EXPECT_EQ(Copied(), c.expected);
  }
  // The link's target folder still holds its file, so copying through the tree never wrote to or
  // removed anything outside cd.
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "outside.db"));
}

TEST_F(TreeCopy, ProgressCanCancel) {
  std::vector<std::size_t> seen;
  TreeCopyOptions opt;
  opt.progress = [&](const fs::path&, std::size_t done, std::size_t total) {
    seen.push_back(done);
    // The total counts the 8 files created in SetUp; outside.db is not counted.
    EXPECT_EQ(total, 8u);  // every regular file below cd, the folder link not followed
    // Progress runs before each file with the count done so far. Returning true at done 0 and 1
    // lets two files copy, and false at done 2 cancels, giving seen {0,1,2} and filesCopied 2.
    return done < 2;
  };
  TreeCopyResult r = CopyTree(cd, local, opt);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.filesCopied, 2u);
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(TreeCopy, ErrorCallbackRetriesOrGivesUp) {
  // A folder where a target file should go makes that one copy fail.
  fs::create_directories(local / "README");
  // When onError returns false, the copy gives up and ok is false. When the first call frees the
  // target and returns true, the same file is tried again and succeeds. In both rounds the
  // callback runs exactly once.
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry);
    int calls = 0;
    TreeCopyOptions opt;
    opt.pattern = "README";
    opt.onError = [&](const fs::path& file, const std::string& error) {
      EXPECT_EQ(file, cd / "README");
      EXPECT_FALSE(error.empty());
      if (++calls == 1 && retry) fs::remove(local / "README");  // the user fixed it
      return retry;
    };
    TreeCopyResult r = CopyTree(cd, local, opt);
    EXPECT_EQ(r.ok, retry) << r.error;
    EXPECT_EQ(calls, 1);
  }
  // The second round's retry is what wrote this content.
  EXPECT_EQ(ReadFile(local / "README"), "README");
}

TEST(TreeCopyErrors, MissingSourceFails) {
  ScratchDir dir;
  // With default options, a source folder that does not exist is an error, not a cancellation.
  TreeCopyResult r = CopyTree(dir / "none", dir / "out");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(r.error.empty());
}

TEST(FindNoCase, LooksUpEachComponent) {
  ScratchDir dir;
  WriteFile(dir / "IMAGE" / "p001.tif", "x");
  WriteFile(dir / "AB_123" / "BTCESES.DB", "x");
  WriteFile(dir / "Both" / "a", "x");
  WriteFile(dir / "both" / "b", "x");
  struct Case {
    const char* relative;
    std::optional<std::string> expected;
  };
  // Each component is matched against the real folder entries regardless of case, and an exact
  // spelling wins over a case variant. Absolute paths and any ".." are refused.
  const Case cases[] = {
      {"image/P001.TIF", "IMAGE/p001.tif"},
      {"ab_123/btceses.db", "AB_123/BTCESES.DB"},
      {"AB_123", "AB_123"},
      {"image/P002.TIF", std::nullopt},
      {"missing", std::nullopt},
      {"both/b", "both/b"},  // the exact spelling wins over another folder of the same name
      {"BOTH/a", "Both/a"},
      {"/etc", std::nullopt},
      {"image/../AB_123", std::nullopt},  // never leaves a folder it entered, nor the folder itself
      {"IMAGE/../../", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<fs::path> found = FindNoCase(dir.path(), c.relative);
    if (c.expected)
      EXPECT_EQ(found, std::optional<fs::path>(dir / *c.expected)) << c.relative;
    else
      EXPECT_EQ(found, std::nullopt) << c.relative;
  }
  // A base folder that does not exist yields nothing.
  EXPECT_EQ(FindNoCase(dir / "missing", "x"), std::nullopt);
  // A ".." that would climb above the base is refused even when its target exists.
  EXPECT_EQ(FindNoCase(dir / "IMAGE", "../AB_123"), std::nullopt);
}

TEST(IsPlainName, OnlyASingleNameOfAFolder) {
  struct Case {
    std::string name;
    bool plain;
  };
  // A plain name is one non-empty component other than "." and "..". It contains no "/", "\\" or
  // NUL byte, and the NUL case is built with an explicit length of 3 so the byte is kept. Leading
  // dots as in "..x" and blanks are allowed.
  const Case cases[] = {
      {"P110001", true},      {"BTCEVER.DAT", true}, {"..x", true},
      {"a b", true},          {"", false},           {".", false},
      {"..", false},          {"../x", false},       {"K01/K010001", false},
      {"/etc/passwd", false}, {"..\\x", false},      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
}

// A writer killed between writing its temporary file and renaming it leaves the file behind; the
// next write of the same file removes it, once it is clearly no writer's at work any more.
TEST(WriteFileReplacing, RemovesTheStaleTemporaryFilesOfAKilledWriter) {
  ScratchDir dir;
  struct Case {
    const char* name;
    bool old;
    bool removed;
  };
  // Only names of the form "." + target + ".tmp." + six letters or digits count. Five or seven
  // characters, a "-", a missing leading dot or another target's name are all left alone, as is a
  // file that is not old.
  const Case cases[] = {
      {".JOBLST.MT1.tmp.a1B2c3", true, true},    // a killed writer's
      {".JOBLST.MT1.tmp.Zz9yY8", false, false},  // a writer at work, maybe on another workstation
      {".JOBCTL.MST.tmp.a1B2c3", true, false},   // another file's: that file's next write removes it
      {".JOBLST.MT1.tmp.a1B2c", true, false},    // not of our naming
      {".JOBLST.MT1.tmp.a1B2c3d", true, false}, {".JOBLST.MT1.tmp.a1-2c3", true, false},
      {"JOBLST.MT1.tmp.a1B2c3", true, false},
  };
  // An hour back is old enough to count as stale, while a file written just now is not.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    WriteFile(dir / c.name, "half written");
    if (c.old) fs::last_write_time(dir / c.name, longAgo);
  }
  WriteFile(dir / "keep" / "precious", "p");
  // The link and the folder are named like temporary files but must survive, and the precious file
  // behind the link must stay unchanged.
  fs::create_symlink(dir / "keep" / "precious", dir / ".JOBLST.MT1.tmp.Link01");
  fs::create_directory(dir / ".JOBLST.MT1.tmp.Dir001");

  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir / "JOBLST.MT1", "new", &error)) << error;
  EXPECT_EQ(ReadFile(dir / "JOBLST.MT1"), "new");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_EQ(ReadFile(dir / "keep" / "precious"), "p");
  EXPECT_TRUE(fs::is_symlink(dir / ".JOBLST.MT1.tmp.Link01"));
  EXPECT_TRUE(fs::is_directory(dir / ".JOBLST.MT1.tmp.Dir001"));
  // With an age limit of zero, only the young regular file Zz9yY8 is removed and counted. The link
  // Link01 and the folder Dir001 still match the naming but are skipped, giving 1.
  EXPECT_EQ(RemoveStaleReplacements(dir / "JOBLST.MT1", std::chrono::seconds(0)), 1u) << "the young one";
}

// Files that belong together (the job export's list and control file) are replaced together: when
// one cannot be written, none is, and no temporary file stays behind.
TEST(WriteFilesReplacing, AllOrNothing) {
  ScratchDir dir;
  WriteFile(dir / "JOBLST.MT1", "old list");
  WriteFile(dir / "JOBCTL.MST", "old control");
  std::string error;
  // The second file's folder is missing, so the whole group fails. The first file keeps its old
  // content even though its own write could have succeeded.
  EXPECT_FALSE(
      WriteFilesReplacing({{dir / "JOBLST.MT1", "new list"}, {dir / "missing" / "JOBCTL.MST", "new control"}}, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir / "JOBLST.MT1"), "old list");
  // No name containing ".tmp" may remain after the failed group.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  ASSERT_TRUE(WriteFilesReplacing({{dir / "JOBLST.MT1", "new list"}, {dir / "JOBCTL.MST", "new control"}}, &error))
      << error;
  EXPECT_EQ(ReadFile(dir / "JOBLST.MT1"), "new list");
  EXPECT_EQ(ReadFile(dir / "JOBCTL.MST"), "new control");
}

TEST(RemoveTree, RemovesReadOnlyTreesWithoutFollowingLinks) {
  ScratchDir dir;
  WriteFile(dir / "keep" / "precious", "p");
  WriteFile(dir / "data" / "A1" / "BTCEVER.DAT", "x");
  WriteFile(dir / "data" / "A1" / "image" / "P.TIF", "x");
  fs::create_directory_symlink(dir / "keep", dir / "data" / "A1" / "link");
  fs::permissions(dir / "data" / "A1" / "image" / "P.TIF", fs::perms::owner_read);
  // The image folder loses its write permission, so its entries cannot be unlinked until the
  // removal restores that permission.
  fs::permissions(dir / "data" / "A1" / "image", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory_symlink(dir / "keep", dir / "keeplink");

  std::string error;
  // EmptyFolder removes everything inside A1, including the read-only parts and the link, but
  // keeps A1 itself. The file behind the link survives.
  ASSERT_TRUE(EmptyFolder(dir / "data" / "A1", &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "data" / "A1"));
  EXPECT_TRUE(fs::is_empty(dir / "data" / "A1"));

  // The trailing slash in "data/" still removes the folder itself.
  ASSERT_TRUE(RemoveTree(dir / "data/", &error)) << error;
  EXPECT_FALSE(fs::exists(dir / "data"));
  ASSERT_TRUE(RemoveTree(dir / "keeplink", &error)) << error;
  // symlink_status looks at the link itself, so this confirms the link is gone while keep remains.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "keeplink")));
  EXPECT_EQ(ReadFile(dir / "keep" / "precious"), "p");
  // Removing a path that was never there succeeds, but emptying it fails.
  EXPECT_TRUE(RemoveTree(dir / "never-there", &error)) << error;
  EXPECT_FALSE(EmptyFolder(dir / "never-there", &error));
}

TEST(RemoveTree, RefusesRootHomeAndItsParents) {
  ScratchDir dir;
  fs::path home = dir / "users" / "clerk";
  WriteFile(home / "mine", "m");
  // HOME points into the scratch folder, so the refusals are tested without touching the real home
  // folder.
  ScopedEnv h("HOME", home.string());
  fs::create_directory_symlink(home, dir / "homelink");
  // Root is refused under several spellings, and so is HOME, including with a trailing slash and
  // via "sub/..". Every folder above HOME up to the scratch folder is refused too.
  const fs::path refused[] = {"", "/", "//", "/..", home, home / "", home / "sub" / "..", dir / "users", dir.path()};
  for (const fs::path& p : refused) {
    std::string error;
    EXPECT_FALSE(IsRemovable(p, &error)) << p;
    EXPECT_FALSE(error.empty()) << p;
  }
  // Only the checks that cannot do harm if they were wrong are run for real.
  EXPECT_FALSE(RemoveTree(home));
  EXPECT_FALSE(EmptyFolder(dir / "users"));
  EXPECT_TRUE(fs::exists(home / "mine"));
  // A link to the home folder is only a link.
  EXPECT_TRUE(IsRemovable(dir / "homelink"));
  EXPECT_TRUE(IsRemovable(home / "mine"));
}

}  // namespace
