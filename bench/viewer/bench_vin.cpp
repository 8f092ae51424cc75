// VIN to loaded vehicle codes on a bench-scale installation (4 catalogue CDs, 104 catalogues,
// about 1 M vehicles), warm, beside the same look-ups done with the raw SQLite C API on the same
// files in the same run.
//
//   BM_VinToCodes_Tarvo          TDataTop::ResolveVehicle for a model part and serial: VDS register
//                                BTCEVCT -> OpenCD -> BTCEVCC -> OpenCatalogue -> BTCENVI ->
//                                BTCEMDV / BTCENOS / BTCEKAR (code sets built)
//   BM_VinToCodes_RawSQLite      the same six look-ups and the same code sets, every file opened
//                                once before timing, statements prepared once
//   BM_VinToCodes_RawSQLiteOpen  the same, but the CD's BTCEVCC and the four catalogue files are
//                                opened (and their statements prepared) for every VIN, as a
//                                program that switches catalogue must
//   BM_VinToCodes_TarvoKeptConnections  the look-ups through the table store with one bound
//                                connection per CD and catalogue kept (diagnostic: the store's own
//                                cost without re-binding)
//
// Data: the bench CDs in /tmp/tarvo-bench-cd (or $TARVO_BENCH_CDS), written once with the bench
// scale of mkcd when the folder holds no manifest.json, and reused. The installation (settings
// file, local database from the first CD's HDDATA, CD register, DataPaths naming the CD folders
// directly) is made in a temporary folder for each run and removed at the end.
// The VINs are the manifest's sample VINs that lie in exactly one catalogue with one record; the
// argument of each benchmark takes those of the first N catalogues of the manifest.
#include "common/appenv.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"
#include "viewer/core/vehiclecodes.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::cerr << "bench_vin: " << why << "\n";
  std::exit(2);
}

struct CdInfo {
  std::string id, folder, kind, number, version, month;
  bool hddata = false;
};

struct VinCase {
  std::string key, modelPart, serial, catalogue, cd;
};

// What one resolution yields; used to check that both ways did the same work.
struct Loaded {
  std::string catalogue, model, msc, category;
  std::vector<CodeSet> variations, options;
  bool operator==(const Loaded&) const = default;
};

std::string Str(const QJsonValue& v) { return v.toString().toStdString(); }

class BenchSetup {
public:
  static BenchSetup& Get() {
    static BenchSetup s;
    return s;
  }

  fs::path cdRoot;
  fs::path installDir, windowsDir, localPath;
  std::vector<CdInfo> cds;
  std::vector<VinCase> vins;
  std::map<std::string, fs::path> cdFolders;  // CD id -> folder (the DataPaths)
  std::map<std::string, int> catalogueOrder;  // catalogue -> its place in the manifest

  // The sample VINs of the first `catalogues` catalogues of the manifest that hold any (0: all;
  // they lie in 90 of the 104).
  std::vector<VinCase> VinsOf(int catalogues) const {
    std::set<int> holding;
    for (const VinCase& v : vins)
      if (const auto it = catalogueOrder.find(v.catalogue); it != catalogueOrder.end()) holding.insert(it->second);
    std::set<int> taken;
    for (const int c : holding)
      if (catalogues == 0 || static_cast<int>(taken.size()) < catalogues) taken.insert(c);
    std::vector<VinCase> out;
    for (const VinCase& v : vins) {
      const auto it = catalogueOrder.find(v.catalogue);
      if (it != catalogueOrder.end() && taken.count(it->second)) out.push_back(v);
    }
    if (out.empty()) Die("no sample VIN in the first " + std::to_string(catalogues) + " catalogues");
    return out;
  }

  ~BenchSetup() {
    std::error_code ec;
    if (!installDir.empty()) fs::remove_all(installDir, ec);
  }

private:
  BenchSetup() {
    const char* env = std::getenv("TARVO_BENCH_CDS");
    cdRoot = env && *env ? fs::path(env) : fs::path("/tmp/tarvo-bench-cd");
    EnsureCds();
    ReadManifest();
    MakeInstallation();
  }

  void EnsureCds() {
    if (fs::is_regular_file(cdRoot / "manifest.json")) {
      std::cerr << "bench_vin: using the bench CDs in " << cdRoot << "\n";
      return;
    }
    std::cerr << "bench_vin: writing the bench CDs to " << cdRoot << " (once; a few minutes, about 1 GB) ...\n";
    cdbuilder::Options o;
    o.scale = cdbuilder::Scale::Bench;
    cdbuilder::BuildCds(o, cdRoot, [](const std::string& line) { std::cerr << "  " << line << "\n"; });
  }

  void ReadManifest() {
    QFile f(QString::fromStdString((cdRoot / "manifest.json").string()));
    if (!f.open(QIODevice::ReadOnly)) Die("cannot read " + (cdRoot / "manifest.json").string());
    const QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
    if (Str(m["scale"]) != "bench")
      std::cerr << "bench_vin: warning: " << cdRoot << " holds scale \"" << Str(m["scale"]) << "\", not bench\n";
    for (const QJsonValue& v : m["cds"].toArray()) {
      const QJsonObject c = v.toObject();
      // the manifest names the folders relative to the CD root
      CdInfo cd{Str(c["id"]),        (cdRoot / Str(c["folder"])).lexically_normal().string(),
                Str(c["kind"]),      Str(c["number"]),
                Str(c["version"]),   Str(c["month"]),
                c["hddata"].toBool()};
      if (fs::path(Str(c["folder"])).is_absolute()) cd.folder = Str(c["folder"]);
      if (cd.kind == "H") continue;  // the supersession CD holds no catalogues
      if (!Str(c["side"]).empty() && Str(c["side"]) != "R") continue;
      cdFolders[cd.id] = cd.folder;
      cds.push_back(cd);
    }
    for (const QJsonValue& v : m["vins"].toArray()) {
      const QJsonObject o = v.toObject();
      const QJsonArray cats = o["catalogues"].toArray();
      if (cats.size() != 1 || o["records"].toInt() != 1) continue;
      vins.push_back({Str(o["key"]), Str(o["modelPart"]), Str(o["serial"]), Str(cats[0]), Str(o["cd"])});
    }
    std::int64_t vehicles = 0;
    int catalogues = 0;
    for (const QJsonValue& v : m["catalogues"].toArray()) {
      vehicles += v.toObject()["vehicles"].toInteger();
      catalogueOrder.emplace(Str(v.toObject()["number"]), catalogues);
      ++catalogues;
    }
    if (cds.empty() || vins.empty()) Die("the manifest names no catalogue CD or no usable VIN");
    std::cerr << "bench_vin: " << cds.size() << " catalogue CDs, " << catalogues << " catalogues, " << vehicles
              << " vehicles; " << vins.size() << " sample VINs\n";
  }

  void MakeInstallation() {
    std::string tmpl = (fs::temp_directory_path() / "tarvo-bench-vin-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) Die("cannot make a temporary folder");
    installDir = tmpl;
    windowsDir = installDir / "windows";
    const fs::path epc = installDir / "EPC";
    localPath = epc / "Local";
    for (const fs::path& p : {windowsDir, epc / "BIN", localPath, epc / "Save"}) fs::create_directories(p);
    std::cerr << "bench_vin: installation in " << installDir << "\n";

    // The local database: the registers of the first CD's HDDATA, then what the market adds.
    const CdInfo* first = nullptr;
    for (const CdInfo& cd : cds)
      if (cd.hddata && !first) first = &cd;
    if (!first) Die("no CD carries HDDATA");
    const fs::path hddata = fs::path(first->folder) / "HDDATA";
    for (const fs::directory_entry& e : fs::directory_iterator(hddata)) {
      if (!e.is_regular_file()) continue;
      std::string name = e.path().filename().string();
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name.size() > 3 && name.ends_with(".DB"))
        db::copyTableFile(hddata, name.substr(0, name.size() - 3), localPath);
      else if (name == "BTCEALA.DAT" || name == "BTCEDST.DAT")
        fs::copy_file(e.path(), epc / name, fs::copy_options::overwrite_existing);
    }
    db::bootstrapLocalDatabase(localPath, db::Market::Home);

    // The CD register, as the import writes it for CDs of one steering side.
    {
      db::Database local("LocalDB", db::Access::ReadWrite);
      if (!local.setPath(localPath)) Die("cannot open " + localPath.string());
      db::Transaction tx(local, {"BTCEVER"});
      db::Table ver = tx.table("BTCEVER");
      ver.removeWhere({});
      for (const CdInfo& cd : cds)
        ver.append({{"XC26GHKB", cd.kind}, {"XC26ECDV", cd.number}, {"XC26CVER", cd.version}, {"XC26CDDT", cd.month}});
      tx.commit();
    }

    std::ostringstream s;
    s << "[ExecEnv]\nCS=S\nInstallPath=" << epc.string() << "\nSavePath=" << (epc / "Save").string()
      << "\nLocalPath=" << localPath.string() << "\nBkupFlg=N\nBulletinFlg=N\nRLType=O\nRLKind=R\n";
    int n = 0;
    for (const CdInfo& cd : cds) s << "DataPath" << ++n << "=" << cd.id << "," << cd.folder << "\n";
    s << "\n[Option]\nRenkei=SGL\nHiseibi=Y\nGroup=A\nImportAllCD=N\nVIN_FIELD=\nPaperSize=9\n"
      << "\n[Locale]\nCountry=JP\nLanguage1=1\nLanguage2=2\nSIMUKE=TJB\n"
      << "\n[ExternalData]\nExternal=0\n";
    std::ofstream(windowsDir / "TRVEPC.INI", std::ios::binary) << s.str();
    ::setenv("TARVO_WINDIR", windowsDir.c_str(), 1);
  }
};

// ---------------------------------------------------------------------------------------------
// Our layer

// A data module on the installation, as the viewer prepares it at start-up.
std::unique_ptr<TDataTop> MakeDataTop() {
  BenchSetup::Get();
  auto top = std::make_unique<TDataTop>(std::make_unique<TAppEnv>(AppProgram::Viewer));
  top->PrepareDatabase();
  return top;
}

bool ResolveTarvo(TDataTop& top, const VinCase& v) {
  TVehicleInput in;
  in.Vds = v.modelPart;
  in.Serial = v.serial;
  in.VdsModified = in.SerialModified = true;
  return top.ResolveVehicle(in, false);
}

Loaded LoadedOf(const TDataTop& top) {
  Loaded l;
  l.catalogue = top.Vehicle().Job().CatalogNo;
  l.model = top.Vehicle().ModelCodes().empty() ? "" : top.Vehicle().ModelCodes().front();
  l.msc = top.Vehicle().MscCodes().empty() ? "" : top.Vehicle().MscCodes().front();
  l.category = top.Vehicle().Job().Category;
  l.variations = top.Vehicle().ModelVariationSets();
  l.options = top.Vehicle().OptionSets();
  return l;
}

// ---------------------------------------------------------------------------------------------
// Raw SQLite

std::string ColText(sqlite3_stmt* st, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return p ? p : "";
}

void Bind(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

struct Stmt {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  Stmt() = default;
  Stmt(const fs::path& folder, const std::string& table, const std::string& sql) {
    const fs::path file = folder / (table + ".DB");
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      Die("cannot open " + file.string());
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      Die(file.string() + ": " + sqlite3_errmsg(db));
  }
  Stmt(Stmt&& o) noexcept : db(o.db), st(o.st) { o.db = nullptr, o.st = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    std::swap(db, o.db);
    std::swap(st, o.st);
    return *this;
  }
  ~Stmt() {
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
  sqlite3_stmt* operator->() const { return st; }
  operator sqlite3_stmt*() const { return st; }
};

const char* const kVctSql =
    "SELECT XC26AFRA, XC26ATOA, XC26RLKB, XC26GHKB, XC26ECDV FROM BTCEVCT WHERE VDS = ? ORDER BY VDS, XC26AFRA, rowid";
const char* const kVccSql =
    "SELECT XC26AFRA, XC26ATOA, XC26GPCG FROM BTCEVCC WHERE VDS = ? ORDER BY VDS, XC26AFRA, rowid";
const char* const kNviSql = "SELECT MDLCD, MSCSPCCD, VALOFRDT FROM BTCENVI WHERE VIN = ? ORDER BY VIN, rowid LIMIT 1";
const char* const kMdvSql = "SELECT XC26MVT1, XC26MVCT FROM BTCEMDV WHERE MDLCD = ? LIMIT 1";
const char* const kNosSql =
    "SELECT XC26ECSD, XC26ECED, XC26SYCD, XC26EOMX, XC26OPT1 FROM BTCENOS WHERE MDLCD = ? AND MSCSPCCD = ? "
    "ORDER BY MDLCD, MSCSPCCD, rowid";
const char* const kKarSql =
    "SELECT XC26AKAR FROM BTCEKAR WHERE MDLCD = ? AND MSCSPCCD = ? ORDER BY XC26AKAR, rowid LIMIT 1";

struct CatalogueStmts {
  Stmt nvi, mdv, nos, kar;
  explicit CatalogueStmts(const fs::path& folder)
      : nvi(folder, "BTCENVI", kNviSql),
        mdv(folder, "BTCEMDV", kMdvSql),
        nos(folder, "BTCENOS", kNosSql),
        kar(folder, "BTCEKAR", kKarSql) {}
};

// The raw resolution. `cached` keeps every file open between calls; without it the CD's VDS
// table and the catalogue's tables are opened for each call.
class RawResolver {
public:
  explicit RawResolver(bool cached) : cached_(cached) {
    const BenchSetup& b = BenchSetup::Get();
    vct_ = Stmt(b.localPath, "BTCEVCT", kVctSql);
  }

  bool Resolve(const VinCase& v, Loaded& out) {
    const BenchSetup& b = BenchSetup::Get();
    const std::string key = MakeVinKey(v.modelPart, v.serial, false);
    const std::string vds = VdsOfKey(key);
    const std::string serial = RangeSerialOfKey(key);
    out = Loaded{};

    // 1. VDS register -> CD
    std::string cd;
    Bind(vct_, 1, vds);
    while (sqlite3_step(vct_) == SQLITE_ROW) {
      if (ColText(vct_, 0) > serial) break;
      if (ColText(vct_, 1) >= serial) {
        cd = MakeCdId(ColText(vct_, 2), ColText(vct_, 3), ColText(vct_, 4), false);
        break;
      }
    }
    sqlite3_reset(vct_);
    const auto folder = b.cdFolders.find(cd);
    if (folder == b.cdFolders.end()) return false;

    // 2. CD's VDS table -> catalogues
    std::vector<std::string> catalogues;
    {
      Stmt local;
      Stmt* vcc = &local;
      if (cached_) {
        auto it = vcc_.find(cd);
        if (it == vcc_.end()) it = vcc_.emplace(cd, Stmt(folder->second, "BTCEVCC", kVccSql)).first;
        vcc = &it->second;
      } else {
        local = Stmt(folder->second, "BTCEVCC", kVccSql);
      }
      Bind(*vcc, 1, vds);
      while (sqlite3_step(*vcc) == SQLITE_ROW)
        if (ColText(*vcc, 0) <= serial && serial <= ColText(*vcc, 1)) catalogues.push_back(ColText(*vcc, 2));
      sqlite3_reset(*vcc);
    }
    if (catalogues.size() != 1) return false;  // the bench VINs lie in one catalogue
    out.catalogue = catalogues.front();

    // 3. The catalogue: vehicle, model variations, options, category
    const fs::path catFolder = folder->second / CatalogueFolderName(out.catalogue);
    std::unique_ptr<CatalogueStmts> own;
    CatalogueStmts* c = nullptr;
    if (cached_) {
      auto& slot = catalogues_[catFolder.string()];
      if (!slot) slot = std::make_unique<CatalogueStmts>(catFolder);
      c = slot.get();
    } else {
      own = std::make_unique<CatalogueStmts>(catFolder);
      c = own.get();
    }
    Bind(c->nvi, 1, key);
    if (sqlite3_step(c->nvi) != SQLITE_ROW) {
      sqlite3_reset(c->nvi);
      return false;
    }
    out.model = ColText(c->nvi, 0);
    out.msc = ColText(c->nvi, 1);
    const std::string lineOff = ColText(c->nvi, 2);
    sqlite3_reset(c->nvi);

    Bind(c->mdv, 1, out.model);
    if (sqlite3_step(c->mdv) == SQLITE_ROW)
      out.variations.push_back(ReadCodeTable(ColText(c->mdv, 0), sqlite3_column_int(c->mdv, 1)));
    sqlite3_reset(c->mdv);
    if (out.variations.empty()) return false;

    Bind(c->nos, 1, out.model);
    Bind(c->nos, 2, out.msc);
    while (sqlite3_step(c->nos) == SQLITE_ROW) {
      if (!lineOff.empty() && !(ColText(c->nos, 0) <= lineOff && lineOff < ColText(c->nos, 1))) continue;
      CodeSet set{Trim(ColText(c->nos, 2))};
      for (auto& code : ReadCodeTable(ColText(c->nos, 4), sqlite3_column_int(c->nos, 3)))
        set.push_back(std::move(code));
      out.options.push_back(std::move(set));
    }
    sqlite3_reset(c->nos);

    Bind(c->kar, 1, out.model);
    Bind(c->kar, 2, out.msc);
    if (sqlite3_step(c->kar) == SQLITE_ROW) out.category = NormaliseStoredCategory(ColText(c->kar, 0));
    sqlite3_reset(c->kar);
    return true;
  }

private:
  bool cached_;
  Stmt vct_;
  std::map<std::string, Stmt> vcc_;
  std::map<std::string, std::unique_ptr<CatalogueStmts>> catalogues_;
};

// The same look-ups through the table store, but with one connection per CD and per catalogue
// folder that stays bound (so that file handles, structures and statements stay cached): what
// the table store costs when nothing forces it to reopen files. Not a way the viewer works
// today; it tells the layer's own cost from the cost of re-binding.
class KeptTarvoResolver {
public:
  KeptTarvoResolver() { local_.setPath(BenchSetup::Get().localPath); }

  bool Resolve(const VinCase& v, Loaded& out) {
    using db::Range;
    using db::Select;
    const BenchSetup& b = BenchSetup::Get();
    const std::string key = MakeVinKey(v.modelPart, v.serial, false);
    const std::string vds = VdsOfKey(key);
    const std::string serial = RangeSerialOfKey(key);
    out = Loaded{};
    std::string cd;
    local_.table("BTCEVCT").forEach(Select::on("VDS", Range::equal({vds})), [&](const db::Record& r) {
      if (r.text("XC26AFRA") > serial) return false;
      if (r.text("XC26ATOA") < serial) return true;
      cd = MakeCdId(r.text("XC26RLKB"), r.text("XC26GHKB"), r.text("XC26ECDV"), false);
      return false;
    });
    const auto folder = b.cdFolders.find(cd);
    if (folder == b.cdFolders.end()) return false;
    db::Database& root = Bound(roots_, folder->second);
    std::vector<std::string> catalogues;
    root.table("BTCEVCC").forEach(Select::on("VDS", Range::equal({vds})), [&](const db::Record& r) {
      if (r.text("XC26AFRA") <= serial && serial <= r.text("XC26ATOA")) catalogues.push_back(r.text("XC26GPCG"));
      return true;
    });
    if (catalogues.size() != 1) return false;
    out.catalogue = catalogues.front();
    db::Database& cat = Bound(catalogues_, folder->second / CatalogueFolderName(out.catalogue));
    const auto r = cat.table("BTCENVI").findKey("PK", {key});
    if (!r) return false;
    out.model = r->text("MDLCD");
    out.msc = r->text("MSCSPCCD");
    const std::string lineOff = r->text("VALOFRDT");
    if (const auto m = cat.table("BTCEMDV").findKey("PK", {out.model}))
      out.variations.push_back(ReadCodeTable(m->text("XC26MVT1"), static_cast<int>(m->integer("XC26MVCT"))));
    if (out.variations.empty()) return false;
    cat.table("BTCENOS").forEach(Select::on("MDLMSC", Range::equal({out.model, out.msc})), [&](const db::Record& n) {
      if (!lineOff.empty() && !(n.text("XC26ECSD") <= lineOff && lineOff < n.text("XC26ECED"))) return true;
      CodeSet set{Trim(n.text("XC26SYCD"))};
      for (auto& c : ReadCodeTable(n.text("XC26OPT1"), static_cast<int>(n.integer("XC26EOMX"))))
        set.push_back(std::move(c));
      out.options.push_back(std::move(set));
      return true;
    });
    if (const auto k =
            cat.table("BTCEKAR").locate({{"MDLCD", out.model}, {"MSCSPCCD", out.msc}}, {}, Select::on("XC26AKAR")))
      out.category = NormaliseStoredCategory(k->text("XC26AKAR"));
    return true;
  }

private:
  static db::Database& Bound(std::map<std::string, std::unique_ptr<db::Database>>& pool, const fs::path& folder) {
    auto& slot = pool[folder.string()];
    if (!slot) {
      slot = std::make_unique<db::Database>("CatalogDB", db::Access::ReadOnly);
      if (!slot->setPath(folder)) Die("cannot bind " + folder.string());
    }
    return *slot;
  }

  db::Database local_{"LocalDB", db::Access::ReadOnly};
  std::map<std::string, std::unique_ptr<db::Database>> roots_, catalogues_;
};

// Both ways must load the same vehicle; checked once for every bench VIN.
void CheckSameResults() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  const BenchSetup& b = BenchSetup::Get();
  auto top = MakeDataTop();
  RawResolver raw(true);
  KeptTarvoResolver kept;
  int compared = 0;
  for (const VinCase& v : b.vins) {
    Loaded r;
    const bool okTarvo = ResolveTarvo(*top, v);
    const bool okRaw = raw.Resolve(v, r);
    if (!okTarvo || !okRaw)
      Die("VIN " + v.modelPart + "-" + v.serial + " not resolved (tarvo " + std::to_string(okTarvo) + ", raw " +
          std::to_string(okRaw) + ")");
    Loaded k;
    if (!kept.Resolve(v, k) || !(k == r))
      Die("VIN " + v.modelPart + "-" + v.serial + ": the kept connections loaded other codes");
    if (!(LoadedOf(*top) == r)) Die("VIN " + v.modelPart + "-" + v.serial + ": the two ways loaded different codes");
    if (r.catalogue != v.catalogue) Die("VIN " + v.modelPart + "-" + v.serial + " resolved to " + r.catalogue);
    ++compared;
  }
  std::cerr << "bench_vin: " << compared << " VINs resolve alike in all three ways\n";
}

// ---------------------------------------------------------------------------------------------

// The catalogues the VINs of a run lie in, and how many VINs.
void Count(benchmark::State& state, const std::vector<VinCase>& vins) {
  std::set<std::string> catalogues;
  for (const VinCase& v : vins) catalogues.insert(v.catalogue);
  state.counters["catalogues"] = static_cast<double>(catalogues.size());
  state.counters["vins"] = static_cast<double>(vins.size());
}

void BM_VinToCodes_Tarvo(benchmark::State& state) {
  CheckSameResults();
  const auto vins = BenchSetup::Get().VinsOf(static_cast<int>(state.range(0)));
  Count(state, vins);
  auto top = MakeDataTop();
  for (const VinCase& v : vins) ResolveTarvo(*top, v);  // warm
  std::size_t i = 0;
  for (auto _ : state) {
    if (!ResolveTarvo(*top, vins[i++ % vins.size()])) state.SkipWithError("not resolved");
    benchmark::DoNotOptimize(top->Vehicle().OptionSets().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_VinToCodes_TarvoKeptConnections(benchmark::State& state) {
  CheckSameResults();
  const auto vins = BenchSetup::Get().VinsOf(static_cast<int>(state.range(0)));
  Count(state, vins);
  KeptTarvoResolver kept;
  Loaded out;
  for (const VinCase& v : vins) kept.Resolve(v, out);  // warm
  std::size_t i = 0;
  for (auto _ : state) {
    if (!kept.Resolve(vins[i++ % vins.size()], out)) state.SkipWithError("not resolved");
    benchmark::DoNotOptimize(out.options.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void RunRaw(benchmark::State& state, bool cached) {
  CheckSameResults();
  const auto vins = BenchSetup::Get().VinsOf(static_cast<int>(state.range(0)));
  Count(state, vins);
  RawResolver raw(cached);
  Loaded out;
  for (const VinCase& v : vins) raw.Resolve(v, out);  // warm
  std::size_t i = 0;
  for (auto _ : state) {
    if (!raw.Resolve(vins[i++ % vins.size()], out)) state.SkipWithError("not resolved");
    benchmark::DoNotOptimize(out.options.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_VinToCodes_RawSQLite(benchmark::State& state) { RunRaw(state, true); }
void BM_VinToCodes_RawSQLiteOpen(benchmark::State& state) { RunRaw(state, false); }

}  // namespace

// The argument: the VINs of the first N catalogues that hold sample VINs (90: every sample VIN).
BENCHMARK(BM_VinToCodes_Tarvo)->Arg(8)->Arg(26)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VinToCodes_TarvoKeptConnections)->Arg(8)->Arg(26)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VinToCodes_RawSQLite)->Arg(8)->Arg(26)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VinToCodes_RawSQLiteOpen)->Arg(8)->Arg(26)->Arg(90)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
