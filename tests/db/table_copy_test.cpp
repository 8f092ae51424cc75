// Replacing a table file by a copy: the old file stays whole when the copy fails, and a journal of
// the old file never meets the new one.
#include "db/table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scratch.h"

namespace fs = std::filesystem;
using namespace tarvo::db;

namespace {

using tarvo::test::ScratchDir;

TableDef Def() {
  TableDef d;
  d.name = "BTCECPY";
  d.fields = {{"K", FieldType::Alpha, 8}, {"MEMO", FieldType::Alpha, 200}};
  d.indexes = {{"PK", {{"K", false}}, false}};
  return d;
}

// A table file in folder with rows K = prefix + n, each with a long memo.
void WriteTable(const fs::path& folder, const std::string& prefix, int rows) {
  createTableFile(folder, Def());
  Database db("Copy" + prefix);
  ASSERT_TRUE(db.setPath(folder));
  Transaction tx(db, {"BTCECPY"});
  for (int n = 0; n < rows; ++n)
    tx.table("BTCECPY").append({{"K", prefix + std::to_string(n)}, {"MEMO", std::string(200, 'a' + n % 26)}});
  tx.commit();
}

// What the file holds, read by SQLite as any program would read it: "ok" from its integrity check,
// the row count and the first key; the error text when it cannot be read.
std::string Contents(const fs::path& file) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out = sqlite3_errmsg(h);
    sqlite3_close(h);
    return out;
  }
  for (const char* sql : {"PRAGMA integrity_check", "SELECT count(*) FROM BTCECPY", "SELECT min(K) FROM BTCECPY"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) {
      out += std::string("error: ") + sqlite3_errmsg(h);
      sqlite3_finalize(st);
      break;
    }
    out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out += ' ';
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A snapshot of a table file as a crash leaves it: a transaction that changed every row had
// written part of its pages into the file, and its journal beside it holds the old pages (a hot
// journal). Written into folder as "BTCECPY.DB" and "BTCECPY.DB-journal".
void WriteCrashedTable(const fs::path& folder) {
  ScratchDir live("live");
  WriteTable(live.path(), "OLD", 400);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2((live / "BTCECPY.DB").c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // a cache of a few pages makes the transaction write changed pages into the file before it ends
  ASSERT_EQ(sqlite3_exec(h, "PRAGMA cache_size=2; BEGIN; UPDATE BTCECPY SET MEMO = 'changed', K = 'X' || K;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  fs::copy_file(live / "BTCECPY.DB", folder / "BTCECPY.DB", fs::copy_options::overwrite_existing);
  fs::copy_file(live / "BTCECPY.DB-journal", folder / "BTCECPY.DB-journal", fs::copy_options::overwrite_existing);
  sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  ASSERT_GT(fs::file_size(folder / "BTCECPY.DB-journal"), 512u);
}

}  // namespace

TEST(TableCopy, OldFileStaysWholeWhenTheCopyFails) {
  ScratchDir local, cd;
  WriteTable(local.path(), "OLD", 3);
  const std::string before = Contents(local / "BTCECPY.DB");
  ASSERT_EQ(before, "ok 3 OLD0 ");
  const struct {
    const char* name;
    std::string sourceBytes;  // the source file's bytes; empty: no source file
  } cases[] = {
      {"missing source", ""},
      {"source not a table file", std::string(4096, 'x')},
      {"source cut short", "SQLite format 3" + std::string(1, '\0') + std::string(100, '\x10')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(cd / "BTCECPY.DB");
    if (!c.sourceBytes.empty()) tarvo::test::WriteFile(cd / "BTCECPY.DB", c.sourceBytes);
    EXPECT_THROW(copyTableFile(cd.path(), "BTCECPY", local.path()), DbError);
    EXPECT_EQ(Contents(local / "BTCECPY.DB"), before);
    EXPECT_EQ(Names(local.path()), std::vector<std::string>{"BTCECPY.DB"});  // no temporary file left
  }
}

TEST(TableCopy, JournalOfTheOldFileNeverMeetsTheNewOne) {
  const struct {
    const char* name;
    bool oldFile;  // the crashed old file is there (else only its journal is left)
  } cases[] = {{"hot journal beside the old file", true}, {"journal without its file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir local, cd;
    WriteTable(cd.path(), "NEW", 50);
    WriteCrashedTable(local.path());
    if (!c.oldFile) fs::remove(local / "BTCECPY.DB");
    copyTableFile(cd.path(), "BTCECPY", local.path());
    EXPECT_EQ(Names(local.path()), std::vector<std::string>{"BTCECPY.DB"});
    EXPECT_EQ(Contents(local / "BTCECPY.DB"), "ok 50 NEW0 ");
  }
}

TEST(TableCopy, ReplacesTheFileInsteadOfWritingIntoIt) {
  ScratchDir local, cd;
  WriteTable(local.path(), "OLD", 3);
  WriteTable(cd.path(), "NEW", 2);
  // a reader that has the old file open keeps reading the old file
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2((local / "BTCECPY.DB").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM BTCECPY;", nullptr, nullptr, nullptr), SQLITE_OK);
  copyTableFile(cd.path(), "BTCECPY", local.path());
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT min(K) FROM BTCECPY", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "OLD0");
  sqlite3_finalize(st);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(Contents(local / "BTCECPY.DB"), "ok 2 NEW0 ");
}

// Staged copies hold the tables as a reader of the source finds them, also where the file's own
// bytes are not that: a crashed writer's hot journal beside it (rolled back first), or a file in
// write-ahead-log mode whose latest rows are still in its log (copied page by page); and the
// check of the source finds its file in a folder whose name SQLite would read as a URI.
TEST(TableCopy, StagedCopyHoldsWhatAReaderOfTheSourceFinds) {
  const struct {
    const char* name;
    sqlite3* (*prepare)(const fs::path& source);  // a connection to close after the copy, or none
    const char* contents;
    const char* folder = "";  // the source's folder in the scratch folder
  } cases[] = {
      {"hot journal beside the source",
       [](const fs::path& source) -> sqlite3* {
         WriteCrashedTable(source);
         return nullptr;
       },
       "ok 400 OLD0 "},
      {"rows in the write-ahead log",
       [](const fs::path& source) {
         WriteTable(source, "OLD", 3);
         sqlite3* h = nullptr;
         EXPECT_EQ(sqlite3_open_v2((source / "BTCECPY.DB").c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(h,
                                "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DELETE FROM BTCECPY;"
                                "INSERT INTO BTCECPY (K, MEMO) VALUES ('NEW0', 'x'), ('NEW1', 'y');",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         // the rows stay in the log while a connection is open (the last one to close writes them
         // into the file)
         return h;
       },
       "ok 2 NEW0 "},
      {"folder name with blanks, %, # and ?",
       [](const fs::path& source) -> sqlite3* {
         WriteTable(source, "OLD", 5);
         return nullptr;
       },
       "ok 5 OLD0 ", "EPC 100% #1?x=y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch, target;
    const fs::path source = scratch / c.folder;
    fs::create_directories(source);
    sqlite3* open = c.prepare(source);
    const std::vector<StagedTableFile> staged = stageTableCopies(source, {"BTCECPY"}, target.path());
    placeStagedTableFiles(staged);
    sqlite3_close(open);
    EXPECT_EQ(Names(target.path()), std::vector<std::string>{"BTCECPY.DB"});
    EXPECT_EQ(Contents(target / "BTCECPY.DB"), c.contents);
  }
}

// A target that cannot be put in place (here the journal of its old file cannot be removed)
// leaves every target as it was: a pair of tables is never half replaced.
TEST(TableCopy, RefusedTargetLeavesEveryTargetAsItWas) {
  ScratchDir from, to;
  TableDef second = Def();
  second.name = "BTCECP2";
  WriteTable(from.path(), "NEW", 2);
  createTableFile(from.path(), second);
  WriteTable(to.path(), "OLD", 3);
  createTableFile(to.path(), second);
  fs::create_directories(to / "BTCECP2.DB-journal" / "in-the-way");
  const std::string before = Contents(to / "BTCECPY.DB");

  const std::vector<StagedTableFile> staged = stageTableCopies(from.path(), {"BTCECPY", "BTCECP2"}, to.path());
  EXPECT_THROW(placeStagedTableFiles(staged), DbError);
  discardStagedTableFiles(staged);

  EXPECT_EQ(Contents(to / "BTCECPY.DB"), before);
  EXPECT_EQ(Names(to.path()), (std::vector<std::string>{"BTCECP2.DB", "BTCECP2.DB-journal", "BTCECPY.DB"}));
}
