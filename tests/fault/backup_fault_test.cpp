// Crash safety of the backup of the saved jobs: fault_backup backs up the job pair to a drive
// folder that holds an older backup and is killed (SIGKILL) at random moments of the copy (a
// fixed seed). After each kill the drive holds a usable backup: both tables open, pass SQLite's
// quick check and hold the rows of one backup whole, the old one unless the kill came after the
// new pair was in place. The next backup succeeds and leaves the pair alone on the drive.
//
// A kill between the renames of the two copies leaves the placement record on the drive; the
// state counted here is the drive as the next backup or reload finds it, which first puts the old
// pair back from that record.
#include "db/leftovers.h"
#include "db/money.h"
#include "db/names.h"
#include "db/table.h"
#include "support/scratch.h"
#include "viewer/datasetup/tdatabackup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace tarvo;
namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

constexpr db::Market kMarket = db::Market::Other;

// Jobs first..first+count-1 with 15 lines each, saved through the table store.
void AddJobs(const fs::path& local, int first, int count) {
  db::Database db("LocalDB");
  ASSERT_TRUE(db.setPath(local));
  db::Transaction tx(db, {tbl::BTCEJB1, tbl::BTCEJB2});
  db::Table h = tx.table(tbl::BTCEJB1), l = tx.table(tbl::BTCEJB2);
  char no[16];
  for (int j = first; j < first + count; ++j) {
    std::snprintf(no, sizeof no, "%.8d", j);
    h.append({{fld::XC26JBNO, no},
              {fld::XTOKUICD, "C" + std::to_string(j % 97)},
              {fld::XC26KJ20, "SERVICE " + std::to_string(j)},
              {fld::VIN, "JN1BK5P0X00238448"},
              {fld::XC26UPTM, "2024-05-01"},
              {fld::XC26MKTM, "2024-05-01"}});
    for (int k = 1; k <= 15; ++k)
      l.append({{fld::XC26JBNO, no},
                {fld::XC26ESQ4, k},
                {fld::XC20DCOD, "EA1001"},
                {fld::XC26PRNM, "BRAKE DISC FRONT " + std::to_string(k)},
                {fld::XC26PN30, "D0015522" + std::to_string(j * 100 + k)},
                {fld::XC26QTY2, 1 + k % 3},
                {fld::XC26HNKK, Money::fromRaw(123450 + k)}});
  }
  tx.commit();
}

// What a reader of a table file finds: the quick check's verdict ("ok") and every row in key
// order, an error on a line of its own starting with "!".
std::string Rows(const fs::path& folder, const char* table) {
  const fs::path file = folder / (std::string(table) + ".DB");
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "!cannot open " + file.string() + "\n";
  }
  for (const std::string& sql :
       {std::string("PRAGMA quick_check"), "SELECT * FROM " + std::string(table) + " ORDER BY 1, 2"}) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* text = sqlite3_column_text(st, c);
        out += text ? reinterpret_cast<const char*>(text) : "NULL";
        out += '|';
      }
      out += '\n';
      rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) out += "!" + std::string(sqlite3_errmsg(db)) + "\n";
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

struct Pair {
  std::string jobs, lines;
  bool operator==(const Pair&) const = default;
};
Pair PairOf(const fs::path& folder) { return {Rows(folder, tbl::BTCEJB1), Rows(folder, tbl::BTCEJB2)}; }

// Which backup a table's rows are: "the old", "the new", or the start of what was read.
std::string Which(const std::string& rows, const std::string& old, const std::string& now) {
  if (rows == old) return "the old";
  if (rows == now) return "the new";
  return "neither (" + rows.substr(0, 200) + ")";
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Starts fault_backup and returns once it has said "start"; its process id.
pid_t StartBackup(const fs::path& local, const fs::path& drive) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(TARVO_FAULT_BACKUP, TARVO_FAULT_BACKUP, local.c_str(), drive.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') {
  }
  ::close(out[0]);
  return child;
}

TEST(BackupFault, AKilledBackupLeavesTheOldBackupUsableAndTheNextOneSucceeds) {
  test::ScratchDir dir("backupfault");
  const fs::path local = dir / "local", drive = dir / "drive", old = dir / "old";
  fs::create_directories(local);
  fs::create_directories(drive);
  db::bootstrapLocalDatabase(local, kMarket);
  AddJobs(local, 1, 2000);
  const TDataBackup backup(local, kMarket);
  ASSERT_TRUE(backup.Backup(BackupData::Jobs, drive).ok());
  fs::copy(drive, old);
  const Pair oldPair = PairOf(old);
  for (const std::string& rows : {oldPair.jobs, oldPair.lines})
    ASSERT_TRUE(rows.starts_with("ok|\n") && rows.find("\n!") == std::string::npos) << rows.substr(0, 300);

  // the jobs saved since: the next backup holds them
  AddJobs(local, 2001, 40);
  const Pair newPair = PairOf(local);
  ASSERT_NE(newPair, oldPair);
  fs::create_directories(dir / "timed");
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(backup.Backup(BackupData::Jobs, dir / "timed").ok());
  const auto backupMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();

  std::mt19937 random(20261213);
  std::uniform_int_distribution<long> killAfterMs(0, backupMs + backupMs / 5);
  int keptOld = 0, done = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::RemoveTree(drive);
    fs::copy(old, drive);
    const pid_t child = StartBackup(local, drive);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) ASSERT_EQ(WEXITSTATUS(status), 0) << "the backup failed by itself";

    db::removeTableLeftovers(drive);
    const Pair left = PairOf(drive);
    if (left == oldPair)
      ++keptOld;
    else if (left == newPair)
      ++done;
    else
      ADD_FAILURE() << "the drive holds neither backup whole: the headers are "
                    << Which(left.jobs, oldPair.jobs, newPair.jobs) << ", the lines "
                    << Which(left.lines, oldPair.lines, newPair.lines);

    const TBackupResult next = backup.Backup(BackupData::Jobs, drive);
    EXPECT_TRUE(next.ok()) << next.message;
    EXPECT_EQ(PairOf(drive), newPair);
    EXPECT_EQ(Names(drive), (std::set<std::string>{"BTCEJB1.DB", "BTCEJB2.DB"}));
  }
  std::cout << "backup of " << backupMs << " ms killed 12 times: old backup kept " << keptOld << ", new one in place "
            << done << "\n";
  EXPECT_GT(keptOld, 0) << "no kill came during the copy";
}

}  // namespace
