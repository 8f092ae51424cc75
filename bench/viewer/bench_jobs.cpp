// The job export: "JOBLST.MT1" and "JOBCTL.MST" of every job in the local database, to show that
// the cost follows the records written.
//
//   BM_ExportJobs/J/L   TDataJobs::ExportJobs of J jobs with L lines each into a folder (both
//                       tables read in key order once, every field converted to the code page and
//                       fitted to its width, each file written to a temporary file and renamed)
//   BM_BuildExport/J/L  the same records built in memory only (no files)
// Counters: "records" (every record of both files: per job a vehicle record, its part records and
// a control record) and "per_record" (time per record); linear means per_record stays flat as
// jobs and lines grow.
//
// Data: the two job tables in a temporary local folder (other market, Windows Western), filled
// through one transaction with J headers and J x L lines (part names with an accented letter).
#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace tarvo;
namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

struct Installation {
  fs::path dir;
  std::unique_ptr<TDataTop> top;
  std::unique_ptr<TDataPartsList> list;
  std::unique_ptr<TDataJobs> jobs;
};

// One installation per (jobs, lines), made on first use.
Installation& InstallationOf(int jobs, int lines) {
  static std::map<std::pair<int, int>, Installation> made;
  Installation& inst = made[{jobs, lines}];
  if (inst.top) return inst;
  inst.dir = fs::temp_directory_path() / ("tarvo-bench-jobs-" + std::to_string(jobs) + "-" + std::to_string(lines));
  fs::remove_all(inst.dir);
  fs::create_directories(inst.dir / "local");
  db::bootstrapLocalDatabase(inst.dir / "local", db::Market::Other);
  auto env = std::make_unique<TAppEnv>(AppProgram::Viewer, inst.dir / "TRVEPC.INI");
  env->SIMUKE = "EUR";
  env->LocalPath = (inst.dir / "local").string();
  inst.top = std::make_unique<TDataTop>(std::move(env));
  db::SetDatabasePath(inst.top->Connections().LocalDB(), inst.dir / "local");
  {
    db::Transaction tx(inst.top->Connections().LocalDB(), {tbl::BTCEJB1, tbl::BTCEJB2});
    db::Table h = tx.table(tbl::BTCEJB1), l = tx.table(tbl::BTCEJB2);
    char no[16];
    for (int j = 1; j <= jobs; ++j) {
      std::snprintf(no, sizeof no, "%.8d", j);
      h.append({{fld::XC26JBNO, no},
                {fld::XTOKUICD, "C" + std::to_string(j % 997)},
                {fld::XC26ETAN, "T01"},
                {fld::XC26KJ20, "BREMSEN VORNE"},
                {fld::VIN, "JN1BK5P0X00238448"},
                {fld::XC26AKAR, "0BK3P0FA1"},
                {fld::XC26GPCG, "KS2101"},
                {fld::XC26CVER, "07"},
                {fld::XC26UPTM, "2024-05-01"},
                {fld::XC26MKTM, "2024-05-01"}});
      for (int k = 1; k <= lines; ++k)
        l.append({{fld::XC26JBNO, no},
                  {fld::XC26ESQ4, k},
                  {fld::XC26PSNO, "011010"},
                  {fld::XC20DCOD, "EA1001"},
                  {fld::XC26PRNM,
                   "BREMSSCHEIBE \xC3\x9C"
                   "BERGR\xC3\x96\xC3\x9F"
                   "E"},
                  {fld::XC26PN30, "D00155225A" + std::to_string(k)},
                  {fld::XC26QTYK, "1"},
                  {fld::XC26QTY2, 2},
                  {fld::XC26EQT2, k % 99},
                  {fld::XC26HPNK, "H"},
                  {fld::XC26ACSF, "1"},
                  {fld::XC26HNKK, Money::fromRaw(123450 + k)}});
    }
    tx.commit();
  }
  inst.list = std::make_unique<TDataPartsList>(*inst.top);
  inst.jobs = std::make_unique<TDataJobs>(*inst.top, *inst.list);
  fs::create_directories(inst.dir / "save");
  return inst;
}

void Counters(benchmark::State& state, int jobs, int lines) {
  const double records = static_cast<double>(jobs) * (lines + 2) + 1;
  state.counters["records"] = records;
  state.counters["per_record"] = benchmark::Counter(records * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(static_cast<std::int64_t>(records));
}

void BM_ExportJobs(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0)), lines = static_cast<int>(state.range(1));
  Installation& inst = InstallationOf(jobs, lines);
  for (auto _ : state) {
    const TJobExportResult r = inst.jobs->ExportJobs(inst.dir / "save");
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  Counters(state, jobs, lines);
}

void BM_BuildExport(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0)), lines = static_cast<int>(state.range(1));
  Installation& inst = InstallationOf(jobs, lines);
  std::string joblst, jobctl;
  for (auto _ : state) {
    const TJobExportResult r = inst.jobs->BuildExport(joblst, jobctl);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(joblst.data());
  }
  Counters(state, jobs, lines);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [jobs, lines] :
       {std::pair{1000, 5}, {2500, 5}, {5000, 5}, {10000, 5}, {10000, 1}, {10000, 2}, {10000, 10}, {10000, 20}})
    b->Args({jobs, lines});
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

}  // namespace

BENCHMARK(BM_ExportJobs)->Apply(Sizes);
BENCHMARK(BM_BuildExport)->Apply(Sizes);

BENCHMARK_MAIN();
