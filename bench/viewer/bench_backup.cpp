// The backup and reload of the saved jobs beside a plain copy of the same two files, on the same
// file system in the same run:
//
//   BM_Backup_Tarvo   TDataBackup::Backup of the job pair from the local folder to the drive's
//                     folder (drive check, leftovers removed, both tables read at one moment,
//                     copied and synced while a second thread checks them, renamed over the
//                     previous backup, the folder synced)
//   BM_Reload_Tarvo   TDataBackup::Reload of the pair from the drive's folder (both tables' layouts
//                     checked, the local data taken alone, the copies made, checked and synced
//                     beside the local tables, the safety renames, the copies put in place)
//   BM_Copy_Raw       std::filesystem::copy_file of "BTCEJB2.DB" and "BTCEJB1.DB" to temporary
//                     files of another folder, each synced (fsync) and renamed over the previous
//                     copy, the folder synced: what `cp` and `sync` of the two files cost
//   BM_QuickCheck_Raw diagnostic: SQLite's quick check of both files (raw C API), the check that
//                     the backup and the reload make of every copy before it is put in place
// Counter "MB": the size of both table files.
//
// Data: a dealer's saved jobs in /tmp/tarvo-bench-backup/local (other market): 20 000 job headers
// with 1 to 29 lines each, 300 000 lines in all, filled through the table store in one
// transaction; made once and reused while both tables hold those counts. Timed in wall time
// (the syncs wait for the disk).
#include "db/money.h"
#include "db/names.h"
#include "db/table.h"
#include "platform/files.h"
#include "viewer/datasetup/tdatabackup.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace tarvo;
namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

constexpr int kJobs = 20000;
constexpr int kLines = 300000;
constexpr db::Market kMarket = db::Market::Other;

const fs::path kRoot = "/tmp/tarvo-bench-backup";
const fs::path kLocal = kRoot / "local";
const fs::path kDrive = kRoot / "drive";
const fs::path kRaw = kRoot / "raw";

// Lines of job j: 1 to 29, 15 on average, 300 000 over the 20 000 jobs.
int LinesOf(int j) { return 1 + (j * 7919) % 29; }

const char* const kNames[] = {"BRAKE DISC FRONT",   "PAD KIT DISC BRAKE",  "FILTER ASSY OIL",   "ELEMENT AIR CLEANER",
                              "WIPER BLADE ASSY",   "BULB HEAD LAMP",      "GASKET DRAIN PLUG", "BELT FAN",
                              "SPARK PLUG",         "SHOCK ABSORBER KIT",  "BEARING HUB FRONT", "SEAL OIL CRANKSHAFT",
                              "MOUNTING ENGINE RH", "HOSE RADIATOR UPPER", "THERMOSTAT ASSY",   "PUMP ASSY WATER"};

void Fill() {
  std::cerr << "filling " << kJobs << " jobs with " << kLines << " lines in " << kLocal << " ...\n";
  fs::remove_all(kLocal);
  fs::create_directories(kLocal);
  db::bootstrapLocalDatabase(kLocal, kMarket);
  db::Database local("LocalDB");
  local.setPath(kLocal);
  db::Transaction tx(local, {tbl::BTCEJB1, tbl::BTCEJB2});
  db::Table h = tx.table(tbl::BTCEJB1), l = tx.table(tbl::BTCEJB2);
  char no[16], vin[24], pn[32], dcode[8], section[8], date[16];
  int written = 0;
  for (int j = 1; written < kLines; ++j) {
    std::snprintf(no, sizeof no, "%.8d", j);
    std::snprintf(vin, sizeof vin, "JN1BK%.1dP0X%.7d", j % 10, 238448 + j);
    std::snprintf(date, sizeof date, "2024-%.2d-%.2d", 1 + j % 12, 1 + j % 28);
    h.append({{fld::XC26JBNO, no},
              {fld::XTOKUICD, "C" + std::to_string(10000 + j % 2477)},
              {fld::XC26ETAN, "T0" + std::to_string(j % 7)},
              {fld::XC26KJ20, "SERVICE " + std::to_string(j % 60) + "000 KM / " + kNames[j % 16]},
              {fld::VIN, vin},
              {fld::XC26AKAR, "0BK3P0FA" + std::to_string(j % 10)},
              {fld::XC26GPCG, "KS21" + std::to_string(10 + j % 90)},
              {fld::XC26CVER, "07"},
              {fld::XC26LCNO, "AB-" + std::to_string(1000 + j % 9000)},
              {fld::XC26CTNO, std::to_string(20000000 + j)},
              {fld::XC26UPTM, date},
              {fld::XC26MKTM, date}});
    const int lines = std::min(LinesOf(j), kLines - written);
    for (int k = 1; k <= lines; ++k, ++written) {
      const int p = written * 31 + k;
      std::snprintf(pn, sizeof pn, "%.5d%.5d", 10000 + p % 89999, p % 99991);
      std::snprintf(dcode, sizeof dcode, "%c%c%.4d", 'A' + p % 20, 'A' + p % 5, 1001 + p % 8000);
      std::snprintf(section, sizeof section, "%.6d", 11010 + p % 90000);
      l.append({{fld::XC26JBNO, no},
                {fld::XC26ESQ4, k},
                {fld::XC26PSNO, section},
                {fld::XC20DCOD, dcode},
                {fld::XC26PRNM, kNames[p % 16]},
                {fld::XC26PN30, pn},
                {fld::XC26QTYK, "1"},
                {fld::XC26QTY2, 1 + p % 4},
                {fld::XC26EQT2, p % 99},
                {fld::XC26HPNK, p % 3 ? "H" : " "},
                {fld::XC26ACSF, "1"},
                {fld::XC26ACHF, p % 5 ? "0" : "1"},
                {fld::XC26HNKK, Money::fromRaw(1000 + (p % 50000) * 37)}});
    }
  }
  tx.commit();
}

double SizeMB(const fs::path& folder) {
  double bytes = 0;
  for (const char* t : {tbl::BTCEJB1, tbl::BTCEJB2})
    if (auto f = db::findTableFile(folder, t)) bytes += static_cast<double>(fs::file_size(*f));
  return bytes / 1e6;
}

// The local jobs made once; a backup on the drive to reload from.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  bool ok = false;
  try {
    db::Database local("LocalDB");
    ok = local.setPath(kLocal) && local.tableExists(tbl::BTCEJB1) && local.tableExists(tbl::BTCEJB2) &&
         local.table(tbl::BTCEJB2).count() == kLines && local.table(tbl::BTCEJB1).count() == kJobs;
  } catch (const db::DbError&) {
  }
  if (!ok) Fill();
  fs::create_directories(kDrive);
  fs::create_directories(kRaw);
  const TBackupResult r = TDataBackup(kLocal, kMarket).Backup(BackupData::Jobs, kDrive);
  if (!r.ok()) {
    std::cerr << "backup failed: " << r.message << "\n";
    std::exit(1);
  }
  std::cerr << "jobs: " << kJobs << " headers, " << kLines << " lines, " << SizeMB(kLocal) << " MB\n";
}

void Report(benchmark::State& state) { state.counters["MB"] = SizeMB(kLocal); }

void BM_Backup_Tarvo(benchmark::State& state) {
  Prepare();
  const TDataBackup backup(kLocal, kMarket);
  for (auto _ : state) {
    const TBackupResult r = backup.Backup(BackupData::Jobs, kDrive);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
  }
  Report(state);
}

void BM_Reload_Tarvo(benchmark::State& state) {
  Prepare();
  const TDataBackup backup(kLocal, kMarket);
  for (auto _ : state) {
    const TBackupResult r = backup.Reload(BackupData::Jobs, kDrive);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
  }
  Report(state);
}

void BM_Copy_Raw(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    for (const char* t : {tbl::BTCEJB2, tbl::BTCEJB1}) {
      const fs::path from = kLocal / (std::string(t) + ".DB");
      const fs::path temp = kRaw / (std::string(t) + ".DB.tmp"), target = kRaw / (std::string(t) + ".DB");
      std::error_code ec;
      fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
      if (ec || !platform::SyncFile(temp)) state.SkipWithError("copy failed");
      fs::rename(temp, target, ec);
    }
    platform::SyncFolder(kRaw);
  }
  Report(state);
}

void BM_QuickCheck_Raw(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    for (const char* t : {tbl::BTCEJB2, tbl::BTCEJB1}) {
      sqlite3* db = nullptr;
      const std::string file = (kLocal / (std::string(t) + ".DB")).string();
      if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
          sqlite3_exec(db, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("quick check failed");
      sqlite3_close(db);
    }
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_Copy_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backup_Tarvo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reload_Tarvo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickCheck_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
