// The central module's file transfers on a PostgreSQL server beside psql (the server of
// TARVO_TEST_PG_SERVICE: start one with scripts/test-postgres.sh; nothing runs without it):
//   BM_ImportPrices_Tarvo        300,000 price lines imported in replace mode (TDataModule2)
//   BM_ImportPrices_Psql         the same file by psql: \copy into an empty temporary table, the
//                                delete and one INSERT ... ON CONFLICT, in one transaction
//   BM_ExportConversions_Tarvo   language 5 with the language-1 fallback over 1,200,000 rows
//                                (800,000 lines, the Japanese ones in Shift-JIS)
//   BM_ExportConversions_Psql    psql \copy of the same selection to stdout | iconv to Shift-JIS
// The files live in /tmp/tarvo-bench-central; the schema "tarvo_bench" is made on the first run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/appenv.h"
#include "db/pg.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatamodule2.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// Every file the benchmarks write or read sits under this folder: the two INI files, the generated
// PRC.CSV, the psql script and both export outputs.
const fs::path kDir = "/tmp/tarvo-bench-central";
constexpr char kSchema[] = "tarvo_bench";

// Returns an empty string when TARVO_TEST_PG_SERVICE is unset; main refuses to run in that case,
// so every later use (the INI's DSN and psql's service= argument) gets a real service name.
std::string Service() {
  const char* s = std::getenv("TARVO_TEST_PG_SERVICE");
  return s ? s : "";
}

// Built once through Inst(). The INI files are rewritten on every run, while PRC.CSV is written
// only when absent. The objects must be built in the order env, common, central because each
// constructor takes a reference to the previous one. The members are declared in that order, so
// they are destroyed in reverse.
struct Install {
  Install() {
    fs::create_directories(kDir);
    std::ofstream(kDir / "CATMAINT.INI") << "[SETUP]\nDB=REMOTE\n[REMOTE]\nSCM=" << kSchema << "\nDSN=" << Service()
                                         << "\nUID=tarvo\nPWD=unused\n";
    std::ofstream(kDir / "TRVEPC.INI") << "[Locale]\nCountry=GB\nLanguage1=1\nSIMUKE=EUR\n";
    if (!fs::exists(kDir / "PRC.CSV")) {
      std::ofstream prc(kDir / "PRC.CSV", std::ios::binary);
      prc << "XC26PN12,XC26HNKK,XC26ACSF,XC26ACHF\r\n";
      for (int i = 0; i < 300000; ++i) prc << 'P' << 100000000 + i << ',' << 100 + i % 50000 << ",A,\r\n";
    }
    env = std::make_unique<TAppEnv>(AppProgram::Maint, kDir / "TRVEPC.INI");
    common = std::make_unique<maint::TDataModule1>(*env, maint::MaintSettings::Load(kDir / "CATMAINT.INI"));
    common->Unattended = true;
    common->LogFolder = kDir;
    central = std::make_unique<maint::TDataModule2>(*common);
    // The comma operator prints the error first and then exits with status 1.
    if (!central->CreateSchema()) std::exit((std::fprintf(stderr, "%s\n", central->LastError().c_str()), 1));
    std::string error;
    auto& c = central->Connection();
    db::pg::Rows n;
    c.Exec("select count(*) from BTCEPCR", {}, &n, error);
    // Seeding happens only when the count is not exactly 1,200,000, which is 800,000 language-1
    // rows plus 400,000 language-5 rows. A failed count query leaves n empty, so it also triggers
    // reseeding.
    if (n.empty() || n[0][0] != "1200000") {
      // The && chain stops at the first failing statement, and error keeps that statement's
      // message.
      const bool ok =
          c.Exec("delete from BTCEALA", error) &&
          c.Exec(
              "insert into BTCEALA values ('1', 'English', 'ISO-8859-1', 'Arial', '0', 9), "
              "('5', 'Japanese', 'SHIFT_JIS', 'MS Gothic', '128', 9)",
              error) &&
          c.Exec("delete from BTCEPCR", error) &&
          c.Exec(
              "insert into BTCEPCR select 'GB', '1', 'A' || (100000000 + i), 'B' || (100000000 + i), '1', 'N', "
              "'PART NAME ' || i, null from generate_series(1, 800000) i",
              error) &&
          c.Exec(
              "insert into BTCEPCR select 'GB', '5', 'A' || (100000000 + i), 'B' || (100000000 + i), '1', 'N', "
              "'部品名 ' || i, '部品' from generate_series(1, 400000) i",
              error) &&
          c.Exec("analyze BTCEPCR", error);
      if (!ok) std::exit((std::fprintf(stderr, "%s\n", error.c_str()), 1));
    }
    // Open comes after CreateSchema and the seeding, so it sees the final tables.
    if (!central->Open()) std::exit((std::fprintf(stderr, "%s\n", central->LastError().c_str()), 1));
  }
  std::unique_ptr<TAppEnv> env;
  std::unique_ptr<maint::TDataModule1> common;
  std::unique_ptr<maint::TDataModule2> central;
};

// The function-local static delays setup until the first benchmark needs it and runs it only once.
Install& Inst() {
  static Install i;
  return i;
}

// Returns std::system's raw status; callers treat any non-zero value as failure.
int Shell(const std::string& command) { return std::system(command.c_str()); }

void BM_ImportPrices_Tarvo(benchmark::State& state) {
  auto& i = Inst();
  for (auto _ : state) {
    // The TDataModule1 is shared with the export benchmark, which sets conditions 1 and 2, so
    // conditions are cleared before each import.
    i.common->ClearConditions();
    i.common->TargetFile = kDir / "PRC.CSV";
    i.common->ReplaceMode = true;
    // Only a return of 1 counts as success; any other value skips the benchmark with the module's
    // last error.
    if (i.central->Import(maint::CentralTable::Prices) != 1) state.SkipWithError(i.central->LastError().c_str());
  }
}

void BM_ImportPrices_Psql(benchmark::State& state) {
  // Called only so that the schema, the tables and PRC.CSV exist before psql reads them.
  Inst();
  // The temporary table is dropped at commit. Because BTCEPRC is emptied first, the ON CONFLICT
  // branch fires only if the file repeats a part number.
  const std::string sql = "set search_path to " + std::string(kSchema) + ";" +
                          "\nbegin;\ncreate temp table t (like BTCEPRC) on commit drop;\n\\copy t from '" +
                          (kDir / "PRC.CSV").string() +
                          "' with (format csv, header true)\ndelete from BTCEPRC;\ninsert into BTCEPRC select * from t "
                          "on conflict (XC26PN12) do update set XC26HNKK = excluded.XC26HNKK, XC26ACSF = "
                          "excluded.XC26ACSF, XC26ACHF = excluded.XC26ACHF;\ncommit;\n";
  // The script is written once per benchmark run, outside the timed loop.
  std::ofstream(kDir / "import.sql") << sql;
  for (auto _ : state)
    if (Shell("psql -q 'service=" + Service() + "' -f " + (kDir / "import.sql").string() + " >/dev/null") != 0)
      state.SkipWithError("psql failed");
}

// Selects every language-5 row, plus the language-1 rows whose (XC26PN12, XC26PN30) pair has no
// language-5 row. With the seed, that is parts 1 to 400,000 in language 5 and parts 400,001 to
// 800,000 in language 1, giving 800,000 lines. The schema name is written out here and must match
// kSchema.
const char* kFallbackSelect =
    "select XC26EDST, XC26ALAA, XC26PN12, XC26PN30, XC26DISP, XC26PNF1, XC26DS50, XC26DS51 from tarvo_bench.BTCEPCR "
    "where XC26EDST = 'GB' and XC26ALAA = '5' union all select XC26EDST, XC26ALAA, XC26PN12, XC26PN30, XC26DISP, "
    "XC26PNF1, XC26DS50, XC26DS51 from tarvo_bench.BTCEPCR A where XC26EDST = 'GB' and XC26ALAA = '1' and not "
    "exists(select * from tarvo_bench.BTCEPCR B where B.XC26EDST = A.XC26EDST and B.XC26ALAA = '5' and B.XC26PN12 "
    "= A.XC26PN12 and B.XC26PN30 = A.XC26PN30) order by XC26PN12, XC26PN30, XC26ALAA";

void BM_ExportConversions_Tarvo(benchmark::State& state) {
  auto& i = Inst();
  for (auto _ : state) {
    i.common->ClearConditions();
    // These are the same GB and 5 filter values that kFallbackSelect hard-codes, so both exports
    // cover the same rows.
    i.common->Condition(1) = "GB";
    i.common->Condition(2) = "5";
    i.common->TargetFile = kDir / "PCR.CSV";
    if (i.central->Export(maint::CentralTable::Conversions) != 1) state.SkipWithError(i.central->LastError().c_str());
  }
}

void BM_ExportConversions_Psql(benchmark::State& state) {
  Inst();
  // psql's CSV output is piped through iconv before it reaches PCR_psql.CSV, so the timing
  // includes the conversion.
  const std::string command = "psql -q 'service=" + Service() + "' -c \"\\copy (" + kFallbackSelect +
                              ") to stdout with (format csv)\" | iconv -f UTF-8 -t SHIFT_JIS > " +
                              (kDir / "PCR_psql.CSV").string();
  for (auto _ : state)
    if (Shell(command) != 0) state.SkipWithError("psql failed");
}

}  // namespace

// A fixed three iterations skips the library's iteration calibration, which would otherwise repeat
// these long transfers many times.
BENCHMARK(BM_ImportPrices_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportPrices_Psql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportConversions_Tarvo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportConversions_Psql)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  // Checked before Initialize, so no benchmark tries to connect without a service.
  if (Service().empty()) {
    std::fprintf(stderr, "no PostgreSQL server: set TARVO_TEST_PG_SERVICE (scripts/test-postgres.sh start DIR)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
