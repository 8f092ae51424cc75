// Table store benchmarks, each beside the same operation done with the raw SQLite C API on the
// same file in the same run:
//   - key look-up in a 1 M-row BTCENVI (first record of a VIN by the primary index)
//   - range read of 100 records in index order
//   - opening a table file
// Data: the catalogue folder named by TARVO_BENCH_CD (a catalogue folder holding BTCENVI.DB, or a
// CD folder whose first catalogue folder holds one). Without it a 1 M-row BTCENVI is built once
// through tarvo_db in /tmp/tarvo-bench-db and reused by later runs.
#include "db/table.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using namespace tarvo::db;

namespace {

constexpr int kRows = 1000000;

std::string makeVin(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "  XZ%05d%08d", i / 100, i);  // 9-character model part, 8-character serial
  return buf;
}

fs::path buildOwnCatalogue() {
  const fs::path folder = "/tmp/tarvo-bench-db/AB_123";
  Database db("CatalogDB");
  if (auto f = findTableFile(folder, "BTCENVI")) {
    db.setPath(folder);
    if (db.table("BTCENVI").count() == kRows) return folder;
    deleteTableFile(folder, "BTCENVI");
  }
  std::cerr << "building " << kRows << " rows of BTCENVI in " << folder << " ...\n";
  fs::create_directories(folder);
  createTableFile(folder, tableDef("BTCENVI", Market::Home));
  db.setPath(folder);
  Transaction tx(db, {"BTCENVI"});
  Table t = tx.table("BTCENVI");
  for (int i = 0; i < kRows; ++i)
    t.append({{"VIN", makeVin(i)},
              {"XC26EDST", "GB"},
              {"MDLCD", "M" + std::to_string(i % 1000)},
              {"MSCSPCCD", "A1"},
              {"EXTCOLCD", "040"},
              {"ITRCOLCD", "FA1"},
              {"VALOFRDT", "20200101"}});
  tx.commit();
  return folder;
}

fs::path catalogueFolder() {
  static const fs::path folder = [] {
    if (const char* env = std::getenv("TARVO_BENCH_CD"); env && *env) {
      const fs::path root = env;
      if (findTableFile(root, "BTCENVI")) return root;
      for (const auto& e : fs::directory_iterator(root))
        if (e.is_directory() && findTableFile(e.path(), "BTCENVI")) return e.path();
      std::cerr << "TARVO_BENCH_CD: no BTCENVI.DB in " << root << "\n";
      std::exit(2);
    }
    return buildOwnCatalogue();
  }();
  static const bool told = [] {
    Database db("CatalogDB", Access::ReadOnly);
    db.setPath(folder);
    std::cerr << "bench_db: BTCENVI of " << folder << ", " << db.table("BTCENVI").count() << " rows\n";
    return true;
  }();
  (void)told;
  return folder;
}

// Every 997th VIN of the file, shuffled: the keys looked up.
const std::vector<std::string>& sampleVins() {
  static const std::vector<std::string> vins = [] {
    std::vector<std::string> v;
    auto file = *findTableFile(catalogueFolder(), "BTCENVI");
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT VIN FROM BTCENVI WHERE rowid % 997 = 0", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) v.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::shuffle(v.begin(), v.end(), std::mt19937(42));
    return v;
  }();
  return vins;
}

struct RawFile {
  sqlite3* db = nullptr;
  explicit RawFile(const fs::path& f) { sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
  ~RawFile() { sqlite3_close_v2(db); }
};

// the work a caller does with a row: take its fields as strings
void readRow(sqlite3_stmt* st, std::vector<std::string>& row) {
  const int n = sqlite3_column_count(st);
  row.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    row[static_cast<std::size_t>(i)] = p ? p : "";
  }
}

void BM_KeyLookup_Tarvo(benchmark::State& state) {
  const auto& vins = sampleVins();
  Database db("CatalogDB", Access::ReadOnly);
  db.setPath(catalogueFolder());
  Table t = db.table("BTCENVI");
  std::size_t i = 0;
  for (auto _ : state) {
    auto r = t.findKey("PK", {vins[i++ % vins.size()]});
    if (!r) state.SkipWithError("not found");
    benchmark::DoNotOptimize(r);
  }
}

void BM_KeyLookup_RawSQLite(benchmark::State& state) {
  const auto& vins = sampleVins();
  RawFile f(*findTableFile(catalogueFolder(), "BTCENVI"));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(f.db, "SELECT rowid, * FROM BTCENVI WHERE VIN = ? ORDER BY VIN, rowid LIMIT 1", -1, &st, nullptr);
  std::vector<std::string> row;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& vin = vins[i++ % vins.size()];
    sqlite3_bind_text(st, 1, vin.data(), static_cast<int>(vin.size()), SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("not found");
    readRow(st, row);
    sqlite3_reset(st);
    benchmark::DoNotOptimize(row);
  }
  sqlite3_finalize(st);
}

void BM_Range100_Tarvo(benchmark::State& state) {
  const auto& vins = sampleVins();
  Database db("CatalogDB", Access::ReadOnly);
  db.setPath(catalogueFolder());
  Table t = db.table("BTCENVI");
  std::size_t i = 0;
  for (auto _ : state) {
    Select s = Select::on("PK", Range::atLeast({vins[i++ % vins.size()]}));
    s.limit = 100;
    auto rows = t.read(s);
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_Range100_RawSQLite(benchmark::State& state) {
  const auto& vins = sampleVins();
  RawFile f(*findTableFile(catalogueFolder(), "BTCENVI"));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(f.db, "SELECT rowid, * FROM BTCENVI WHERE VIN >= ? ORDER BY VIN, rowid LIMIT 100", -1, &st,
                     nullptr);
  std::vector<std::vector<std::string>> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& vin = vins[i++ % vins.size()];
    sqlite3_bind_text(st, 1, vin.data(), static_cast<int>(vin.size()), SQLITE_STATIC);
    rows.clear();
    while (sqlite3_step(st) == SQLITE_ROW) readRow(st, rows.emplace_back());
    sqlite3_reset(st);
    benchmark::DoNotOptimize(rows);
  }
  sqlite3_finalize(st);
  state.SetItemsProcessed(state.iterations() * 100);
}

// Opening: bind a connection, find the file, open it and learn its fields (no cached handle).
void BM_OpenTable_Tarvo(benchmark::State& state) {
  const fs::path folder = catalogueFolder();
  for (auto _ : state) {
    Database db("CatalogDB", Access::ReadOnly);
    db.setPath(folder);
    auto def = db.table("BTCENVI").structure();
    benchmark::DoNotOptimize(def);
  }
}

void BM_OpenTable_RawSQLite(benchmark::State& state) {
  const fs::path file = *findTableFile(catalogueFolder(), "BTCENVI");
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM BTCENVI WHERE VIN = ?", -1, &st, nullptr);
    benchmark::DoNotOptimize(st);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
}

}  // namespace

BENCHMARK(BM_KeyLookup_Tarvo);
BENCHMARK(BM_KeyLookup_RawSQLite);
BENCHMARK(BM_Range100_Tarvo);
BENCHMARK(BM_Range100_RawSQLite);
BENCHMARK(BM_OpenTable_Tarvo);
BENCHMARK(BM_OpenTable_RawSQLite);

BENCHMARK_MAIN();
