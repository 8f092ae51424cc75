// The master-data import and export of the maintenance tool beside the sqlite3 shell:
//   BM_ImportSupersession_Tarvo   400,000 supersession lines imported in replace mode (TDataModule3)
//   BM_ImportSupersession_Sqlite3 the same file by `sqlite3 .import --csv` into a new table
//   BM_ImportConversions_Tarvo    3 language files of 60,000 conversion lines in replace mode
//   BM_ImportConversions_Sqlite3  the same three files by `sqlite3 .import --csv`
//   BM_ExportPrices_Tarvo         250,000 prices exported (all data, list prices)
//   BM_ExportPrices_Sqlite3       `sqlite3 -csv` of the same table into a file
// The installation lives in /tmp/tarvo-bench-maint (written on the first run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/appenv.h"
#include "db/money.h"
#include "db/schema.h"
#include "db/table.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule3.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

const fs::path kDir = "/tmp/tarvo-bench-maint";

// Built once through Inst(). TRVEPC.INI points LocalPath at kDir/local. The three BTCEPCR files
// are written only together with BTCEHIS.CSV, so deleting just one of them does not bring it back.
struct Install {
  Install() {
    fs::create_directories(kDir / "local");
    fs::create_directories(kDir / "in");
    std::ofstream(kDir / "TRVEPC.INI") << "[ExecEnv]\nLocalPath=" << (kDir / "local").string()
                                       << "\n[Locale]\nCountry=GB\nLanguage1=1\nSIMUKE=EUR\n[Option]\nGroup=D\n";
    if (!fs::exists(kDir / "in" / "BTCEHIS.CSV")) {
      std::ofstream his(kDir / "in" / "BTCEHIS.CSV", std::ios::binary);
      his << "XC26HPNO,XC26ESQ2,XC26DPNO,XC26QTY2,PRTCMBID,XC26ZKKB,XC20DCOD\r\n";
      for (int i = 0; i < 400000; ++i)
        his << "P" << 100000000 + i / 2 << ',' << i % 2 << ",N" << 100000000 + i << ",1,01,,\r\n";
      for (int l = 1; l <= 3; ++l) {
        std::ofstream pcr(kDir / "in" / ("BTCEPCR_" + std::to_string(l) + ".CSV"), std::ios::binary);
        pcr << "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\n";
        for (int i = 0; i < 60000; ++i)
          pcr << "GB," << l << ",A" << 100000000 + i << ",B" << 100000000 + i << ",1,N,\"PART NAME " << i << "\",D\r\n";
      }
    }
    env = std::make_unique<TAppEnv>(AppProgram::Maint, kDir / "TRVEPC.INI");
    common = std::make_unique<maint::TDataModule1>(*env, maint::MaintSettings{});
    // The local database is bootstrapped before TDataModule3, which takes common by reference, is
    // constructed.
    db::bootstrapLocalDatabase(kDir / "local", db::Market::Other);
    local = std::make_unique<maint::TDataModule3>(*common);
    common->Unattended = true;
    // Reseeds only when the row count differs from 250,000. removeWhere({}) empties the table, and
    // all the appends go through one transaction.
    if (local->Database().table("BTCEPPC").count() != 250000) {
      local->Database().table("BTCEPPC").removeWhere({});
      db::Transaction tx(local->Database(), {"BTCEPPC"});
      for (int i = 0; i < 250000; ++i)
        tx.table("BTCEPPC").append(
            {{"XC26PN12", "P" + std::to_string(100000000 + i)}, {"XC26HNKK", db::Value(Money::fromRaw(12345 + i))}});
      tx.commit();
    }
  }
  std::unique_ptr<TAppEnv> env;
  std::unique_ptr<maint::TDataModule1> common;
  std::unique_ptr<maint::TDataModule3> local;
};

Install& Inst() {
  static Install inst;
  return inst;
}

// Any non-zero shell status aborts the whole process rather than skipping one benchmark.
void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

void BM_ImportSupersession_Tarvo(benchmark::State& state) {
  Install& in = Inst();
  for (auto _ : state) {
    // The module is shared between benchmarks, so ReplaceMode is set again on every iteration.
    in.common->ReplaceMode = true;
    in.common->TargetFile = kDir / "in" / "BTCEHIS";
    if (in.local->Import(maint::MaintTable::Supersessions) != 1) state.SkipWithError("import failed");
  }
}

// Does not call Inst(), so the CSV file must already exist from the Tarvo benchmark or an earlier
// run.
void BM_ImportSupersession_Sqlite3(benchmark::State& state) {
  for (auto _ : state)
    Shell("rm -f " + (kDir / "raw.db").string() + " && sqlite3 " + (kDir / "raw.db").string() + " \".import --csv " +
          (kDir / "in" / "BTCEHIS.CSV").string() + " his\"");
}

void BM_ImportConversions_Tarvo(benchmark::State& state) {
  Install& in = Inst();
  for (auto _ : state) {
    in.common->ReplaceMode = true;
    in.common->TargetFile = kDir / "in" / "BTCEPCR";
    if (in.local->Import(maint::MaintTable::Conversions) != 1) state.SkipWithError("import failed");
  }
}

void BM_ImportConversions_Sqlite3(benchmark::State& state) {
  for (auto _ : state) {
    // rm -f makes each iteration import into a new raw.db. All three language files are loaded
    // into the one table pcr by a single sqlite3 call.
    std::string cmd = "rm -f " + (kDir / "raw.db").string() + " && sqlite3 " + (kDir / "raw.db").string();
    for (int l = 1; l <= 3; ++l)
      cmd += " \".import --csv " + (kDir / "in" / ("BTCEPCR_" + std::to_string(l) + ".CSV")).string() + " pcr\"";
    Shell(cmd);
  }
}

void BM_ExportPrices_Tarvo(benchmark::State& state) {
  Install& in = Inst();
  for (auto _ : state) {
    // AllData is set again on every iteration because the module is shared.
    in.common->AllData = true;
    in.common->TargetFile = kDir / "out";
    if (in.local->Export(maint::MaintTable::Prices) != 1) state.SkipWithError("export failed");
  }
}

void BM_ExportPrices_Sqlite3(benchmark::State& state) {
  Inst();
  for (auto _ : state)
    Shell("sqlite3 -csv -header " + (kDir / "local" / "BTCEPPC.DB").string() +
          " \"SELECT * FROM BTCEPPC WHERE IFNULL(XC26HNKK,0) <> 0 ORDER BY XC26PN12\" > " +
          (kDir / "raw.csv").string());
}

}  // namespace

// One iteration on wall-clock time: the work done in sqlite3 child processes is invisible to this
// process's CPU time, so real time is what makes the two sides comparable.
BENCHMARK(BM_ImportSupersession_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportSupersession_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportConversions_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportConversions_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPrices_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportPrices_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
