#include "demo/demoinstall.h"

#include "db/money.h"
#include "db/names.h"
#include "db/table.h"
#include "mkcd/cdbuilder.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "viewer/datasetup/tdatacdimport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvo::demo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsName = "TRVEPC.INI";
constexpr const char* kMarkName = ".tarvo-demo";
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
  ver.append({{db::fld::XC26RLKB, side},
              {db::fld::XC26GHKB, cd.kind},
              {db::fld::XC26ECDV, cd.number},
              {db::fld::XC26CVER, cd.version},
              {db::fld::XC26CDDT, cd.month}});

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
    ppc.append({{db::fld::XC26PN12, r.text(db::fld::XC26PN12)},
                {db::fld::XC26HNKK, list},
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

// The paths below DIR that the demo deletes or overwrites (the programs in EPC/BIN are only
// added to).
std::vector<fs::path> OwnPaths(const fs::path& dir) {
  return {dir / "windows" / kSettingsName, dir / "cd",           dir / "EPC" / "Data",
          dir / "EPC" / "Local",           dir / "EPC" / "Save", dir / "EPC" / "BTCEALA.DAT",
          dir / "EPC" / "BTCEDST.DAT"};
}

bool HasControlCharacter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Refuses a folder that the demo would damage, before anything is written.
void CheckFolder(const fs::path& dir, bool force) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) Fail(dir.string() + " is not a folder");
  if (DemoExists(dir)) {
    if (!force) Fail(dir.string() + " already holds a demo installation (use --force to write it anew)");
    return;
  }
  for (const fs::path& p : OwnPaths(dir))
    if (fs::exists(fs::symlink_status(p, ec)))
      Fail(dir.string() + " holds no demo installation, but it has " + p.string() +
           ", which the demo would overwrite: choose an empty or new folder");
  if (fs::is_directory(dir, ec) && !fs::is_empty(dir, ec) && !force)
    Fail(dir.string() +
         " is not empty and holds no demo installation: choose an empty or new folder, or use "
         "--force to add a demo beside what is there (none of it is changed)");
}

}  // namespace

bool DemoExists(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_regular_file(dir / kMarkName, ec)) return true;
  // A demo written before the mark: its settings name DIR/EPC, and mkcd's manifest is there.
  const fs::path settings = dir / "windows" / kSettingsName;
  if (!fs::is_regular_file(settings, ec) || !fs::is_regular_file(dir / "cd" / "manifest.json", ec)) return false;
  const fs::path install = platform::GetProfileString(settings, "ExecEnv", "InstallPath", "");
  return !install.empty() && install.lexically_normal() == (fs::absolute(dir) / "EPC").lexically_normal();
}

DemoResult CreateDemo(const DemoOptions& o, const DemoProgress& progress) {
  auto say = [&](const std::string& m) {
    if (progress) progress(m);
  };
  if (o.dir.empty()) Fail("No folder given for the demo installation");
  if (o.market.empty() || o.market.size() > 3 || !std::all_of(o.market.begin(), o.market.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
      }))
    Fail("The market code must be one to three letters or digits: \"" + o.market + "\"");
  const fs::path dir = fs::absolute(o.dir).lexically_normal();
  // The folder goes into the settings file: a line break there would add lines of its own.
  if (HasControlCharacter(dir.string()))
    Fail("The demo folder's name must not hold a line break or other control character");
  CheckFolder(dir, o.force);
  fs::create_directories(dir);
  {
    std::ofstream mark(dir / kMarkName, std::ios::binary | std::ios::trunc);
    mark << "A demo installation written by tarvo-demo: tarvo-demo --force may write it anew.\n";
    if (!mark.flush()) Fail("Cannot write " + (dir / kMarkName).string());
  }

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
  co.pictures = o.fullSizePictures ? cdbuilder::PictureSize::Full : cdbuilder::PictureSize::Small;
  const cdbuilder::Manifest m = cdbuilder::BuildCds(co, cdRoot, say);

  const db::Market market = o.market == "TJB" ? db::Market::Home : db::Market::Other;
  const cdbuilder::ManifestCd* first = nullptr;
  std::vector<std::pair<std::string, fs::path>> dataPaths;
  for (const cdbuilder::ManifestCd& cd : m.cds) {
    if (cd.kind == "H") continue;  // the supersession CD is no catalogue CD
    const fs::path to = dataRoot / cd.id;
    if (!platform::RemoveTree(to)) Fail("Cannot empty " + to.string());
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

  // The catalogue CDs are imported as a dealer imports them (the CD import of the set-up), on the
  // settings of the installation.
  if (!platform::WriteProfileText(r.settingsFile, SettingsText(o, r, saveDir, dataPaths)))
    Fail("Cannot write " + r.settingsFile.string());
  {
    const TAppEnv env(AppProgram::Viewer, r.settingsFile);
    TDataCdImport import(env, {.searchDrives = false, .overwrite = true});
    for (const cdbuilder::ManifestCd& cd : m.cds) {
      if (cd.kind == "H") continue;
      say("Importing CD " + cd.id + " into " + (dataRoot / cd.id).string());
      const auto found = import.CdIn(cd.folder, cd.id);
      if (!found) Fail("The demo CD " + cd.folder + " is not the CD " + cd.id);
      bool restart = false;
      if (!import.ImportCd(cd.id, *found, restart)) Fail("Cannot import CD " + cd.id + ": " + import.lastError());
      r.cds.push_back(cd.id);
    }
  }
  db::Database local("LocalDB", db::Access::ReadWrite);
  if (!local.setPath(r.localPath)) Fail("Cannot open the local database " + r.localPath.string());

  // Home market: the supersession CD's prices and history; elsewhere: the dealer's own prices.
  if (market == db::Market::Home) {
    for (const cdbuilder::ManifestCd& cd : m.cds) {
      if (cd.kind != "H") continue;
      say("Importing the supersession CD " + cd.id);
      db::copyTableFile(cd.folder, db::tbl::BTCEPPC, r.localPath);
      // Its version file dates the prices (the price date of the printed illustration text).
      if (const auto version = platform::FindNoCase(cd.folder, "BTCEVER.DAT"))
        CopyOne(*version, r.localPath / "BTCEVER.DAT");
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

  if (!platform::WriteProfileText(r.settingsFile, SettingsText(o, r, saveDir, dataPaths)))
    Fail("Cannot write " + r.settingsFile.string());
  r.messages.push_back("Demo installation in " + dir.string() + " (market " + o.market + ")");
  r.messages.push_back("Settings: " + r.settingsFile.string() +
                       "  (run the programs with TARVO_WINDIR=" + r.windowsDir.string() + ")");
  // The access code a dealer gets from the parts company for "Import CD" with "Supersession".
  if (market == db::Market::Home)
    for (const std::string& company : m.companies)
      r.messages.push_back("Supersession CD for parts company " + company + ": password " +
                           SupersessionPassword(company));
  for (const auto& v : m.vins) {
    if (r.messages.size() > 8 + m.companies.size()) break;
    r.messages.push_back("Try VIN " + v.display + (v.note.empty() ? "" : "  (" + v.note + ")"));
  }
  return r;
}

}  // namespace tarvo::demo
