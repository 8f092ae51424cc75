// Backup and reload of the saved jobs and the memos: whatever fails, the dealer's local tables
// stay byte for byte as they were, and a backup never loses the previous one before the new one
// is complete.
#include "viewer/datasetup/tdatabackup.h"

#include "common/localdata.h"
#include "db/leftovers.h"
#include "db/names.h"
#include "platform/filelock.h"
#include "db/table.h"
#include "support/files.h"
#include "support/names.h"
#include "support/prompts.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace tarvo {
namespace {

using Outcome = TBackupResult::Outcome;

// Every regular file of a folder with its bytes (what "unchanged" means for the local tables),
// but the lock file of the local data that a reload takes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().filename() != kLocalLockFileName)
      out[e.path().filename().string()] = test::ReadFile(e.path());
  return out;
}

// Writes both tables of the pair in the layout of the market, one row each marked with `tag`.
void WritePair(const fs::path& folder, BackupData data, const std::string& tag, db::Market market = db::Market::Home) {
  using namespace db;
  const BackupPair pair = TablesOf(data);
  for (const char* t : {pair.first, pair.second}) createTableFile(folder, tableDef(t, market));
  Database d("LocalDB");
  ASSERT_TRUE(d.setPath(folder));
  if (data == BackupData::Jobs) {
    d.table(tbl::BTCEJB1).append({{fld::XC26JBNO, "00000001"}, {fld::XC26KJ20, tag}});
    d.table(tbl::BTCEJB2).append({{fld::XC26JBNO, "00000001"}, {fld::XC26ESQ4, 1}, {fld::XC26PRNM, tag}});
  } else {
    d.table(tbl::BTCEMEM).append({{fld::XC26GPCG, "AB123"}, {fld::XC26EUGR, "P"}, {fld::XC26MKCD, tag}});
    d.table(tbl::BTCEMEC).append({{fld::XC26GPCG, "AB123"}, {fld::XC26EUGR, "P"}, {fld::XC26MKCD, tag}});
  }
}

// The tags of the pair's rows in folder, first table then second.
std::vector<std::string> Tags(const fs::path& folder, BackupData data) {
  using namespace db;
  Database d("ReadDB", Access::ReadOnly);
  EXPECT_TRUE(d.setPath(folder));
  const BackupPair pair = TablesOf(data);
  std::vector<std::string> out;
  for (const char* t : {pair.first, pair.second})
    for (const Record& r : d.table(t).read()) {
      if (data == BackupData::Memos)
        out.push_back(r.text(fld::XC26MKCD));
      else
        out.push_back(r.text(std::string_view(t) == tbl::BTCEJB1 ? fld::XC26KJ20 : fld::XC26PRNM));
    }
  return out;
}

struct BackupFolders {
  test::ScratchDir local{"local"};
  test::ScratchDir drive{"drive"};
};

TEST(DataBackup, BackupReplacesAStaleBackupWhole) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Jobs, "NEW");
  WritePair(f.drive.path(), BackupData::Jobs, "STALE");
  // a journal left on the drive beside the stale backup must not be rolled into the new copy
  test::WriteFile(f.drive / "BTCEJB1.DB-journal", "not a journal");
  // and the temporary copy of a backup that was killed goes
  test::WriteFile(f.drive / "BTCEJB2.DB.tmp2147483646-0", "half a copy");
  test::WriteFile(f.local / "BTCEJB2.DB-journal", "");  // a local journal is never copied
  const auto before = Snapshot(f.local.path());

  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Backup(BackupData::Jobs, f.drive.path());

  EXPECT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(r.message, "Job data backed up");
  EXPECT_EQ(Tags(f.drive.path(), BackupData::Jobs), (std::vector<std::string>{"NEW", "NEW"}));
  std::vector<std::string> onDrive;
  for (const auto& [name, bytes] : Snapshot(f.drive.path())) onDrive.push_back(name);
  EXPECT_EQ(onDrive, (std::vector<std::string>{"BTCEJB1.DB", "BTCEJB2.DB"}));
  EXPECT_EQ(Snapshot(f.local.path()), before);
}

TEST(DataBackup, FailedBackupKeepsThePreviousBackup) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Memos, "NEW");
  WritePair(f.drive.path(), BackupData::Memos, "OLDER");
  ASSERT_TRUE(db::deleteTableFile(f.local.path(), db::tbl::BTCEMEM));  // the first table is gone
  const auto drive = Snapshot(f.drive.path());

  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Backup(BackupData::Memos, f.drive.path());

  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_NE(r.message.find("BTCEMEM"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(f.local.path().string()), std::string::npos) << r.message;
  EXPECT_EQ(Snapshot(f.drive.path()), drive);
}

TEST(DataBackup, ReloadReplacesTheLocalPairAndLeavesNoSafetyCopies) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Jobs, "LOCAL");
  WritePair(f.drive.path(), BackupData::Jobs, "SAVED");
  test::WriteFile(f.local / "BTCEJB1OLD.DB", "a safety copy of an earlier reload");
  const auto drive = Snapshot(f.drive.path());

  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Reload(BackupData::Jobs, f.drive.path());

  EXPECT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(r.message, "Job data reloaded");
  EXPECT_EQ(Tags(f.local.path(), BackupData::Jobs), (std::vector<std::string>{"SAVED", "SAVED"}));
  std::vector<std::string> local;
  for (const auto& [name, bytes] : Snapshot(f.local.path())) local.push_back(name);
  EXPECT_EQ(local, (std::vector<std::string>{"BTCEJB1.DB", "BTCEJB2.DB"}));
  EXPECT_EQ(Snapshot(f.drive.path()), drive);
}

// A reload that must not change the local tables.
struct RefusedReload {
  std::string name;
  BackupData data = BackupData::Jobs;
  // Prepares the drive (and the local folder); returns the drive folder to use, or nullopt.
  std::function<std::optional<fs::path>(const fs::path& local, const fs::path& drive)> prepare;
  Outcome outcome;
  // Parts the message holds; "{drive}" and "{local}" stand for the folders.
  std::vector<std::string> says;
};

class ReloadRefused : public ::testing::TestWithParam<RefusedReload> {};

TEST_P(ReloadRefused, LeavesTheLocalTablesByteIdentical) {
  const RefusedReload& c = GetParam();
  BackupFolders f;
  WritePair(f.local.path(), c.data, "LOCAL");
  const std::optional<fs::path> drive = c.prepare(f.local.path(), f.drive.path());
  const auto before = Snapshot(f.local.path());

  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Reload(c.data, drive);

  EXPECT_EQ(r.outcome, c.outcome) << r.message;
  for (std::string part : c.says) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{drive}", f.drive.path().string()},
                                     {"{local}", f.local.path().string()}})
      for (auto at = part.find(key); at != std::string::npos; at = part.find(key)) part.replace(at, key.size(), value);
    EXPECT_NE(r.message.find(part), std::string::npos) << "\"" << part << "\" not in: " << r.message;
  }
  EXPECT_EQ(Snapshot(f.local.path()), before);
  EXPECT_EQ(Tags(f.local.path(), c.data), (std::vector<std::string>{"LOCAL", "LOCAL"}));
}

const RefusedReload kRefusedReloads[] = {
    {.name = "NoRemovableDrive",
     .prepare = [](const fs::path&, const fs::path&) { return std::optional<fs::path>(); },
     .outcome = Outcome::NoDrive,
     .says = {"There is no disc in Drive (no removable drive)"}},
    {.name = "DriveNotMounted",
     .prepare = [](const fs::path&, const fs::path& drive) { return std::optional<fs::path>(drive / "gone"); },
     .outcome = Outcome::NoDisc,
     .says = {"There is no disc in Drive {drive}/gone", "No such file or directory"}},
    {.name = "DriveIsAFile",
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           test::WriteFile(drive / "stick", "");
           return std::optional<fs::path>(drive / "stick");
         },
     .outcome = Outcome::DriveError,
     .says = {"An error has occurred in Drive {drive}/stick", "Not a directory"}},
    {.name = "EmptyDrive",
     .prepare = [](const fs::path&, const fs::path& drive) { return std::optional<fs::path>(drive); },
     .outcome = Outcome::NoBackupData,
     .says = {"There is no backup data in Drive {drive}"}},
    {.name = "OneTableOnly",
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           WritePair(drive, BackupData::Jobs, "SAVED");
           db::deleteTableFile(drive, db::tbl::BTCEJB2);
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::NoBackupData,
     .says = {"There is no backup data in Drive {drive}"}},
    {.name = "UnreadableFile",
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           WritePair(drive, BackupData::Jobs, "SAVED");
           test::WriteFile(drive / "BTCEJB2.DB", std::string(4096, 'x'));
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::NoBackupData,
     .says = {"There is no backup data in Drive {drive}", "{drive}/BTCEJB2.DB", "not a database"}},
    {.name = "CutShortFile",
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           WritePair(drive, BackupData::Jobs, "SAVED");
           // the layout is on the first page and reads; the rows are gone
           fs::resize_file(drive / "BTCEJB2.DB", 4096);
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::NoBackupData,
     .says = {"There is no backup data in Drive {drive}", "{drive}/BTCEJB2.DB", "malformed"}},
    {.name = "DamagedRows",
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           WritePair(drive, BackupData::Jobs, "SAVED");
           {
             db::Database d("DriveDB");
             d.setPath(drive);
             db::Transaction tx(d, {db::tbl::BTCEJB2});
             for (int i = 2; i < 400; ++i)
               tx.table(db::tbl::BTCEJB2)
                   .append({{db::fld::XC26JBNO, "00000001"}, {db::fld::XC26ESQ4, i}, {db::fld::XC26PRNM, "SAVED"}});
             tx.commit();
           }
           // the layout reads, a page of rows does not
           const fs::path file = drive / "BTCEJB2.DB";
           std::string bytes = test::ReadFile(file);
           bytes.replace(bytes.size() - 4096, 4096, std::string(4096, 'x'));
           test::WriteFile(file, bytes);
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::Failed,
     .says = {"Table BTCEJB2 cannot be copied (read {drive}/BTCEJB2.DB)"}},
    {.name = "OtherMarketLayout",
     .data = BackupData::Memos,
     .prepare =
         [](const fs::path&, const fs::path& drive) {
           WritePair(drive, BackupData::Memos, "SAVED", db::Market::Other);
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::NoBackupData,
     .says = {"There is no backup data in Drive {drive}", "XC26PN12"}},
    {.name = "BlockedSafetyRename",
     .prepare =
         [](const fs::path& local, const fs::path& drive) {
           WritePair(drive, BackupData::Jobs, "SAVED");
           // the second table's safety name is taken by a folder that a rename cannot replace
           fs::create_directories(local / "BTCEJB2OLD.DB" / "inside");
           return std::optional<fs::path>(drive);
         },
     .outcome = Outcome::Failed,
     .says = {"rename {local}/BTCEJB2.DB to {local}/BTCEJB2OLD.DB: "}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReloadRefused, ::testing::ValuesIn(kRefusedReloads), test::CaseName);

// Where a reload can be killed, as the local folder is then (the local pair "LOCAL", the copies
// from the drive "SAVED"). The next start of the viewer (RecoverInterruptedReload) leaves the
// local pair whole: the old one unless the copies were both in place.
struct KilledReload {
  std::string name;
  std::function<void(const fs::path& local, const fs::path& drive)> leave;
  const char* tags;  // what the pair holds afterwards
};

// The copies from the drive staged beside the local tables, as the reload writes them.
std::vector<db::StagedTableFile> Staged(const fs::path& local, const fs::path& drive) {
  return db::stageTableCopies(drive, {db::tbl::BTCEJB2, db::tbl::BTCEJB1}, local);
}

const KilledReload kKilledReloads[] = {
    {"AfterTheCopiesWereStaged", [](const fs::path& l, const fs::path& d) { Staged(l, d); }, "LOCAL"},
    {"AfterTheFirstSafetyRename",
     [](const fs::path& l, const fs::path& d) {
       Staged(l, d);
       RenameGroup(l, "BTCEJB1", "BTCEJB1OLD");
     },
     "LOCAL"},
    {"AfterBothSafetyRenames",
     [](const fs::path& l, const fs::path& d) {
       Staged(l, d);
       RenameGroup(l, "BTCEJB1", "BTCEJB1OLD");
       RenameGroup(l, "BTCEJB2", "BTCEJB2OLD");
     },
     "LOCAL"},
    {"WhileTheCopiesWerePutInPlace",
     [](const fs::path& l, const fs::path& d) {
       const auto staged = Staged(l, d);
       RenameGroup(l, "BTCEJB1", "BTCEJB1OLD");
       RenameGroup(l, "BTCEJB2", "BTCEJB2OLD");
       // the record written and the first copy renamed, as a killed placement leaves them
       test::WriteFile(l / db::kPlacementRecordName, "999999999\nBTCEJB2.DB\t\nBTCEJB1.DB\t\n");
       fs::rename(staged[0].temporary, staged[0].target);
     },
     "LOCAL"},
    {"BeforeTheSafetyCopiesWereDeleted",
     [](const fs::path& l, const fs::path& d) {
       const auto staged = Staged(l, d);
       RenameGroup(l, "BTCEJB1", "BTCEJB1OLD");
       RenameGroup(l, "BTCEJB2", "BTCEJB2OLD");
       db::placeStagedTableFiles(staged);
     },
     "SAVED"},
};

class ReloadKilled : public ::testing::TestWithParam<KilledReload> {};

TEST_P(ReloadKilled, NextStartLeavesTheLocalPairWhole) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Jobs, "LOCAL");
  WritePair(f.drive.path(), BackupData::Jobs, "SAVED");
  GetParam().leave(f.local.path(), f.drive.path());

  TDataBackup::RecoverInterruptedReload(f.local.path());
  db::removeTableLeftovers(f.local.path());

  EXPECT_EQ(Tags(f.local.path(), BackupData::Jobs), (std::vector<std::string>{GetParam().tags, GetParam().tags}));
  // and the next reload goes through
  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Reload(BackupData::Jobs, f.drive.path());
  EXPECT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(Tags(f.local.path(), BackupData::Jobs), (std::vector<std::string>{"SAVED", "SAVED"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReloadKilled, ::testing::ValuesIn(kKilledReloads), test::CaseName);

TEST(DataBackup, ReloadWhileAnotherProgramHoldsTheLocalDataChangesNothing) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Memos, "LOCAL");
  WritePair(f.drive.path(), BackupData::Memos, "SAVED");
  platform::FileLock other;
  ASSERT_EQ(other.Take(LocalLockFile(f.local.path()), platform::LockMode::Shared), platform::LockResult::Taken);
  const auto before = Snapshot(f.local.path());
  test::ScopedScript prompts;

  const TBackupResult r = TDataBackup(f.local.path(), db::Market::Home).Reload(BackupData::Memos, f.drive.path());
  ShowBackupResult(r);

  EXPECT_EQ(r.outcome, Outcome::InUse);
  EXPECT_EQ(prompts->Texts(), std::vector<std::string>{"The local data are in use by another program."});
  EXPECT_EQ(Snapshot(f.local.path()), before);
}

TEST(DataBackup, BackupWithoutADriveTouchesNothing) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Jobs, "LOCAL");
  const auto before = Snapshot(f.local.path());
  const TDataBackup backup(f.local.path(), db::Market::Home);

  EXPECT_EQ(backup.Backup(BackupData::Jobs, std::nullopt).outcome, Outcome::NoDrive);
  EXPECT_EQ(backup.Backup(BackupData::Jobs, f.drive / "gone").outcome, Outcome::NoDisc);
  EXPECT_FALSE(fs::exists(f.drive / "gone"));
  EXPECT_EQ(Snapshot(f.local.path()), before);
}

// Another program saves jobs (a header and a line in one transaction) all the while: every copy
// of the pair holds the same jobs in both tables.
TEST(DataBackup, CopiesThePairAsItStoodAtOneMoment) {
  BackupFolders f;
  WritePair(f.local.path(), BackupData::Jobs, "FIRST");
  std::atomic<bool> stop{false};
  std::atomic<int> saved{0};
  std::thread writer([&] {
    db::Database d("WriterDB");
    d.setPath(f.local.path());
    for (int n = 2; !stop; ++n) {
      char no[16];
      std::snprintf(no, sizeof no, "%08d", n);
      db::Transaction tx(d, {db::tbl::BTCEJB1, db::tbl::BTCEJB2});
      tx.table(db::tbl::BTCEJB1).append({{db::fld::XC26JBNO, no}});
      tx.table(db::tbl::BTCEJB2).append({{db::fld::XC26JBNO, no}, {db::fld::XC26ESQ4, 1}});
      tx.commit();
      ++saved;
    }
  });
  const BackupPair pair = TablesOf(BackupData::Jobs);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 20 || (seen.size() < 3 && i < 2000); ++i) {
    const fs::path to = f.drive / std::to_string(i);
    const TGroupResult r = CopyGroups(f.local.path(), {pair.second, pair.first}, to);
    ASSERT_TRUE(r.ok) << r.error;
    db::Database copy("CopyDB", db::Access::ReadOnly);
    ASSERT_TRUE(copy.setPath(to));
    const std::int64_t headers = copy.table(pair.first).count();
    EXPECT_EQ(copy.table(pair.second).count(), headers) << "copy " << i;
    seen.insert(headers);
  }
  stop = true;
  writer.join();
  EXPECT_GE(seen.size(), 3u) << "the writer saved " << saved << " jobs";
}

TEST(DataBackup, GroupsAreTheTableNameWithOneExtension) {
  test::ScratchDir dir;
  for (const char* n : {"BTCEJB1.DB", "btcejb1.DB-journal", "BTCEJB1.PX", "BTCEJB1.DB.tmp1-0", "BTCEJB10.DB"})
    test::WriteFile(dir / n, n);

  ASSERT_TRUE(RenameGroup(dir.path(), "BTCEJB1", "BTCEJB1OLD").ok);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Snapshot(dir.path())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"BTCEJB1.DB.tmp1-0", "BTCEJB10.DB", "BTCEJB1OLD.DB",
                                             "BTCEJB1OLD.DB-journal", "BTCEJB1OLD.PX"}));
  EXPECT_EQ(test::ReadFile(dir / "BTCEJB1OLD.DB-journal"), "btcejb1.DB-journal");

  ASSERT_TRUE(DeleteGroup(dir.path(), "btcejb1old").ok);
  names.clear();
  for (const auto& [name, bytes] : Snapshot(dir.path())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"BTCEJB1.DB.tmp1-0", "BTCEJB10.DB"}));

  // no file of the group: nothing to do, which succeeds
  EXPECT_TRUE(DeleteGroup(dir.path(), "BTCEMEM").ok);
  EXPECT_TRUE(RenameGroup(dir.path(), "BTCEMEM", "BTCEMEMOLD").ok);
}

}  // namespace
}  // namespace tarvo
