// The updater's table work beside the sqlite3 shell running the same statements:
//   BM_Rebuild_Tarvo     the vehicle history of 1,000,000 rows rebuilt in the CD's layout (one field
//                        more) with its rows carried by field name, put in place (stageRebuiltTable,
//                        placeStagedTableFiles)
//   BM_Rebuild_Sqlite3   `sqlite3 NEW.DB` creating the table, ATTACH of the old file and INSERT INTO
//                        new SELECT ... in one transaction
//   BM_MergeSide_Tarvo   200,000 CD rows of side "L" merged into a local table of 200,000 rows of
//                        side "L" and 200,000 of side "R" (mergeTableRows)
//   BM_MergeSide_Sqlite3 `sqlite3 LOCAL.DB` with ATTACH, DELETE of the side's rows and INSERT INTO
//                        ... SELECT * in one transaction
// The tables live in /tmp/tarvo-bench-update (written on the first run); each iteration starts
// from a copy of the tables as written (the copy is not timed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "db/restructure.h"
#include "db/schema.h"
#include "db/table.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

const fs::path kDir = "/tmp/tarvo-bench-update";
constexpr int kHistoryRows = 1000000;
constexpr int kSideRows = 200000;

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

db::TableDef WiderHistory() {
  db::TableDef def = db::tableDef("BTCEPRV", db::Market::Other);
  def.fields.insert(def.fields.begin() + 2, {"XC26NEWF", db::FieldType::Alpha, 5});
  return def;
}

void Fill(const fs::path& folder, const std::string& table, int rows, const std::function<db::FieldValues(int)>& row) {
  db::Database d("B");
  d.setPath(folder);
  db::Transaction tx(d, {table});
  db::Table t = tx.table(table);
  for (int i = 0; i < rows; ++i) t.append(row(i));
  tx.commit();
}

db::FieldValues Category(int i, const std::string& side) {
  char key[16];
  std::snprintf(key, sizeof key, "C%08d", i);
  return {
      {"XC26AKAR", std::string(key)}, {"XC26GPCG", "KS2101"}, {"XC26RLKB", side}, {"XC26GHKB", "A"}, {"XC26ECDV", "1"}};
}

struct Install {
  Install() {
    if (fs::exists(kDir / "ready")) return;
    fs::remove_all(kDir);
    for (const char* f : {"pristine", "cd", "work"}) fs::create_directories(kDir / f);
    db::createTableFile(kDir / "pristine", db::tableDef("BTCEPRV", db::Market::Other));
    Fill(kDir / "pristine", "BTCEPRV", kHistoryRows, [](int i) {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "2024-%02d-%02d %02d:%02d:%02d.000", 1 + i / 86400 / 28, 1 + i / 86400 % 28,
                    i / 3600 % 24, i / 60 % 60, i % 60);
      return db::FieldValues{{"XC26MKTM", std::string(stamp)},
                             {"VIN", "JTDBT923" + std::to_string(100000000 + i)},
                             {"XC26KAR", "CAT" + std::to_string(i % 1000)},
                             {"XC26GPCG", "KS2101"},
                             {"XC26LCNO", "AB" + std::to_string(i)}};
    });
    db::createTableFile(kDir / "cd", WiderHistory());
    db::createTableFile(kDir / "pristine", db::tableDef("BTCEKCT", db::Market::Other));
    Fill(kDir / "pristine", "BTCEKCT", 2 * kSideRows, [](int i) { return Category(i / 2, i % 2 ? "R" : "L"); });
    db::createTableFile(kDir / "cd", db::tableDef("BTCEKCT", db::Market::Other));
    Fill(kDir / "cd", "BTCEKCT", kSideRows, [](int i) { return Category(i, "L"); });
    Shell("touch " + (kDir / "ready").string());
  }
};

void Fresh(const char* table) {
  static Install once;
  fs::remove(kDir / "work" / (std::string(table) + ".DB"));
  fs::copy_file(kDir / "pristine" / (std::string(table) + ".DB"), kDir / "work" / (std::string(table) + ".DB"));
  Shell("sync");
}

std::string CreateSql(const db::TableDef& def) {
  std::string sql;
  for (const std::string& s : def.createStatements()) sql += s + "; ";
  return sql;
}

void BM_Rebuild_Tarvo(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh("BTCEPRV");
    state.ResumeTiming();
    const db::RebuildResult r = db::stageRebuiltTable(kDir / "work", "BTCEPRV", WiderHistory());
    db::placeStagedTableFiles({r.staged});
    if (r.rowsCarried != kHistoryRows) state.SkipWithError("rows lost");
  }
}

void BM_Rebuild_Sqlite3(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh("BTCEPRV");
    fs::remove(kDir / "work" / "NEW.DB");
    state.ResumeTiming();
    Shell("sqlite3 " + (kDir / "work" / "NEW.DB").string() + " \"" + CreateSql(WiderHistory()) + "ATTACH '" +
          (kDir / "work" / "BTCEPRV.DB").string() +
          "' AS old; BEGIN; INSERT INTO BTCEPRV (XC26MKTM, VIN, XC26KAR, XC26GPCG, XC26LCNO, XC26CTNO) SELECT "
          "XC26MKTM, VIN, XC26KAR, XC26GPCG, XC26LCNO, XC26CTNO FROM old.BTCEPRV; COMMIT;\"");
  }
}

void BM_MergeSide_Tarvo(benchmark::State& state) {
  db::MergeRule bySide;
  bySide.remove = {"XC26RLKB = ?", {"L"}};
  for (auto _ : state) {
    state.PauseTiming();
    Fresh("BTCEKCT");
    state.ResumeTiming();
    const db::MergeResult r = db::mergeTableRows(kDir / "work", "BTCEKCT", kDir / "cd", bySide);
    if (r.removed != kSideRows || r.appended != kSideRows) state.SkipWithError("wrong rows");
  }
}

void BM_MergeSide_Sqlite3(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh("BTCEKCT");
    state.ResumeTiming();
    Shell("sqlite3 " + (kDir / "work" / "BTCEKCT.DB").string() + " \"ATTACH '" + (kDir / "cd" / "BTCEKCT.DB").string() +
          "' AS cd; BEGIN; DELETE FROM BTCEKCT WHERE XC26RLKB = 'L'; INSERT INTO BTCEKCT SELECT * FROM cd.BTCEKCT; "
          "COMMIT;\"");
  }
}

}  // namespace

BENCHMARK(BM_Rebuild_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Rebuild_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_MergeSide_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_MergeSide_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
