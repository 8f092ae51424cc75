// Crash safety of the updater: `tarvo update cd` is killed (SIGKILL) at random moments while it
// rebuilds the vehicle history in a new layout and while it merges the memos. After each kill,
// and what the next program start puts right (removeTableLeftovers), every table is either the
// old one or the new one, with every row.
#include "update/update_fixture.h"

#include "db/leftovers.h"
#include "db/names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::UpdateInstallation;

pid_t StartUpdate(const fs::path& cd) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(TARVO_PROGRAM, TARVO_PROGRAM, "update", "cd", cd.c_str(), "--first-install", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int Wait(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::int64_t Count(const fs::path& folder, const std::string& table, const std::string& where = "1") {
  // Read-write, as the next program opens the table: a killed writer's journal is rolled back.
  db::Database d("T");
  if (!d.setPath(folder) || !d.tableExists(table)) return -1;
  return d.query("SELECT count(*) AS n FROM " + table + " WHERE " + where)[0].integer("n");
}

void Restore(const fs::path& pristine, const fs::path& local) {
  fs::remove_all(local);
  fs::copy(pristine, local, fs::copy_options::recursive);
}

TEST(UpdateFault, AKilledRebuildOrMergeLeavesEveryTableOldOrNewWithEveryRow) {
  UpdateInstallation inst;
  constexpr int kHistory = 150000, kMemos = 60000;
  // The history: a layout with one more field on the CD, so that it is rebuilt.
  {
    db::TableDef wider = db::tableDef(db::tbl::BTCEPRV, inst.Market());
    wider.fields.insert(wider.fields.begin() + 2, {"XC26NEWF", db::FieldType::Alpha, 5});
    UpdateInstallation::Replace(inst.Data(), wider);
    std::vector<db::FieldValues> rows;
    for (int i = 0; i < kHistory; ++i) {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "2024-01-%02d %02d:%02d:%02d.000", 1 + i / 86400, i / 3600 % 24, i / 60 % 60,
                    i % 60);
      rows.push_back({{db::fld::XC26MKTM, std::string(stamp)},
                      {db::fld::VIN, "VIN" + std::to_string(i)},
                      {db::fld::XC26GPCG, "KS2101"}});
    }
    UpdateInstallation::Append(inst.Local(), db::tbl::BTCEPRV, rows);
  }
  // The memos: local maker and dealer rows; the CD's maker rows replace the local maker rows.
  auto memo = [](const std::string& group, int n) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", n % 100000);
    return db::FieldValues{{db::fld::XC26GPCG, "KS" + std::to_string(n / 100000)},
                           {db::fld::XC26EUGR, group},
                           {db::fld::XC26MKCD, std::string(code)},
                           {db::fld::XC26PSNO, "000100"}};
  };
  std::vector<db::FieldValues> localMemos, cdMemos;
  for (int i = 0; i < kMemos; ++i) localMemos.push_back(memo(i % 2 ? "M" : "A", i));
  for (int i = 0; i < 2 * kMemos; ++i) cdMemos.push_back(memo("M", kMemos + i));
  UpdateInstallation::Append(inst.Local(), db::tbl::BTCEMEM, localMemos);
  const fs::path pristine = inst.Dir() / "pristine";
  fs::copy(inst.Local(), pristine, fs::copy_options::recursive);
  // A second CD whose history has the local layout and whose memos are many: its run is the merge.
  const fs::path mergeCd = inst.Dir() / "cd2";
  fs::copy(inst.Cd(), mergeCd, fs::copy_options::recursive);
  UpdateInstallation::Replace(mergeCd / "HDDATA", db::tableDef(db::tbl::BTCEPRV, inst.Market()));
  UpdateInstallation::Append(mergeCd / "HDDATA", db::tbl::BTCEMEM, cdMemos);

  const std::int64_t memosBefore = kMemos;
  std::mt19937 random(20261213);
  for (const bool rebuild : {true, false}) {
    SCOPED_TRACE(rebuild ? "rebuild" : "merge");
    const fs::path cd = rebuild ? inst.Cd() : mergeCd;
    const std::int64_t memosAfter = kMemos / 2 + (rebuild ? 0 : 2 * kMemos);
    Restore(pristine, inst.Local());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Wait(StartUpdate(cd)), 0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Count(inst.Local(), db::tbl::BTCEMEM), memosAfter);

    // Kills fall in the later two thirds of a run as long as this machine takes for one now (the
    // first third starts the program), and a little after.
    std::uniform_int_distribution<int> lifeMs(static_cast<int>(took.count() / 3),
                                              std::max(2, static_cast<int>(took.count() * 12 / 10)));
    int oldHistory = 0, newHistory = 0, oldMemos = 0, newMemos = 0;
    for (int kill = 0; kill < 12; ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill));
      Restore(pristine, inst.Local());
      const pid_t child = StartUpdate(cd);
      std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
      ::kill(child, SIGKILL);
      Wait(child);
      // What the next start of a program does.
      db::removeTableLeftovers(inst.Local(), std::chrono::seconds(0));

      db::Database local("L", db::Access::ReadOnly);
      ASSERT_TRUE(local.setPath(inst.Local()));
      ASSERT_TRUE(local.tableExists(db::tbl::BTCEPRV));
      EXPECT_EQ(Count(inst.Local(), db::tbl::BTCEPRV), kHistory);
      const bool rebuilt = local.structure(db::tbl::BTCEPRV).field("XC26NEWF") != nullptr;
      EXPECT_TRUE(rebuild || !rebuilt);
      (rebuilt ? newHistory : oldHistory)++;

      const std::int64_t memos = Count(inst.Local(), db::tbl::BTCEMEM);
      EXPECT_TRUE(memos == memosBefore || memos == memosAfter) << memos;
      if (memos == memosAfter) EXPECT_EQ(Count(inst.Local(), db::tbl::BTCEMEM, "XC26EUGR = 'A'"), kMemos / 2);
      (memos == memosAfter ? newMemos : oldMemos)++;
      for (const auto& e : fs::directory_iterator(inst.Local())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
        EXPECT_NE(name, db::kPlacementRecordName);
      }
    }
    std::cout << (rebuild ? "rebuild" : "merge") << ": 12 kills within " << took.count() << " ms: history old "
              << oldHistory << ", new " << newHistory << "; memos old " << oldMemos << ", new " << newMemos << '\n';
    EXPECT_GT(rebuild ? oldHistory : oldMemos, 0);

    // The next run completes whatever the last kill left.
    ASSERT_EQ(Wait(StartUpdate(cd)), 0);
    EXPECT_EQ(Count(inst.Local(), db::tbl::BTCEPRV), kHistory);
    EXPECT_EQ(Count(inst.Local(), db::tbl::BTCEMEM), memosAfter);
  }
}

}  // namespace
}  // namespace tarvo
