// Leftovers of interrupted table writes: which files go, which stay.
#include "db/leftovers.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/scratch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace fs = std::filesystem;
using tarvo::test::ScratchDir;
using tarvo::test::WriteFile;

namespace {

// The id of a process that has ended.
int EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<int>(child);
}

// A super-journal listing the given table files, each name followed by a NUL.
std::string SuperJournal(const ScratchDir& dir, std::initializer_list<const char*> tables) {
  std::string text;
  for (const char* t : tables) text += (dir / t).string() + '\0';
  return text;
}

TEST(TableLeftovers, OnlyFilesNothingCanNeedAreRemoved) {
  ScratchDir dir;
  const std::string dead = std::to_string(EndedProcess());
  const std::string self = std::to_string(::getpid());
  for (const char* table : {"BTCEJB1.DB", "BTCEJB2.DB", "BTCEPRV.DB"}) WriteFile(dir / table, "table");
  WriteFile(dir / "BTCEPRV.DB-journal", "hot journal");

  struct Case {
    std::string name;
    std::string content;
    bool removed;
  };
  const Case cases[] = {
      // a cross-table commit killed before the tables' journals named its super-journal
      {"BTCEJB1.DB-mj0A1B2C9D3", SuperJournal(dir, {"BTCEJB1.DB", "BTCEJB2.DB"}), true},
      {"BTCEJB1.DB-mjFFFFFF900", "", true},  // killed while writing the list
      {"btcejb1.db-mj0A1B2C9D4", SuperJournal(dir, {"BTCEJB1.DB"}), true},
      // a table it lists still has a journal: SQLite decides when that table is opened
      {"BTCEJB1.DB-mj0A1B2C9D5", SuperJournal(dir, {"BTCEJB1.DB", "BTCEPRV.DB"}), false},
      // temporary table files of an ended process, and of a running one (this one)
      {"BTCECST.DB.tmp" + dead + "-0", "half a table", true},
      {"BTCECST.DB.tmp" + dead + "-0-journal", "journal", true},
      {"BTCENLI.DB.tmp" + self + "-3", "being written", false},
      // hot journals, tables and other people's files stay
      {"BTCEPRV.DB-journal", "hot journal", false},
      {"BTCEJB1.DB", "table", false},
      {"notes.txt.tmp" + dead + "-1", "not ours", false},
      {"BTCEJB1.DB-mj0A1B2C8D3", "", false},  // not SQLite's pattern
      {"BTCEJB1.DB-mjxyz", "", false},
      {"BTCEJB1.DB.tmpabc-1", "", false},
  };
  for (const Case& c : cases) WriteFile(dir / c.name, c.content);
  fs::create_directories(dir / "sub");
  WriteFile(dir / "sub" / ("X.DB.tmp" + dead + "-0"), "below the folder");

  std::vector<fs::path> removed = tarvo::db::removeTableLeftovers(dir.path(), std::chrono::seconds(0));
  for (const Case& c : cases) {
    EXPECT_EQ(!fs::exists(dir / c.name), c.removed) << c.name;
    EXPECT_EQ(std::count(removed.begin(), removed.end(), dir / c.name), c.removed ? 1 : 0) << c.name;
  }
  EXPECT_TRUE(fs::exists(dir / "sub" / ("X.DB.tmp" + dead + "-0")));
  EXPECT_TRUE(tarvo::db::removeTableLeftovers(dir / "missing").empty());
}

TEST(TableLeftovers, AFreshSuperJournalWaits) {
  ScratchDir dir;
  WriteFile(dir / "A.DB", "table");
  WriteFile(dir / "A.DB-mj0A1B2C9D3", SuperJournal(dir, {"A.DB"}));
  EXPECT_TRUE(tarvo::db::removeTableLeftovers(dir.path()).empty());  // a commit may still run
  fs::last_write_time(dir / "A.DB-mj0A1B2C9D3", fs::file_time_type::clock::now() - std::chrono::minutes(2));
  EXPECT_EQ(tarvo::db::removeTableLeftovers(dir.path()).size(), 1u);
}

}  // namespace
