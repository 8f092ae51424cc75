// The bench installation of the viewer benchmarks that work on one catalogue of the bench CDs
// (in /tmp/tarvo-bench-cd, or $TARVO_BENCH_CDS; written with the bench scale of mkcd when
// missing): a home-market installation in a temporary folder (removed at the end) with the
// settings found through TARVO_WINDIR, Hiseibi=Y, the first CD's HDDATA tables, the supersession
// CD's prices and the first parts company's supersession history in LocalPath, the CD register;
// and a vehicle that lies in the catalogue alone.
//
//   const bench::Install& s = bench::Install::Get("bench_figure", "KS2101");
#pragma once

#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::bench {

namespace fs = std::filesystem;

[[noreturn]] inline void Die(const std::string& program, const std::string& why) {
  std::cerr << program << ": " << why << "\n";
  std::exit(2);
}

inline std::string Str(const QJsonValue& v) { return v.toString().toStdString(); }

struct Install {
  fs::path cdRoot, installDir, localPath, cdFolder;
  std::string modelPart, serial;  // a vehicle of the catalogue
  std::uint64_t seed = 1;         // of the bench CDs (mkcd --seed)

  // The installation for a program's benchmarks of a catalogue (the first call decides both).
  static Install& Get(const std::string& program, const std::string& catalogue) {
    static Install s(program, catalogue);
    return s;
  }
  ~Install() {
    std::error_code ec;
    if (!installDir.empty()) fs::remove_all(installDir, ec);
  }

private:
  std::string program_, catalogue_;

  Install(std::string program, std::string catalogue) : program_(std::move(program)), catalogue_(std::move(catalogue)) {
    const char* env = std::getenv("TARVO_BENCH_CDS");
    cdRoot = env && *env ? fs::path(env) : fs::path("/tmp/tarvo-bench-cd");
    if (!fs::is_regular_file(cdRoot / "manifest.json")) {
      std::cerr << program_ + ": writing the bench CDs to " << cdRoot << " (once; a few minutes) ...\n";
      cdbuilder::Options o;
      o.scale = cdbuilder::Scale::Bench;
      cdbuilder::BuildCds(o, cdRoot, [](const std::string& line) { std::cerr << "  " << line << "\n"; });
    }
    QFile f(QString::fromStdString((cdRoot / "manifest.json").string()));
    if (!f.open(QIODevice::ReadOnly)) Die(program_, "cannot read the manifest of " + cdRoot.string());
    const QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
    seed = std::stoull(Str(m["seed"]).empty() ? std::string("1") : Str(m["seed"]));

    std::string tmpl = (fs::temp_directory_path() / ("tarvo-" + program_ + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) Die(program_, "cannot make a temporary folder");
    installDir = tmpl;
    const fs::path windows = installDir / "windows", epc = installDir / "EPC";
    localPath = epc / "Local";
    for (const fs::path& p : {windows, epc / "BIN", localPath}) fs::create_directories(p);

    std::ostringstream ini;
    ini << "[ExecEnv]\nInstallPath=" << epc.string() << "\nLocalPath=" << localPath.string() << "\nRLType=O\n";
    int n = 0;
    std::vector<QJsonObject> cds;
    for (const QJsonValue& v : m["cds"].toArray()) cds.push_back(v.toObject());
    for (const QJsonObject& c : cds) {
      const fs::path folder = cdRoot / Str(c["folder"]);
      if (Str(c["kind"]) == "H") {
        // The supersession CD as the import takes it: prices and the first company's history.
        db::copyTableFile(folder, "BTCEPPC", localPath);
        db::copyTableFile(folder / Str(m["companies"].toArray()[0]), "BTCEHIS", localPath);
        continue;
      }
      ini << "DataPath" << ++n << "=" << Str(c["id"]) << "," << folder.string() << "\n";
      if (c["hddata"].toBool())
        for (const fs::directory_entry& e : fs::directory_iterator(folder / "HDDATA"))
          if (e.path().extension() == ".DB") db::copyTableFile(folder / "HDDATA", e.path().stem().string(), localPath);
      for (const QJsonValue& cat : c["catalogues"].toArray())
        if (Str(cat) == catalogue_) cdFolder = folder;
    }
    if (cdFolder.empty()) Die(program_, std::string("no CD holds catalogue ") + catalogue_);
    // HDDATA copies overwrite: take the supersession CD's tables once more.
    for (const QJsonObject& c : cds)
      if (Str(c["kind"]) == "H") {
        db::copyTableFile(cdRoot / Str(c["folder"]), "BTCEPPC", localPath);
        db::copyTableFile(cdRoot / Str(c["folder"]) / Str(m["companies"].toArray()[0]), "BTCEHIS", localPath);
      }
    db::bootstrapLocalDatabase(localPath, db::Market::Home);
    {
      db::Database local("LocalDB", db::Access::ReadWrite);
      local.setPath(localPath);
      db::Transaction tx(local, {"BTCEVER"});
      tx.table("BTCEVER").removeWhere({});
      for (const QJsonObject& c : cds)
        if (Str(c["kind"]) != "H")
          tx.table("BTCEVER").append({{"XC26GHKB", Str(c["kind"])},
                                      {"XC26ECDV", Str(c["number"])},
                                      {"XC26CVER", Str(c["version"])},
                                      {"XC26CDDT", Str(c["month"])}});
      tx.commit();
    }
    ini << "[Option]\nHiseibi=Y\nGroup=A\n[Locale]\nCountry=JP\nLanguage1=1\nSIMUKE=TJB\n[ExternalData]\nExternal=0\n";
    std::ofstream(windows / "TRVEPC.INI", std::ios::binary) << ini.str();
    ::setenv("TARVO_WINDIR", windows.c_str(), 1);

    for (const QJsonValue& v : m["vins"].toArray()) {
      const QJsonObject o = v.toObject();
      const QJsonArray cats = o["catalogues"].toArray();
      if (cats.size() == 1 && Str(cats[0]) == catalogue_ && o["records"].toInt() == 1) {
        modelPart = Str(o["modelPart"]);
        serial = Str(o["serial"]);
        break;
      }
    }
    if (modelPart.empty()) Die(program_, std::string("the manifest names no vehicle of ") + catalogue_);
    std::cerr << program_ + ": installation in " << installDir << ", vehicle " << modelPart << "-" << serial << "\n";
  }
};

}  // namespace tarvo::bench
