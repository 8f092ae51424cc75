/*
 * Tests TDataSetup over a scratch installation. The tests cover completing catalogue entries on a
 * first installation, building the form from the settings, the ordered checks of a save, and what
 * a save does to the settings file, folders and local tables. Each test first sets values with
 * ini_.Set, then calls Load to write the file and build a TAppEnv, then calls Data or Filled to
 * get a TDataSetup over that environment. Message boxes go to prompts_: its Texts record what was
 * shown, and its answers supply Yes or No in turn. Mount detection reads a fake mountinfo table
 * named in options_, so network and CD drives exist only in that table.
 */
#include "setup/tdatasetup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/table.h"
#include "platform/profile.h"
#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ScopedScript;

// One line of /proc/self/mountinfo.
std::string MountLine(const fs::path& point, const std::string& type, const std::string& source) {
  // Builds one mountinfo line. Only the mount point, the file system type and the source after the
  // " - " separator vary between calls.
  return "36 25 8:1 / " + point.string() + " rw,relatime shared:1 - " + type + " " + source + " rw\n";
}

// Text of a version list file with CRLF line ends. Kind and number fill two of its values and the
// rest are fixed; kind "A" with number "1" later yields the entry A1.
std::string Versions(const std::string& kind, const std::string& number) {
  return "XC26RLKB=R\r\nXC26GHKB=" + kind + "\r\nXC26ECDV=" + number + "\r\nXC26CVER=01\r\nMKMONTH=200401\r\n";
}

// An installation in a scratch folder: the list files in InstallPath, the settings file, and a
// table of mounts in which <dir>/net is a network drive and <dir>/cdrom and <dir>/cdrom2 are CD
// drives (the rest one local disk).
class Setup : public ::testing::Test {
protected:
  // The table lists an nfs mount at <dir>/net and iso9660 mounts at cdrom and cdrom2, with / as
  // ext4. options_.mounts points detection at this table instead of the system's.
  void SetUp() override {
    test::WriteFile(dir_ / "install" / "BTCEDST.DAT", "GB=United Kingdom\r\nJP=Japan\r\n");
    test::WriteFile(dir_ / "install" / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041\r\n");
    test::WriteFile(dir_ / "mountinfo", MountLine("/", "ext4", "/dev/sda1") +
                                            MountLine(dir_ / "net", "nfs", "server:/export") +
                                            MountLine(dir_ / "cdrom", "iso9660", "/dev/sr0") +
                                            MountLine(dir_ / "cdrom2", "iso9660", "/dev/sr1"));
    // Only net is created here. The CD mount points come into being only when a test writes files
    // into them.
    fs::create_directories(dir_ / "net");
    options_.mounts = {.mountInfo = dir_ / "mountinfo", .sysRoot = dir_ / "nosys", .environment = false};
    ini_.Set("ExecEnv", "InstallPath", (dir_ / "install").string());
    ini_.Set("Locale", "SIMUKE", "EUR");
  }
  fs::path Ini() const { return dir_ / "TRVEPC.INI"; }
  // Writes ini_ and builds the environment from that file, so every ini_.Set must come before this
  // call.
  TAppEnv& Load() {
    ini_.Write(Ini());
    env_ = std::make_unique<TAppEnv>(AppProgram::Setup, Ini());
    return *env_;
  }
  // Loads first if the test has not. It then builds a TDataSetup with options_ and reads the list
  // files. Each call replaces data_, so a change to options_ such as dryRun must come before the
  // call.
  TDataSetup& Data() {
    if (!env_) Load();
    data_ = std::make_unique<TDataSetup>(*env_, options_);
    data_->LoadLists();
    return *data_;
  }
  // A form of a server installation that passes every check.
  TSetupForm Filled() {
    if (!env_) Load();
    TDataSetup shown(*env_, options_);
    shown.LoadLists();
    TSetupForm f = shown.ShowSettings();
    f.CS = "S";
    f.SavePath = (dir_ / "save").string();
    f.LocalPath = (dir_ / "local").string();
    f.Setting.Country = "GB";
    f.Setting.Language1 = "1";
    f.Setting.Language2 = "2";
    f.Setting.SignificantFigure = "2";
    // Resets every row to empty first, so row 0 is the only catalogue entry.
    f.Rows = {};
    f.Rows[0] = {.Cd = "A1", .Folder = (dir_ / "data" / "A1").string()};
    return f;
  }
  // Reads the key from the file on disk, with "" when it is missing. This shows what a save wrote,
  // not what the environment holds.
  std::string Key(const char* section, const char* key) { return platform::GetProfileString(Ini(), section, key, ""); }

  test::ScratchDir dir_{"setup"};
  test::SettingsFile ini_;
  // Handed to every TDataSetup that Data and Filled build; tests change it before those calls.
  TSetupOptions options_;
  std::unique_ptr<TAppEnv> env_;
  std::unique_ptr<TDataSetup> data_;
  ScopedScript prompts_;
};

// ---- First installation

struct FirstCase {
  const char* name;
  TInstallKind kind;
  const char* folder;  // below the scratch folder
  const char* cs;
  std::vector<std::string> folders;  // the DataPaths folders after it, below the scratch folder
};

// DataPath1 A1 and DataPath2 B2 have no folder. A plain folder gets <folder>/<entry> for each. A
// CD drive (cdrom, per the mount table) is used as it stands for both entries. A trailing slash,
// as in net/epc/, is not carried into the result: net/epc/ gives net/epc/A1 and cdrom/ gives
// cdrom.
const FirstCase kFirstCases[] = {
    {"ServerFolder", TInstallKind::Server, "epc", "S", {"epc/A1", "epc/B2"}},
    {"ServerCdDrive", TInstallKind::Server, "cdrom", "S", {"cdrom", "cdrom"}},
    {"ClientFolder", TInstallKind::Client, "net/epc/", "C", {"net/epc/A1", "net/epc/B2"}},
    {"ClientCdDrive", TInstallKind::Client, "cdrom/", "C", {"cdrom", "cdrom"}},
};

class FirstInstallation : public Setup, public ::testing::WithParamInterface<FirstCase> {};

// DataPath3 already has a folder and must keep it. FirstInstallation changes only the environment,
// so the file still holds A1 afterwards, and no prompt appears when a folder is given.
TEST_P(FirstInstallation, CompletesTheEntriesWithoutFolder) {
  const FirstCase& c = GetParam();
  ini_.Set("ExecEnv", "DataPath1", "A1");
  ini_.Set("ExecEnv", "DataPath2", "B2");
  ini_.Set("ExecEnv", "DataPath3", "A3," + (dir_ / "kept").string());
  TAppEnv& env = Load();
  ASSERT_TRUE(Data().FirstInstallation(c.kind, (dir_ / c.folder).string()));
  EXPECT_EQ(env.CS, c.cs);
  ASSERT_EQ(env.DataPaths.size(), 3u);
  // Checks the two completed entries; the kept third entry is checked on its own below.
  for (std::size_t i = 0; i < c.folders.size(); ++i) EXPECT_EQ(env.DataPaths[i].Folder, (dir_ / c.folders[i]).string());
  EXPECT_EQ(env.DataPaths[2].Folder, (dir_ / "kept").string());
  EXPECT_TRUE(prompts_->shown.empty());
  // Nothing is written before the save.
  EXPECT_EQ(Key("ExecEnv", "DataPath1"), "A1");
}

// test::CaseName names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, FirstInstallation, ::testing::ValuesIn(kFirstCases), test::CaseName);

// With no DataPath entries, the mounted CDs are read. cdrom's version file (kind A, number 1)
// gives the entry A1 under the chosen folder, and its HDDATA lists are copied into InstallPath.
TEST_F(Setup, FirstInstallationWithoutEntriesTakesTheCdsInTheDrivesAndTheirLists) {
  test::WriteFile(dir_ / "cdrom" / "BTCEVER.DAT", Versions("A", "1"));
  test::WriteFile(dir_ / "cdrom" / "HDDATA" / "BTCEALA.DAT", "1=English;1033\r\n");
  test::WriteFile(dir_ / "cdrom" / "HDDATA" / "BTCEDST.DAT", "GB=United Kingdom\r\n");
  test::WriteFile(dir_ / "cdrom2" / "BTCEVER.DAT", Versions("H", "1"));  // supersession: no entry
  // The new InstallPath holds no lists, so finding both there afterwards shows they were copied
  // from the CD.
  ini_.Set("ExecEnv", "InstallPath", (dir_ / "new").string());
  TAppEnv& env = Load();
  ASSERT_TRUE(Data().FirstInstallation(TInstallKind::Server, (dir_ / "epc").string()));
  EXPECT_EQ(env.DataPaths, (std::vector<DataPathEntry>{{"A1", (dir_ / "epc" / "A1").string()}}));
  EXPECT_TRUE(fs::exists(dir_ / "new" / "BTCEALA.DAT"));
  EXPECT_TRUE(fs::exists(dir_ / "new" / "BTCEDST.DAT"));
}

// A folder of only spaces counts as empty: one prompt, a false result, and CS left unset.
TEST_F(Setup, FirstInstallationNeedsAFolder) {
  TAppEnv& env = Load();
  EXPECT_FALSE(Data().FirstInstallation(TInstallKind::Server, "  "));
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Select folder where EPC data files reside"});
  EXPECT_EQ(env.CS, "");
}

// ---- Showing the settings

TEST_F(Setup, BothSidesSplitTheEntriesAndEnableTheSideLists) {
  // With RLType B, the first letter of each entry is the side and the rest is the CD. The trailing
  // slash of /cat/rb2/ is dropped, and row 2, with no entry, stays default.
  ini_.Set("ExecEnv", "RLType", "B");
  ini_.Set("ExecEnv", "DataPath1", "LA1,/cat/la1");
  ini_.Set("ExecEnv", "DataPath2", "RB2,/cat/rb2/");
  Load();
  const TSetupForm f = Data().ShowSettings();
  EXPECT_TRUE(f.SidesEnabled());
  EXPECT_EQ(f.Rows[0], (TCatalogueRow{"L", "A1", "/cat/la1"}));
  EXPECT_EQ(f.Rows[1], (TCatalogueRow{"R", "B2", "/cat/rb2"}));
  EXPECT_EQ(f.Rows[2], TCatalogueRow{});
}

// An existing entry fills the rows from the top. With no entries, rows 0 to 9 get A1 to A5 and
// then B1 to B5, with no folder, and with side L only when both sides are on.
TEST_F(Setup, OneSideAndNoEntriesGiveTheDefaultRows) {
  ini_.Set("ExecEnv", "DataPath1", "A1,/cat/a1");
  Load();
  TSetupForm f = Data().ShowSettings();
  EXPECT_FALSE(f.SidesEnabled());
  EXPECT_EQ(f.Rows[0], (TCatalogueRow{"", "A1", "/cat/a1"}));

  for (const bool both : {false, true}) {
    // Empties the settings and reruns SetUp, so each pass starts without DataPath1 and without the
    // previous pass's RLType.
    ini_ = {};
    SetUp();
    if (both) ini_.Set("ExecEnv", "RLType", "B");
    Load();
    f = Data().ShowSettings();
    EXPECT_EQ(f.Rows[0], (TCatalogueRow{both ? "L" : "", "A1", ""}));
    EXPECT_EQ(f.Rows[4].Cd, "A5");
    EXPECT_EQ(f.Rows[5].Cd, "B1");
    EXPECT_EQ(f.Rows[9], (TCatalogueRow{both ? "L" : "", "B5", ""}));
  }
}

// BkupFlg Y with no BkupDir shows the default folder BACKUP inside InstallPath. PaperSize 12 comes
// through as the number 12.
TEST_F(Setup, ShowsFoldersBackupDefaultAndPaperSize) {
  ini_.Set("ExecEnv", "CS", "C");
  ini_.Set("ExecEnv", "BkupFlg", "Y");
  ini_.Set("Option", "PaperSize", "12");
  Load();
  TSetupForm f = Data().ShowSettings();
  EXPECT_EQ(f.CS, "C");
  EXPECT_TRUE(f.Backup);
  EXPECT_EQ(f.BackupDir, (dir_ / "install" / "BACKUP").string());
  EXPECT_EQ(f.PaperSize, 12);
  EXPECT_FALSE(Data().CdImportEnabled(false));  // no LocalPath yet
}

// The order is the one the paper combo shows; the codes, from 1 to 18 with gaps, are not sorted.
TEST(PaperSizes, InTheOrderOfTheList) {
  std::vector<std::pair<int, std::string>> sizes;
  for (const TPaperSize& p : PaperSizes()) sizes.emplace_back(p.Code, p.Name);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, std::string>>{{8, "A3"},
                                                             {9, "A4"},
                                                             {10, "A4 Small"},
                                                             {12, "B4"},
                                                             {14, "Folio"},
                                                             {4, "Ledger"},
                                                             {5, "Legal"},
                                                             {1, "Letter"},
                                                             {2, "Letter Small"},
                                                             {18, "Note"},
                                                             {16, "10x14 inch"},
                                                             {17, "11x17 inch"},
                                                             {15, "Quarto"},
                                                             {3, "Tabloid"}}));
}

// ---- The checks of the save, in order

struct CheckCase {
  const char* name;
  // Makes one field fail its check. It takes the scratch folder for cases that need a real path.
  std::function<void(TSetupForm&, const fs::path& dir)> spoil;
  std::string message;  // "<dir>" stands for the scratch folder
};

// The order is the order in which the save checks its fields. CreateSaveFolder and
// CreateCatalogueFolder name a path below a list file, so folder creation fails there.
// LocalOnNetwork uses net, which the mount table marks as nfs.
const std::vector<CheckCase>& CheckCases() {
  // Kept static so that CheckIndexes and each test instance index the same vector.
  static const std::vector<CheckCase> cases = {
      {"Kind", [](TSetupForm& f, auto&) { f.CS = ""; }, "Please select server / client classification"},
      {"SaveFolder", [](TSetupForm& f, auto&) { f.SavePath = " "; }, "Please input Saved Data File Location."},
      {"LocalFolder", [](TSetupForm& f, auto&) { f.LocalPath = ""; }, "Please input Local Data File Location."},
      {"LocalOnNetwork", [](TSetupForm& f, auto& d) { f.LocalPath = (d / "net" / "local").string(); },
       "The local data folder <dir>/net/local is on a network drive. Choose a folder on a disk of this computer."},
      {"BulletinFolder", [](TSetupForm& f, auto&) { f.Bulletin = true, f.BulletinDir = ""; },
       "Please input Bulletin File Location."},
      {"BackupFolder", [](TSetupForm& f, auto&) { f.Backup = true, f.BackupDir = ""; },
       "Please input Backup local data."},
      {"Country", [](TSetupForm& f, auto&) { f.Setting.Country = ""; }, "Please input Country."},
      {"Tax1", [](TSetupForm& f, auto&) { f.Setting.Tax1 = true, f.Setting.Tax1Rate = "x"; }, "Please input Tax1."},
      {"CreateSaveFolder", [](TSetupForm& f, auto& d) { f.SavePath = (d / "install" / "BTCEDST.DAT" / "s").string(); },
       "Cannot create <dir>/install/BTCEDST.DAT/s folder"},
      {"Alias", [](TSetupForm& f, auto&) { f.External = true, f.Alias = " "; }, "Please input BDE Alias."},
      {"CreateCatalogueFolder",
       [](TSetupForm& f, auto& d) { f.Rows[0].Folder = (d / "install" / "BTCEALA.DAT" / "A1").string(); },
       "Cannot create <dir>/install/BTCEALA.DAT/A1 folder"},
  };
  return cases;
}

struct CheckIndex {
  // Position in CheckCases; the name is what CaseName shows.
  std::size_t index;
  std::string name;
};

class SaveCheck : public Setup, public ::testing::WithParamInterface<CheckIndex> {};

// The case's fault and every later one (the case's own applied last): the case's message is the only one shown, nothing saved.
TEST_P(SaveCheck, FirstFailingCheckStopsTheSave) {
  Load();
  TSetupForm f = Filled();
  // With 11 cases and index 8, i goes 10, 9, 8: the post-decrement test admits the index itself.
  // Lower indexes are applied last, which matters where two cases touch one field. For index 2,
  // LocalOnNetwork's path is overwritten by LocalFolder's empty one.
  for (std::size_t i = CheckCases().size(); i-- > GetParam().index;) CheckCases()[i].spoil(f, dir_.path());
  const TSaveResult r = Data().SaveSetup(f);
  std::string expected = CheckCases()[GetParam().index].message;
  // Replaces the first "<dir>" (5 characters); no message holds more than one.
  if (const auto at = expected.find("<dir>"); at != std::string::npos) expected.replace(at, 5, dir_.path().string());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{expected});
  // Neither the settings nor the local folder may exist after a refused save.
  EXPECT_EQ(Key("ExecEnv", "CS"), "");
  EXPECT_FALSE(fs::exists(dir_ / "local"));
}

std::vector<CheckIndex> CheckIndexes() {
  std::vector<CheckIndex> v;
  for (std::size_t i = 0; i < CheckCases().size(); ++i) v.push_back({i, CheckCases()[i].name});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveCheck, ::testing::ValuesIn(CheckIndexes()), test::CaseName);

// With market TJB, Renkei turned on needs a RenkeiKind, and that is the only prompt. Bulletin and
// External are on, yet their checks are skipped, and BulletinFlg is written as N.
TEST_F(Setup, HomeMarketNeedsALinkageKindAndSkipsBulletinAndExtendedChecks) {
  ini_.Set("Locale", "SIMUKE", "TJB");
  Load();
  TSetupForm f = Filled();
  f.Bulletin = true;  // hidden in the home market
  f.External = true;  // likewise
  f.Setting.Renkei = true;
  EXPECT_FALSE(Data().SaveSetup(f).ok);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Please input Enable Parts List Export to DMS System."});
  f.Setting.RenkeiKind = "UOE";
  // Drops the first save's text, so the second save starts with an empty record.
  prompts_->shown.clear();
  EXPECT_TRUE(Data().SaveSetup(f).ok);
  EXPECT_EQ(Key("Option", "Renkei"), "UOE");
  EXPECT_EQ(Key("ExecEnv", "BulletinFlg"), "N");
}

// With country JP the tax page is hidden, so the bad Tax1Rate passes and Tax1Flag is saved as 0.
TEST_F(Setup, JapanSkipsTheTaxChecks) {
  Load();
  TSetupForm f = Filled();
  f.Setting.Country = "JP";
  f.Setting.Tax1 = true;
  f.Setting.Tax1Rate = "junk";
  EXPECT_FALSE(f.TaxPageShown());
  EXPECT_TRUE(Data().SaveSetup(f).ok);
  EXPECT_EQ(Key("Tax", "Tax1Flag"), "0");
}

// ---- Saving

TEST_F(Setup, SavesTheFormAndCreatesFoldersAndLocalTables) {
  // The trailing slashes on BackupDir and B1's folder are dropped in the saved keys. The save
  // folder, backup folder and both catalogue folders are created, and tables are built in
  // LocalPath.
  Load();
  TSetupForm f = Filled();
  f.Backup = true;
  f.BackupDir = (dir_ / "backup/").string();
  f.PaperSize = 1;
  f.Rows[1] = {.Cd = "B1", .Folder = (dir_ / "data" / "B1/").string()};
  const TSaveResult r = Data().SaveSetup(f);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(Key("ExecEnv", "CS"), "S");
  EXPECT_EQ(Key("ExecEnv", "LocalPath"), (dir_ / "local").string());
  EXPECT_EQ(Key("ExecEnv", "DataPath2"), "B1," + (dir_ / "data" / "B1").string());
  EXPECT_EQ(Key("ExecEnv", "BkupDir"), (dir_ / "backup").string());
  EXPECT_EQ(Key("Option", "PaperSize"), "1");
  EXPECT_EQ(Key("Locale", "Country"), "GB");
  for (const char* d : {"save", "backup", "data/A1", "data/B1"}) EXPECT_TRUE(fs::is_directory(dir_ / d)) << d;
  // findTableFile looks up the table by name in the new local folder, which the save filled.
  EXPECT_TRUE(db::findTableFile(dir_ / "local", "BTCEVER"));
  EXPECT_FALSE(r.createdTables.empty());
}

// Row 0 has a blank folder and row 1 an empty CD, so both are left out. With no entry left, the
// save still succeeds: it says so once, sets noStorage, clears DataPath1 and writes CS.
TEST_F(Setup, RowsWithoutFolderAreSkippedAndNoneAtAllIsSaidButSaved) {
  ini_.Set("ExecEnv", "DataPath1", "A1,/old/a1");
  Load();
  TSetupForm f = Filled();
  f.Rows[0].Folder = " ";
  f.Rows[1] = {.Cd = "", .Folder = "/x"};
  const TSaveResult r = Data().SaveSetup(f);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.noStorage);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"No storage directory for the EPC data has been set up."});
  EXPECT_EQ(Key("ExecEnv", "DataPath1"), "");
  EXPECT_EQ(Key("ExecEnv", "CS"), "S");

  // With "Both", a row without a side does not count either.
  f.RLType = "B";
  f.Rows[0] = {.Side = "", .Cd = "A1", .Folder = (dir_ / "a1").string()};
  f.Rows[1] = {.Side = "L", .Cd = "A2", .Folder = (dir_ / "la2").string()};
  // Side and CD join into the entry name, L and A2 giving LA2; the row with no side is dropped.
  EXPECT_EQ(Data().SaveSetup(f).dataPaths, (std::vector<DataPathEntry>{{"LA2", (dir_ / "la2").string()}}));
}

// No LocalPath is set yet, so the current working folder must not be taken for old local data.
// Nothing moves, and notes.txt stays as it was.
TEST_F(Setup, FirstInstallationLeavesTheWorkingFolderAlone) {
  test::WriteFile(dir_ / "work" / "notes.txt", "mine");
  const fs::path before = fs::current_path();
  fs::current_path(dir_ / "work");
  Load();  // no LocalPath yet
  const TSaveResult r = Data().SaveSetup(Filled());
  fs::current_path(before);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.moved);
  EXPECT_EQ(test::ReadFile(dir_ / "work" / "notes.txt"), "mine");
}

// Old and new folders share the scratch file system, so the whole tree moves, deep subfolders
// included, and the old folder is gone afterwards.
TEST_F(Setup, LocalFolderMovesWithItsSubfoldersByRename) {
  test::WriteFile(dir_ / "old" / "BTCEJB1.DB", "jobs");
  test::WriteFile(dir_ / "old" / "bulletin" / "deep" / "B1.PDF", "pdf");
  ini_.Set("ExecEnv", "LocalPath", (dir_ / "old").string());
  Load();
  TSetupForm f = Filled();
  f.LocalPath = (dir_ / "moved" / "local").string();
  const TSaveResult r = Data().SaveSetup(f);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_TRUE(r.moved);
  EXPECT_FALSE(fs::exists(dir_ / "old"));
  EXPECT_EQ(test::ReadFile(dir_ / "moved" / "local" / "bulletin" / "deep" / "B1.PDF"), "pdf");
  EXPECT_EQ(Key("ExecEnv", "LocalPath"), (dir_ / "moved" / "local").string());
}

// The target holds btcejb1.db in lower case, and it still counts as holding local data. The save
// is refused, the file is untouched and LocalPath stays old.
TEST_F(Setup, LocalFolderIsNotMovedOntoTablesOrForAClient) {
  test::WriteFile(dir_ / "old" / "BTCEJB1.DB", "jobs");
  test::WriteFile(dir_ / "other" / "btcejb1.db", "other jobs");
  ini_.Set("ExecEnv", "LocalPath", (dir_ / "old").string());
  Load();
  TSetupForm f = Filled();
  f.LocalPath = (dir_ / "other").string();
  EXPECT_FALSE(Data().SaveSetup(f).ok);
  EXPECT_EQ(prompts_->Texts(),
            std::vector<std::string>{"The folder " + (dir_ / "other").string() +
                                     " already holds local data. Choose an empty folder for the local data."});
  EXPECT_EQ(test::ReadFile(dir_ / "other" / "btcejb1.db"), "other jobs");
  EXPECT_EQ(Key("ExecEnv", "LocalPath"), (dir_ / "old").string());

  // A client installation keeps its old folder where it is.
  prompts_->shown.clear();
  // With CS C, the new local path is accepted but the old folder and its table stay in place.
  f.CS = "C";
  f.LocalPath = (dir_ / "client").string();
  EXPECT_TRUE(Data().SaveSetup(f).ok);
  EXPECT_EQ(test::ReadFile(dir_ / "old" / "BTCEJB1.DB"), "jobs");
}

// A second file system: the shared memory folder, when it is one of its own.
std::optional<fs::path> OtherFileSystem(const fs::path& here) {
  // /dev/shm counts as another file system only if stat succeeds for both paths, their device
  // numbers differ, and it is writable.
  struct stat a {
  }, b{};
  if (stat(here.c_str(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev || access("/dev/shm", W_OK) != 0)
    return std::nullopt;
  return fs::path("/dev/shm");
}

// Skipped when /dev/shm is unusable. Across devices the tree is copied, the empty subfolder
// included, and the old folder is then removed. The pid in the target name keeps parallel runs
// apart.
TEST_F(Setup, LocalFolderIsCopiedWholeAcrossFileSystemsThenRemoved) {
  const auto other = OtherFileSystem(dir_.path());
  if (!other) GTEST_SKIP() << "no second file system (/dev/shm) beside " << dir_.path();
  const fs::path target = *other / ("tarvo-setup-test-" + std::to_string(getpid()));
  test::WriteFile(dir_ / "old" / "BTCEJB1.DB", "jobs");
  test::WriteFile(dir_ / "old" / "bulletin" / "deep" / "B1.PDF", "pdf");
  fs::create_directories(dir_ / "old" / "empty");
  ini_.Set("ExecEnv", "LocalPath", (dir_ / "old").string());
  Load();
  TSetupForm f = Filled();
  f.LocalPath = (target / "local").string();
  const TSaveResult r = Data().SaveSetup(f);
  EXPECT_TRUE(r.ok) << r.failure;
  EXPECT_TRUE(r.moved);
  EXPECT_EQ(test::ReadFile(target / "local" / "bulletin" / "deep" / "B1.PDF"), "pdf");
  EXPECT_EQ(test::ReadFile(target / "local" / "BTCEJB1.DB"), "jobs");
  EXPECT_FALSE(fs::exists(dir_ / "old"));
  EXPECT_EQ(Key("ExecEnv", "LocalPath"), (target / "local").string());
  // The target lies outside the scratch folder, so it is removed here.
  test::RemoveTree(target);
}

// A1's old folder old1 is replaced, so it is offered for deletion and Yes removes it. A2's old
// folder, shared, becomes A3's folder, so it gets no prompt and keeps its file.
TEST_F(Setup, ChangedCatalogueFolderIsDeletedOnlyAfterYesAndNeverWhenInUse) {
  test::WriteFile(dir_ / "old1" / "BTCEVER.DAT", "x");
  test::WriteFile(dir_ / "shared" / "BTCEVER.DAT", "y");
  ini_.Set("ExecEnv", "CS", "S");
  ini_.Set("ExecEnv", "DataPath1", "A1," + (dir_ / "old1").string());
  ini_.Set("ExecEnv", "DataPath2", "A2," + (dir_ / "shared").string());
  Load();
  TSetupForm f = Filled();
  f.Rows[0] = {.Cd = "A1", .Folder = (dir_ / "new1").string()};
  f.Rows[1] = {.Cd = "A2", .Folder = (dir_ / "new2").string()};
  f.Rows[2] = {.Cd = "A3", .Folder = (dir_ / "shared").string()};  // A2's old folder, now A3's
  prompts_->answers = {MsgResult::Yes};
  const TSaveResult r = Data().SaveSetup(f);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(prompts_->Texts(),
            std::vector<std::string>{"A1 directory changed.\nOK to delete " + (dir_ / "old1").string() + "?"});
  EXPECT_EQ(r.deleted, std::vector<fs::path>{dir_ / "old1"});
  EXPECT_TRUE(fs::exists(dir_ / "shared" / "BTCEVER.DAT"));
  EXPECT_TRUE(fs::is_directory(dir_ / "new1"));

  // No: the old folder stays; the new one is recorded and created all the same.
  test::WriteFile(dir_ / "new1" / "BTCEVER.DAT", "x");
  // new1, now holding a file, is A1's current folder. Moving A1 to newer1 with the answer No keeps
  // new1, yet newer1 is still created and recorded.
  f.Rows[0].Folder = (dir_ / "newer1").string();
  prompts_->shown.clear();
  prompts_->answers = {MsgResult::No};
  EXPECT_TRUE(Data().SaveSetup(f).ok);
  EXPECT_TRUE(fs::exists(dir_ / "new1" / "BTCEVER.DAT"));
  EXPECT_TRUE(fs::is_directory(dir_ / "newer1"));
  EXPECT_EQ(Key("ExecEnv", "DataPath1"), "A1," + (dir_ / "newer1").string());
}

// The new SavePath lies inside the old folder cat, so after Yes, cat is not deleted. It is listed
// in notDeleted, the last prompt says so, and DataPath1 still moves to cat2.
TEST_F(Setup, OldFolderHoldingAConfiguredFolderIsKept) {
  test::WriteFile(dir_ / "cat" / "BTCEVER.DAT", "x");
  ini_.Set("ExecEnv", "CS", "S");
  ini_.Set("ExecEnv", "DataPath1", "A1," + (dir_ / "cat").string());
  Load();
  TSetupForm f = Filled();
  f.SavePath = (dir_ / "cat" / "save").string();  // inside the old catalogue folder
  f.Rows[0].Folder = (dir_ / "cat2").string();
  prompts_->answers = {MsgResult::Yes};
  const TSaveResult r = Data().SaveSetup(f);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.notDeleted, std::vector<fs::path>{dir_ / "cat"});
  EXPECT_EQ(prompts_->Texts().back(), "Cannot delete " + (dir_ / "cat").string());
  EXPECT_TRUE(fs::exists(dir_ / "cat" / "BTCEVER.DAT"));
  EXPECT_EQ(Key("ExecEnv", "DataPath1"), "A1," + (dir_ / "cat2").string());
}

// Going from server to client asks once about each old copy. The answers Yes and then No delete a1
// and keep a2, and no folder is made under net.
TEST_F(Setup, SwitchingToClientOffersToDeleteEachCopy) {
  test::WriteFile(dir_ / "a1" / "BTCEVER.DAT", "x");
  test::WriteFile(dir_ / "a2" / "BTCEVER.DAT", "x");
  ini_.Set("ExecEnv", "CS", "S");
  ini_.Set("ExecEnv", "DataPath1", "A1," + (dir_ / "a1").string());
  ini_.Set("ExecEnv", "DataPath2", "A2," + (dir_ / "a2").string());
  Load();
  TSetupForm f = Filled();
  f.CS = "C";
  f.Rows[0] = {.Cd = "A1", .Folder = (dir_ / "net" / "A1").string()};
  f.Rows[1] = {.Cd = "A2", .Folder = (dir_ / "net" / "A2").string()};
  prompts_->answers = {MsgResult::Yes, MsgResult::No};
  const TSaveResult r = Data().SaveSetup(f);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(prompts_->Texts(),
            (std::vector<std::string>{"Do you want to delete " + (dir_ / "a1").string() + " EPC data saved on disk?",
                                      "Do you want to delete " + (dir_ / "a2").string() + " EPC data saved on disk?"}));
  EXPECT_FALSE(fs::exists(dir_ / "a1"));
  EXPECT_TRUE(fs::exists(dir_ / "a2"));
  EXPECT_FALSE(fs::exists(dir_ / "net" / "A1"));  // a client creates no catalogue folder
}

TEST_F(Setup, DryRunChangesNothing) {
  Load();
  // Set before Data(), which passes options_ to the new TDataSetup. The result still lists the one
  // entry, but nothing is created or written.
  options_.dryRun = true;
  const TSaveResult r = Data().SaveSetup(Filled());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.dataPaths.size(), 1u);
  EXPECT_FALSE(fs::exists(dir_ / "save"));
  EXPECT_FALSE(fs::exists(dir_ / "local"));
  EXPECT_EQ(Key("ExecEnv", "CS"), "");
}

// ini_ is emptied, so nothing is configured beforehand. InitInstallation writes InstallPath, Local
// and Save below it, and the market. It builds a market EUR table in Local.
TEST_F(Setup, InitWritesTheInstallationFolderAndDefaults) {
  ini_ = {};
  TAppEnv& env = Load();
  std::string error;
  ASSERT_TRUE(InitInstallation(env, dir_ / "EPC", "EUR", error, options_.mounts)) << error;
  EXPECT_EQ(Key("ExecEnv", "InstallPath"), (dir_ / "EPC").string());
  EXPECT_EQ(Key("ExecEnv", "LocalPath"), (dir_ / "EPC" / "Local").string());
  EXPECT_EQ(Key("ExecEnv", "SavePath"), (dir_ / "EPC" / "Save").string());
  EXPECT_EQ(Key("Locale", "SIMUKE"), "EUR");
  EXPECT_TRUE(db::findTableFile(dir_ / "EPC" / "Local", "BTCENLI"));  // a table of market EUR
  EXPECT_TRUE(FolderHoldsTables(dir_ / "EPC" / "Local"));
}

}  // namespace
}  // namespace tarvo
