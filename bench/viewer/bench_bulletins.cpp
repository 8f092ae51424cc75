// The top screen's bulletin search ("Bulletin": no section, no part number) over a distributor's
// bulletin register, beside the same query in raw SQLite in the same run:
//
//   BM_Search_Tarvo        TDataBulletin::SearchBulletins("", "") on LocalDB (other market): one
//                          statement of the table store over the register in its primary order,
//                          country, language and catalogue as bound values, every hit read into
//                          the entries
//   BM_Search_Raw          one prepared statement (raw C API) with the same WHERE and ORDER BY,
//                          the same four texts of each row copied into a vector
//   BM_SearchAndList_Tarvo the search and the "Bulletin Hit List" window made and filled with the
//                          hits (offscreen, not shown): what the clerk waits for after the button
// Counter "hits": the bulletins found.
//
// Data: /tmp/tarvo-bench-bulletins/local, a distributor's register of 100 000 rows: countries GB
// (90 %) and IE, 200 catalogues and "ALL" (2 % of the rows), sections of the catalogues, "ALL"
// and "SVCBLT", part numbers and "ALL"; made once through the table store in one transaction and
// reused while it holds that count.
#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "rawstatement.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/bulletins/tformbulletinhit.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace fs = std::filesystem;
using namespace tarvo;
namespace fld = db::fld;
namespace tbl = db::tbl;

namespace {

constexpr int kRows = 100000;
constexpr db::Market kMarket = db::Market::Other;
const fs::path kRoot = "/tmp/tarvo-bench-bulletins";
const fs::path kLocal = kRoot / "local";
constexpr const char* kCatalogue = "KS2101";

std::string Catalogue(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "KS%.2d%.2d", 21 + i / 100, i % 100);
  return b;
}

void Fill() {
  std::cerr << "filling " << kRows << " bulletin rows in " << kLocal << " ...\n";
  fs::remove_all(kLocal);
  fs::create_directories(kLocal);
  db::bootstrapLocalDatabase(kLocal, kMarket);
  db::Database local("LocalDB");
  local.setPath(kLocal);
  db::Transaction tx(local, {tbl::BTCEBRT});
  db::Table t = tx.table(tbl::BTCEBRT);
  char number[16], section[8], part[16];
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(number, sizeof number, "PB%.6d", i);
    const int s = i % 50;
    if (s == 0)
      std::snprintf(section, sizeof section, "SVCBLT");
    else if (s == 1)
      std::snprintf(section, sizeof section, "ALL");
    else
      std::snprintf(section, sizeof section, "%.2d%.2d10", 10 + s / 10, s % 10);
    if (i % 3 == 0)
      std::snprintf(part, sizeof part, "ALL");
    else
      std::snprintf(part, sizeof part, "KS%.2d-%.2d-A%.3d", i % 97, i % 31, i % 997);
    t.append({{fld::XC26EDST, i % 10 == 9 ? "IE" : "GB"},
              {fld::XC26ALAA, "1"},
              {fld::XC26GPCG, i % 50 == 7 ? std::string("ALL") : Catalogue(i % 200)},
              {fld::XC26PSNO, section},
              {fld::XC26APRT, part},
              {fld::PCGBLTNO, number},
              {fld::XC26BTNM, std::string("BULLETIN TITLE ") + number},
              {fld::XC26BTFL, std::string(number) + (i % 4 ? ".TIF" : ".PDF")},
              {fld::XC26EUGR, "D"}});
  }
  tx.commit();
}

void EnsureData() {
  db::Database local("LocalDB");
  if (local.setPath(kLocal) && local.tableExists(tbl::BTCEBRT) && local.table(tbl::BTCEBRT).count() == kRows) return;
  Fill();
}

// The session of a distributor's viewer on the register: market "EUR", country GB, language 1.
struct Session {
  std::unique_ptr<TDataTop> top;
  Session() {
    EnsureData();
    const fs::path ini = kRoot / "TRVEPC.INI";
    std::ofstream(ini) << "[ExecEnv]\nLocalPath=" << kLocal.string()
                       << "\n[Locale]\nSIMUKE=EUR\nCountry=GB\nLanguage1=1\n";
    top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer, ini));
    db::SetDatabasePath(top->Connections().LocalDB(), kLocal);
    top->Vehicle().Job().CatalogNo = kCatalogue;
    top->Vehicle().Job().Language = "1";
  }
  static Session& Get() {
    static Session s;
    return s;
  }
};

class QuietRouter : public TScreenRouter {
public:
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override {}
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
};

void BM_Search_Tarvo(benchmark::State& state) {
  TDataBulletin b(*Session::Get().top);
  int hits = 0;
  for (auto _ : state) {
    hits = b.SearchBulletins("", "");
    benchmark::DoNotOptimize(b.Bulletins().data());
  }
  state.counters["hits"] = hits;
}

void BM_Search_Raw(benchmark::State& state) {
  EnsureData();
  bench::RawStatement st(kLocal, "BTCEBRT",
                         "SELECT PCGBLTNO, XC26PSNO, XC26BTNM, XC26BTFL FROM BTCEBRT\n"
                         "WHERE XC26EDST = ? AND XC26ALAA = ? AND (XC26GPCG = ? OR XC26GPCG = ?)\n"
                         "ORDER BY XC26EDST, XC26ALAA, XC26GPCG, XC26PSNO, XC26APRT, PCGBLTNO");
  std::vector<TBulletinEntry> out;
  for (auto _ : state) {
    out.clear();
    st.Bind({"GB", "1", "ALL", kCatalogue});
    while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3)});
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["hits"] = static_cast<double>(out.size());
}

void BM_SearchAndList_Tarvo(benchmark::State& state) {
  TDataBulletin b(*Session::Get().top);
  QuietRouter router;
  int hits = 0;
  for (auto _ : state) {
    hits = b.SearchBulletins("", "");
    TFormBulletinHit hit(b, router);
    benchmark::DoNotOptimize(&hit);
  }
  state.counters["hits"] = hits;
}

BENCHMARK(BM_Search_Tarvo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAndList_Tarvo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
