// The top-screen searches on the bench installation (4 catalogue CDs, 104 catalogues, about 5 M
// part lines), warm, each beside the raw SQLite queries that the same search needs, on the same
// files in the same run.
//
//   BM_AllCatalogues_Tarvo/<cds>   TTopSearches::SearchAllCatalogues for a 10-character number: the
//                                  catalogue folders of the first <cds> CDs, BTCENTX by index
//                                  "XC26APRT" in each, the catalogue register read once
//   BM_AllCatalogues_RawSQLite/<cds>  the same: the folders listed, each BTCENTX.DB opened, one
//                                  statement prepared and stepped, closed; the register read once
//   BM_AllCatalogues_RawSQLiteKept/<cds>  the same with every file kept open and its statement
//                                  prepared before timing (<cds> 8: the first set and a second
//                                  one from mkcd --seed 2, 208 catalogues)
//   BM_PartName_Tarvo / _RawSQLite two words in one catalogue of the first CD, for a vehicle:
//                                  BTCEPNM (LIKE), BTCENTX by D-code, BTCESES, BTCESNM, BTCEILB per
//                                  section, BTCECHR per figure (raw: statements prepared once)
//   BM_DCode_Tarvo / _RawSQLite    a D-code prefix in the same catalogue
//
// Before timing, each search is run both ways and the hits (section, figure, file, applicable)
// compared; the program stops if they differ.
//
// Data: the bench CDs in /tmp/tarvo-bench-cd (or $TARVO_BENCH_CDS), written once with the bench
// scale of mkcd when the folder holds no manifest.json. The installation (settings file, local
// database from the first CD's HDDATA, CD register, DataPaths naming the CD folders) is made in a
// temporary folder for each run and removed at the end.
#include "common/appenv.h"
#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/cataloguesearch.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// Prints the reason after the program name and ends the process with status 2, so a setup failure
// stops the run before any timing. Check uses status 3, which tells a hit mismatch apart from a
// setup failure.
[[noreturn]] void Die(const std::string& why) {
  std::cerr << "bench_search: " << why << "\n";
  std::exit(2);
}

// A missing key or a value that is not a string gives an empty string, which ReadManifest's final
// emptiness check turns into a Die.
std::string Str(const QJsonValue& v) { return v.toString().toStdString(); }

// The viewer gets both words as one text, and the raw side gets them split as "GASKET" and "HEAD",
// so both search for the same pair of substrings.
constexpr const char* kWords = "GASKET HEAD";
// RawCatalogue::DCodePrefix turns this into the half-open key range from "EA10" up to, but not
// including, "EA11".
constexpr const char* kDCodePrefix = "EA10";

// One CD entry of a manifest. The id and folder become a DataPath line of the settings file, and
// kind, number and version become a BTCEVER row. The hddata flag marks a CD whose HDDATA tables
// seed the local database.
struct CdInfo {
  std::string id, folder, kind, number, version;
  bool hddata = false;
};

// A process-wide singleton. Its constructor makes sure the CDs exist, reads the manifests and
// builds the temporary installation, and its destructor removes that installation again.
class BenchSetup {
public:
  // The function-local static is built on the first call from any benchmark or helper. Its
  // destructor also runs on std::exit, so the temporary folder is removed after a Die or Check
  // that happens once setup is complete.
  static BenchSetup& Get() {
    static BenchSetup s;
    return s;
  }

  // installDir is the temporary root. localPath is its EPC/Local folder, which holds the copied
  // and bootstrapped local database.
  fs::path cdRoot, installDir, localPath;
  std::vector<CdInfo> cds;
  // The catalogue CDs of a second set (mkcd --seed 2, in /tmp/tarvo-bench-cd2 or
  // $TARVO_BENCH_CDS2) behind the first set's: the searches over 8 CDs (208 catalogues). Empty
  // when that set is missing.
  std::vector<CdInfo> cds2;
  // Lists the first set, then the second, and returns a copy. A benchmark argument N takes the
  // first N entries, so the second set is only reached once N goes past the first set's size.
  std::vector<CdInfo> AllCds() const {
    std::vector<CdInfo> all = cds;
    all.insert(all.end(), cds2.begin(), cds2.end());
    return all;
  }
  // Taken from the manifest's "allCatalogues" searches whose text is exactly 10 characters long. A
  // later matching entry overwrites an earlier one.
  std::string number;     // 10 characters, listed in every catalogue
  // The catalogue of the first "dcode" search in the manifest; later ones are ignored because it
  // is only set while empty.
  std::string catalogue;  // the first catalogue of the first CD
  // VehicleTop splits this again at the first '-'. For "ABC12-345678" that gives the model part
  // "ABC12" and the serial "345678".
  std::string vin;        // a vehicle of that catalogue: model part "-" serial

  // The error_code overload keeps a failed removal from throwing during exit. installDir stays
  // empty if construction died before mkdtemp succeeded.
  ~BenchSetup() {
    std::error_code ec;
    if (!installDir.empty()) fs::remove_all(installDir, ec);
  }

private:
  // The order matters: the CDs must exist before their manifest is read, and cds must be filled
  // before MakeInstallation copies HDDATA. An empty environment variable counts as unset. Only the
  // first set is ever written; the second is used only when its manifest already exists.
  BenchSetup() {
    const char* env = std::getenv("TARVO_BENCH_CDS");
    cdRoot = env && *env ? fs::path(env) : fs::path("/tmp/tarvo-bench-cd");
    if (!fs::is_regular_file(cdRoot / "manifest.json")) {
      std::cerr << "bench_search: writing the bench CDs to " << cdRoot << " (once; a few minutes) ...\n";
      cdbuilder::Options o;
      o.scale = cdbuilder::Scale::Bench;
      // The callback indents each progress line and sends it to stderr.
      cdbuilder::BuildCds(o, cdRoot, [](const std::string& line) { std::cerr << "  " << line << "\n"; });
    }
    ReadManifest();
    const char* env2 = std::getenv("TARVO_BENCH_CDS2");
    const fs::path root2 = env2 && *env2 ? fs::path(env2) : fs::path("/tmp/tarvo-bench-cd2");
    if (fs::is_regular_file(root2 / "manifest.json")) {
      cds2 = CdsOf(root2, ManifestOf(root2));
      std::cerr << "bench_search: a second set of " << cds2.size() << " catalogue CDs in " << root2 << "\n";
    }
    // Only the first set goes into the CD register and the DataPath lines. The second set is
    // reached only through AllCds, by the benchmarks that fill env.DataPaths themselves or call
    // RawAllCatalogues.
    MakeInstallation();
  }

  // An unreadable file is fatal. Malformed JSON yields an empty object, which later shows up as
  // missing CDs or searches.
  static QJsonObject ManifestOf(const fs::path& root) {
    QFile f(QString::fromStdString((root / "manifest.json").string()));
    if (!f.open(QIODevice::ReadOnly)) Die("cannot read " + (root / "manifest.json").string());
    return QJsonDocument::fromJson(f.readAll()).object();
  }

  // The catalogue CDs of a set, their folders joined to the set's root.
  static std::vector<CdInfo> CdsOf(const fs::path& root, const QJsonObject& m) {
    // Entries with kind "H" are left out, so the result holds only the other kinds. A relative
    // folder is joined to root and normalised, while an absolute one is kept exactly as written.
    std::vector<CdInfo> out;
    for (const QJsonValue& v : m["cds"].toArray()) {
      const QJsonObject c = v.toObject();
      CdInfo cd{Str(c["id"]),      (root / Str(c["folder"])).lexically_normal().string(),
                Str(c["kind"]),    Str(c["number"]),
                Str(c["version"]), c["hddata"].toBool()};
      if (fs::path(Str(c["folder"])).is_absolute()) cd.folder = Str(c["folder"]);
      if (cd.kind != "H") out.push_back(cd);
    }
    return out;
  }

  // Fills cds, number, catalogue and vin from the first set's manifest. All four must be found,
  // because the searches and the raw look-ups all depend on them.
  void ReadManifest() {
    const QJsonObject m = ManifestOf(cdRoot);
    cds = CdsOf(cdRoot, m);
    for (const QJsonValue& v : m["searches"].toArray()) {
      const QJsonObject s = v.toObject();
      if (Str(s["kind"]) == "allCatalogues" && Str(s["text"]).size() == 10) number = Str(s["text"]);
      if (Str(s["kind"]) == "dcode" && catalogue.empty()) catalogue = Str(s["catalogue"]);
    }
    for (const QJsonValue& v : m["vins"].toArray()) {
      const QJsonObject o = v.toObject();
      const QJsonArray cats = o["catalogues"].toArray();
      // Only a vehicle listed in this one catalogue alone and with exactly one record qualifies,
      // and the first such vehicle wins.
      if (vin.empty() && cats.size() == 1 && Str(cats[0]) == catalogue && o["records"].toInt() == 1)
        vin = Str(o["modelPart"]) + "-" + Str(o["serial"]);
    }
    // The message suggests rewriting the CDs, since a manifest without these fields cannot drive
    // the benchmarks.
    if (cds.empty() || number.empty() || catalogue.empty() || vin.empty())
      Die("the manifest names no catalogue CD, no search examples or no VIN (write the CDs again with this mkcd)");
    std::cerr << "bench_search: " << cds.size() << " catalogue CDs; number " << number << ", catalogue " << catalogue
              << ", vehicle " << vin << "\n";
  }

  // Builds windows/TRVEPC.INI, EPC/BIN and EPC/Local under a fresh temporary folder. It then seeds
  // the local database from the first HDDATA-carrying CD, rewrites its CD register and points
  // TARVO_WINDIR at the windows folder.
  void MakeInstallation() {
    std::string tmpl = (fs::temp_directory_path() / "tarvo-bench-search-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the writable buffer in place, so tmpl holds the
    // created path on success.
    if (!::mkdtemp(tmpl.data())) Die("cannot make a temporary folder");
    installDir = tmpl;
    const fs::path windows = installDir / "windows", epc = installDir / "EPC";
    localPath = epc / "Local";
    for (const fs::path& p : {windows, epc / "BIN", localPath}) fs::create_directories(p);
    // Picks the first CD in manifest order whose entry has hddata set.
    const CdInfo* first = nullptr;
    for (const CdInfo& cd : cds)
      if (cd.hddata && !first) first = &cd;
    if (!first) Die("no CD carries HDDATA");
    const fs::path hddata = fs::path(first->folder) / "HDDATA";
    // Every .DB file in HDDATA is copied by its table name, which is the file stem, for example
    // "BTCECAT.DB" gives "BTCECAT".
    for (const fs::directory_entry& e : fs::directory_iterator(hddata))
      if (e.is_regular_file() && e.path().extension() == ".DB")
        db::copyTableFile(hddata, e.path().stem().string(), localPath);
    db::bootstrapLocalDatabase(localPath, db::Market::Home);
    {
      // The scoped block closes this database handle before the settings file is written and
      // before any benchmark opens the local database.
      db::Database local("LocalDB", db::Access::ReadWrite);
      if (!local.setPath(localPath)) Die("cannot open " + localPath.string());
      db::Table ver = local.table(db::tbl::BTCEVER);
      // The empty filter removes every row. Then exactly one row per first-set catalogue CD is
      // added, so the register matches the DataPath lines.
      ver.removeWhere({});
      for (const CdInfo& cd : cds)
        ver.append({{db::fld::XC26GHKB, cd.kind}, {db::fld::XC26ECDV, cd.number}, {db::fld::XC26CVER, cd.version}});
    }
    std::ostringstream s;
    s << "[ExecEnv]\nInstallPath=" << epc.string() << "\nLocalPath=" << localPath.string() << "\nRLType=O\n";
    int n = 0;
    // DataPath keys are numbered from 1 in cds order, each as "id,folder".
    for (const CdInfo& cd : cds) s << "DataPath" << ++n << "=" << cd.id << "," << cd.folder << "\n";
    s << "[Locale]\nLanguage1=1\nLanguage2=2\nSIMUKE=TJB\n";
    // Binary mode writes the "\n" line ends unchanged. The temporary stream flushes and closes at
    // the end of the statement, before setenv runs.
    std::ofstream(windows / "TRVEPC.INI", std::ios::binary) << s.str();
    ::setenv("TARVO_WINDIR", windows.c_str(), 1);
  }
};

// Get() runs first so that the installation and TARVO_WINDIR exist before TAppEnv is built. Each
// call returns a new, separate TDataTop.
std::unique_ptr<TDataTop> MakeDataTop() {
  BenchSetup::Get();
  auto top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
  top->PrepareDatabase();
  return top;
}

// The data module with the bench vehicle loaded (its catalogue open).
TDataTop& VehicleTop() {
  // Built once on first use: a fresh data module whose vehicle is resolved from the manifest VIN.
  // Both input fields are marked as modified. A VIN that does not resolve is fatal, because the
  // part-name and D-code checks need an open catalogue.
  static std::unique_ptr<TDataTop> top = [] {
    auto t = MakeDataTop();
    const std::string& vin = BenchSetup::Get().vin;
    TVehicleInput in;
    in.Vds = vin.substr(0, vin.find('-'));
    in.Serial = vin.substr(vin.find('-') + 1);
    in.VdsModified = in.SerialModified = true;
    if (!t->ResolveVehicle(in, false)) Die("cannot resolve " + vin);
    return t;
  }();
  return *top;
}

using Brief = std::vector<std::string>;
// Builds "section/figure file +" or "... -" per hit, in hit order, so Check compares order as well
// as content. An empty Figure gives "section/ file", the form AddSectionHits writes for a section
// without figures.
Brief BriefOf(const std::vector<THitListRec>& hits) {
  Brief b;
  for (const THitListRec& h : hits)
    b.push_back(h.Section + "/" + h.Figure + " " + h.File + (h.Applicable ? " +" : " -"));
  return b;
}

// ---------------------------------------------------------------------------------------------
// Raw SQLite

sqlite3* OpenRead(const fs::path& file) {
  // Opens the file read-only. On failure the handle that sqlite3_open_v2 may still have allocated
  // is closed, and the caller receives nullptr.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// Owns one prepared statement and finalises it on destruction, which is why copying is deleted. A
// prepare error is fatal, with the SQL shown.
struct Stmt {
  sqlite3_stmt* st = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
      Die(std::string("prepare: ") + sqlite3_errmsg(db) + " in " + sql);
  }
  ~Stmt() { sqlite3_finalize(st); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  // Clears both the scan position and the old bindings, so every reuse starts with fresh
  // parameters.
  void Reset() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  void Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as "%" + w1 + "%" can be
    // bound safely.
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  // Both SQLITE_DONE and any error end a stepping loop without distinction.
  bool Step() { return sqlite3_step(st) == SQLITE_ROW; }
  // A NULL column reads as an empty string.
  std::string Text(int i) const {
    const auto* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  int Int(int i) const { return sqlite3_column_int(st, i); }
};

// The catalogue register: (catalogue, language) -> records (car name, model year, period, VIN).
using Register = std::map<std::pair<std::string, std::string>, std::vector<std::array<std::string, 4>>>;

// kept: the file and its statement stay open from one search to the next.
Register ReadRegister(const fs::path& local, bool kept = false) {
  // The ORDER BY fixes the order of the records within each (catalogue, language) entry.
  static constexpr const char* kSql =
      "SELECT XC26GPCG, XC26ALAA, XC26CRNM, XC26CYYF, XC26CYMF, VIN FROM BTCECAT "
      "ORDER BY XC26GPCG, XC26ALAA, XC26RLKB, XC26GHKB, XC26ECDV, rowid";
  Register r;
  const auto read = [&r](Stmt& s) {
    while (s.Step()) r[{s.Text(0), s.Text(1)}].push_back({s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  };
  // In kept mode the connection and statement are static and prepared on the first kept call. They
  // are reset before reading and again after, so the statement is not left mid-scan between
  // searches.
  if (kept) {
    static sqlite3* db = OpenRead(local / "BTCECAT.DB");
    static Stmt s(db, kSql);
    s.Reset();
    read(s);
    s.Reset();
    return r;
  }
  // The inner scope finalises the statement before the connection is closed.
  sqlite3* db = OpenRead(local / "BTCECAT.DB");
  if (!db) Die("cannot open BTCECAT");
  {
    Stmt s(db, kSql);
    read(s);
  }
  sqlite3_close_v2(db);
  return r;
}

// The look-up of one catalogue: whether its BTCENTX lists the number's first 10 characters.
constexpr const char* kListsPartSql =
    "SELECT XC26APRT FROM BTCENTX INDEXED BY XC26APRT WHERE XC26APRT >= ? AND XC26APRT < ? LIMIT 1";

// Every catalogue's BTCENTX.DB opened and its statement prepared once, and the catalogue
// register's: the baseline with every file kept open.
class KeptFiles {
public:
  // A singleton for the same reason as BenchSetup. Its destructor finalises and closes every
  // cached file at exit.
  static KeptFiles& Get() {
    static KeptFiles k;
    return k;
  }
  ~KeptFiles() {
    for (auto& [folder, f] : files_) {
      sqlite3_finalize(f.second);
      sqlite3_close_v2(f.first);
    }
  }
  // The statement of a catalogue folder, reset; nullptr when it has no BTCENTX.
  sqlite3_stmt* ListsPart(const fs::path& folder) {
    // On the first request for a folder, its file is opened and the statement prepared with
    // SQLITE_PREPARE_PERSISTENT. A folder without a readable BTCENTX.DB is stored as a pair of
    // null pointers, so later calls return nullptr without trying again.
    auto it = files_.find(folder.string());
    if (it == files_.end()) {
      sqlite3* db = OpenRead(folder / "BTCENTX.DB");
      sqlite3_stmt* st = nullptr;
      if (db && sqlite3_prepare_v3(db, kListsPartSql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        Die("prepare: " + std::string(sqlite3_errmsg(db)));
      it = files_.emplace(folder.string(), std::pair{db, st}).first;
    }
    if (it->second.second) sqlite3_reset(it->second.second);
    return it->second.second;
  }

private:
  // Keyed by the folder path string; each value holds the connection and its one prepared
  // statement.
  std::map<std::string, std::pair<sqlite3*, sqlite3_stmt*>> files_;
};

// The catalogues of the first `cdCount` CDs (of both sets) that list the number (10 characters
// or fewer). kept: every file kept open (KeptFiles), else each opened and closed.
int RawAllCatalogues(const std::string& number, std::size_t cdCount, bool kept = false) {
  // Copied from AllCds on the first call and reused afterwards.
  const BenchSetup& b = BenchSetup::Get();
  static const std::vector<CdInfo> all = b.AllCds();
  std::optional<Register> reg;
  // Turns the number into a prefix range over the index. For example, "1234567890" gives the range
  // from "1234567890" up to "1234567891", which matches every key starting with those 10
  // characters, and LIMIT 1 stops at the first match. The number must not be empty.
  const std::string from = number.substr(0, 10);
  std::string to = from;
  to.back() = static_cast<char>(to.back() + 1);
  int hits = 0;
  for (std::size_t c = 0; c < cdCount && c < all.size(); ++c) {
    std::vector<fs::path> folders;
    // Every subfolder of a CD except these four names is treated as a catalogue folder.
    for (const fs::directory_entry& e : fs::directory_iterator(all[c].folder)) {
      const std::string n = e.path().filename().string();
      if (e.is_directory() && n != "TRVEPC" && n != "HDDATA" && n != "image" && n != "bulletin")
        folders.push_back(e.path());
    }
    // directory_iterator gives no fixed order, so the folders are sorted to keep the visiting
    // order the same from run to run.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& f : folders) {
      bool found = false;
      if (kept) {
        sqlite3_stmt* st = KeptFiles::Get().ListsPart(f);
        if (!st) continue;
        sqlite3_bind_text(st, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_reset(st);
      } else {
        sqlite3* db = OpenRead(f / "BTCENTX.DB");
        if (!db) continue;
        {
          Stmt s(db, kListsPartSql);
          s.Bind(1, from);
          s.Bind(2, to);
          found = s.Step();
        }
        sqlite3_close_v2(db);
      }
      if (!found) continue;
      // The register is read at most once per call, and only once some catalogue has matched.
      if (!reg) reg = ReadRegister(b.localPath, kept);
      // The register key is the folder name with each '_' replaced by a space.
      std::string catalogNo = f.filename().string();
      std::replace(catalogNo.begin(), catalogNo.end(), '_', ' ');
      // Language "1" is tried first and "2" only if "1" has no entry. The count adds the register
      // records of the first language found, which is the figure compared with
      // SearchAllCatalogues' Hits.size().
      for (const char* lang : {"1", "2"}) {
        const auto it = reg->find({catalogNo, lang});
        if (it == reg->end()) continue;
        hits += static_cast<int>(it->second.size());
        break;
      }
    }
  }
  return hits;
}

// The part-name and D-code searches of one catalogue with the same look-ups, statements prepared
// once, and the same caches per search.
class RawCatalogue {
public:
  // The catalogue's tables come from its own folder, while BTCEPNM and BTCECHR come from the CD
  // folder. All six must open, or the run stops.
  RawCatalogue(const fs::path& cd, const fs::path& catalogue, const TDataTop& top)
      : top_(top),
        ntx_(OpenRead(catalogue / "BTCENTX.DB")),
        ses_(OpenRead(catalogue / "BTCESES.DB")),
        snm_(OpenRead(catalogue / "BTCESNM.DB")),
        ilb_(OpenRead(catalogue / "BTCEILB.DB")),
        pnm_(OpenRead(cd / "BTCEPNM.DB")),
        chr_(OpenRead(cd / "BTCECHR.DB")) {
    for (sqlite3* d : {ntx_, ses_, snm_, ilb_, pnm_, chr_})
      if (!d) Die("cannot open a table of " + catalogue.string());
    sqlite3_exec(pnm_, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    names_ = std::make_unique<Stmt>(pnm_,
                                    "SELECT XC20DCOD, XC26PRNM FROM BTCEPNM WHERE XC26ALAA = ? AND XC26PRNM LIKE ? "
                                    "ESCAPE '\\' AND XC26PRNM LIKE ? ESCAPE '\\' ORDER BY XC20DCOD");
    name_ = std::make_unique<Stmt>(pnm_, "SELECT XC26PRNM FROM BTCEPNM WHERE XC26ALAA = ? AND XC20DCOD = ? LIMIT 1");
    // linesOf_ and linesFrom_ return the same columns. Groups reads them as section, D-code, from,
    // to, base, table, variations (int 6), options (int 7) and kind (text 8), in Line's field
    // order.
    linesOf_ = std::make_unique<Stmt>(ntx_,
                                      "SELECT XC26PSNO, XC20DCOD, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, "
                                      "XC26SLSU, XC26HPNK FROM BTCENTX INDEXED BY XC20DCOD WHERE XC20DCOD = ? "
                                      "ORDER BY XC20DCOD, XC26PSNO, XC26APRT, rowid");
    linesFrom_ = std::make_unique<Stmt>(ntx_,
                                        "SELECT XC26PSNO, XC20DCOD, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, "
                                        "XC26SLSU, XC26HPNK FROM BTCENTX INDEXED BY XC20DCOD WHERE XC20DCOD >= ? AND "
                                        "XC20DCOD < ? ORDER BY XC20DCOD, XC26PSNO, XC26APRT, rowid");
    pages_ = std::make_unique<Stmt>(ses_,
                                    "SELECT XC26ILFL, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, XC26SLSU "
                                    "FROM BTCESES WHERE XC26PSNO = ? ORDER BY XC26PSNO, XC26ESQ3, rowid");
    sectionName_ = std::make_unique<Stmt>(snm_,
                                          "SELECT XC26ESEN FROM BTCESNM INDEXED BY SECTION WHERE XC26ALAA = ? AND "
                                          "XC26PSNO = ? LIMIT 1");
    figures_ = std::make_unique<Stmt>(ilb_,
                                      "SELECT PCGIDINO, XC26ILFL, XC26ECSD, XC26ECED, XC26SYCD, XC26TKT1, XC26SKSU, "
                                      "XC26SLSU, XC26IDNM FROM BTCEILB INDEXED BY SECTION WHERE XC26ALAA = ? AND "
                                      "XC26PSNO = ? ORDER BY XC26ALAA, XC26PSNO, XC26ESQ3, rowid");
    label_ = std::make_unique<Stmt>(chr_,
                                    "SELECT 1 FROM BTCECHR INDEXED BY FLCHR WHERE XC26ILFL = ? AND XC26ECHK = ? AND "
                                    "XC26ECHR = ? LIMIT 1");
  }
  // All statements are finalised before their connections are closed, because the raw connection
  // pointers are not closed by any member destructor.
  ~RawCatalogue() {
    names_.reset();
    name_.reset();
    linesOf_.reset();
    linesFrom_.reset();
    pages_.reset();
    sectionName_.reset();
    figures_.reset();
    label_.reset();
    for (sqlite3* d : {ntx_, ses_, snm_, ilb_, pnm_, chr_}) sqlite3_close_v2(d);
  }

  // Collects every matching (D-code, name) pair first, then groups each D-code's lines. The hits
  // add up in hits_ across D-codes, and Begin clears them for each new search.
  Brief PartName(const std::string& w1, const std::string& w2) {
    Begin();
    names_->Reset();
    names_->Bind(1, Language());
    names_->Bind(2, "%" + w1 + "%");
    names_->Bind(3, "%" + w2 + "%");
    std::vector<std::pair<std::string, std::string>> found;
    while (names_->Step()) found.emplace_back(names_->Text(0), names_->Text(1));
    for (const auto& [dcode, name] : found) {
      linesOf_->Reset();
      linesOf_->Bind(1, dcode);
      Groups(*linesOf_, false);
    }
    return hits_;
  }

  // A prefix "EA10" gives the range from "EA10" up to "EA11". The prefix must not be empty.
  Brief DCodePrefix(const std::string& prefix) {
    Begin();
    std::string to = prefix;
    to.back() = static_cast<char>(to.back() + 1);
    linesFrom_->Reset();
    linesFrom_->Bind(1, prefix);
    linesFrom_->Bind(2, to);
    Groups(*linesFrom_, true);
    return hits_;
  }

private:
  struct Line {
    std::string section, dcode, from, to, base, table, kind;
    int variations, options;
  };
  struct Figure {
    std::string number, file, from, to, base, table;
    int variations, options;
  };
  struct Section {
    std::string name;
    std::vector<Figure> figures;
  };

  const std::string& Language() const { return top_.Vehicle().Job().Language; }
  bool Identified() const { return top_.Vehicle().Job().Identified; }
  // An empty line-off date passes the date test. Otherwise the date must satisfy from <= date < to
  // in string order. The trimmed base is then checked against the vehicle's option and
  // model-variation sets.
  bool Applies(const std::string& from, const std::string& to, const std::string& base, const std::string& table,
               int mv, int opt) const {
    const std::string& date = top_.Vehicle().Job().LineOffDate;
    return (date.empty() || (from <= date && date < to)) &&
           IsApplicable(Trim(base), table, mv, opt, top_.Vehicle().OptionSets(), top_.Vehicle().ModelVariationSets());
  }

  // Clearing all per-search caches makes every call repeat the same look-ups, timed and untimed
  // alike.
  void Begin() {
    hits_.clear();
    pageCache_.clear();
    sections_.clear();
    labels_.clear();
  }

  // Groups of lines by section (and D-code), each handled like the searches do.
  void Groups(Stmt& s, bool byDCode) {
    std::vector<Line> lines;
    while (s.Step())
      lines.push_back(
          {s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Text(8), s.Int(6), s.Int(7)});
    std::map<std::string, std::string> names;
    for (std::size_t i = 0; i < lines.size();) {
      std::size_t end = i + 1;
      while (end < lines.size() && lines[end].section == lines[i].section && lines[end].dcode == lines[i].dcode) ++end;
      const Line& last = lines[end - 1];
      const auto [pageApplies, pageFile] = Page(last.section);
      bool applies = !Identified();
      if (!applies && pageApplies)
        for (std::size_t k = i; k < end && !applies; ++k)
          applies =
              Applies(lines[k].from, lines[k].to, lines[k].base, lines[k].table, lines[k].variations, lines[k].options);
      // The D-code search makes one name look-up per distinct D-code within this call.
      if (byDCode && !names.count(last.dcode)) {
        name_->Reset();
        name_->Bind(1, Language());
        name_->Bind(2, last.dcode);
        names[last.dcode] = name_->Step() ? name_->Text(0) : "";
      }
      AddSectionHits(applies, pageFile, last.section, last.dcode, last.kind);
      i = end;
    }
  }

  // The result is cached per section for one search. The file of the first applicable page row is
  // returned with true. If none applies, the file of the last row is returned with false, and with
  // no rows the result is {false, ""}.
  std::pair<bool, std::string> Page(const std::string& section) {
    if (const auto it = pageCache_.find(section); it != pageCache_.end()) return it->second;
    pages_->Reset();
    pages_->Bind(1, section);
    std::pair<bool, std::string> page{false, ""};
    while (pages_->Step()) {
      page.second = pages_->Text(0);
      if (!Identified() ||
          Applies(pages_->Text(1), pages_->Text(2), pages_->Text(3), pages_->Text(4), pages_->Int(5), pages_->Int(6))) {
        page.first = true;
        break;
      }
    }
    return pageCache_[section] = page;
  }

  // An empty text gives false without any query. Results are cached on (file, kind, text) for one
  // search.
  bool Labelled(const std::string& file, const char* kind, const std::string& text) {
    if (text.empty()) return false;
    const auto key = std::make_tuple(file, std::string(kind), text);
    if (const auto it = labels_.find(key); it != labels_.end()) return it->second;
    label_->Reset();
    label_->Bind(1, file);
    label_->Bind(2, kind);
    label_->Bind(3, text);
    return labels_[key] = label_->Step();
  }

  // Loads each section's name and figure rows once per search. Each hit is marked "+" only when
  // both the part and the figure apply.
  void AddSectionHits(bool partApplies, const std::string& pageFile, const std::string& section,
                      const std::string& dcode, const std::string& kind) {
    auto it = sections_.find(section);
    if (it == sections_.end()) {
      Section data;
      sectionName_->Reset();
      sectionName_->Bind(1, Language());
      sectionName_->Bind(2, section);
      if (sectionName_->Step()) data.name = sectionName_->Text(0);
      figures_->Reset();
      figures_->Bind(1, Language());
      figures_->Bind(2, section);
      while (figures_->Step())
        data.figures.push_back({figures_->Text(0), figures_->Text(1), figures_->Text(2), figures_->Text(3),
                                figures_->Text(4), figures_->Text(5), figures_->Int(6), figures_->Int(7)});
      it = sections_.emplace(section, std::move(data)).first;
    }
    // A line with an empty kind always shows. Otherwise it shows only where BTCECHR lists a label
    // of kind "1" for the D-code in that file.
    const auto shows = [&](const std::string& file) { return kind.empty() || Labelled(file, "1", dcode); };
    const std::vector<Figure>& f = it->second.figures;
    // A section without figures gives at most one hit, named by the page file.
    if (f.empty()) {
      if (shows(pageFile)) hits_.push_back(section + "/ " + pageFile + (partApplies ? " +" : " -"));
      return;
    }
    // Consecutive rows with the same figure number count as one figure, which takes the first
    // row's file. For an identified vehicle the figure is applicable only if the part applies and
    // any of its rows does.
    for (std::size_t i = 0; i < f.size();) {
      std::size_t end = i + 1;
      while (end < f.size() && f[end].number == f[i].number) ++end;
      if (shows(f[i].file)) {
        bool applicable = true;
        if (Identified()) {
          applicable = false;
          if (partApplies)
            for (std::size_t k = i; k < end && !applicable; ++k)
              applicable = Applies(f[k].from, f[k].to, f[k].base, f[k].table, f[k].variations, f[k].options);
        }
        hits_.push_back(section + "/" + f[i].number + " " + f[i].file + (partApplies && applicable ? " +" : " -"));
      }
      i = end;
    }
  }

  // This reference must outlive the object. Raw's static is built inside VehicleTop's first use,
  // so it is destroyed before that static is.
  const TDataTop& top_;
  sqlite3 *ntx_, *ses_, *snm_, *ilb_, *pnm_, *chr_;
  std::unique_ptr<Stmt> names_, name_, linesOf_, linesFrom_, pages_, sectionName_, figures_, label_;
  Brief hits_;
  // This and the next two maps are the per-search caches that Begin clears: the page per section,
  // the loaded sections, and the label look-ups.
  std::map<std::string, std::pair<bool, std::string>> pageCache_;
  std::map<std::string, Section> sections_;
  std::map<std::tuple<std::string, std::string, std::string>, bool> labels_;
};

// The first use resolves the bench vehicle through VehicleTop and opens that vehicle's catalogue
// and CD folders. The lambda's prvalue initialises the static directly, because the class has no
// usable copy or move constructor.
RawCatalogue& Raw() {
  static RawCatalogue raw = [] {
    TDataTop& top = VehicleTop();
    return RawCatalogue(top.Connections().CdFolder(), top.Connections().CatalogDB().folder(), top);
  }();
  return raw;
}

// Passes only when both lists are equal and non-empty. Otherwise the lists are printed side by
// side, with "-" for missing rows, and the process exits with status 3.
void Check(const char* what, const Brief& ours, const Brief& raw) {
  if (ours == raw && !ours.empty()) return;
  std::cerr << "bench_search: " << what << " differs: ours " << ours.size() << " hits, raw " << raw.size() << "\n";
  for (std::size_t i = 0; i < std::max(ours.size(), raw.size()); ++i)
    std::cerr << "  " << (i < ours.size() ? ours[i] : "-") << " | " << (i < raw.size() ? raw[i] : "-") << "\n";
  std::exit(3);
}

// ---------------------------------------------------------------------------------------------

void BM_AllCatalogues_Tarvo(benchmark::State& state) {
  // Get() comes before TAppEnv so that TARVO_WINDIR is already set.
  const BenchSetup& b = BenchSetup::Get();
  TAppEnv env(AppProgram::Viewer);
  const std::size_t cds = static_cast<std::size_t>(state.range(0));
  // An argument of 8 is skipped when the second set was not found.
  if (cds > b.AllCds().size()) {
    state.SkipWithError("no second set of bench CDs (mkcd --seed 2 --out /tmp/tarvo-bench-cd2)");
    return;
  }
  // Replaces the configured data paths with the first cds entries of AllCds, which lets one
  // installation serve every argument.
  env.DataPaths.clear();
  for (const CdInfo& cd : b.AllCds())
    if (env.DataPaths.size() < cds) env.DataPaths.push_back({cd.id, cd.folder});
  db::Database local("LocalDB", db::Access::ReadWrite);
  local.setPath(b.localPath);
  const int expected = RawAllCatalogues(b.number, env.DataPaths.size());
  int hits = 0, catalogues = 0;
  // The callback only records the catalogue total from the progress and returns true.
  const auto count = [&](const TCatalogueSearchProgress& p) {
    catalogues = p.CataloguesTotal;
    return true;
  };
  // One untimed run is checked against the raw count first. Zero hits is also fatal, because an
  // empty result would prove nothing.
  hits = static_cast<int>(SearchAllCatalogues(env, local, "BTCECAT_2ND", b.number, count).Hits.size());
  if (hits != expected || hits == 0)
    Die("every catalogue: " + std::to_string(hits) + " hits, raw " + std::to_string(expected));
  for (auto _ : state) {
    const TCatalogueSearchResult r = SearchAllCatalogues(env, local, "BTCECAT_2ND", b.number);
    benchmark::DoNotOptimize(r.Hits.size());
  }
  state.counters["catalogues"] = catalogues;
  state.counters["hits"] = hits;
  // kIsIterationInvariantRate gives catalogues × iterations ÷ seconds, and kInvert flips it to
  // seconds per catalogue. For example, 104 catalogues at 52 ms per iteration gives 2000 per
  // second, shown as 0.5 ms.
  state.counters["per_catalogue"] =
      benchmark::Counter(catalogues, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AllCatalogues_RawSQLite(benchmark::State& state) {
  const BenchSetup& b = BenchSetup::Get();
  const std::size_t cds = static_cast<std::size_t>(state.range(0));
  if (cds > b.AllCds().size()) {
    state.SkipWithError("no second set of bench CDs");
    return;
  }
  // Each iteration opens, prepares and closes every catalogue's file again.
  for (auto _ : state) benchmark::DoNotOptimize(RawAllCatalogues(b.number, cds));
}

// The baseline with every catalogue's file kept open and its statement prepared (opened by a
// search before timing).
void BM_AllCatalogues_RawSQLiteKept(benchmark::State& state) {
  const BenchSetup& b = BenchSetup::Get();
  const std::size_t cds = static_cast<std::size_t>(state.range(0));
  if (cds > b.AllCds().size()) {
    state.SkipWithError("no second set of bench CDs");
    return;
  }
  // The first kept call opens and prepares every file outside the timing, and its count must equal
  // the per-file count.
  if (RawAllCatalogues(b.number, cds, true) != RawAllCatalogues(b.number, cds))
    Die("every catalogue: the kept files find other hits");
  for (auto _ : state) benchmark::DoNotOptimize(RawAllCatalogues(b.number, cds, true));
}

// The facade itself (TDataTop, all CDs, the catalogue hits into the shared list), as the top
// screen calls it.
void BM_AllCatalogues_TarvoDataTop(benchmark::State& state) {
  // Uses its own data module, built from the installation's settings rather than from a benchmark
  // argument.
  auto top = MakeDataTop();
  std::string searched;
  for (auto _ : state)
    benchmark::DoNotOptimize(top->Searches().SearchAllCatalogues(BenchSetup::Get().number, &searched));
  // Read after the timed loop, from the shared list that the last search filled.
  state.counters["hits"] = static_cast<double>(top->HitLists().ModelHits().size());
}

void BM_PartName_Tarvo(benchmark::State& state) {
  TDataTop& top = VehicleTop();
  // One untimed search fills Lists().Hits, which are then compared with the raw look-ups before
  // timing.
  top.Searches().SearchPartName(kWords);
  Check("part name", BriefOf(top.Searches().Lists().Hits), Raw().PartName("GASKET", "HEAD"));
  for (auto _ : state) benchmark::DoNotOptimize(top.Searches().SearchPartName(kWords));
  state.counters["hits"] = static_cast<double>(top.Searches().Lists().Hits.size());
}

void BM_PartName_RawSQLite(benchmark::State& state) {
  // Each call runs Begin, so every iteration repeats all of its look-ups with empty caches.
  for (auto _ : state) benchmark::DoNotOptimize(Raw().PartName("GASKET", "HEAD").size());
}

void BM_DCode_Tarvo(benchmark::State& state) {
  TDataTop& top = VehicleTop();
  top.Searches().SearchDCode(kDCodePrefix);
  Check("D-code", BriefOf(top.Searches().Lists().Hits), Raw().DCodePrefix(kDCodePrefix));
  for (auto _ : state) benchmark::DoNotOptimize(top.Searches().SearchDCode(kDCodePrefix));
  state.counters["hits"] = static_cast<double>(top.Searches().Lists().Hits.size());
}

void BM_DCode_RawSQLite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Raw().DCodePrefix(kDCodePrefix).size());
}

}  // namespace

// The argument: the number of CDs, 26 catalogues each; 8 takes the second set too (208).
BENCHMARK(BM_AllCatalogues_Tarvo)->DenseRange(1, 4)->Arg(8)->Unit(benchmark::kMillisecond);
// Takes the same arguments as BM_AllCatalogues_Tarvo, so the results line up per CD count.
BENCHMARK(BM_AllCatalogues_RawSQLite)->DenseRange(1, 4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCatalogues_RawSQLiteKept)->DenseRange(1, 4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCatalogues_TarvoDataTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartName_Tarvo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartName_RawSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DCode_Tarvo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DCode_RawSQLite)->Unit(benchmark::kMicrosecond);

// The library provides main. The first benchmark to run builds BenchSetup, so the bench CDs may be
// written then.
BENCHMARK_MAIN();
