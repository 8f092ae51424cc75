// Crash safety of a master-data import: `tarvo maint import` replaces a table of 1,000 rows with a
// file of 3,000 lines and is killed (SIGKILL) at random moments. After each kill the table file
// is sound and holds the old rows or the new ones, never a part of either.
#include "db/schema.h"
#include "db/table.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Gives the first column of the first row as text, or an error message in angle brackets. A
// statement that returns no row keeps the bracketed message set before preparing. The file is
// opened read-write so that SQLite can roll back a journal left by the killed import before it
// reads.
std::string QueryOne(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string result = "<cannot open>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    result = "<" + std::string(sqlite3_errmsg(db)) + ">";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(st, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// Forks and execs the import without waiting. TARVO_WINDIR points the child at the test folder,
// where the test wrote TRVEPC.INI. Its output goes to /dev/null, and a failed exec exits with 127.
pid_t StartImport(const fs::path& windows, const fs::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("TARVO_WINDIR", windows.c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(TARVO_PROGRAM, TARVO_PROGRAM, "maint", "import", "HIS", file.c_str(), "--no-backup",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(MaintImportFault, KilledImportLeavesTheOldOrTheNewTable) {
  tarvo::test::ScratchDir dir("maintfault");
  const fs::path local = dir / "local", pristine = dir / "pristine";
  fs::create_directories(local);
  fs::create_directories(pristine);
  tarvo::test::SettingsFile ini{{"ExecEnv", {{"LocalPath", local.string()}}},
                                {"Locale", {{"Country", "GB"}, {"Language1", "1"}, {"SIMUKE", "EUR"}}},
                                {"Option", {{"Group", "D"}}}};
  ini.Write(dir / "TRVEPC.INI");
  {
    // Built once with 1,000 OLD rows in a single transaction. Each round starts from a copy of
    // this file rather than rebuilding it.
    tarvo::db::createTableFile(pristine,
                               tarvo::db::tableDef("BTCEHIS", tarvo::db::Market::Other, tarvo::db::Edition::Local));
    tarvo::db::Database db("LocalDB");
    ASSERT_TRUE(db.setPath(pristine));
    tarvo::db::Transaction tx(db, {"BTCEHIS"});
    for (int i = 0; i < 1000; ++i)
      tx.table("BTCEHIS").append({{"XC26HPNO", "OLD" + std::to_string(i)}, {"XC26ESQ2", 1}});
    tx.commit();
  }
  // The header names the columns and each of the 3,000 lines fills them. Lines end in CRLF.
  std::string text = "XC26HPNO,XC26ESQ2,XC26DPNO,XC26QTY2,PRTCMBID,XC26ZKKB,XC20DCOD\r\n";
  for (int i = 0; i < 3000; ++i) text += "NEW" + std::to_string(i) + ",1,N,1,01,,\r\n";
  tarvo::test::WriteFile(dir / "HIS.CSV", text);

  std::mt19937 random(20261213);
  // The seed is fixed, so every run kills at the same delays, each between 5 and 300 ms.
  std::uniform_int_distribution<int> lifeMs(5, 300);
  int old = 0, replaced = 0;
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Without this, a journal left by the previous round's kill would sit beside the fresh copy
    // and could be taken as belonging to it.
    fs::remove(local / "BTCEHIS.DB-journal");
    fs::copy_file(pristine / "BTCEHIS.DB", local / "BTCEHIS.DB", fs::copy_options::overwrite_existing);
    const pid_t child = StartImport(dir.path(), dir / "HIS.CSV");
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path table = local / "BTCEHIS.DB";
    ASSERT_EQ(QueryOne(table, "PRAGMA integrity_check"), "ok");
    const std::string olds = QueryOne(table, "SELECT COUNT(*) FROM BTCEHIS WHERE XC26HPNO LIKE 'OLD%'");
    const std::string news = QueryOne(table, "SELECT COUNT(*) FROM BTCEHIS WHERE XC26HPNO LIKE 'NEW%'");
    // Only the whole old table or the whole new one passes. For example, 1000 old rows with 500
    // new fails.
    EXPECT_TRUE((olds == "1000" && news == "0") || (olds == "0" && news == "3000"))
        << olds << " old, " << news << " new";
    (olds == "1000" ? old : replaced)++;
  }
  std::cout << "25 kills: " << old << " left the old table, " << replaced << " the new one\n";
  // At least one kill must land before the import commits, or the rounds never test an interrupted
  // replace.
  EXPECT_GT(old, 0);
}

}  // namespace
