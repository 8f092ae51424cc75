#include "demo/demoinstall.h"

#include "db/money.h"
#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvo::demo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsName = "TRVEPC.INI";
// Local prices of the demo: this many part numbers of the first CD's price table.
constexpr int kLocalPrices = 400;

void Fail(const std::string& what) { throw std::runtime_error(what); }

void CopyFolder(const fs::path& from, const fs::path& to, std::vector<std::string> skip = {}) {
  platform::TreeCopyOptions o;
  o.skipFolders = std::move(skip);
  const platform::TreeCopyResult r = platform::CopyTree(from, to, o);
  if (!r.ok) Fail("Cannot copy " + from.string() + " to " + to.string() + ": " + r.error);
}

void CopyOne(const fs::path& from, const fs::path& to) {
  std::string error;
  if (!platform::CopyFileOverwrite(from, to, &error)) Fail("Cannot copy " + from.string() + ": " + error);
}

// Registers an imported CD as the CD import does: a record of the same kind and number without a
// steering side gives way, then the record of (side, kind, number) carries version and month; the
// folders of the CD are recorded with their update times.
void RegisterCd(db::Database& local, const std::string& side, const cdbuilder::ManifestCd& cd,
                const fs::path& cdFolder) {
  db::Transaction tx(local, {db::tbl::BTCEVER, db::tbl::BTCEMKD});
  db::Table ver = tx.table(db::tbl::BTCEVER);
  ver.removeWhere({"XC26RLKB IS NULL AND XC26GHKB = ? AND XC26ECDV = ?", {cd.kind, cd.number}});
  ver.removeWhere({"XC26RLKB = ? AND XC26GHKB = ? AND XC26ECDV = ?", {side, cd.kind, cd.number}});
  ver.append({{db::fld::XC26RLKB, side}, {db::fld::XC26GHKB, cd.kind}, {db::fld::XC26ECDV, cd.number},
              {db::fld::XC26CVER, cd.version}, {db::fld::XC26CDDT, cd.month}});

  db::Database cdRoot("CD", db::Access::ReadOnly);
  if (cdRoot.setPath(cdFolder) && cdRoot.tableExists(db::tbl::BTCEMKD)) {
    db::Table mkd = tx.table(db::tbl::BTCEMKD);
    mkd.removeWhere({"XC26GHKB = ? AND XC26ECDV = ?", {cd.kind, cd.number}});
    for (const db::Record& r : cdRoot.table(db::tbl::BTCEMKD).read()) {
      db::FieldValues row;
      for (std::size_t i = 0; i < r.size(); ++i) row.emplace_back(r.name(i), r.at(i));
      mkd.append(row);
    }
  }
  tx.commit();
}

// Dealer prices outside the home market: list price, dealer price and net price per part number.
void AddLocalPrices(db::Database& local, const fs::path& firstCd) {
  db::Database cdRoot("CD", db::Access::ReadOnly);
  if (!cdRoot.setPath(firstCd) || !cdRoot.tableExists(db::tbl::BTCEPPC)) return;
  db::Select s;
  s.limit = kLocalPrices;
  const std::vector<db::Record> prices = cdRoot.table(db::tbl::BTCEPPC).read(s);
  const Rate dealer = Rate::parse("0.85").value();
  const Rate net = Rate::parse("0.7").value();
  db::Transaction tx(local, {db::tbl::BTCEPPC});
  db::Table ppc = tx.table(db::tbl::BTCEPPC);
  ppc.removeWhere({});
  for (const db::Record& r : prices) {
    const Money list = r.money(db::fld::XC26HNKK);
    ppc.append({{db::fld::XC26PN12, r.text(db::fld::XC26PN12)}, {db::fld::XC26HNKK, list},
                {db::fld::XC26DLPR, list.multiply(dealer, Rounding::HalfUp).roundTo(2, Rounding::HalfUp)},
                {db::fld::XC26DNPR, list.multiply(net, Rounding::HalfUp).roundTo(2, Rounding::HalfUp)}});
  }
  tx.commit();
}

std::string SettingsText(const DemoOptions& o, const DemoResult& r, const fs::path& saveDir,
                         const std::vector<std::pair<std::string, fs::path>>& dataPaths) {
  const bool home = o.market == "TJB";
  std::ostringstream s;
  s << "[ExecEnv]\n"
    << "CS=S\n"
    << "InstallPath=" << r.installPath.string() << "\n"
    << "SavePath=" << saveDir.string() << "\n"
    << "LocalPath=" << r.localPath.string() << "\n"
    << "BkupFlg=N\n"
    << "BkupDir=\n"
    << "BulletinFlg=N\n"
    << "BulletinDir=\n"
    << "RLType=" << (o.bothSides ? "B" : "O") << "\n"
    << "RLKind=" << (o.bothSides ? "L" : "R") << "\n";
  int n = 0;
  for (const auto& [id, folder] : dataPaths) s << "DataPath" << ++n << "=" << id << "," << folder.string() << "\n";
  s << "\n[Option]\n"
    << "Renkei=SGL\n"
    << "Hiseibi=" << (home ? "Y" : "N") << "\n"
    << "Group=A\n"
    << "ImportAllCD=N\n"
    << "VIN_FIELD=\n"
    << "PaperSize=9\n"
    << "\n[Locale]\n"
    << "Country=" << (home ? "JP" : "GB") << "\n"
    << "Language1=1\n"
    << "Language2=2\n"
    << "SIMUKE=" << o.market << "\n"
    << "\n[Tax]\n"
    << "Tax1Flag=" << (home ? "0" : "1") << "\n"
    << "Tax2Flag=0\n"
    << "Tax2onTax1=0\n"
    << "Rounding=2\n"
    << "SignificantFigure=2\n"
    << "Tax1Rate=" << (home ? "0" : "20") << "\n"
    << "Tax2Rate=0\n"
    << "\n[ExternalData]\n"
    << "External=0\n";
  return s.str();
}

void WriteFileAtomically(const fs::path& file, const std::string& text) {
  const fs::path tmp = file.string() + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) Fail("Cannot write " + tmp.string());
  }
  fs::rename(tmp, file);
}

}  // namespace

bool DemoExists(const fs::path& dir) { return fs::is_regular_file(dir / "windows" / kSettingsName); }

DemoResult CreateDemo(const DemoOptions& o, const DemoProgress& progress) {
  auto say = [&](const std::string& m) { if (progress) progress(m); };
  if (o.dir.empty()) Fail("No folder given for the demo installation");
  if (o.market.empty() || o.market.size() > 3) Fail("The market code must have one to three characters: \"" + o.market + "\"");
  const fs::path dir = fs::absolute(o.dir).lexically_normal();

  DemoResult r;
  r.windowsDir = dir / "windows";
  r.installPath = dir / "EPC";
  r.localPath = r.installPath / "Local";
  r.settingsFile = r.windowsDir / kSettingsName;
  const fs::path cdRoot = dir / "cd";
  const fs::path dataRoot = r.installPath / "Data";
  const fs::path saveDir = r.installPath / "Save";
  for (const fs::path& p : {r.windowsDir, r.installPath / "BIN", r.localPath, dataRoot, saveDir, cdRoot})
    fs::create_directories(p);

  // The catalogue CDs.
  say("Writing demo CDs to " + cdRoot.string());
  cdbuilder::Options co;
  co.scale = cdbuilder::Scale::Demo;
  co.seed = o.seed;
  co.bothSides = o.bothSides;
  co.market = o.market;
  const cdbuilder::Manifest m = cdbuilder::BuildCds(co, cdRoot, say);

  const db::Market market = o.market == "TJB" ? db::Market::Home : db::Market::Other;
  const cdbuilder::ManifestCd* first = nullptr;
  std::vector<std::pair<std::string, fs::path>> dataPaths;
  for (const cdbuilder::ManifestCd& cd : m.cds) {
    if (cd.kind == "H") continue;  // the supersession CD is no catalogue CD
    const fs::path to = dataRoot / cd.id;
    say("Importing CD " + cd.id + " into " + to.string());
    if (!platform::RemoveTree(to)) Fail("Cannot empty " + to.string());
    CopyFolder(cd.folder, to, {"HDDATA", "TRVEPC"});
    dataPaths.emplace_back(cd.id, to);
    if (cd.hasLocalData && !first) first = &cd;
  }
  if (!first) Fail("The demo CDs carry no local registers (HDDATA)");
  if (dataPaths.size() > 10) Fail("Too many demo CDs for the ten data folders");

  // The local database: the registers and dealer data of the first CD, then every table the
  // market needs that the CD did not carry.
  const fs::path hddata = fs::path(first->folder) / "HDDATA";
  for (const fs::directory_entry& e : fs::directory_iterator(hddata)) {
    if (!e.is_regular_file()) continue;
    const std::string name = platform::UpperAscii(e.path().filename().string());
    if (name.size() > 3 && name.ends_with(".DB"))
      db::copyTableFile(hddata, name.substr(0, name.size() - 3), r.localPath);
    else if (name == "BTCEALA.DAT" || name == "BTCEDST.DAT")
      CopyOne(e.path(), r.installPath / name);
  }
  if (fs::is_directory(hddata / "bulletin")) CopyFolder(hddata / "bulletin", r.localPath / "bulletin");
  db::bootstrapLocalDatabase(r.localPath, market);

  db::Database local("LocalDB", db::Access::ReadWrite);
  if (!local.setPath(r.localPath)) Fail("Cannot open the local database " + r.localPath.string());
  for (const cdbuilder::ManifestCd& cd : m.cds) {
    if (cd.kind == "H") continue;
    RegisterCd(local, o.bothSides ? cd.side : std::string(), cd, dataRoot / cd.id);
    r.cds.push_back(cd.id);
  }

  // Home market: the supersession CD's prices and history; elsewhere: the dealer's own prices.
  if (market == db::Market::Home) {
    for (const cdbuilder::ManifestCd& cd : m.cds) {
      if (cd.kind != "H") continue;
      say("Importing the supersession CD " + cd.id);
      db::copyTableFile(cd.folder, db::tbl::BTCEPPC, r.localPath);
      if (!m.companies.empty() && db::findTableFile(fs::path(cd.folder) / m.companies.front(), db::tbl::BTCEHIS))
        db::copyTableFile(fs::path(cd.folder) / m.companies.front(), db::tbl::BTCEHIS, r.localPath);
      RegisterCd(local, "R", cd, cd.folder);
    }
  } else {
    AddLocalPrices(local, dataRoot / first->id);
  }
  local.close();

  // The programs, when they are not installed yet.
  if (!o.programFolder.empty() && fs::is_regular_file(o.programFolder / "partview") &&
      fs::weakly_canonical(o.programFolder) != fs::weakly_canonical(r.installPath / "BIN"))
    CopyFolder(o.programFolder, r.installPath / "BIN");

  WriteFileAtomically(r.settingsFile, SettingsText(o, r, saveDir, dataPaths));
  r.messages.push_back("Demo installation in " + dir.string() + " (market " + o.market + ")");
  r.messages.push_back("Settings: " + r.settingsFile.string() + "  (run the programs with TARVO_WINDIR=" +
                       r.windowsDir.string() + ")");
  for (const auto& v : m.vins) {
    if (r.messages.size() > 8) break;
    r.messages.push_back("Try VIN " + v.display + (v.note.empty() ? "" : "  (" + v.note + ")"));
  }
  return r;
}

}  // namespace tarvo::demo
