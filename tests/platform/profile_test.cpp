/*
 * Tests the settings-file layer. GetProfileString reads one key of a bracketed section, and
 * WriteProfileString changes or adds one key line and rewrites the file. The folder helpers decide
 * where such files live. Read cases write raw text into a fresh scratch folder and pass '<def>' as
 * the default, so a missing key and an empty value give different results. Write cases compare the
 * whole file byte for byte, then check that the value reads back and that other probe keys read as
 * they did before.
 */
#include "platform/profile.h"

#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvo::platform;
using tarvo::test::Bytes;
using tarvo::test::ReadFile;
using tarvo::test::ScopedEnv;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

namespace {

struct GetCase {
  const char* name;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;  // "<def>" = the default came back
};

class ProfileGet : public ::testing::TestWithParam<GetCase> {};

TEST_P(ProfileGet, ReadsLikeWindows) {
  const GetCase& c = GetParam();
  ScratchDir dir;
  WriteFile(dir / "TRVEPC.INI", c.content);
  EXPECT_EQ(GetProfileString(dir / "TRVEPC.INI", c.section, c.key, "<def>"), c.expected);
}

const std::string kSjisSection = "\x93\xfa\x96\x7b";  // a two-character name in the Japanese code page

// Rules these cases pin down: names match without ASCII case, and blanks and tabs around names and
// values are trimmed. One pair of enclosing quotes is dropped only when both are present, and the
// first '=' splits key from value. The first of duplicate keys wins, and every section of that
// name is searched. Lines before any header and lines starting with ';' give no key, a CR before
// LF is dropped, and a 1 MiB line does not stop later lines being read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileGet,
    ::testing::Values(GetCase{"Plain", "[ExecEnv]\nCS=S\n", "ExecEnv", "CS", "S"},
                      GetCase{"CaseOfSectionAndKey", "[EXECENV]\nlocalpath=/data\n", "ExecEnv", "LocalPath", "/data"},
                      GetCase{"BlanksTrimmed", "[ExecEnv]\n  CS \t=  S S \t\n", "ExecEnv", "CS", "S S"},
                      GetCase{"BlanksInHeader", "  [ ExecEnv ]  \nCS=S\n", "ExecEnv", "CS", "S"},
                      GetCase{"CrLf", "[ExecEnv]\r\nCS=S\r\nRLType=B\r\n", "ExecEnv", "CS", "S"},
                      GetCase{"LastLineWithoutEnd", "[ExecEnv]\nCS=S", "ExecEnv", "CS", "S"},
                      GetCase{"EmptyValueIsNotDefault", "[ExecEnv]\nCS=\n", "ExecEnv", "CS", ""},
                      GetCase{"LaterEqualsKept", "[ExecEnv]\nDataPath1=A1,x=y\n", "ExecEnv", "DataPath1", "A1,x=y"},
                      GetCase{"QuotesStripped", "[Option]\nRenkei=\"DMS \"\n", "Option", "Renkei", "DMS "},
                      GetCase{"UnmatchedQuoteKept", "[Option]\nRenkei=\"DMS\n", "Option", "Renkei", "\"DMS"},
                      GetCase{"MissingSection", "[ExecEnv]\nCS=S\n", "Option", "CS", "<def>"},
                      GetCase{"KeyOfOtherSection", "[ExecEnv]\nCS=S\n[Option]\nGroup=A\n", "Option", "CS", "<def>"},
                      GetCase{"KeyBeforeAnySection", "CS=S\n[ExecEnv]\n", "ExecEnv", "CS", "<def>"},
                      GetCase{"FirstOfDuplicates", "[ExecEnv]\nCS=S\nCS=C\n", "ExecEnv", "CS", "S"},
                      GetCase{"DuplicateSectionsSearched", "[A]\nx=1\n[B]\n[a]\ny=2\n", "A", "y", "2"},
                      GetCase{"CommentIsNoKey", "[ExecEnv]\n;CS=S\n", "ExecEnv", ";CS", "<def>"},
                      GetCase{"LineWithoutEquals", "[ExecEnv]\nCS\n", "ExecEnv", "CS", "<def>"},
                      GetCase{"ByteOrderMark", "\xEF\xBB\xBF[ExecEnv]\nCS=S\n", "ExecEnv", "CS", "S"},
                      GetCase{"StrayBytes", Bytes("[ExecEnv]\n\xff\x00\x01=\x80\nCS=\xfe\x00z\n"), "ExecEnv", "CS",
                              Bytes("\xfe\x00z")},
                      GetCase{"UnclosedHeader", "[ExecEnv\nCS=S\n", "ExecEnv", "CS", "S"},
                      GetCase{"JapaneseSectionName", "[" + kSjisSection + "]\nPath=C:\\x\n", kSjisSection, "Path",
                              "C:\\x"},
                      // 0x8A41 and 0x8A61 are different characters: their trail bytes are not letters.
                      GetCase{"TrailByteNotFolded", "[\x8a\x41]\nk=1\n", "\x8a\x61", "k", "<def>"},
                      GetCase{"OverlongLine", "[ExecEnv]\nCS=" + std::string(1 << 20, 'x') + "\nRLType=B\n", "ExecEnv",
                              "RLType", "B"}),
    tarvo::test::CaseName);

// A missing file, a folder in the file's place and an empty path each act like an absent key and
// give back the default.
TEST(ProfileGetFile, UnusableFilesGiveTheDefault) {
  ScratchDir dir;
  fs::create_directories(dir / "folder.ini");
  EXPECT_EQ(GetProfileString(dir / "missing.ini", "A", "k", "d"), "d");
  EXPECT_EQ(GetProfileString(dir / "folder.ini", "A", "k", "d"), "d");
  EXPECT_EQ(GetProfileString("", "A", "k", "d"), "d");
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// The probe loop skips the pair just written, comparing names as bytes. It reads both the new and
// the old text through ProfileTextValue, so a probe key that was absent before must stay absent.
TEST_P(ProfileWrite, ChangesOnlyThatLine) {
  const WriteCase& c = GetParam();
  ScratchDir dir;
  fs::path file = dir / "TRVEPC.INI";
  WriteFile(file, c.before);
  ASSERT_TRUE(WriteProfileString(file, c.section, c.key, c.value));
  EXPECT_EQ(ReadFile(file), c.after);
  EXPECT_EQ(GetProfileString(file, c.section, c.key, "<def>"), c.value);
  // Every other key reads as before.
  for (const auto& [section, key] : {std::pair{"A", "k"}, {"ExecEnv", "CS"}, {"Option", "Group"}})
    if (section != c.section || key != c.key)
      EXPECT_EQ(ProfileTextValue(ReadFile(file), section, key), ProfileTextValue(c.before, section, key))
          << section << "/" << key;
}

// Writing rules these cases pin down: a replaced line keeps its key spelling and the blanks around
// '=', but not the blanks after the old value. A new key goes after the section's last key line,
// or its header, and before any blank line, while a missing section is appended at the end. An
// unterminated last line, or one ending in a bare CR, is completed first. New lines end in CRLF
// where the file already has CRLF lines, else in LF. Only the first of duplicate sections changes,
// and every other byte stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"ReplaceLf", "; comment\n[ExecEnv]\nCS=S\nRLKind=L\n\n[Option]\nGroup=A\n", "execenv", "rlkind", "R",
                  "; comment\n[ExecEnv]\nCS=S\nRLKind=R\n\n[Option]\nGroup=A\n"},
        WriteCase{"ReplaceCrLf", "[ExecEnv]\r\nRLKind=L\r\nCS=S\r\n", "ExecEnv", "RLKind", "R",
                  "[ExecEnv]\r\nRLKind=R\r\nCS=S\r\n"},
        WriteCase{"BlanksAroundEqualsKept", "[Option]\nPicIdxRatio = 40  \n", "Option", "PicIdxRatio", "55",
                  "[Option]\nPicIdxRatio = 55\n"},
        WriteCase{"OtherBytesUntouched", Bytes("[A]\n\xff\x00junk\nk=1\n[\x93\xfa]\nk=2\n"), "A", "k", "9",
                  Bytes("[A]\n\xff\x00junk\nk=9\n[\x93\xfa]\nk=2\n")},
        WriteCase{"AddKeyAfterLastKey", "[ExecEnv]\nCS=S\n\n[Option]\nGroup=A\n", "ExecEnv", "RLKind", "L",
                  "[ExecEnv]\nCS=S\nRLKind=L\n\n[Option]\nGroup=A\n"},
        WriteCase{"AddKeyToEmptySection", "[Option]\r\n[Tax]\r\n", "Option", "TP-Code", "07",
                  "[Option]\r\nTP-Code=07\r\n[Tax]\r\n"},
        WriteCase{"AddKeyAfterUnterminatedLine", "[Option]\nGroup=A", "Option", "TP-Code", "07",
                  "[Option]\nGroup=A\nTP-Code=07\n"},
        WriteCase{"AddSectionCrLf", "[ExecEnv]\r\nCS=S\r\n", "Option", "VIN_FIELD", "GB,IE",
                  "[ExecEnv]\r\nCS=S\r\n[Option]\r\nVIN_FIELD=GB,IE\r\n"},
        WriteCase{"AddSectionAfterUnterminatedLine", "[ExecEnv]\nCS=S", "Option", "k", "v",
                  "[ExecEnv]\nCS=S\n[Option]\nk=v\n"},
        // A last line ended by a bare CR gets its LF; the old value keeps no CR.
        WriteCase{"AddKeyAfterBareCr", "[A]\nk=old\r", "A", "new", "v", "[A]\nk=old\r\nnew=v\n"},
        WriteCase{"AddKeyAfterBareCrCrLf", "[A]\r\nk=old\r", "A", "new", "v", "[A]\r\nk=old\r\nnew=v\r\n"},
        WriteCase{"AddSectionAfterBareCr", "[A]\r\nk=old\r", "B", "new", "v", "[A]\r\nk=old\r\n[B]\r\nnew=v\r\n"},
        WriteCase{"FirstOfDuplicateSections", "[A]\nx=1\n[B]\n[A]\nk=old\n", "A", "k", "new",
                  "[A]\nx=1\n[B]\n[A]\nk=new\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        WriteCase{"EmptyValue", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
        WriteCase{"JapaneseValue", "[A]\n", "\x93\xfa", "k", "\x95\x5c", "[A]\n[\x93\xfa]\nk=\x95\x5c\n"}),
    tarvo::test::CaseName);

// A folder that does not exist yet is created, and a new file holds just the header and the key
// line, both with LF endings.
TEST(ProfileWriteFile, CreatesFolderAndFile) {
  ScratchDir dir;
  fs::path file = dir / "sub" / "CATMAINT.INI";
  ASSERT_TRUE(WriteProfileString(file, "Main", "Key", "v"));
  EXPECT_EQ(ReadFile(file), "[Main]\nKey=v\n");
}

TEST(ProfileWriteFile, NewFileIsOwnerOnlyWhateverTheUmask) {
  // A settings file may hold the external database password.
  ScratchDir dir;
  // With umask 0 nothing masks the mode the writer asks for, so an owner-only result shows the
  // writer limits it itself. The old mask is restored before the ASSERT, which could return early.
  const mode_t old = ::umask(0);
  const bool written = WriteProfileString(dir / "TRVEPC.INI", "ExternalData", "Password", "secret");
  ::umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(dir / "TRVEPC.INI").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Every input that could not read back as the same key must be refused: a line break or CR in the
// value, '=', '[' or an empty name in the key, and ']', a line break or an empty name in the
// section. The file must stay byte for byte as it was.
TEST(ProfileWriteFile, RejectsWhatCouldNotBeReadBack) {
  struct Bad {
    const char* section;
    const char* key;
    const char* value;
  };
  const Bad cases[] = {{"A", "k", "1\nInjected=1"},
                       {"A", "k", "1\r"},
                       {"A", "k=x", "1"},
                       {"A", "", "1"},
                       {"", "k", "1"},
                       {"A]", "k", "1"},
                       {"A", "[B]", "1"},
                       {"A\n", "k", "1"}};
  ScratchDir dir;
  fs::path file = dir / "x.ini";
  WriteFile(file, "[A]\nk=0\n");
  for (const Bad& b : cases) {
    SCOPED_TRACE(std::string(b.section) + "/" + b.key + "/" + b.value);
    EXPECT_FALSE(WriteProfileString(file, b.section, b.key, b.value));
    EXPECT_EQ(ReadFile(file), "[A]\nk=0\n");
  }
}

// The write must fail and leave the folder in place rather than replace it with a file.
TEST(ProfileWriteFile, FolderInThePlaceOfTheFileFails) {
  ScratchDir dir;
  fs::create_directories(dir / "x.ini");
  EXPECT_FALSE(WriteProfileString(dir / "x.ini", "A", "k", "1"));
  EXPECT_TRUE(fs::is_directory(dir / "x.ini"));
}

// Without read access the other keys are unknown, so the write must fail instead of producing a
// file with only the one key. Read permission is given back before the content is compared.
TEST(ProfileWriteFile, UnreadableFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ScratchDir dir;
  fs::path file = dir / "x.ini";
  WriteFile(file, "[A]\nk=0\nother=1\n");
  fs::permissions(file, fs::perms::none);
  EXPECT_FALSE(WriteProfileString(file, "A", "k", "1"));
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(ReadFile(file), "[A]\nk=0\nother=1\n");
}

// Writing through a symlink must update the target and leave the link a link. It must keep the
// target's mode, group read included, and leave no extra entry in the target's folder.
TEST(ProfileWriteFile, ReplacesAtomicallyKeepingModeAndLink) {
  ScratchDir dir;
  fs::path real = dir / "real" / "TRVEPC.INI";
  WriteFile(real, "[A]\nk=0\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_directories(dir / "win");
  fs::create_symlink(real, dir / "win" / "TRVEPC.INI");

  ASSERT_TRUE(WriteProfileString(dir / "win" / "TRVEPC.INI", "A", "k", "1"));
  EXPECT_TRUE(fs::is_symlink(dir / "win" / "TRVEPC.INI"));
  EXPECT_EQ(ReadFile(real), "[A]\nk=1\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "real")) ++entries;
  EXPECT_EQ(entries, 1);
}

// Files named by a dot, a file name, '.tarvo-tmp.' and a six-character suffix are removed even
// when no such settings file exists, and the count of removals is returned. A three-character
// suffix, a missing marker, a missing leading dot, an extra extension and a folder all survive.
// The real file keeps its value, and a missing folder gives 0.
TEST(ProfileWriteFile, LeftoversOfInterruptedWritesAreRemoved) {
  ScratchDir dir;
  ASSERT_TRUE(WriteProfileString(dir / "TRVEPC.INI", "A", "k", "1"));
  // What a write killed before its rename leaves, beside files that are not ours.
  const char* leftovers[] = {".TRVEPC.INI.tarvo-tmp.a1B2c3", ".CATMAINT.INI.tarvo-tmp.ZZZZZZ"};
  const char* others[] = {"TRVEPC.INI",
                          ".hidden",
                          ".TRVEPC.INI.tarvo-tmp.abc",
                          ".TRVEPC.INI.a1B2c3",
                          "x.tarvo-tmp.a1B2c3",
                          ".TRVEPC.INI.tarvo-tmp.a1B2c3.bak"};
  for (const char* name : leftovers) WriteFile(dir / name, "[A]\nk=half");
  // Skipping names that already exist keeps the TRVEPC.INI written above, whose value is read back
  // at the end.
  for (const char* name : others)
    if (!fs::exists(dir / name)) WriteFile(dir / name, "keep");
  fs::create_directories(dir / ".folder.tarvo-tmp.abcdef");

  EXPECT_EQ(RemoveProfileLeftovers(dir.path()), 2);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char* name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / ".folder.tarvo-tmp.abcdef"));
  EXPECT_EQ(GetProfileString(dir / "TRVEPC.INI", "A", "k", ""), "1");
  EXPECT_EQ(RemoveProfileLeftovers(dir / "missing"), 0);
}

// Twenty writes spread over sections S0 to S2 each add a key, so every write must keep all earlier
// keys. The read-back uses lower-case names.
TEST(ProfileWriteFile, ManyWritesKeepEveryKey) {
  ScratchDir dir;
  fs::path file = dir / "x.ini";
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(WriteProfileString(file, "S" + std::to_string(i % 3), "K" + std::to_string(i), std::to_string(i)));
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(GetProfileString(file, "s" + std::to_string(i % 3), "k" + std::to_string(i), ""), std::to_string(i));
}

struct FolderCase {
  const char* name;
  std::optional<std::string> windir, xdg, home, temp, tmpdir;
  std::string expectedWindows, expectedTemp;
};

class ProfileFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProfileFolders, FromEnvironment) {
  const FolderCase& c = GetParam();
  ScopedEnv a("TARVO_WINDIR", c.windir), b("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home), t("TEMP", c.temp),
      d("TMPDIR", c.tmpdir);
  EXPECT_EQ(WindowsDir(), fs::path(c.expectedWindows));
  EXPECT_EQ(tarvo::platform::TempDir(), fs::path(c.expectedTemp));
}

// WindowsDir takes TARVO_WINDIR, else XDG_CONFIG_HOME/tarvo, else HOME/.config/tarvo. TempDir
// takes TEMP, else TMPDIR, else /tmp. An empty value counts as unset. In NoWinDir, XDG '/x' gives
// '/x/tarvo', and with TEMP unset TMPDIR '/d' is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFolders,
    ::testing::Values(FolderCase{"AllSet", "/w", "/x", "/h", "/t", "/d", "/w", "/t"},
                      FolderCase{"NoWinDir", std::nullopt, "/x", "/h", std::nullopt, "/d", "/x/tarvo", "/d"},
                      FolderCase{"EmptyCountsAsUnset", "", "", "/h", "", "", "/h/.config/tarvo", "/tmp"},
                      FolderCase{"OnlyHome", std::nullopt, std::nullopt, "/h", std::nullopt, std::nullopt,
                                 "/h/.config/tarvo", "/tmp"}),
    tarvo::test::CaseName);

// ProfileFile puts the name in the WindowsDir folder. With no file there it keeps the given
// spelling; once a file differing only in case exists, it returns that file's path.
TEST(ProfileFileName, MatchesExistingFileWithoutCase) {
  ScratchDir dir;
  ScopedEnv w("TARVO_WINDIR", dir.path().string());
  EXPECT_EQ(ProfileFile("TRVEPC.INI"), dir / "TRVEPC.INI");
  WriteFile(dir / "trvepc.ini", "[ExecEnv]\nCS=S\n");
  EXPECT_EQ(ProfileFile("TRVEPC.INI"), dir / "trvepc.ini");
  EXPECT_EQ(GetProfileString(ProfileFile("TRVEPC.INI"), "ExecEnv", "CS", ""), "S");
}

}  // namespace
