// The parts grid of the largest figure of the bench CDs (section 016010 of catalogue KS2101: 360
// part lines under 36 D-codes) with every detail loaded, as the viewer builds it when the clerk
// opens the figure and prints it, beside the raw SQLite reads of the same rows, in the same run.
//
//   BM_Figure_Tarvo      TDataImageText::BuildPartsText + LoadAllDetails for a vehicle: the parts
//                        text of the section by one range, the picture's callouts, the colour rows,
//                        per part line its conversion, supersession chain, price, bulletin marks and
//                        memo marks, the note lines, the callout lists and the section marks
//   BM_Figure_RawSQLite  the same reads with the SQLite C API: every file opened and every
//                        statement prepared once before timing, the same rows read in the same order
//                        (the section's bulletin relations and memos once per build, as the data
//                        module reads them) and the same applicability test
//
// Warm: one visit of the illustration screen (the tables chosen once, part names and supersession
// type texts kept for the visit, as the screen keeps them), every figure built once before timing.
// Data: the bench CDs in /tmp/tarvo-bench-cd (or $TARVO_BENCH_CDS), written with the bench scale of
// mkcd when missing. The installation (settings, local database from the first CD's HDDATA with
// the supersession CD's prices and history, CD register) is made in a temporary folder.
#include "benchinstall.h"
#include "rawstatement.h"
#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

constexpr const char* kCatalogue = "KS2101";
constexpr const char* kSection = "016010";

[[noreturn]] void Die(const std::string& why) {
  std::cerr << "bench_figure: " << why << "\n";
  std::exit(2);
}

// The bench installation and the vehicle (benchinstall.h).
struct Setup {
  static const bench::Install& Get() { return bench::Install::Get("bench_figure", kCatalogue); }
};

// What a build yields, to check that both ways did the same work.
struct Outcome {
  int rows = 0, partLines = 0, notes = 0, marks = 0, callouts = 0;
  std::int64_t priceRaw = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  return o << x.partLines << " part lines, " << x.notes << " notes, " << x.marks << " marks, " << x.callouts
           << " callouts, price sum " << Money::fromRaw(x.priceRaw).toString(2);
}

// ---------------------------------------------------------------------------------------------
// Our layer

struct Viewer {
  std::unique_ptr<TDataTop> top;
  std::unique_ptr<TDataImageText> it;
  TImgTxtListItem entry;

  Viewer() {
    const bench::Install& s = Setup::Get();
    top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top->PrepareDatabase();
    TVehicleInput in;
    in.Vds = s.modelPart;
    in.Serial = s.serial;
    in.VdsModified = in.SerialModified = true;
    if (!top->ResolveVehicle(in, false) || top->Vehicle().Job().CatalogNo != kCatalogue)
      Die("the vehicle does not resolve");
    it = std::make_unique<TDataImageText>(*top);
    if (!it->SupersessionOn()) Die("the supersession data is off");
    it->OpenCatalogTables();
    const int i = it->FillFromSection(kSection, "", "");
    if (i < 0) Die("the vehicle lists no figure of the section");
    entry = it->Entries()[static_cast<std::size_t>(i)];
  }

  Outcome Build() {
    it->BuildPartsText(entry.Applicable, entry.SectionNo, entry.IllustNo, entry.DcodeFilter, entry.FileName);
    it->LoadAllDetails(entry.SectionNo);
    Outcome o;
    for (const TPartsRowRec& r : it->Rows()) {
      ++o.rows;
      if (r.IsPartLine()) {
        ++o.partLines;
        o.priceRaw += r.ListPrice.raw();
        o.marks += r.PartsBulletin + r.ServiceBulletin + r.Memo;
      }
      if (r.Kind == TPartsRowKind::Note) ++o.notes;
    }
    o.callouts = static_cast<int>(it->PartCallouts().size() + it->SectionCallouts().size());
    return o;
  }
};

// ---------------------------------------------------------------------------------------------
// Raw SQLite

using Stmt = bench::RawStatement;

class RawFigure {
public:
  RawFigure(const TDataTop& top, const TImgTxtListItem& entry)
      : top_(top),
        entry_(entry),
        cat_(Setup::Get().cdFolder / kCatalogue),
        root_(Setup::Get().cdFolder),
        local_(Setup::Get().localPath),
        ntx_(cat_, "BTCENTX",
             "SELECT XC20DCOD, XC26APRT, XC26QTYK, XC26QTY2, CPRID, XC26SYCD, XC26KJCD, XC26HPNK, XC26ECSD, XC26ECED, "
             "XC26TKT1, XC26SKSU, XC26SLSU FROM BTCENTX WHERE XC26PSNO = ? ORDER BY XC26PSNO, XC26ESQ3, rowid"),
        clr_(cat_, "BTCECLR",
             "SELECT XC20DCOD, XC26APRT, XC26AIRO, XC26ECSD, XC26ECED, XC26SYCD, XC26EIEC, XC26EIEI, XC26CLHM FROM "
             "BTCECLR "
             "WHERE XC26PSNO = ? ORDER BY XC26PSNO, XC20DCOD, XC26APRT, rowid"),
        kij_(cat_, "BTCEKIJ",
             "SELECT XC26KJIF FROM BTCEKIJ WHERE XC26ALAA = ? AND XC26KJCD = ? ORDER BY XC26ALAA, XC26KJCD, XC26ESQ2, "
             "rowid "
             "LIMIT 2"),
        snm_(cat_, "BTCESNM",
             "SELECT XC26ESEN FROM BTCESNM WHERE (XC26ALAA, XC26PSNO) >= (?, ?) ORDER BY XC26ALAA, XC26PSNO, rowid "
             "LIMIT 1"),
        chr_(root_, "BTCECHR",
             "SELECT XC26ECHK, XC26ECHR, XC26ECXS, XC26ECYS, XC26ECXE, XC26ECYE FROM BTCECHR WHERE XC26ILFL = ? "
             "ORDER BY XC26ILFL, XC26ECHK, XC26ECHR, rowid"),
        pnm_(root_, "BTCEPNM",
             "SELECT XC26PRNM FROM BTCEPNM WHERE XC26ALAA = ? AND XC20DCOD = ? ORDER BY rowid LIMIT 1"),
        pcr_(root_, "BTCEPCR",
             "SELECT XC26PN30, XC26DISP, XC26PNF1, XC26DS50 FROM BTCEPCR WHERE XC26EDST = ? AND XC26ALAA = ? AND "
             "XC26PN12 = ? ORDER BY XC26EDST, XC26ALAA, XC26PN12, XC26PN30, rowid"),
        brt_(root_, "BTCEBRT",
             "SELECT XC26PSNO, XC26APRT FROM BTCEBRT WHERE XC26EDST = ? AND XC26ALAA = ? AND XC26PSNO = ? AND "
             "(XC26GPCG = ? OR XC26GPCG = ?) ORDER BY XC26EDST, XC26ALAA, XC26PSNO, XC26GPCG, XC26APRT, PCGBLTNO, "
             "rowid"),
        ppc_(local_, "BTCEPPC", "SELECT XC26HNKK, XC26ACSF, XC26ACHF FROM BTCEPPC WHERE XC26PN12 = ? LIMIT 1"),
        his_(local_, "BTCEHIS",
             "SELECT XC26DPNO, XC26QTY2, PRTCMBID, XC26ZKKB FROM BTCEHIS WHERE XC26HPNO = ? ORDER BY XC26HPNO, "
             "XC26ESQ2, "
             "rowid LIMIT 1"),
        u04_(local_, "BTCEU04", "SELECT XC26EUGN, XC26EUGM FROM BTCEU04 WHERE XC26ALAA = ? AND PRTCMBID = ? LIMIT 1"),
        memGeneral_(local_, "BTCEMEM",
                    "SELECT XC20DCOD, XC26PN12, XC26QTYK, XC26QTY2, XC26DEYM FROM BTCEMEM WHERE XC26EHIK = ? AND "
                    "XC26GPCG = ? AND XC26PSNO = ? ORDER BY XC26EHIK, XC26GPCG, XC26PSNO, XC20DCOD, XC26PN12, "
                    "XC26QTYK, XC26QTY2, rowid"),
        memAll_(local_, "BTCEMEM",
                "SELECT XC26DEYM FROM BTCEMEM WHERE XC26GPCG = 'ALL' AND XC26EHIK = ? AND XC26PN12 = ? "
                "ORDER BY XC26GPCG, XC26EHIK, XC26PN12, rowid") {}

  Outcome Build() {
    const TJobRec& job = top_.Vehicle().Job();
    const std::string lang = job.Language, section = entry_.SectionNo;
    yearMonth_ = "202612";
    Outcome o;
    // The bulletin relations of the section, "ALL" and "SVCBLT", and the memos of the section.
    relations_.clear();
    for (const std::string& key : {section, std::string("ALL"), std::string("SVCBLT")}) {
      brt_.Bind({"JP", lang, key, "ALL", job.CatalogNo});
      while (brt_.Step()) relations_.emplace(brt_.Text(0), brt_.Text(1));
    }
    struct Memo {
      std::string dcode, part, qtyKey, month;
      int qty;
    };
    std::vector<Memo> memos;
    memGeneral_.Bind({"0", job.CatalogNo, section});
    while (memGeneral_.Step())
      memos.push_back(
          {memGeneral_.Text(0), memGeneral_.Text(1), memGeneral_.Text(2), memGeneral_.Text(4), memGeneral_.Int(3)});
    // The picture's callouts and the section's colour rows.
    std::set<std::pair<std::string, std::string>> keys;
    std::vector<std::pair<std::string, std::string>> callouts;
    chr_.Bind({entry_.FileName});
    while (chr_.Step()) {
      keys.emplace(chr_.Text(0), chr_.Text(1));
      callouts.emplace_back(chr_.Text(0), chr_.Text(1));
    }
    clr_.Bind({section});
    int colourRows = 0;
    while (clr_.Step()) ++colourRows;
    benchmark::DoNotOptimize(colourRows);

    // The parts text, grouped.
    struct Group {
      std::string dcode, part, qtyKey, kind, note;
      int qty = 0;
      bool callout = false, g = false;
    };
    std::vector<Group> groups;
    std::map<std::string, std::string> dcodeOfPart;
    ntx_.Bind({section});
    while (ntx_.Step()) {
      Group row{ntx_.Text(0), ntx_.Text(1), ntx_.Text(2), ntx_.Text(7), ntx_.Text(6), ntx_.Int(3)};
      dcodeOfPart.emplace(row.part, row.dcode);
      Group* g = groups.empty() ? nullptr : &groups.back();
      if (!g || g->dcode != row.dcode || g->part != row.part || g->qtyKey != row.qtyKey || g->qty != row.qty) {
        row.callout = (row.kind != "0" && keys.count({"2", row.part})) || keys.count({"1", row.dcode});
        groups.push_back(row);
        g = &groups.back();
      }
      if (!g->callout || g->g) continue;
      g->kind = ntx_.Text(7);
      g->note = ntx_.Text(6);
      const std::string base = ntx_.Text(5);
      const std::string& date = job.LineOffDate;
      if (!date.empty() && !(ntx_.Text(8) <= date && date < ntx_.Text(9))) continue;
      g->g = top_.Vehicle().IsApplicable(base, ntx_.Text(10), ntx_.Int(11), ntx_.Int(12));
    }
    std::string header;
    for (const Group& g : groups) {
      if (!g.callout || !g.g) continue;
      if (g.dcode != header) {
        header = g.dcode;
        ++o.rows;
        benchmark::DoNotOptimize(Name(g.dcode));
      }
      pcr_.Bind({"JP", lang, g.part});
      const bool converted = pcr_.Step();
      sqlite3_reset(pcr_.st);
      std::string number = g.part;
      // The supersession chain.
      for (int i = 0; i < 36; ++i) {
        his_.Bind({number});
        if (!his_.Step()) break;
        const std::string type = his_.Text(2), next = his_.Text(0), stop = his_.Text(3);
        if (stop == "1" || !(type == "A" || type == "AN" || type == "L" || type == "I" || type == "J")) break;
        if (type == "I" || type == "J") {
          benchmark::DoNotOptimize(Type(type));
          break;
        }
        number = next;
      }
      ++o.rows;
      ++o.partLines;
      benchmark::DoNotOptimize(converted);
      // Price, bulletin marks, memo marks.
      ppc_.Bind({number});
      if (ppc_.Step()) o.priceRaw += Money::fromStored(sqlite3_column_double(ppc_.st, 0)).value_or(Money()).raw();
      const bool p = Relation(section, number) || Relation("ALL", number);
      const bool s = Relation("SVCBLT", number);
      bool m = false;
      for (const Memo& x : memos)
        m = m ||
            (x.dcode == g.dcode && x.part == number && x.qtyKey == g.qtyKey && x.qty == g.qty && yearMonth_ <= x.month);
      if (!m) {
        memAll_.Bind({"0", number});
        while (!m && memAll_.Step()) m = yearMonth_ <= memAll_.Text(0);
      }
      o.marks += p + s + m;
      if (!g.note.empty() && g.kind != "G" && g.kind != "R" && g.kind != "L") {
        ++o.rows;
        ++o.notes;
        kij_.Bind({lang, g.note});
        int lines = 0;
        while (kij_.Step()) ++lines;
        benchmark::DoNotOptimize(lines);
      }
    }
    // The callout lists and the section marks.
    for (const auto& [kind, text] : callouts) {
      if (kind == "1")
        benchmark::DoNotOptimize(Name(text));
      else if (kind == "2")
        benchmark::DoNotOptimize(Name(dcodeOfPart[text]));
      else if (kind == "3") {
        snm_.Bind({lang, text});
        if (snm_.Step()) benchmark::DoNotOptimize(snm_.Text(0));
      } else {
        continue;
      }
      ++o.callouts;
    }
    benchmark::DoNotOptimize(Relation(section, "ALL") || Relation("ALL", "ALL"));
    benchmark::DoNotOptimize(Relation("SVCBLT", "ALL"));
    for (const Memo& x : memos)
      if (x.dcode == "ALL" && x.part == "ALL" && yearMonth_ <= x.month) break;
    return o;
  }

private:
  bool Relation(const std::string& section, const std::string& part) const {
    return relations_.count({section, part}) > 0;
  }
  // Part names and type texts are kept for the visit, as the data module keeps them.
  const std::string& Name(const std::string& dcode) {
    auto it = names_.find(dcode);
    if (it != names_.end()) return it->second;
    pnm_.Bind({top_.Vehicle().Job().Language, dcode});
    return names_.emplace(dcode, pnm_.Step() ? pnm_.Text(0) : std::string()).first->second;
  }
  const std::string& Type(const std::string& type) {
    auto it = types_.find(type);
    if (it != types_.end()) return it->second;
    u04_.Bind({top_.Vehicle().Job().Language, type});
    return types_.emplace(type, u04_.Step() ? u04_.Text(1) : std::string()).first->second;
  }

  const TDataTop& top_;
  TImgTxtListItem entry_;
  fs::path cat_, root_, local_;
  Stmt ntx_, clr_, kij_, snm_, chr_, pnm_, pcr_, brt_, ppc_, his_, u04_, memGeneral_, memAll_;
  std::map<std::string, std::string> names_, types_;
  std::set<std::pair<std::string, std::string>> relations_;
  std::string yearMonth_;
};

// Both ways, built once and compared before any timing.
struct Both {
  Viewer viewer;
  RawFigure raw{*viewer.top, viewer.entry};
  Both() {
    const Outcome a = viewer.Build(), b = raw.Build();
    std::cerr << "bench_figure: figure " << viewer.entry.SectionNo << " " << viewer.entry.IllustNo << ": " << a << "\n";
    if (a.partLines != b.partLines || a.priceRaw != b.priceRaw || a.marks != b.marks || a.notes != b.notes ||
        a.callouts != b.callouts) {
      std::cerr << "bench_figure: the raw reads differ: " << b << "\n";
      std::exit(2);
    }
    if (a.partLines < 300) Die("the figure has fewer than 300 part lines");
  }
  static Both& Get() {
    static Both b;
    return b;
  }
};

void BM_Figure_Tarvo(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  for (auto _ : state) benchmark::DoNotOptimize(o = b.viewer.Build());
  state.counters["part_lines"] = o.partLines;
}
BENCHMARK(BM_Figure_Tarvo)->Unit(benchmark::kMillisecond);

void BM_Figure_RawSQLite(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  for (auto _ : state) benchmark::DoNotOptimize(o = b.raw.Build());
  state.counters["part_lines"] = o.partLines;
}
BENCHMARK(BM_Figure_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
