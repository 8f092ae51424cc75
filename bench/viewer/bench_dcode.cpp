// The multiple D-code search of 100 D-codes in one catalogue of the bench CDs (KS2101: every
// other of its D-codes, in D-code order), for a vehicle of the catalogue with narrowing on, as
// the entry screen runs it, beside the raw SQLite look-ups of the same lines, in the same run.
//
//   BM_DCodes_Tarvo      TDataDCode::RunDCodeSearch: per code its part lines (BTCENTX by index
//                        "XC20DCOD"), grouped and judged for the vehicle; per section touched its
//                        section rows, name and illustrations; per picture its callouts; per part
//                        line its colour rows, conversions and supersession chain; the final order
//   BM_DCodes_RawSQLite  the same reads with the SQLite C API: every file opened and every
//                        statement prepared once before timing, the same rows read in the same
//                        order, the same look-ups kept for the search (sections, callouts of a
//                        picture, part names, colour rows, conversions, chains), the same
//                        applicability test and colour match, the lines counted and sorted alike
//
// Before timing both ways run once and must give the same lines (count, applicable, superseded,
// not found, quantities); the program stops otherwise. Installation and vehicle as bench_figure's
// (benchinstall.h).
#include "benchinstall.h"
#include "rawstatement.h"
#include "common/appenv.h"
#include "viewer/browse/colourvariants.h"
#include "viewer/browse/partconversions.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/search/tdatadcode.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/vehicle.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

// Times the multiple D-code search two ways over the same 100 D-codes, after checking that both
// ways give the same Outcome. Viewer resolves the bench vehicle, picks the codes and runs
// TDataDCode. RawDCodes repeats the reads with prepared RawStatements and keeps its look-ups in
// maps that each Search clears. Both is built on first use: it runs each way once, prints the
// outcome and exits with status 2 if they differ, so the timed loops only run searches known to
// agree. Each benchmark reports the line count of its last search as the counter "lines".
constexpr const char* kProgram = "bench_dcode";
constexpr const char* kCatalogue = "KS2101";
// Codes are taken at the even positions of the sorted D-code set, so 100 codes reach position 198
// of that set.
constexpr std::size_t kCodes = 100;

[[noreturn]] void Die(const std::string& why) { bench::Die(kProgram, why); }

// What a search yields, to check that both ways did the same work.
struct Outcome {
  // positions counts the changes of Position between consecutive lines, starting from 0, and
  // quantity sums Qty times Ratio. The defaulted == compares all six counts.
  int lines = 0, applicable = 0, superseded = 0, notFound = 0, positions = 0;
  long quantity = 0;
  bool operator==(const Outcome&) const = default;
};

// Writes the one-line summary that Both logs, and logs again when the raw outcome differs.
std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  return o << x.lines << " lines (" << x.applicable << " apply, " << x.superseded << " superseded, " << x.notFound
           << " not found) at " << x.positions << " positions, quantities " << x.quantity;
}

// ---------------------------------------------------------------------------------------------
// Our layer

struct Viewer {
  std::unique_ptr<TDataTop> top;
  std::vector<std::string> codes;

  // The vehicle is entered as its VDS and serial, both marked modified. The program dies if the
  // vehicle fails to resolve or resolves to a catalogue other than KS2101.
  Viewer() {
    const bench::Install& s = bench::Install::Get(kProgram, kCatalogue);
    top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
    top->PrepareDatabase();
    TVehicleInput in;
    in.Vds = s.modelPart;
    in.Serial = s.serial;
    in.VdsModified = in.SerialModified = true;
    if (!top->ResolveVehicle(in, false) || top->Vehicle().Job().CatalogNo != kCatalogue)
      Die("the vehicle does not resolve");
    // Narrowing is on only when the vehicle has model codes. The raw way reads the same flag from
    // Job().Identified, so both ways narrow alike.
    top->Vehicle().Job().Identified = !top->Vehicle().ModelCodes().empty();
    // Every other D-code of the catalogue.
    std::set<std::string> all;
    // The std::set sorts the D-codes and drops duplicates across part lines. The callback returns
    // true for every row.
    top->Connections().CatalogDB().table("BTCENTX").forEach(db::Select::on("XC20DCOD"), [&](const db::Record& r) {
      all.insert(r.text("XC20DCOD"));
      return true;
    });
    std::size_t i = 0;
    for (const std::string& d : all)
      if (i++ % 2 == 0 && codes.size() < kCodes) codes.push_back(d);
    if (codes.size() < kCodes) Die("the catalogue has fewer than 200 D-codes");
  }

  // A new TDataDCode is built for each call, so the raw way's clearing of its caches is the
  // matching cost. For result positions 1, 1, 2, 2, 2 the outcome counts 2 positions.
  Outcome Search() {
    TDataDCode d(*top);
    d.RunDCodeSearch(codes);
    Outcome o;
    int position = 0;
    for (const TSrchListRec& r : d.Results()) {
      ++o.lines;
      o.applicable += r.Applicable;
      o.superseded += r.Marker == "S";
      o.notFound += r.NotFound;
      o.quantity += r.Qty * r.Ratio;
      if (r.Position != position) ++o.positions;
      position = r.Position;
    }
    return o;
  }
};

// ---------------------------------------------------------------------------------------------
// Raw SQLite

using Stmt = bench::RawStatement;

// Strips spaces and tabs at both ends. A string made only of them gives an empty string.
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

class RawDCodes {
public:
  // Every statement is prepared once here. Catalogue tables come from the catalogue's folder,
  // callouts, names and conversions from the CD folder, and history from the local path. The rowid
  // at the end of each ORDER BY fixes the row order among equal keys.
  explicit RawDCodes(const TDataTop& top)
      : top_(top),
        cat_(bench::Install::Get(kProgram, kCatalogue).cdFolder / kCatalogue),
        root_(bench::Install::Get(kProgram, kCatalogue).cdFolder),
        local_(bench::Install::Get(kProgram, kCatalogue).localPath),
        ntx_(cat_, "BTCENTX",
             "SELECT XC26PSNO, XC20DCOD, XC26APRT, XC26QTYK, XC26QTY2, CPRID, XC26SYCD, XC26HPNK, XC26ECSD, XC26ECED, "
             "XC26TKT1, XC26SKSU, XC26SLSU FROM BTCENTX WHERE XC20DCOD = ? "
             "ORDER BY XC20DCOD, XC26PSNO, XC26APRT, XC26QTYK, XC26QTY2, rowid"),
        ses_(cat_, "BTCESES",
             "SELECT XC26ILFL, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU FROM BTCESES "
             "WHERE XC26PSNO = ? ORDER BY XC26PSNO, XC26ESQ3, rowid"),
        ilb_(cat_, "BTCEILB",
             "SELECT XC26ILFL, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU, PCGIDINO, XC26IDNM FROM "
             "BTCEILB "
             "WHERE XC26ALAA = ? AND XC26PSNO = ? ORDER BY XC26ALAA, XC26PSNO, XC26ESQ3, rowid"),
        snm_(cat_, "BTCESNM",
             "SELECT XC26ESEN FROM BTCESNM WHERE XC26ALAA = ? AND XC26PSNO = ? ORDER BY XC26ALAA, XC26PSNO, rowid "
             "LIMIT 1"),
        clr_(cat_, "BTCECLR",
             "SELECT XC26AIRO, XC26ECSD, XC26ECED, XC26SYCD, XC26EIEC, XC26EIEI FROM BTCECLR "
             "WHERE XC26PSNO = ? AND XC20DCOD = ? AND XC26APRT = ? ORDER BY XC26PSNO, XC20DCOD, XC26APRT, rowid"),
        chr_(root_, "BTCECHR", "SELECT XC26ECHK, XC26ECHR FROM BTCECHR WHERE XC26ILFL = ?"),
        pnm_(root_, "BTCEPNM",
             "SELECT XC26PRNM FROM BTCEPNM WHERE XC26ALAA = ? AND XC20DCOD = ? ORDER BY rowid LIMIT 1"),
        pcr_(root_, "BTCEPCR",
             "SELECT XC26PN30, XC26DISP, XC26PNF1 FROM BTCEPCR WHERE XC26EDST = ? AND XC26ALAA = ? AND XC26PN12 = ? "
             "ORDER BY XC26EDST, XC26ALAA, XC26PN12, XC26PN30, rowid"),
        his_(local_, "BTCEHIS",
             "SELECT XC26DPNO, XC26QTY2, PRTCMBID, XC26ZKKB FROM BTCEHIS WHERE XC26HPNO = ? ORDER BY XC26HPNO, "
             "XC26ESQ2, "
             "rowid LIMIT 1") {}

  Outcome Search(const std::vector<std::string>& codes) {
    // Clearing every cache first makes each timed search do all of its reads again.
    lines_.clear();
    sections_.clear();
    callouts_.clear();
    names_.clear();
    colours_.clear();
    conversions_.clear();
    chains_.clear();
    for (std::size_t i = 0; i < codes.size(); ++i) Code(static_cast<int>(i + 1), codes[i]);
    // Sorts on the same keys as the final order. stable_sort keeps the emission order of lines
    // whose keys are equal, such as the unconverted line and its conversions.
    std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
      return std::tie(a.position, a.dcode, a.section, a.illust, a.full, a.marker) <
             std::tie(b.position, b.dcode, b.section, b.illust, b.full, b.marker);
    });
    Outcome o;
    int position = 0;
    for (const Line& l : lines_) {
      ++o.lines;
      o.applicable += l.applicable;
      o.superseded += l.marker == "S";
      o.notFound += l.notFound;
      o.quantity += l.qty * l.ratio;
      if (l.position != position) ++o.positions;
      position = l.position;
    }
    return o;
  }

private:
  // One result line. ratio comes from the supersession chain and multiplies qty in the Outcome.
  struct Line {
    int position = 0;
    bool applicable = false, notFound = false;
    std::string dcode, section, illust, full, marker, name, sectionName, file, number, newNumber;
    int qty = 0, ratio = 1;
  };
  // sectionLevel is true for pictures taken from BTCESES and false for those from BTCEILB. applies
  // is only read for the BTCEILB pictures.
  struct Picture {
    std::string file;
    bool sectionLevel = true, applies = false;
    std::string illust, name;
  };
  struct Section {
    bool applies = false;
    std::string name;
    std::vector<Picture> pictures;
  };
  struct ColourRow {
    std::string suffix, from, to, base, colour, interior;
  };
  struct Conversion {
    std::string number, display, kind;
  };
  struct Chain {
    std::string last;
    int ratio = 1;
  };
  // One run of consecutive BTCENTX rows with equal section, D-code, part, quantity key and
  // quantity. g becomes true once any row of the run applies to the vehicle.
  struct Group {
    std::string section, dcode, part, qtyKey;
    int qty = 0;
    bool g = false;
    std::string kind, colourFlag, base;
  };

  // A vehicle without model codes accepts every row. Otherwise a non-empty line-off date must lie
  // in [column 1, column 2), so a row running from 2020-01 to 2021-01 excludes a date of 2021-01.
  // Then the trimmed column 3 and columns 4 to 6 go to IsApplicable.
  bool Applies(const Stmt& s) const {
    if (top_.Vehicle().ModelCodes().empty()) return true;
    const std::string& date = top_.Vehicle().Job().LineOffDate;
    if (!date.empty() && !(s.Text(1) <= date && date < s.Text(2))) return false;
    return top_.Vehicle().IsApplicable(Trim(s.Text(3)), s.Text(4), s.Int(5), s.Int(6));
  }

  // Sections are cached by number. SectionOf returns a reference into a std::map, which stays
  // valid when later sections are inserted; Code relies on this by keeping a pointer.
  const Section& SectionOf(const std::string& number) {
    if (const auto it = sections_.find(number); it != sections_.end()) return it->second;
    const bool narrowing = top_.Vehicle().Job().Identified;
    const std::string& lang = top_.Vehicle().Job().Language;
    Section s;
    snm_.Bind({lang, number});
    if (snm_.Step()) s.name = snm_.Text(0);
    const auto listed = [&](const std::string& f) {
      return std::any_of(s.pictures.begin(), s.pictures.end(), [&](const Picture& p) { return p.file == f; });
    };
    // Every BTCESES row is tested so that s.applies records whether any row applies. Its picture
    // is kept only if it applies or narrowing is off, and each file is kept once.
    ses_.Bind({number});
    while (ses_.Step()) {
      const bool a = Applies(ses_);
      s.applies = s.applies || a;
      const std::string file = ses_.Text(0);
      if ((a || !narrowing) && !file.empty() && !listed(file)) s.pictures.push_back({file, true, false, {}, {}});
    }
    bool cleared = false;
    std::string no, file, name;
    // BTCEILB rows are grouped by illustration number (column 7). In each group the first applying
    // row supplies the file and name; if no row applies, the group's first row supplies them.
    bool applies = false, open = false;
    const auto add = [&] {
      if (!open || !(applies || !narrowing) || file.empty()) return;
      // The first illustration group that qualifies drops the pictures taken from BTCESES, so
      // illustration-level pictures replace section-level ones rather than adding to them.
      if (!cleared) s.pictures.clear();
      cleared = true;
      if (!listed(file)) s.pictures.push_back({file, false, applies, no, name});
    };
    ilb_.Bind({lang, number});
    while (ilb_.Step()) {
      if (open && ilb_.Text(7) != no) {
        add();
        open = false;
      }
      if (!open) {
        open = true;
        no = ilb_.Text(7);
        file = ilb_.Text(0);
        name = ilb_.Text(8);
        applies = false;
      }
      if (!applies && Applies(ilb_)) {
        applies = true;
        file = ilb_.Text(0);
        name = ilb_.Text(8);
      }
    }
    // Flushes the last illustration group, which no change of number closes.
    add();
    return sections_.emplace(number, std::move(s)).first->second;
  }

  // A group without a kind is shown on every picture. Otherwise the picture's callouts must name
  // its D-code under key "1", or its part under key "2" unless the kind is "0". Callouts are
  // cached per file.
  bool CalledOut(const std::string& file, const Group& g) {
    if (g.kind.empty()) return true;
    auto it = callouts_.find(file);
    if (it == callouts_.end()) {
      std::set<std::pair<std::string, std::string>> keys;
      chr_.Bind({file});
      while (chr_.Step()) keys.emplace(chr_.Text(0), chr_.Text(1));
      it = callouts_.emplace(file, std::move(keys)).first;
    }
    return (g.kind != "0" && it->second.count({"2", g.part})) || it->second.count({"1", g.dcode});
  }

  // Caches the name even when no row exists, so a missing name becomes an empty string and is not
  // read again.
  const std::string& Name(const std::string& dcode) {
    if (const auto it = names_.find(dcode); it != names_.end()) return it->second;
    pnm_.Bind({top_.Vehicle().Job().Language, dcode});
    return names_.emplace(dcode, pnm_.Step() ? pnm_.Text(0) : std::string()).first->second;
  }

  // BTCENTX rows arrive in key order, so each group is contiguous: a change of key emits the
  // previous group. Under narrowing a group is emitted only if its section applies and g is set.
  void Code(int position, const std::string& code) {
    const std::size_t before = lines_.size();
    const bool narrowing = top_.Vehicle().Job().Identified;
    const bool vehicle = !top_.Vehicle().ModelCodes().empty();
    const Section* section = nullptr;
    std::optional<Group> group;
    const auto emitGroup = [&] {
      if (group && (!narrowing || (section->applies && group->g))) Emit(position, *group, *section);
    };
    ntx_.Bind({code});
    while (ntx_.Step()) {
      const std::string sec = ntx_.Text(0), dcode = ntx_.Text(1), part = ntx_.Text(2), qtyKey = ntx_.Text(3);
      const int qty = ntx_.Int(4);
      if (!(group && sec == group->section && dcode == group->dcode && part == group->part && qtyKey == group->qtyKey &&
            qty == group->qty)) {
        emitGroup();
        // The section is looked up only when the section number changes. The pointer stays valid
        // because sections_ is a std::map.
        if (!section || sec != group->section) section = &SectionOf(sec);
        group = Group{sec, dcode, part, qtyKey, qty, false, {}, {}, {}};
      }
      // After g is set, or when narrowing excludes the whole section, the rest of the group's rows
      // are not examined.
      if ((narrowing && !section->applies) || group->g) continue;
      group->colourFlag = ntx_.Text(5);
      group->base = ntx_.Text(6);
      group->kind = ntx_.Text(7);
      // Without a vehicle the first row that gets this far applies.
      if (!vehicle) {
        group->g = true;
        continue;
      }
      const std::string base = Trim(group->base);
      bool held = base.empty();
      // The base code counts as held when it is empty or equals the trimmed first code of any
      // option set of the vehicle.
      for (const CodeSet& s : top_.Vehicle().OptionSets()) held = held || (!s.empty() && Trim(s.front()) == base);
      if (!held) continue;
      const std::string& date = top_.Vehicle().Job().LineOffDate;
      if (!date.empty() && !(ntx_.Text(8) <= date && date < ntx_.Text(9))) continue;
      group->g = top_.Vehicle().IsApplicable(base, ntx_.Text(10), ntx_.Int(11), ntx_.Int(12));
    }
    emitGroup();
    // A code that produced no line still gets one not-found line, so every position shows up in
    // the Outcome.
    if (lines_.size() == before) {
      Line nf;
      nf.position = position;
      nf.notFound = true;
      nf.dcode = code;
      lines_.push_back(std::move(nf));
    }
  }

  void Emit(int position, const Group& g, const Section& s) {
    const bool narrowing = top_.Vehicle().Job().Identified;
    const TJobRec& job = top_.Vehicle().Job();
    for (const Picture& p : s.pictures) {
      if (!CalledOut(p.file, g)) continue;
      // flag needs the section and the group to apply, and for an illustration-level picture the
      // picture's own applies as well.
      const bool flag = s.applies && g.g && (p.sectionLevel ? s.applies : p.applies);
      if (g.colourFlag != "1") {
        Part(position, g, s, p, flag, {});
        continue;
      }
      // Colour rows are cached per section, D-code and part. Each listed variant yields a line
      // whose part suffix is taken from the variant's first row (v.Begin). Under narrowing,
      // variants that do not match the vehicle's date and colours are skipped.
      const auto key = std::make_tuple(g.section, g.dcode, g.part);
      auto it = colours_.find(key);
      if (it == colours_.end()) {
        std::vector<ColourRow> rows;
        clr_.Bind({g.section, g.dcode, g.part});
        while (clr_.Step())
          rows.push_back({clr_.Text(0), clr_.Text(1), clr_.Text(2), clr_.Text(3), clr_.Text(4), clr_.Text(5)});
        it = colours_.emplace(key, std::move(rows)).first;
      }
      for (const TColourVariant& v :
           ColourVariants(it->second, true, g.base, {job.LineOffDate, job.IntColour, job.ExtColour})) {
        if (!v.Listed || (narrowing && !v.Match)) continue;
        Part(position, g, s, p, flag && v.Match, it->second[v.Begin].suffix);
      }
    }
  }

  void Part(int position, const Group& g, const Section& s, const Picture& p, bool flag, const std::string& suffix) {
    // Conversions are cached by full number and always looked up with country "JP".
    const std::string full = FullPartNumber(g.part, suffix);
    auto conv = conversions_.find(full);
    if (conv == conversions_.end()) {
      std::vector<Conversion> rows;
      pcr_.Bind({"JP", top_.Vehicle().Job().Language, full});
      while (pcr_.Step()) rows.push_back({pcr_.Text(0), pcr_.Text(1), pcr_.Text(2)});
      conv = conversions_.emplace(full, std::move(rows)).first;
    }
    const std::vector<Conversion>& c = conv->second;
    Line base;
    base.position = position;
    base.applicable = flag;
    base.dcode = g.dcode;
    base.section = g.section;
    base.sectionName = s.name;
    base.illust = p.illust;
    base.file = p.file;
    base.name = Name(g.dcode);
    base.full = full;
    base.qty = g.qty;
    std::string marker, number = full;
    if (!c.empty()) {
      // When the first conversion's display flag is "1", a line with the unconverted number comes
      // first. Every converted line takes the first conversion's kind as its marker.
      if (c.front().display == "1") {
        lines_.push_back(base);
        lines_.back().number = full;
      }
      marker = c.front().kind;
      number = c.front().number;
    } else if (!full.empty() && full.front() == '#') {
      return;
    }
    // Emits one line per conversion, or a single line for the number itself when there is none.
    // Each line is marked "S" when its supersession chain ends at another number.
    for (std::size_t next = 0;;) {
      Line l = base;
      l.marker = marker;
      l.number = number;
      const Chain& chain = ChainOf(number);
      l.ratio = chain.ratio;
      if (chain.last != number) {
        l.marker = "S";
        l.newNumber = chain.last;
      }
      lines_.push_back(std::move(l));
      if (c.empty() || ++next >= c.size()) break;
      number = c[next].number;
    }
  }

  const Chain& ChainOf(const std::string& number) {
    if (const auto it = chains_.find(number); it != chains_.end()) return it->second;
    Chain c{number, 1};
    for (int i = 0; i < 36; ++i) {
      his_.Bind({c.last});
      if (!his_.Step()) break;
      const std::string type = his_.Text(2);
      if (his_.Text(3) == "1" || !(type == "A" || type == "AN" || type == "L" || type == "I" || type == "J")) break;
      if (type == "I" || type == "J") break;
      c.ratio = his_.Int(1);
      c.last = his_.Text(0);
    }
    return chains_.emplace(number, c).first->second;
  }

  const TDataTop& top_;
  fs::path cat_, root_, local_;
  Stmt ntx_, ses_, ilb_, snm_, clr_, chr_, pnm_, pcr_, his_;
  std::vector<Line> lines_;
  std::map<std::string, Section> sections_;
  std::map<std::string, std::set<std::pair<std::string, std::string>>> callouts_;
  std::map<std::string, std::string> names_;
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<ColourRow>> colours_;
  std::map<std::string, std::vector<Conversion>> conversions_;
  std::map<std::string, Chain> chains_;
};

// Both ways, run once and compared before any timing.
struct Both {
  // raw is declared after viewer so that viewer.top exists when raw is initialised from it.
  Viewer viewer;
  RawDCodes raw{*viewer.top};
  Both() {
    const Outcome a = viewer.Search(), b = raw.Search(viewer.codes);
    std::cerr << kProgram << ": " << viewer.codes.size() << " D-codes from " << viewer.codes.front() << " to "
              << viewer.codes.back() << ": " << a << "\n";
    if (!(a == b)) {
      std::cerr << kProgram << ": the raw reads differ: " << b << "\n";
      std::exit(2);
    }
  }
  // The function-local static runs the comparison on the first benchmark's call and never inside
  // the timed loop.
  static Both& Get() {
    static Both b;
    return b;
  }
};

void BM_DCodes_Tarvo(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  // The Outcome is assigned inside DoNotOptimize so that the search result stays in use.
  for (auto _ : state) benchmark::DoNotOptimize(o = b.viewer.Search());
  state.counters["lines"] = o.lines;
}
BENCHMARK(BM_DCodes_Tarvo)->Unit(benchmark::kMillisecond);

void BM_DCodes_RawSQLite(benchmark::State& state) {
  Both& b = Both::Get();
  Outcome o;
  for (auto _ : state) benchmark::DoNotOptimize(o = b.raw.Search(b.viewer.codes));
  state.counters["lines"] = o.lines;
}
BENCHMARK(BM_DCodes_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
