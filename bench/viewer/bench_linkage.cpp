// Resolving a dealer program's request file of 200 part numbers in one catalogue of the bench CDs
// (KS2101), for a vehicle of the catalogue, against a local supersession history of 1 000 000
// rows, beside the raw SQLite look-ups of the same rows, in the same run.
//
//   BM_Linkage_Tarvo      TDataHitRenkei::Resolve: per request the part lines whose first nine
//                         characters match (BTCENTX by index "XC26APRT"), each section judged for
//                         the vehicle once, the section and part names; per candidate its part
//                         lines (BTCENTX by section, the D-code filtered), judged for the vehicle,
//                         the colour rows of colour parts matched, the part-number conversions and
//                         each number's supersession chain followed
//   BM_Linkage_RawSQLite  the same reads with the SQLite C API: every file opened and every
//                         statement prepared once before timing, the same rows read in the same
//                         order, the same applicability test, colour match and chain walk
//
// The history: the supersession CD's rows, a two-step chain for every other requested number and
// filler rows up to 1 000 000, written once per run through the table store. Before timing both
// ways run once and must give the same rows (count, no-part rows, quantities, supersession types,
// part numbers); the program stops otherwise. Installation and vehicle as bench_dcode's
// (benchinstall.h).
#include "benchinstall.h"
#include "rawstatement.h"
#include "common/appenv.h"
#include "viewer/browse/colourvariants.h"
#include "viewer/browse/partconversions.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/supersessionchain.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;
namespace tbl = db::tbl;
namespace fld = db::fld;
namespace idx = db::idx;

// Compares two ways of resolving the same 200 linkage requests: through TDataHitRenkei (Viewer)
// and through hand-written SQLite statements (RawLinkage) that repeat the same reads step by step.
// Viewer picks the requested numbers, writes the supersession history and resolves the vehicle.
// RawLinkage then reads that vehicle and job from Viewer's TDataTop, so it must be built after
// Viewer. Both folds each way's result rows into an Outcome and stops the program if the two
// differ. Both benchmarks then time the same single Both instance.
constexpr const char* kProgram = "bench_linkage";
constexpr const char* kCatalogue = "KS2101";
constexpr std::size_t kRequests = 200;
// WriteHistory counts the CD's existing rows toward this total, so the table ends at exactly this
// size unless those rows plus the chain rows already exceed it.
constexpr int kHistoryRows = 1'000'000;

[[noreturn]] void Die(const std::string& why) { bench::Die(kProgram, why); }

// Strips spaces and tabs at both ends, so "  AB \t" gives "AB". A string of only blanks gives an
// empty string.
std::string Trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

// What a resolution yields, to check that both ways did the same work.
struct Outcome {
  int rows = 0, noPart = 0, typed = 0;
  long quantity = 0;
  std::size_t numbers = 0;  // the part numbers, hashed and summed
  // The defaulted equality compares all five fields, so any differing count, quantity sum or
  // number hash fails the check in Both.
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  return o << x.rows << " rows (" << x.noPart << " without part, " << x.typed << " with a supersession type), "
           << "quantities " << x.quantity;
}

void Count(Outcome& o, const std::string& kind, const std::string& number, const std::string& type, long qty) {
  ++o.rows;
  o.noPart += kind == "E";
  o.typed += !type.empty();
  o.quantity += qty;
  // Hashes are summed, so the total depends only on which numbers occur, not on their order.
  o.numbers += std::hash<std::string>{}(number);
}

// The history: two steps for every other requested number, filler rows up to the total.
void WriteHistory(const fs::path& local, const std::vector<std::string>& parts) {
  db::Database d("LocalW", db::Access::ReadWrite);
  d.setPath(local);
  // Rows already present come from the supersession CD, and the running count starts from them.
  const std::int64_t before = d.table(tbl::BTCEHIS).count();
  db::Transaction tx(d, {tbl::BTCEHIS});
  db::Table his = tx.table(tbl::BTCEHIS);
  std::int64_t rows = before;
  const auto step = [&](const std::string& from, int seq, const std::string& to, const char* type) {
    his.append({{fld::XC26HPNO, from},
                {fld::XC26ESQ2, seq},
                {fld::XC26DPNO, to},
                {fld::XC26QTY2, 1},
                {fld::PRTCMBID, std::string(type)},
                {fld::XC26ZKKB, "0"},
                {fld::XC20DCOD, "EA1001"}});
    ++rows;
  };
  char buf[16];
  // Only even indices get a chain: parts[i] goes to NA…i (sequence 90, type A), which goes to NB…i
  // (sequence 1, type C). For 200 parts that is 100 chains and 200 rows. "NA" plus ten digits and
  // the terminator fits in buf.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    std::snprintf(buf, sizeof buf, "NA%010zu", i);
    const std::string middle = buf;
    std::snprintf(buf, sizeof buf, "NB%010zu", i);
    step(parts[i], 90, middle, "A");
    step(middle, 1, buf, "C");
  }
  // Filler steps HX…i to HY…i until the count reaches kHistoryRows. With 5,000 CD rows and 200
  // chain rows, 994,800 filler rows are written.
  for (int i = 0; rows < kHistoryRows; ++i) {
    std::snprintf(buf, sizeof buf, "HX%010d", i);
    const std::string from = buf;
    std::snprintf(buf, sizeof buf, "HY%010d", i);
    step(from, 1, buf, "A");
  }
  tx.commit();
  // The count is read again after commit, so it reports the stored table rather than the loop's
  // counter.
  std::cerr << kProgram << ": history of " << d.table(tbl::BTCEHIS).count() << " rows (" << before
            << " from the supersession CD)\n";
}

// ---------------------------------------------------------------------------------------------
// Our layer

struct Viewer {
  std::unique_ptr<TDataTop> top;
  std::vector<TLinkageRequest> requests;

  Viewer() {
    const bench::Install& s = bench::Install::Get(kProgram, kCatalogue);
    // 200 part numbers spread evenly over the catalogue's numbers (first nine characters apart).
    std::vector<std::string> all;
    {
      db::Database cat("Cat", db::Access::ReadOnly);
      cat.setPath(s.cdFolder / kCatalogue);
      // Only the first part with each nine-character prefix is kept, and parts shorter than nine
      // characters are skipped. As a result, no two requests share a prefix.
      std::set<std::string> keys;
      cat.table(tbl::BTCENTX).forEach(db::Select::on(idx::XC26APRT), [&](const db::Record& r) {
        const std::string part = Trim(r.text(fld::XC26APRT));
        if (part.size() >= 9 && keys.insert(part.substr(0, 9)).second) all.push_back(part);
        return true;
      });
    }
    if (all.size() < kRequests) Die("the catalogue has fewer part numbers than requests");
    std::vector<std::string> parts;
    // Picks indices i × size / 200. With 1,000 distinct parts these are 0, 5, 10, … 995.
    for (std::size_t i = 0; i < kRequests; ++i) parts.push_back(all[i * all.size() / kRequests]);
    WriteHistory(s.localPath, parts);
    for (std::size_t i = 0; i < parts.size(); ++i)
      requests.push_back({static_cast<std::int64_t>(1000000000 + i), "P" + std::to_string(i % 1000), parts[i]});

    top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top->PrepareDatabase();
    TVehicleInput in;
    in.Vds = s.modelPart;
    in.Serial = s.serial;
    in.VdsModified = in.SerialModified = true;
    // Stops unless the vehicle resolves and its job lands in the bench catalogue, because the raw
    // reads look only in that catalogue.
    if (!top->ResolveVehicle(in, false) || top->Vehicle().Job().CatalogNo != kCatalogue)
      Die("the vehicle does not resolve");
  }

  // Each call builds a fresh TDataHitRenkei, so no results carry over between timed iterations.
  Outcome Resolve() {
    TDataHitRenkei d(*top);
    d.Resolve(requests);
    Outcome o;
    for (const TRenkei& r : d.Results()) Count(o, r.Kind, r.PartsNo, r.SSType, r.Num);
    return o;
  }
};

// ---------------------------------------------------------------------------------------------
// Raw SQLite

using Stmt = bench::RawStatement;

class RawLinkage {
public:
  // Every statement is prepared here, outside timing. cat_, root_ and local_ are declared before
  // the statements, so they are initialised before the statements that take them. Reordering the
  // members would break this.
  explicit RawLinkage(const TDataTop& top)
      : top_(top),
        cat_(bench::Install::Get(kProgram, kCatalogue).cdFolder / kCatalogue),
        root_(bench::Install::Get(kProgram, kCatalogue).cdFolder),
        local_(bench::Install::Get(kProgram, kCatalogue).localPath),
        byPart_(cat_, "BTCENTX",
                "SELECT XC26APRT, XC26PSNO, XC20DCOD FROM BTCENTX WHERE XC26APRT >= ? AND XC26APRT < ? "
                "ORDER BY XC26APRT, rowid"),
        bySection_(cat_, "BTCENTX",
                   "SELECT XC26APRT, XC26QTYK, XC26QTY2, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU, "
                   "XC26HPNK, CPRID FROM BTCENTX WHERE XC26PSNO = ? AND XC20DCOD = ? "
                   "ORDER BY XC26PSNO, XC26ESQ3, rowid"),
        ses_(cat_, "BTCESES",
             "SELECT XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU FROM BTCESES "
             "WHERE XC26PSNO = ? ORDER BY XC26PSNO, XC26ESQ3, rowid"),
        snm_(cat_, "BTCESNM",
             "SELECT XC26ESEN FROM BTCESNM WHERE XC26ALAA = ? AND XC26PSNO = ? ORDER BY XC26ALAA, XC26PSNO, rowid "
             "LIMIT 1"),
        clr_(cat_, "BTCECLR",
             "SELECT XC26AIRO, XC26ECSD, XC26ECED, XC26SYCD, XC26EIEC, XC26EIEI FROM BTCECLR "
             "WHERE XC26PSNO = ? AND XC20DCOD = ? AND XC26APRT = ? ORDER BY XC26PSNO, XC20DCOD, XC26APRT, rowid"),
        pcr_(root_, "BTCEPCR",
             "SELECT XC26PN30, XC26DISP FROM BTCEPCR WHERE XC26EDST = ? AND XC26ALAA = ? AND XC26PN12 = ? "
             "ORDER BY XC26EDST, XC26ALAA, XC26PN12, XC26PN30, rowid"),
        pnm_(root_, "BTCEPNM",
             "SELECT XC26PRNM FROM BTCEPNM WHERE XC26ALAA = ? AND XC20DCOD = ? ORDER BY rowid LIMIT 1"),
        his_(local_, "BTCEHIS",
             "SELECT XC26DPNO, XC26QTY2, PRTCMBID, XC26ZKKB FROM BTCEHIS WHERE XC26HPNO = ? "
             "ORDER BY XC26HPNO, XC26ESQ2, rowid LIMIT 1") {}

  // The section cache is cleared per call, so each run repeats the same section reads. A request
  // whose candidates produce nothing still counts as one "E" row.
  Outcome Resolve(const std::vector<TLinkageRequest>& requests) {
    sectionApplies_.clear();
    Outcome o;
    for (const TLinkageRequest& r : requests) {
      const std::vector<Candidate> candidates = Collect(r);
      int produced = 0;
      for (const Candidate& c : candidates) produced += ResolveCandidate(c, o);
      if (produced == 0) Count(o, "E", {}, {}, 0);
    }
    return o;
  }

private:
  struct Candidate {
    std::string section, dcode, sectionName, partName;
  };

  // Columns from..from+5 are start date, end date and the four values for IsApplicable. The date
  // test is half-open, start ≤ date < end, and is skipped when the line-off date is empty.
  bool RowApplies(const Stmt& s, int from) const {
    const std::string& date = top_.Vehicle().Job().LineOffDate;
    if (!date.empty() && !(s.Text(from) <= date && date < s.Text(from + 1))) return false;
    return top_.Vehicle().IsApplicable(Trim(s.Text(from + 2)), s.Text(from + 3), s.Int(from + 4), s.Int(from + 5));
  }

  // The cache holds one answer per section. The BTCESES rows are stepped only until the first one
  // applies.
  bool SectionApplies(const std::string& section) {
    if (const auto it = sectionApplies_.find(section); it != sectionApplies_.end()) return it->second;
    bool applies = false;
    ses_.Bind({section});
    while (!applies && ses_.Step()) applies = RowApplies(ses_, 0);
    return sectionApplies_.emplace(section, applies).first->second;
  }

  // Takes the key as the trimmed first nine characters. The range [key, key + "\x7f") selects
  // numbers that begin with the key. Each candidate is re-checked because a trimmed key is
  // shorter: key "12345" also selects "123456789", whose own prefix differs, so that row is
  // skipped.
  std::vector<Candidate> Collect(const TLinkageRequest& request) {
    const std::string key =
        Trim(std::string_view(request.PartsNo).substr(0, std::min<std::size_t>(9, request.PartsNo.size())));
    std::vector<Candidate> out;
    if (key.empty()) return out;
    const std::string& lang = top_.Vehicle().Job().Language;
    byPart_.Bind({key, key + "\x7f"});
    while (byPart_.Step()) {
      const std::string part = byPart_.Text(0);
      if (Trim(std::string_view(part).substr(0, std::min<std::size_t>(9, part.size()))) != key) continue;
      const std::string section = byPart_.Text(1), dcode = byPart_.Text(2);
      // A repeated section and D-code pair is skipped by a linear search over the candidates found
      // so far.
      if (std::any_of(out.begin(), out.end(),
                      [&](const Candidate& c) { return c.section == section && c.dcode == dcode; }))
        continue;
      if (!SectionApplies(section)) continue;
      Candidate c{section, dcode, {}, {}};
      snm_.Bind({lang, section});
      // The section name and the part name stay empty when no row matches.
      if (snm_.Step()) c.sectionName = snm_.Text(0);
      pnm_.Bind({lang, dcode});
      if (pnm_.Step()) c.partName = pnm_.Text(0);
      out.push_back(std::move(c));
    }
    return out;
  }

  int ResolveCandidate(const Candidate& c, Outcome& o) {
    const TJobRec& job = top_.Vehicle().Job();
    struct Row {
      std::string part, qtyKey, kind, colourFlag, base;
      int qty = 0;
      bool applies = false;
    };
    // All rows of the section are read first, so last can point into the finished vector.
    std::vector<Row> rows;
    bySection_.Bind({c.section, c.dcode});
    while (bySection_.Step())
      rows.push_back({bySection_.Text(0), bySection_.Text(1), bySection_.Text(9), bySection_.Text(10),
                      bySection_.Text(5), bySection_.Int(2), RowApplies(bySection_, 3)});
    int produced = 0;
    const Row* last = nullptr;
    for (const Row& r : rows) {
      // A row with the same part, quantity key and quantity as the last applying row is skipped.
      // last moves only on applying rows, because both continues bypass its assignment.
      if (last && std::tie(last->part, last->qtyKey, last->qty) == std::tie(r.part, r.qtyKey, r.qty)) continue;
      if (!r.applies) continue;
      if (r.colourFlag != "1") {
        produced += AddPart(r.part, {}, r.kind, r.qty, o);
      } else if (!job.LineOffDate.empty()) {
        std::vector<ColourRow> colours;
        clr_.Bind({c.section, c.dcode, r.part});
        while (clr_.Step())
          colours.push_back({clr_.Text(0), clr_.Text(1), clr_.Text(2), clr_.Text(3), clr_.Text(4), clr_.Text(5)});
        for (const TColourVariant& v :
             ColourVariants(colours, true, r.base, {job.LineOffDate, job.IntColour, job.ExtColour}))
          if (v.Match && v.Listed) produced += AddPart(r.part, colours[v.Begin].suffix, r.kind, r.qty, o);
      }
      last = &r;
    }
    return produced;
  }

  // Without conversions, the full number's chain is followed. If the first conversion's display
  // flag is "1", the unconverted number is also counted, with no type. Then each converted
  // number's chain is followed.
  int AddPart(const std::string& number, const std::string& suffix, const std::string& kind, int qty, Outcome& o) {
    const std::string full = FullPartNumber(number, suffix);
    std::vector<std::pair<std::string, std::string>> conversions;  // number, display
    pcr_.Bind({top_.Env().Country, top_.Vehicle().Job().Language, full});
    while (pcr_.Step()) conversions.emplace_back(pcr_.Text(0), pcr_.Text(1));
    const auto add = [&](const std::string& part) {
      // The lookup takes the lowest-sequence history row of a number. For a written chain,
      // parts[i] goes to NA (sequence 90), NA goes to NB, and NB has no row, so the walk ends at
      // NB.
      const TSupersession s = FollowSupersession(part, [&](const std::string& n) {
        his_.Bind({n});
        if (!his_.Step()) return std::optional<TSupersessionStep>();
        return std::optional<TSupersessionStep>(
            TSupersessionStep{his_.Text(0), his_.Int(1), his_.Text(2), his_.Text(3)});
      });
      // The shown quantity is clamped to 0..32767. For example, a computed 40,000 becomes 32767.
      Count(o, kind, s.LastNumber, s.TypeRead, std::clamp(ShownQuantity(qty, s.Ratio), 0, 32767));
      return 1;
    };
    if (conversions.empty()) return add(full);
    int produced = 0;
    if (conversions.front().second == "1") {
      Count(o, kind, full, {}, std::clamp(qty, 0, 32767));
      ++produced;
    }
    for (const auto& c : conversions) produced += add(c.first);
    return produced;
  }

  struct ColourRow {
    std::string suffix, from, to, base, colour, interior;
  };

  const TDataTop& top_;
  fs::path cat_, root_, local_;
  Stmt byPart_, bySection_, ses_, snm_, clr_, pcr_, pnm_, his_;
  std::map<std::string, bool> sectionApplies_;
};

// Both ways, run once and compared before any timing.
struct Both {
  Viewer viewer;
  // raw is declared after viewer, so viewer.top exists when raw is constructed.
  RawLinkage raw{*viewer.top};
  Both() {
    const Outcome a = viewer.Resolve(), b = raw.Resolve(viewer.requests);
    std::cerr << kProgram << ": " << viewer.requests.size() << " requests: " << a << "\n";
    // Exits with status 2 before any timing if the outcomes differ.
    if (!(a == b)) {
      std::cerr << kProgram << ": the raw reads differ: " << b << "\n";
      std::exit(2);
    }
  }
  static Both& Get() {
    // Built on the first benchmark's first call and shared by both benchmarks, so setup and the
    // check run once.
    static Both b;
    return b;
  }
};

void BM_Linkage_Tarvo(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  // o is overwritten each iteration, so the counter reports the last run's row count.
  for (auto _ : state) benchmark::DoNotOptimize(o = b.viewer.Resolve());
  state.counters["rows"] = o.rows;
}
BENCHMARK(BM_Linkage_Tarvo)->Unit(benchmark::kMillisecond);

void BM_Linkage_RawSQLite(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  for (auto _ : state) benchmark::DoNotOptimize(o = b.raw.Resolve(b.viewer.requests));
  state.counters["rows"] = o.rows;
}
BENCHMARK(BM_Linkage_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
