/*
 * Tests the table layer over one SQLite file per table in a folder: how values are checked and
 * converted on writing and reading, how they sit in the file, index-ordered reads with key ranges,
 * look-ups, updates and deletes, transactions over several files, file operations with
 * case-insensitive names, bootstrapping of layouts, SQL statements with escaped LIKE, and handles
 * that outlive a replaced file. Most tests create table files in a scratch folder, bind a Database
 * to that folder with setPath and then work through the Table handles that db.table returns.
 * rawStorage and writeRaw open a file directly with sqlite3, so that they look at or change what
 * is stored without going through the layer. The handle tests build folders with FreshDir and
 * remove them at the end, after closing the connection.
 */
#include "db/table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/scratch.h"

namespace fs = std::filesystem;
using namespace tarvo::db;
using tarvo::Money;

namespace {

using tarvo::test::ScratchDir;

// One table with every field type, primary index on (K1, K2), a descending index on T.
TableDef sampleDef() {
  // The third value of each field is its width: K1 holds at most three characters, while MEMO
  // keeps longer text (see ValueRules).
  TableDef d;
  d.name = "BTCETST";
  d.fields = {{"K1", FieldType::Alpha, 3},     {"K2", FieldType::Short, 0}, {"AMT", FieldType::Currency, 0},
              {"TS", FieldType::Timestamp, 0}, {"DT", FieldType::Date, 0},  {"MEMO", FieldType::Memo, 6}};
  // The flag beside each index field marks descending order, which is why UPTM reads the newest TS
  // first.
  d.indexes = {{"PK", {{"K1", false}, {"K2", false}}, false}, {"UPTM", {{"TS", true}}, false}};
  return d;
}

class TableFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The file exists before the connection is bound, so every test body finds the table.
    createTableFile(dir.path(), sampleDef());
    // ASSERT stops the test if the folder cannot be bound, since nothing after it could work.
    ASSERT_TRUE(SetDatabasePath(db, dir.path()));
  }
  ScratchDir dir;
  // A connection opened without an access argument accepts writes, unlike the read-only CatalogDB
  // ones further down.
  Database db{"LocalDB"};
};

// a raw look at what the file holds
std::string rawStorage(const fs::path& file, const std::string& sql) {
  // Opens the file read-only, apart from the layer, and returns the first column of the first row,
  // prefixed by its storage class.
  sqlite3* h = nullptr;
  sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
  std::string out;
  if (sqlite3_step(st) == SQLITE_ROW) {
    // Integer, real and blob values all get the "num:" tag; only text and NULL are told apart.
    out = std::string(sqlite3_column_type(st, 0) == SQLITE_TEXT   ? "text:"
                      : sqlite3_column_type(st, 0) == SQLITE_NULL ? "null:"
                                                                  : "num:");
    // A NULL column yields no text, so the result is just "null:"; without any row the result is
    // empty.
    if (auto* p = sqlite3_column_text(st, 0)) out += reinterpret_cast<const char*>(p);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

}  // namespace

TEST_F(TableFixture, ValueRules) {
  struct Case {
    const char* field;
    Value in;
    // An empty optional means the write must throw a DbError whose message contains the error
    // text.
    std::optional<Value> stored;  // nullopt: the write fails
    const char* error = "";
    // Passed as cutLongText, which shortens over-long text to the field width instead of rejecting
    // it.
    bool cut = false;
  };
  // Worked examples: "ÄÖÜ" is six bytes in UTF-8 but three characters, so it fits K1; "AB C" cut
  // to three gives "AB " and then loses its blank; a Short takes -32768 to 32767; the string case
  // shows kMaxStoredRaw as 549755813887.9999, so 549755813888 whole units is one raw step past it.
  const Case cases[] = {
      {"K1", "ABC", Value("ABC")},
      {"K1", "AB  ", Value("AB")},                              // trailing blanks dropped
      {"K1", "  A", Value("  A")},                              // leading blanks kept
      {"K1", "ÄÖÜ", Value("ÄÖÜ")},                              // width counts characters, not bytes
      {"K1", "ABCD", std::nullopt, "Table BTCETST, field K1"},  // too long: error names table and field
      {"K1", "ÄÖÜß", std::nullopt, "at most 3"},
      {"K1", "ABCD", Value("ABC"), "", true},  // cut where the caller says so
      {"K1", "AB C", Value("AB"), "", true},   // cut, then trailing blank dropped
      {"K1", "\xff\xfe", std::nullopt, "UTF-8"},
      {"K1", "   ", Value()},    // blank text is a blank (null) field
      {"K1", Value(), Value()},  // null stays null
      {"K1", 12, std::nullopt, "text field"},
      {"K2", 32767, Value(32767)},
      {"K2", -32768, Value(-32768)},
      {"K2", 32768, std::nullopt, "16-bit"},
      {"K2", -32769, std::nullopt, "16-bit"},
      {"K2", "42", Value(42)},
      {"K2", "4x", std::nullopt, "whole number"},
      {"AMT", *Money::parse("1234.5678"), Value(*Money::parse("1234.5678"))},
      {"AMT", *Money::parse("-0.0001"), Value(*Money::parse("-0.0001"))},
      {"AMT", "19.99", Value(*Money::parse("19.99"))},
      {"AMT", "19.99999", std::nullopt, "four decimals"},
      {"AMT", 7, Value(Money::fromUnits(7))},
      // the largest amounts a REAL keeps exactly, and beyond them
      {"AMT", Money::fromRaw(Money::kMaxStoredRaw), Value(Money::fromRaw(Money::kMaxStoredRaw))},
      {"AMT", "-549755813887.9999", Value(Money::fromRaw(-Money::kMaxStoredRaw))},
      {"AMT", Money::fromRaw(Money::kMaxStoredRaw + 1), std::nullopt, "amount out of range"},
      {"AMT", "922337203685477.5807", std::nullopt, "amount out of range"},
      {"AMT", 549755813888, std::nullopt, "amount out of range"},
      {"TS", "2024-02-29 23:59:59.999", Value("2024-02-29 23:59:59.999")},
      {"TS", "2024-02-29 23:59:59", Value("2024-02-29 23:59:59.000")},
      {"TS", "2024-02-29", std::nullopt, "timestamp"},
      {"TS", "2024-13-01 00:00:00.000", std::nullopt, "timestamp"},
      {"DT", "2024-05-01", Value("2024-05-01")},
      {"DT", "20240501", std::nullopt, "date"},
      {"MEMO", "000012000034", Value("000012000034")},  // memo longer than its size, leading zeros kept
      {"MEMO", "AB  ", Value("AB  ")},                  // memo text is kept as written
  };
  Table t = db.table("BTCETST");
  for (const Case& c : cases) {
    // Each failure is labelled with the field and the input as text.
    SCOPED_TRACE(std::string(c.field) + " <- " + c.in.toString());
    // An empty filter removes every row, so each case starts with an empty table and first()
    // returns this case's row.
    t.removeWhere({});
    WriteOptions opt;
    opt.cutLongText = c.cut;
    // For a rejected value the test checks both the message and that no row was left behind.
    if (!c.stored) {
      try {
        t.append({{c.field, c.in}}, opt);
        ADD_FAILURE() << "write accepted";
      } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
      EXPECT_EQ(t.count(), 0);
      continue;
    }
    // append returns the new row's id, which must match the rowId of the record read back.
    const std::int64_t id = t.append({{c.field, c.in}}, opt);
    auto r = t.first();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rowId(), id);
    EXPECT_EQ(r->value(c.field), *c.stored);
    // update follows the same rules
    t.update(id, {{c.field, c.in}}, opt);
    EXPECT_EQ(t.first()->value(c.field), *c.stored);
  }
}

TEST_F(TableFixture, StorageInTheFile) {
  Table t = db.table("BTCETST");
  t.append({{"K1", "A"}, {"AMT", *Money::parse("12.5")}, {"MEMO", "000012"}});
  const fs::path f = dir.path() / "BTCETST.DB";
  // The memo keeps its leading zeros as text.
  EXPECT_EQ(rawStorage(f, "SELECT MEMO FROM BTCETST"), "text:000012");  // never turned into the number 12
  // typeof is joined into a text, so the tag is "text:" and the part after it shows AMT stored as
  // a REAL.
  EXPECT_EQ(rawStorage(f, "SELECT typeof(AMT) || ':' || AMT FROM BTCETST"), "text:real:12.5");
  EXPECT_EQ(rawStorage(f, "PRAGMA journal_mode"), "text:delete");
  // a money value written by another tool as a REAL with binary noise reads exactly
  sqlite3* h = nullptr;
  sqlite3_open(f.c_str(), &h);
  // 0.1 + 0.2 is not exactly 0.3 as a double; reading it as money rounds it to four decimals.
  sqlite3_exec(h, "UPDATE BTCETST SET AMT = 0.1 + 0.2", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  EXPECT_EQ(t.first()->money("AMT").toString(), "0.3000");
}

namespace {
// Seven keyed rows, memo n and TS on day n, plus one row with a null K1 and no TS, which sorts
// first by PK and last by UPTM.
void fill(Table& t) {
  // appended out of order; (B,1) twice
  const std::pair<const char*, int> rows[] = {{"C", 1}, {"A", 2}, {"B", 1}, {"A", 1}, {"B", 1}, {"  B", 5}, {"BA", 3}};
  int n = 0;
  for (auto [k1, k2] : rows) {
    ++n;
    t.append({{"K1", k1},
              {"K2", k2},
              {"TS", "2024-01-0" + std::to_string(n) + " 00:00:00.000"},
              {"MEMO", std::to_string(n)}});
  }
  // No K1 and no TS: this row gives the null cases of the ranges and look-ups below.
  t.append({{"K2", 9}, {"MEMO", "null key"}});
}
// Renders records as "[K1,K2]", with a null K1 as an empty text.
std::string keys(const std::vector<Record>& rs) {
  std::string s;
  for (const Record& r : rs) s += "[" + r.text("K1") + "," + r.text("K2") + "]";
  return s;
}
}  // namespace

// Values that another tool wrote into the file: read by the field's type, and a value the type
// cannot hold fails the read with a message naming table and field, never wrapped.
TEST_F(TableFixture, StoredValuesAreCheckedOnReading) {
  struct Case {
    const char* field;
    const char* stored;         // SQL literal
    std::optional<Value> read;  // nullopt: the read fails
    const char* error = "";
  };
  const Case cases[] = {
      {"K2", "32767", Value(32767)},
      {"K2", "-32768", Value(-32768)},
      {"K2", "'12'", Value(12)},
      {"K2", "32768", std::nullopt, "32768 is outside the 16-bit range"},
      {"K2", "65535", std::nullopt, "16-bit"},
      {"K2", "-32769", std::nullopt, "16-bit"},
      {"K2", "1099511627776", std::nullopt, "16-bit"},
      {"K2", "'70000'", std::nullopt, "16-bit"},
      {"K2", "'x'", std::nullopt, "whole number"},
      {"AMT", "922337203685478", std::nullopt, "amount out of range"},
  };
  Table t = db.table("BTCETST");
  // Another tool's write, at once: a read lock left behind by a failed read would fail it.
  const auto writeRaw = [&](const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "BTCETST.DB").c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.stored);
    writeRaw("DELETE FROM BTCETST");
    // K1 is set as well, so every row has a key and only the tested field varies.
    writeRaw(std::string("INSERT INTO BTCETST (K1, ") + c.field + ") VALUES ('A', " + c.stored + ")");
    if (c.read) {
      EXPECT_EQ(t.first()->value(c.field), *c.read);
      continue;
    }
    // first, read and forEach are each checked, so every read path must report the bad value with
    // table, field and reason.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { t.first(); }, [&] { t.read(); }, [&] { t.forEach({}, [](const Record&) { return true; }); }}) {
      try {
        read();
        ADD_FAILURE() << "read accepted";
      } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("Table BTCETST, field ") + c.field), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
    }
  }
  // Nor does a visitor that throws.
  writeRaw("INSERT INTO BTCETST (K1) VALUES ('B')");
  // The visitor's own exception type reaches the caller, not a DbError.
  EXPECT_THROW(t.forEach({}, [](const Record&) -> bool { throw std::runtime_error("stop"); }), std::runtime_error);
  // This raw DELETE succeeding shows that forEach let go of the file after the visitor threw.
  writeRaw("DELETE FROM BTCETST");
}

TEST_F(TableFixture, ReadsInIndexOrderWithRanges) {
  Table t = db.table("BTCETST");
  fill(t);
  struct Case {
    const char* what;
    Select select;
    const char* expected;
  };
  const Case cases[] = {
      {"primary index, byte order, null first", Select{}, "[,9][  B,5][A,1][A,2][B,1][B,1][BA,3][C,1]"},
      {"equal range on the leading field", Select::on("PK", Range::equal({"B"})), "[B,1][B,1]"},
      {"equal range on two fields", Select::on("PK", Range::equal({"A", 2})), "[A,2]"},
      {"between", Select::on("PK", Range::between({"A", 2}, {"BA"})), "[A,2][B,1][B,1][BA,3]"},
      {"at least", Select::on("", Range::atLeast({"B", 2})), "[BA,3][C,1]"},
      {"prefix", Select::on("PK", Range::startsWith({}, "B")), "[B,1][B,1][BA,3]"},
      {"blanks in keys are significant", Select::on("PK", Range::equal({"  B"})), "[  B,5]"},
      {"trailing blanks of a key are dropped like on writing", Select::on("PK", Range::equal({"A  ", 1})), "[A,1]"},
      {"equal range on null", Select::on("PK", Range::equal({Value()})), "[,9]"},
      {"descending index: newest first", Select::on("UPTM"),
       "[BA,3][  B,5][B,1][A,1][B,1][A,2][C,1][,9]"},  // null is oldest
  };
  for (const Case& c : cases) EXPECT_EQ(keys(t.read(c.select)), c.expected) << c.what;

  Select filtered = Select::on("PK", Range::equal({"B"}));
  // The filter is SQL text with a bound value; it narrows the range to the second (B,1) row, whose
  // memo is 5.
  filtered.filter = Filter{"MEMO = ?", {"5"}};
  EXPECT_EQ(t.read(filtered).at(0).text("MEMO"), "5");
  // equal keys keep the order of appending
  auto bs = t.read(Select::on("PK", Range::equal({"B"})));
  // The two (B,1) rows were appended third and fifth.
  EXPECT_EQ(bs[0].text("MEMO"), "3");
  EXPECT_EQ(bs[1].text("MEMO"), "5");

  Select limited;
  limited.limit = 2;
  EXPECT_EQ(t.read(limited).size(), 2u);
  std::size_t visited = 0;
  // The visitor returns true for 1 and 2 and false at 3, so the walk stops after the third record.
  t.forEach({}, [&](const Record&) { return ++visited < 3; });
  EXPECT_EQ(visited, 3u);
  EXPECT_EQ(t.count(Select::on("PK", Range::equal({"A"}))), 2);
  // Naming an index the layout lacks is a DbError.
  EXPECT_THROW(t.read(Select::on("NOSUCH")), DbError);
}

TEST_F(TableFixture, LocateAndNearestKey) {
  Table t = db.table("BTCETST");
  fill(t);
  struct Case {
    const char* what;
    FieldValues fields;
    LocateOptions opt;
    std::optional<std::string> memo;
  };
  const Case cases[] = {
      {"two fields", {{"K1", "B"}, {"K2", 1}}, {}, "3"},
      {"non-key field", {{"MEMO", "6"}}, {}, "6"},
      {"no match", {{"K1", "B"}, {"K2", 2}}, {}, std::nullopt},
      {"case matters by default", {{"K1", "ba"}}, {}, std::nullopt},
      {"case-insensitive", {{"K1", "ba"}}, {true, false}, "7"},
      {"partial key", {{"K1", "B"}, {"K2", 3}}, {false, true}, "7"},
      {"null field", {{"K1", Value()}}, {}, "null key"},
  };
  for (const Case& c : cases) {
    auto r = t.locate(c.fields, c.opt);
    ASSERT_EQ(r.has_value(), c.memo.has_value()) << c.what;
    if (r) {
      EXPECT_EQ(r->text("MEMO"), *c.memo) << c.what;
    }
  }
  // locate returns the first in the order of the given index
  auto newest = t.locate({{"K2", 1}}, {}, Select::on("UPTM"));
  EXPECT_EQ(newest->text("MEMO"), "5");

  struct Near {
    std::vector<Value> key;
    std::optional<std::string> k1;
  };
  // nearest gives the first record at or after the key in PK order: {"B",2} passes both (B,1) rows
  // to BA; "   " loses its blanks, becomes null and meets the null-key row, whose K1 reads as "".
  const Near near[] = {{{"B"}, "B"},          {{"B", 2}, "BA"}, {{"BB"}, "C"}, {{"A", 3}, "B"},
                       {{"D"}, std::nullopt}, {{"  A"}, "  B"}, {{"   "}, ""}};
  for (const Near& n : near) {
    auto r = t.nearest("PK", n.key);
    ASSERT_EQ(r.has_value(), n.k1.has_value()) << n.key[0].toString();
    if (r) {
      EXPECT_EQ(r->text("K1"), *n.k1) << n.key[0].toString();
    }
  }
  // findKey gives the first record in PK order that matches the key's leading fields: (A,1) before
  // (A,2).
  EXPECT_EQ(t.findKey("PK", {"A"})->integer("K2"), 1);
  EXPECT_FALSE(t.findKey("PK", {"Z"}));
}

TEST_F(TableFixture, UpdateAndDelete) {
  Table t = db.table("BTCETST");
  fill(t);
  auto r = t.findKey("PK", {"C"});
  t.update(r->rowId(), {{"MEMO", "changed"}, {"AMT", *Money::parse("2.5")}});
  EXPECT_EQ(t.findKey("PK", {"C"})->text("MEMO"), "changed");
  // updateWhere returns how many rows it changed: the two B rows.
  EXPECT_EQ(t.updateWhere(Filter{"K1 = ?", {"B"}}, {{"K2", 4}}), 2);
  EXPECT_EQ(t.count(Select::on("PK", Range::equal({"B", 4}))), 2);
  t.remove(r->rowId());
  EXPECT_FALSE(t.findKey("PK", {"C"}));
  // An update through a row id that no longer exists is an error.
  EXPECT_THROW(t.update(r->rowId(), {{"MEMO", "x"}}), DbError);  // deleted meanwhile
  // "B%" matches B, B and BA; "  B" begins with a blank and stays.
  EXPECT_EQ(t.removeWhere(Filter{"K1 LIKE ?", {"B%"}}), 3);
  EXPECT_THROW(t.append({{"NOFIELD", "x"}}), DbError);
}

TEST(Transactions, RollBackAndCommitAcrossTwoTableFiles) {
  ScratchDir dir;
  // Creates the registered local tables of the market, among them the two job files used here.
  bootstrapLocalDatabase(dir.path(), Market::Other);
  Database db("LocalDB");
  ASSERT_TRUE(db.setPath(dir.path()));
  db.table("BTCEJB1").append({{"XC26JBNO", "00000001"}, {"XC26KJ20", "old"}});
  db.table("BTCEJB2").append({{"XC26JBNO", "00000001"}, {"XC26ESQ4", 1}});

  auto state = [&] {
    // "text of the first job row / rows in the second file", so one value shows the state of both
    // files.
    return db.table("BTCEJB1").first()->text("XC26KJ20") + "/" + std::to_string(db.table("BTCEJB2").count());
  };
  {  // left without commit: both files keep their old state
    Transaction tx(db, {"BTCEJB1", "BTCEJB2"});
    tx.table("BTCEJB1").updateWhere({}, {{"XC26KJ20", "new"}});
    tx.table("BTCEJB2").append({{"XC26JBNO", "00000001"}, {"XC26ESQ4", 2}});
    // Inside the transaction, statements already see the uncommitted row.
    EXPECT_EQ(tx.query("SELECT count(*) AS n FROM BTCEJB2")[0].integer("n"), 2);
  }
  EXPECT_EQ(state(), "old/1");
  {  // a failure in the second file rolls back the first
    Transaction tx(db, {"BTCEJB1", "BTCEJB2"});
    tx.table("BTCEJB1").updateWhere({}, {{"XC26KJ20", "new"}});
    // The second file already holds a row with this key, so the append fails while the first
    // file's change is still pending.
    EXPECT_THROW(tx.table("BTCEJB2").append({{"XC26JBNO", "00000001"}, {"XC26ESQ4", 1}}), DbError);  // key violation
    tx.rollback();
    // After rollback the transaction gives no table handles.
    EXPECT_THROW(tx.table("BTCEJB1").count(), DbError);
  }
  EXPECT_EQ(state(), "old/1");
  {
    Transaction tx(db, {"BTCEJB1", "BTCEJB2"});
    tx.table("BTCEJB1").updateWhere({}, {{"XC26KJ20", "new"}});
    tx.table("BTCEJB2").append({{"XC26JBNO", "00000001"}, {"XC26ESQ4", 2}});
    // Only the files named when the transaction began can be used in it.
    EXPECT_THROW(tx.table("BTCEMEM"), DbError);  // not part of the transaction
    tx.commit();
  }
  EXPECT_EQ(state(), "new/2");
}

TEST(Files, CaseInsensitiveLookupCopyRenameDelete) {
  ScratchDir a, b;
  createTableFile(a.path(), sampleDef());
  // The file now has a lower-case name, which the look-ups below still find.
  fs::rename(a.path() / "BTCETST.DB", a.path() / "btcetst.db");
  Database db("CatalogDB", Access::ReadOnly);
  ASSERT_TRUE(db.setPath(a.path()));
  EXPECT_TRUE(db.tableExists("BTCETST"));
  EXPECT_TRUE(db.tableExists("BtceTst"));
  // The name is reported in upper case even though the file on disk is lower case.
  EXPECT_EQ(db.tableNames(), std::vector<std::string>{"BTCETST"});
  EXPECT_EQ(db.table("BTCETST").count(), 0);
  EXPECT_THROW(db.table("BTCETST").append({{"K1", "A"}}), DbError);  // read-only connection
  EXPECT_THROW(db.table("BTCEXXX").count(), DbError);
  // A file of the same name in any case counts as existing.
  EXPECT_THROW(createTableFile(a.path(), sampleDef()), DbError);  // exists, whatever the case

  // replace the file under a cached handle: the next operation sees the new file
  Database rw("LocalDB");
  rw.setPath(b.path());
  createTableFile(b.path(), sampleDef());
  rw.table("BTCETST").append({{"K1", "NEW"}});
  // Copies b's file over a's while db still has a handle to the old file.
  copyTableFile(b.path(), "BTCETST", a.path());
  EXPECT_EQ(db.table("BTCETST").first()->text("K1"), "NEW");
  // A single name shows the copy replaced the lower-case file instead of adding a second one.
  EXPECT_EQ(db.tableNames(), std::vector<std::string>{"BTCETST"});  // the lower-case file was overwritten

  renameTableFile(b.path(), "BTCETST", "BTCEOLD");
  EXPECT_FALSE(rw.tableExists("BTCETST"));
  EXPECT_THROW(rw.table("BTCETST").count(), DbError);
  EXPECT_EQ(rw.table("BTCEOLD").first()->text("K1"), "NEW");
  // Renaming also changes the table name stored in the file.
  EXPECT_EQ(readStructure(b.path() / "BTCEOLD.DB").name, "BTCEOLD");
  // Deleting ignores case and returns false once there is nothing left to delete.
  EXPECT_TRUE(deleteTableFile(b.path(), "btceold"));
  EXPECT_FALSE(deleteTableFile(b.path(), "BTCEOLD"));

  // Binding to a folder that does not exist returns false.
  EXPECT_FALSE(Database("X").setPath(a.path() / "missing"));
}

TEST(Files, StructureOfEveryRegisteredLayoutSurvivesTheFile) {
  for (Market m : {Market::Home, Market::Other}) {
    ScratchDir dir;
    for (const TableInfo& t : registeredTables())
      for (Edition e : {Edition::Cd, Edition::Local}) {
        // A table may have no layout for a market and edition; those pairs are skipped.
        const TableDef* d = findTableDef(t.name, m, e);
        if (!d) continue;
        const fs::path f = createTableFile(dir.path(), *d);
        const TableDef read = readStructure(f);
        EXPECT_EQ(read.name, d->name);
        for (const auto& diff : compareStructures(*d, read)) ADD_FAILURE() << t.name << ": " << diff.text;
        // Removed so the next edition can create the file, since createTableFile refuses an
        // existing file.
        deleteTableFile(dir.path(), t.name);
      }
  }
  // a differing file is reported
  ScratchDir dir;
  createTableFile(dir.path(), tableDef("BTCEMEM", Market::Home));
  // A file made with the Home layout, checked against the Other layout, differs in one field width
  // only.
  auto diff = compareStructures(tableDef("BTCEMEM", Market::Other), readStructure(dir.path() / "BTCEMEM.DB"));
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].text, "field XC26PN12: A 12 instead of A 30");
}

TEST(Bootstrap, CreatesMissingTablesAndLeavesExistingOnesAlone) {
  ScratchDir dir;
  // an existing job table with an older layout and a row
  TableDef old;
  old.name = "BTCEJB1";
  old.fields = {{"XC26JBNO", FieldType::Alpha, 8}};
  old.indexes = {{"PK", {{"XC26JBNO", false}}, true}};
  createTableFile(dir.path(), old);
  // A mixed-case name, so bootstrap must recognise the file whatever its case.
  fs::rename(dir.path() / "BTCEJB1.DB", dir.path() / "Btcejb1.db");
  Database db("LocalDB");
  db.setPath(dir.path());
  db.table("BTCEJB1").append({{"XC26JBNO", "00000007"}});

  const auto created = bootstrapLocalDatabase(dir.path(), Market::Other);
  // The existing job table is not recreated: its row stays and its one-field layout is not
  // changed.
  EXPECT_EQ(std::count(created.begin(), created.end(), "BTCEJB1"), 0);
  EXPECT_EQ(db.table("BTCEJB1").first()->text("XC26JBNO"), "00000007");
  EXPECT_EQ(db.structure("BTCEJB1").fields.size(), 1u);

  for (const TableDef* d : localTableDefs(Market::Other)) {
    ASSERT_TRUE(db.tableExists(d->name)) << d->name;
    if (d->name != "BTCEJB1") {
      EXPECT_TRUE(compareStructures(*d, db.structure(d->name)).empty()) << d->name;
    }
  }
  EXPECT_TRUE(db.tableExists("BTCENLI"));
  EXPECT_TRUE(db.tableExists("BTCEDRF"));
  EXPECT_FALSE(db.tableExists("BTCEU00"));  // home market only
  EXPECT_EQ(db.structure("BTCEPPC").fields[0].width, 30);
  // A second run finds everything in place and creates nothing.
  EXPECT_TRUE(bootstrapLocalDatabase(dir.path(), Market::Other).empty());

  ScratchDir home;
  bootstrapLocalDatabase(home.path(), Market::Home);
  Database h("LocalDB");
  h.setPath(home.path());
  EXPECT_TRUE(h.tableExists("BTCEU00"));
  EXPECT_FALSE(h.tableExists("BTCENLI"));
  // Each market's own layout is used, as the width here and in StructureOfEveryRegisteredLayout
  // shows.
  EXPECT_EQ(h.structure("BTCEMEM").field("XC26PN12")->width, 12);
  EXPECT_EQ(h.structure("BTCEPRV").index("AIC")->fields.size(), 3u);
}

TEST(Sql, QueriesOverTheFolderWithEscapedLike) {
  ScratchDir dir;
  bootstrapLocalDatabase(dir.path(), Market::Other);
  Database db("LocalDB");
  db.setPath(dir.path());
  Table pcr = db.table("BTCEPCR");
  for (const char* pn : {"50%OFF", "50XOFF", "5_A", "5BA", "a\\b", "abc", "ABC"})
    pcr.append({{"XC26EDST", "GB"}, {"XC26ALAA", "1"}, {"XC26PN12", pn}, {"XC26PN30", "X"}});

  struct Case {
    const char* input;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {"50%", {"50%OFF"}},  // % in user text is a character, not a wildcard
      {"5_", {"5_A"}},
      {"a\\", {"a\\b"}},
      {"ab", {"abc"}},  // LIKE is case-sensitive
      {"", {"50%OFF", "50XOFF", "5BA", "5_A", "ABC", "a\\b", "abc"}},
  };
  for (const Case& c : cases) {
    auto rows = db.query("SELECT XC26PN12 FROM BTCEPCR WHERE XC26PN12 LIKE ? ESCAPE '\\' ORDER BY XC26PN12",
                         {likePrefix(c.input)});
    std::vector<std::string> got;
    for (const Record& r : rows) got.push_back(r.text("XC26PN12"));
    EXPECT_EQ(got, c.hits) << c.input;
  }
  // Each of %, _ and backslash is preceded by a backslash, matching the ESCAPE '\\' of the query.
  EXPECT_EQ(escapeLike("a%b_c\\"), "a\\%b\\_c\\\\");
  EXPECT_EQ(likeContains("x"), "%x%");

  // several table files in one statement; money and integers come back typed
  db.table("BTCEMEM").append({{"XC26GPCG", "ALL"}, {"XC26EUGR", "A"}, {"XC26MKCD", "00001"}, {"XC26QTY2", 2}});
  db.table("BTCEMEC").append(
      {{"XC26ALAA", "1"}, {"XC26GPCG", "ALL"}, {"XC26EUGR", "A"}, {"XC26MKCD", "00001"}, {"XC26MKNM", "memo text"}});
  db.table("BTCEPPC").append({{"XC26PN12", "P1"}, {"XC26HNKK", *Money::parse("10.1")}});
  db.table("BTCEPPC").append({{"XC26PN12", "P2"}, {"XC26HNKK", *Money::parse("0.2")}});
  auto joined = db.query(
      "SELECT M.XC26QTY2, C.XC26MKNM FROM BTCEMEM M JOIN BTCEMEC C ON C.XC26GPCG = M.XC26GPCG "
      "AND C.XC26EUGR = M.XC26EUGR AND C.XC26MKCD = M.XC26MKCD WHERE M.XC26GPCG = ?",
      {"ALL"});
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].integer("XC26QTY2"), 2);
  EXPECT_EQ(joined[0].text("XC26MKNM"), "memo text");
  // Both amounts are REALs in the file; their sum read as money gives exactly 10.3000.
  EXPECT_EQ(db.query("SELECT sum(XC26HNKK) AS s FROM BTCEPPC")[0].money("s").toString(), "10.3000");
  // Only P2, at 0.2, is below 1.
  EXPECT_EQ(db.execute("DELETE FROM BTCEPPC WHERE XC26HNKK < ?", {*Money::parse("1")}), 1);
  EXPECT_THROW(db.query("SELECT * FROM BTCEPPC WHERE XC26PN12 = ?"), DbError);  // unbound parameter
  EXPECT_THROW(db.query("SELECT * FROM BTCENOTHERE"), DbError);
  // a value cannot smuggle in a second statement
  EXPECT_THROW(db.execute("DELETE FROM BTCEPPC WHERE XC26PN12 = ?; DELETE FROM BTCEMEM", {"P1"}), DbError);
  // The second statement never ran: BTCEMEM keeps its row.
  EXPECT_EQ(db.table("BTCEMEM").count(), 1);
}

namespace {

// A connection that is closed and bound again takes its handles back; a table file replaced in
// the meantime is read anew, never through the old handle.
TEST(IdleHandles, RebindingSeesReplacedFiles) {
  namespace fs = std::filesystem;
  // A folder of its own, removed at the end after the connection has let go of its files.
  const fs::path dir = tarvo::test::FreshDir("idle");
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  using namespace tarvo::db;
  const TableDef& def = tableDef("BTCEMDV", Market::Home);
  for (const char* sub : {"a", "b"}) {
    Database w("W");
    ASSERT_TRUE(w.setPath(dir / sub));
    w.createTable(def);
    w.table("BTCEMDV").append({{"MDLCD", std::string("M") + sub}, {"XC26MVCT", 1}});
  }
  Database r("CatalogDB", Access::ReadOnly);
  // Several rounds of rebinding between the two folders read each folder's own row.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(r.setPath(dir / "a"));
    EXPECT_EQ(r.table("BTCEMDV").first()->text("MDLCD"), "Ma");
    ASSERT_TRUE(r.setPath(dir / "b"));
    EXPECT_EQ(r.table("BTCEMDV").first()->text("MDLCD"), "Mb");
  }
  // Replace a's table file by b's while the connection is bound elsewhere.
  r.setPath(dir / "b");
  fs::remove(dir / "a" / "BTCEMDV.DB");
  fs::copy_file(dir / "b" / "BTCEMDV.DB", dir / "a" / "BTCEMDV.DB");
  ASSERT_TRUE(r.setPath(dir / "a"));
  // Rebinding to a reads the copy, not the old file through a handle kept from earlier rounds.
  EXPECT_EQ(r.table("BTCEMDV").first()->text("MDLCD"), "Mb");
  // Closed before the folder is removed, so no handle still points into it.
  r.close();
  fs::remove_all(dir);
}

// A catalogue folder imported again while the viewer holds its tables open is seen by the next
// look-up, through table reads and through statements, on the connection that stayed bound and
// on one bound again. The folder was last changed long ago, as an installed catalogue's is, so
// that the store relies on what it kept of it.
struct ReimportCase {
  const char* name;
  // Replaces the catalogue's files with those of the newer folder in one of the ways below.
  std::function<void(const fs::path& catalogue, const fs::path& newer)> reimport;
};

class CatalogueReimport : public ::testing::TestWithParam<ReimportCase> {};

TEST_P(CatalogueReimport, NextLookUpSeesTheNewFiles) {
  const fs::path dir = tarvo::test::FreshDir(std::string("reimport-") + GetParam().name);
  const fs::path cat = dir / "KS2101", newer = dir / "newer";
  // The catalogue gets model M1 and no BTCEKAR; the newer folder gets M2 and, below, a BTCEKAR
  // row.
  for (const auto& [folder, model] : {std::pair{cat, "M1"}, std::pair{newer, "M2"}}) {
    fs::create_directories(folder);
    Database w("W");
    ASSERT_TRUE(w.setPath(folder));
    w.createTable(tableDef("BTCEMDV", Market::Home));
    w.table("BTCEMDV").append({{"MDLCD", model}, {"XC26MVCT", 1}});
  }
  {
    Database w("W");
    ASSERT_TRUE(w.setPath(newer));
    w.createTable(tableDef("BTCEKAR", Market::Home));
    w.table("BTCEKAR").append({{"MDLCD", "M2"}, {"XC26AKAR", "K2"}});
  }
  fs::last_write_time(cat, fs::file_time_type::clock::now() - std::chrono::hours(24));

  Database kept("CatalogDB", Access::ReadOnly);
  ASSERT_TRUE(kept.setPath(cat));
  const auto model = [](const Database& d) { return d.table("BTCEMDV").first()->text("MDLCD"); };
  const auto queried = [](const Database& d) { return d.query("SELECT MDLCD FROM BTCEMDV")[0].text("MDLCD"); };
  EXPECT_EQ(model(kept), "M1");
  EXPECT_EQ(queried(kept), "M1");
  // Before the re-import, statements do not find BTCEKAR.
  EXPECT_THROW(kept.query("SELECT * FROM BTCEKAR"), DbError);
  {
    Database other("CatalogDB", Access::ReadOnly);  // its handles go to the kept tables
    ASSERT_TRUE(other.setPath(cat));
    EXPECT_EQ(model(other), "M1");
    EXPECT_EQ(queried(other), "M1");
  }

  // The connections stay bound throughout; nothing is closed or rebound before the checks below.
  GetParam().reimport(cat, newer);

  EXPECT_EQ(model(kept), "M2");
  EXPECT_EQ(queried(kept), "M2");
  EXPECT_EQ(kept.query("SELECT XC26AKAR FROM BTCEKAR WHERE MDLCD = ?", {"M2"}).at(0).text("XC26AKAR"), "K2");
  // The statement that failed before now finds the new table.
  EXPECT_EQ(kept.query("SELECT * FROM BTCEKAR").size(), 1u);  // the statement that found no table before
  Database again("CatalogDB", Access::ReadOnly);
  ASSERT_TRUE(again.setPath(cat));
  EXPECT_EQ(model(again), "M2");
  EXPECT_EQ(queried(again), "M2");
  EXPECT_TRUE(again.tableExists("BTCEKAR"));
  kept.close();
  again.close();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Imports, CatalogueReimport,
                         ::testing::Values(ReimportCase{"RenamedOver",
                                                        [](const fs::path& cat, const fs::path& newer) {
                                                          // Copies the newer files over the catalogue's under
                                                          // the same names.
                                                          copyTableFile(newer, "BTCEMDV", cat);
                                                          copyTableFile(newer, "BTCEKAR", cat);
                                                        }},
                                           ReimportCase{"DeletedAndWrittenAgain",
                                                        [](const fs::path& cat, const fs::path& newer) {
                                                          fs::remove(cat / "BTCEMDV.DB");
                                                          fs::copy_file(newer / "BTCEMDV.DB", cat / "BTCEMDV.DB");
                                                          // The new table arrives under a lower-case name,
                                                          // which look-ups still find.
                                                          fs::copy_file(newer / "BTCEKAR.DB", cat / "btcekar.db");
                                                        }},
                                           ReimportCase{"FolderReplaced",
                                                        [](const fs::path& cat, const fs::path& newer) {
                                                          // The whole folder is moved aside and a copy of the
                                                          // newer one takes its place.
                                                          fs::rename(cat, cat.string() + ".old");
                                                          fs::copy(newer, cat);
                                                        }}),
                         [](const ::testing::TestParamInfo<ReimportCase>& i) { return std::string(i.param.name); });

// Bound to more catalogue folders than the store keeps files open for, a connection keeps the
// process's open files bounded and still reads every folder.
TEST(KeptTables, OpenFilesStayBounded) {
  const fs::path dir = tarvo::test::FreshDir("kept-bounded");
  const auto openFiles = [] {
    std::size_t n = 0;
    // Counts the process's open file descriptors on Linux; the iterator's own descriptor counts in
    // both measurements.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  const std::size_t before = openFiles();
  fs::create_directories(dir / "0");
  {
    Database w("W");
    ASSERT_TRUE(w.setPath(dir / "0"));
    w.createTable(tableDef("BTCEMDV", Market::Home));
    w.table("BTCEMDV").append({{"MDLCD", "M"}, {"XC26MVCT", 1}});
  }
  // Enough folders that one handle per folder kept open would pass the bound checked below.
  const int folders = 700;
  for (int i = 1; i < folders; ++i) {
    fs::create_directories(dir / std::to_string(i));
    fs::copy_file(dir / "0" / "BTCEMDV.DB", dir / std::to_string(i) / "BTCEMDV.DB");
  }
  Database r("CatalogDB", Access::ReadOnly);
  // Two rounds, so folders whose handles were dropped are read again.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < folders; ++i) {
      ASSERT_TRUE(r.setPath(dir / std::to_string(i)));
      // ASSERT stops at the first folder that fails, with its number.
      ASSERT_EQ(r.table("BTCEMDV").first()->text("MDLCD"), "M") << i;
      ASSERT_EQ(r.query("SELECT count(*) AS n FROM BTCEMDV")[0].integer("n"), 1) << i;
    }
  // two handles a folder (reads and statements), at most 640 kept and 16 of the connection
  EXPECT_LE(openFiles(), before + 640 + 2 * Database::kHandleCacheSize + 8);
  r.close();
  fs::remove_all(dir);
}

}  // namespace
