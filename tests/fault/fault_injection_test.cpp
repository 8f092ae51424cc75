// Crash safety of settings and table writes: fault_writer writes them in a loop and is killed
// (SIGKILL) at random moments. After each kill every file must hold the old or the new state:
// the settings file one whole generation, each table file a sound SQLite file, and the two
// tables of the transaction the same generation. At the end the leftovers of the interrupted
// writes are removed and nothing else.
#include "fault_state.h"

#include "db/leftovers.h"
#include "platform/profile.h"
#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using tarvo::test::ReadFile;
using tarvo::test::ScratchDir;

namespace {

// Runs one statement on a table file and gives the first column of its first row.
std::string QueryOne(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string result = "<cannot open>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    result = "<" + std::string(sqlite3_errmsg(db)) + ">";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
      } else if (rc == SQLITE_DONE) {
        result = "<no row>";
      } else {
        result = "<" + std::string(sqlite3_errmsg(db)) + ">";
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

pid_t StartWriter(const fs::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(TARVO_FAULT_WRITER, TARVO_FAULT_WRITER, folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(FaultInjection, KilledWritesLeaveTheOldOrTheNewState) {
  ScratchDir dir;
  const fs::path settings = dir / tarvo::fault::kSettingsName;
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int> lifeMs(3, 120);
  long settingsGen = 0, tableGen = 0;
  int checked = 0;
  for (int kill = 0; kill < 40; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t writer = StartWriter(dir.path());
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

    // The settings file: one whole generation, never an older one than before.
    if (fs::exists(settings)) {
      const std::string text = ReadFile(settings);
      const long g = std::stol(tarvo::platform::GetProfileString(settings, "Fault", "Generation", "-1"));
      EXPECT_EQ(text, tarvo::fault::SettingsText(g)) << "a settings file of " << text.size() << " bytes";
      EXPECT_GE(g, settingsGen);
      settingsGen = g;
    }
    // The table files: sound, and both at the same generation.
    const fs::path a = dir / "FAULTA.DB", b = dir / "FAULTB.DB";
    if (!fs::exists(a) || !fs::exists(b)) continue;
    EXPECT_EQ(QueryOne(a, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(QueryOne(b, "PRAGMA integrity_check"), "ok");
    const std::string counter = QueryOne(a, "SELECT GEN FROM FAULTA");
    if (counter == "<no row>") continue;  // killed before its first record
    const long g = std::stol(counter);
    EXPECT_EQ(QueryOne(b, "SELECT COUNT(*) FROM FAULTB"), std::to_string(g));
    EXPECT_EQ(QueryOne(b, "SELECT COALESCE(MAX(CAST(GEN AS INTEGER)), 0) FROM FAULTB"), std::to_string(g));
    EXPECT_GE(g, tableGen);
    tableGen = g;
    ++checked;
  }
  EXPECT_GT(settingsGen, 0);
  EXPECT_GT(tableGen, 0);
  EXPECT_GT(checked, 20);

  // Cleaning up removes what interrupted writes left, and only that.
  const int settingsLeftovers = tarvo::platform::RemoveProfileLeftovers(dir.path());
  const auto tableLeftovers = tarvo::db::removeTableLeftovers(dir.path(), std::chrono::seconds(0));
  std::cout << "40 kills: settings at generation " << settingsGen << ", tables at generation " << tableGen
            << "; removed " << settingsLeftovers << " settings and " << tableLeftovers.size() << " table leftovers\n";
  // A journal may stay behind only as SQLite leaves one of a transaction killed before it
  // touched the table (its header still zero, so never rolled back); the next write replaces it.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".DB-journal"))
      EXPECT_EQ(ReadFile(e.path()).substr(0, 12), std::string(12, '\0')) << name;
    else
      names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"FAULTA.DB", "FAULTB.DB", tarvo::fault::kSettingsName}));
  EXPECT_EQ(ReadFile(settings), tarvo::fault::SettingsText(settingsGen));
}

}  // namespace
