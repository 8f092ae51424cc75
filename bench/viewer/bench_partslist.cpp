// The parts list: pricing and totalling a list of 1,000 lines from the bench installation's price
// table beside the raw SQLite look-ups of the same parts in the same run, and supersession trees
// of growing size to show that building one costs the same per node.
//
//   BM_PriceTotals_Tarvo      TDataPartsList::PriceAllLines + ComputeTotals: the price source
//                             chosen by market and supersession switch, one key look-up per line
//                             (price and price flags), the subtotal and both taxes on the money type
//   BM_PriceTotals_RawSQLite  the same look-ups with the SQLite C API (file opened and statement
//                             prepared once before timing), the amounts summed in 1/10000 units
//   BM_SSTree_Chain/N         BuildSSTree on a chain of N steps (N + 1 nodes; 36 is the deepest
//                             the tree goes): per node the history rows, three bulletin and up to
//                             three memo look-ups
//   BM_SSTree_Loop/N          BuildSSTree on a branching loop of N parts (part i is superseded by
//                             parts i+1 and i+2, counted round): each number once per path, so the
//                             tree is the simple paths through the loop
// Counters: "nodes" per tree and "per_node" (time per node); linear means per_node stays flat.
//
// Data: the price table of the supersession CD of the bench CDs in /tmp/tarvo-bench-cd (or
// $TARVO_BENCH_CDS; written with the bench scale of mkcd when missing): 1,000 part numbers spread
// over it. The installation (home market with the supersession data, taxes of the example of the
// US: 10 % and 5 % on tax 1, to nearest at two figures) is made in a temporary folder.
#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvo;
namespace tbl = db::tbl;
namespace fld = db::fld;

namespace {

constexpr int kLines = 1000;

[[noreturn]] void Die(const std::string& why) {
  std::cerr << "bench_partslist: " << why << "\n";
  std::exit(2);
}

std::string ChainPart(int n, int i) { return "CH" + std::to_string(100 + n) + "-" + std::to_string(100 + i); }
std::string LoopPart(int n, int i) { return "LP" + std::to_string(100 + n) + "-" + std::to_string(100 + i); }
const std::vector<int> kChains = {9, 18, 36};
const std::vector<int> kLoops = {8, 12, 16, 20};

struct Setup {
  fs::path dir, local;
  std::vector<std::string> parts;  // the 1,000 part numbers of the list
  std::unique_ptr<TDataTop> top;

  static Setup& Get() {
    static Setup s;
    return s;
  }
  ~Setup() {
    top.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

private:
  Setup() {
    const char* env = std::getenv("TARVO_BENCH_CDS");
    const fs::path cdRoot = env && *env ? fs::path(env) : fs::path("/tmp/tarvo-bench-cd");
    if (!fs::is_regular_file(cdRoot / "manifest.json")) {
      std::cerr << "bench_partslist: writing the bench CDs to " << cdRoot << " (once; a few minutes) ...\n";
      cdbuilder::Options o;
      o.scale = cdbuilder::Scale::Bench;
      cdbuilder::BuildCds(o, cdRoot, [](const std::string& line) { std::cerr << "  " << line << "\n"; });
    }
    const fs::path h1 = cdRoot / "H1";
    if (!db::findTableFile(h1, tbl::BTCEPPC)) Die("no price table in " + h1.string());

    std::string tmpl = (fs::temp_directory_path() / "tarvo-bench-partslist-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) Die("cannot make a temporary folder");
    dir = tmpl;
    local = dir / "Local";
    fs::create_directories(local);
    db::copyTableFile(h1, tbl::BTCEPPC, local);
    db::bootstrapLocalDatabase(local, db::Market::Home);

    db::Database d("LocalW", db::Access::ReadWrite);
    d.setPath(local);
    const std::int64_t rows = d.table(tbl::BTCEPPC).count();
    const std::int64_t stride = rows / kLines;
    std::int64_t i = 0;
    d.table(tbl::BTCEPPC).forEach({}, [&](const db::Record& r) {
      if (i++ % stride == 0 && static_cast<int>(parts.size()) < kLines) parts.push_back(r.text(fld::XC26PN12));
      return static_cast<int>(parts.size()) < kLines;
    });
    std::cerr << "bench_partslist: " << parts.size() << " part numbers of " << rows << " prices in " << local << "\n";

    // The history: chains and branching loops.
    db::Transaction tx(d, {tbl::BTCEHIS});
    db::Table his = tx.table(tbl::BTCEHIS);
    const auto step = [&](const std::string& from, int seq, const std::string& to) {
      his.append({{fld::XC26HPNO, from},
                  {fld::XC26ESQ2, seq},
                  {fld::XC26DPNO, to},
                  {fld::XC26QTY2, 1},
                  {fld::PRTCMBID, "C"},
                  {fld::XC26ZKKB, "0"},
                  {fld::XC20DCOD, "EA1001"}});
    };
    for (const int n : kChains)
      for (int k = 0; k < n; ++k) step(ChainPart(n, k), 1, ChainPart(n, k + 1));
    for (const int n : kLoops)
      for (int k = 0; k < n; ++k) {
        step(LoopPart(n, k), 1, LoopPart(n, (k + 1) % n));
        step(LoopPart(n, k), 2, LoopPart(n, (k + 2) % n));
      }
    tx.commit();
    d.close();

    auto e = std::make_unique<TAppEnv>(AppProgram::Viewer, dir / "TRVEPC.INI");
    e->SIMUKE = "TJB";
    e->Hiseibi = "Y";
    e->LocalPath = local.string();
    e->Country = "US";
    e->Tax1Flag = "1";
    e->Tax1Rate = 10;
    e->Tax2Flag = "1";
    e->Tax2Rate = 5;
    e->Tax2onTax1 = "1";
    e->Rounding = "2";
    e->SignificantFigure = 2;
    top = std::make_unique<TDataTop>(std::move(e));
    db::SetDatabasePath(top->Connections().LocalDB(), local);
    top->Vehicle().Job().CatalogNo = "KS2101";
    top->Vehicle().Job().Language = "1";
  }
};

// ---------------------------------------------------------------------------------------------

void BM_PriceTotals_Tarvo(benchmark::State& state) {
  Setup& s = Setup::Get();
  TDataPartsList list(*s.top);
  if (!list.SupersessionDataOn()) Die("the supersession data switch is off");
  for (const std::string& p : s.parts) list.AddManualLine(p, "", "", "", Money(), 2);
  Money total;
  for (auto _ : state) {
    list.PriceAllLines();
    const TTotals t = list.ComputeTotals();
    total = t.Total;
    benchmark::DoNotOptimize(t.Total.raw());
  }
  state.counters["lines"] = static_cast<double>(s.parts.size());
  state.SetLabel("total " + total.toString(2) + ", subtotal " + list.ComputeTotals().Subtotal.toString(2));
}
BENCHMARK(BM_PriceTotals_Tarvo)->Unit(benchmark::kMillisecond);

void BM_PriceTotals_RawSQLite(benchmark::State& state) {
  Setup& s = Setup::Get();
  sqlite3* db = nullptr;
  const std::string file = (s.local / "BTCEPPC.DB").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    Die("cannot open " + file);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT XC26HNKK, XC26ACSF, XC26ACHF FROM BTCEPPC WHERE XC26PN12 = ?", -1, &st, nullptr) !=
      SQLITE_OK)
    Die(sqlite3_errmsg(db));
  std::int64_t subtotal = 0;
  for (auto _ : state) {
    subtotal = 0;
    for (const std::string& p : s.parts) {
      sqlite3_bind_text(st, 1, p.c_str(), static_cast<int>(p.size()), SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const std::int64_t raw = std::llround(sqlite3_column_double(st, 0) * 10000.0);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        subtotal += 2 * raw;
      }
      sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(subtotal);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.counters["lines"] = static_cast<double>(s.parts.size());
  state.SetLabel("subtotal " + Money::fromRaw(subtotal).toString(2));
}
BENCHMARK(BM_PriceTotals_RawSQLite)->Unit(benchmark::kMillisecond);

void Tree(benchmark::State& state, const std::string& root) {
  Setup& s = Setup::Get();
  TDataPartsList list(*s.top);
  list.AddManualLine(root, "", "", "", Money(), 1);
  list.Lines()[0].SecNo = std::string("011010");
  std::size_t nodes = 0;
  for (auto _ : state) nodes = list.BuildSSTree(0).Nodes.size();
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SSTree_Chain(benchmark::State& state) { Tree(state, ChainPart(static_cast<int>(state.range(0)), 0)); }
BENCHMARK(BM_SSTree_Chain)->Arg(9)->Arg(18)->Arg(36)->Unit(benchmark::kMicrosecond);

void BM_SSTree_Loop(benchmark::State& state) { Tree(state, LoopPart(static_cast<int>(state.range(0)), 0)); }
BENCHMARK(BM_SSTree_Loop)->Arg(8)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
