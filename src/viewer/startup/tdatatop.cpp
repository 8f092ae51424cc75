#include "viewer/startup/tdatatop.h"

#include "platform/files.h"
#include "platform/prompter.h"
#include "viewer/startup/startmode.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace tarvo {

namespace fs = std::filesystem;
using db::Range;
using db::Record;
using db::Select;

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

// A text file of name=value lines (first "=" splits; names without regard to case).
std::optional<std::vector<std::pair<std::string, std::string>>> ReadNameValueFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return pairs;
}

std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name) {
  for (const auto& [n, v] : pairs)
    if (EqualNoCase(n, name)) return v;
  return {};
}

std::string ReplacePercentS(std::string text, const std::string& value) {
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string NowTimestamp(int addMs = 0) {
  return QDateTime::currentDateTime().addMSecs(addMs).toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
}

}  // namespace

TDataTop::TDataTop(std::unique_ptr<TAppEnv> env) : env_(std::move(env)) {
  if (!env_) env_ = std::make_unique<TAppEnv>(AppProgram::Viewer);
  FillYearMonthFromSystem();
}

TDataTop::~TDataTop() = default;

void TDataTop::Message(const std::string& text) const {
  ShowMessage(MsgKind::Info, "", text, MsgButtons::Ok);
}

// ---------------------------------------------------------------------------------------------
// Command line

int TDataTop::StartMode(const std::vector<std::string>& args) {
  const int mode = EvaluateStartMode(args, env_->VinFieldMode, startModeString_);
  if (mode >= 0) startArgs_ = args;
  return mode;
}

// ---------------------------------------------------------------------------------------------
// Connections

void TDataTop::PrepareDatabase() {
  notes_.clear();
  CatalogDB.close();
  RootDB.close();
  LocalDB.close();
  ExtDB.Close();

  // The programs live in InstallPath\BIN: the help sets and the program files the viewer starts
  // are found there. A missing folder is noted and the program's own folder is used instead.
  programFolder_.clear();
  if (!env_->InstallPath.empty()) {
    const fs::path bin = platform::FindNoCase(env_->InstallPath, "BIN").value_or(fs::path(env_->InstallPath) / "BIN");
    std::error_code ec;
    if (fs::is_directory(bin, ec))
      programFolder_ = bin;
    else
      notes_.push_back("Program folder " + bin.string() + " does not exist");
  } else {
    notes_.push_back("InstallPath is not set");
  }

  if (db::SetDatabasePath(LocalDB, env_->LocalPath)) {
    try {
      db::bootstrapLocalDatabase(LocalDB.folder(), Market());
    } catch (const db::DbError& e) {
      notes_.push_back(std::string("Local tables could not be created: ") + e.what());
    }
  } else {
    notes_.push_back("Local folder \"" + env_->LocalPath + "\" does not exist");
  }

  FillYearMonthFromSystem();

  if (HomeMarket()) {
    catIndex_ = "BTCECAT_2ND";
    vctIndex_ = "VDS";
    kctIndex_ = "XC26AKAR";
    chrIndex_ = "FLCHR";
  } else {
    catIndex_ = vctIndex_ = kctIndex_ = chrIndex_ = "PK";
  }

  if (env_->External == "1") ExtDB.SetAlias(env_->BDEAlias, env_->UserID, env_->Password);

  ClearVehicle();

  std::int64_t cds = 0;
  bool haveA1 = false;
  try {
    if (LocalDB.isOpen() && LocalDB.tableExists("BTCEVER")) {
      const db::Table ver = LocalDB.table("BTCEVER");
      cds = ver.count();
      haveA1 = ver.locate({{"XC26GHKB", "A"}, {"XC26ECDV", "1"}}).has_value();
    }
  } catch (const db::DbError& e) {
    notes_.push_back(e.what());
  }
  if (cds == 0) Message("CD not imported. Please import CD.");
  else if (!haveA1) Message("Please import A1 CD.");

  if (!HomeMarket()) CheckCustomerTables();
}

void TDataTop::CheckCustomerTables() {
  hasPlates_ = hasCustomers_ = false;
  if (!LocalDB.isOpen()) return;
  try {
    hasPlates_ = LocalDB.tableExists("BTCENLI") && LocalDB.table("BTCENLI").first().has_value();
    hasCustomers_ = LocalDB.tableExists("BTCECST") && LocalDB.table("BTCECST").first().has_value();
  } catch (const db::DbError& e) {
    notes_.push_back(e.what());
  }
}

std::string TDataTop::InstalledCdVersion(const std::string& side, const std::string& kind,
                                         const std::string& number) const {
  if (!LocalDB.isOpen() || !LocalDB.tableExists("BTCEVER")) return {};
  const db::Table ver = LocalDB.table("BTCEVER");
  auto r = ver.locate({{"XC26RLKB", side}, {"XC26GHKB", kind}, {"XC26ECDV", number}});
  if (!r && HomeMarket()) r = ver.locate({{"XC26GHKB", kind}, {"XC26ECDV", number}});
  // The CD import registers a CD without a steering side unless both sides are installed, so a
  // record without a side stands for either side in every market.
  if (!r) r = ver.locate({{"XC26RLKB", db::Value()}, {"XC26GHKB", kind}, {"XC26ECDV", number}});
  return r ? Trim(r->text("XC26CVER")) : std::string();
}

bool TDataTop::OpenCD(const std::string& id) {
  RootDB.close();
  const auto folder = env_->DataPathOf(id);
  if (!folder) {
    if (!id.empty()) Message(ReplacePercentS("Cannot find %s path", id));
    return false;
  }
  cdFolder_ = *folder;
  const bool bothSides = env_->RLType == "B";
  for (;;) {
    const auto file = platform::FindNoCase(cdFolder_, "BTCEVER.DAT");
    std::optional<std::vector<std::pair<std::string, std::string>>> pairs;
    if (file) pairs = ReadNameValueFile(*file);
    if (pairs) {
      std::string side = Trim(ValueOf(*pairs, "XC26RLKB"));
      if (side.empty()) side = "R";
      const std::string kind = Trim(ValueOf(*pairs, "XC26GHKB"));
      const std::string number = Trim(ValueOf(*pairs, "XC26ECDV"));
      const std::string fileId = bothSides ? side + kind + number : kind + number;
      if (fileId == id) {
        const std::string version = Trim(ValueOf(*pairs, "XC26CVER"));
        std::string installed;
        try {
          installed = InstalledCdVersion(side, kind, number);
        } catch (const db::DbError& e) {
          notes_.push_back(e.what());
        }
        if (version == installed) {
          cdVersion_ = version;
          break;
        }
        if (ShowMessage(MsgKind::Error, "", "Incorrect CD version", MsgButtons::OkCancel) ==
            MsgResult::Cancel)
          return false;
        continue;
      }
    }
    if (ShowMessage(MsgKind::Warning, "", ReplacePercentS("Please insert %s CD", id),
                    MsgButtons::OkCancel) == MsgResult::Cancel)
      return false;
  }
  if (!db::SetDatabasePath(RootDB, cdFolder_)) return false;
  cdId_ = id;
  return true;
}

fs::path TDataTop::CatalogueFolder(const std::string& catalogNo) const {
  const std::string name = CatalogueFolderName(catalogNo);
  return platform::FindNoCase(cdFolder_, name).value_or(fs::path(cdFolder_) / name);
}

// ---------------------------------------------------------------------------------------------
// Navigation stack

// ---------------------------------------------------------------------------------------------
// Current vehicle

void TDataTop::ClearVehicle() {
  Job = TJobRec{};
  ModelCodes.clear();
  MscCodes.clear();
  ModelVariationSets.clear();
  OptionSets.clear();
  SharedHitKind = HitKind::None;
  LicenseHits.clear();
  CustomerHits.clear();
  ModelHits.clear();
  for (const auto& f : OnVehicleCleared)
    if (f) f();
}

std::string TDataTop::FindCatalogueByVin(const std::string& key, const std::string& catalogueFilter,
                                         const std::string& steeringSide) {
  const std::string vds = VdsOfKey(key);
  const std::string serial = RangeSerialOfKey(key);

  // 1. The local VDS register names the CD.
  std::optional<Record> covering;
  {
    const db::Table vct = LocalDB.table("BTCEVCT");
    std::vector<Record> walk;
    if (!steeringSide.empty()) {
      walk = vct.read(Select::on("PK", Range::equal({steeringSide, vds})));
    } else {
      // Locate the first record of the VDS in the order of the market's index, then read on
      // while the VDS is equal.
      const db::IndexDef* index = db::tableDef("BTCEVCT", Market()).index(vctIndex_);
      const bool leadsWithVds = index && !index->fields.empty() && index->fields.front().name == "VDS";
      if (leadsWithVds) {
        walk = vct.read(Select::on(vctIndex_, Range::equal({vds})));
      } else {
        Select s = Select::on(vctIndex_);
        s.filter = db::Filter{"VDS = ?", {vds}};
        walk = vct.read(s);
        // records of one VDS follow each other only within one value of the leading field
        if (!walk.empty() && index && !index->fields.empty()) {
          const std::string lead = index->fields.front().name;
          const std::string first = walk.front().text(lead);
          walk.erase(std::find_if(walk.begin(), walk.end(), [&](const Record& r) { return r.text(lead) != first; }),
                     walk.end());
        }
      }
    }
    for (const Record& r : walk) {
      if (r.text("XC26AFRA") > serial) break;
      if (r.text("XC26ATOA") >= serial) {
        covering = r;
        break;
      }
    }
  }
  if (!covering) return {};

  const std::string cd = MakeCdId(covering->text("XC26RLKB"), covering->text("XC26GHKB"),
                                  covering->text("XC26ECDV"), env_->RLType == "B");
  if (!OpenCD(cd)) return {};

  // 2. The CD's VDS table names the catalogues.
  std::vector<std::string> catalogues;
  Select s = Select::on("VDS", Range::equal({vds}));
  if (!catalogueFilter.empty()) s.filter = db::Filter{"XC26GPCG = ?", {catalogueFilter}};
  RootDB.table("BTCEVCC").forEach(s, [&](const Record& r) {
    if (r.text("XC26AFRA") <= serial && serial <= r.text("XC26ATOA"))
      catalogues.push_back(r.text("XC26GPCG"));
    return true;
  });
  if (catalogues.empty()) return {};
  if (catalogues.size() == 1) return catalogues.front();

  // 3. Several catalogues: the vehicles with this key decide.
  std::vector<TVeclRec> vehicles;
  std::string previous;
  bool first = true;
  for (const std::string& cat : catalogues) {
    if (!first && cat == previous) continue;
    first = false;
    previous = cat;
    if (!db::SetDatabasePath(CatalogDB, CatalogueFolder(cat))) continue;
    if (!CatalogDB.tableExists("BTCENVI")) continue;
    CatalogDB.table("BTCENVI").forEach(Select::on("PK", Range::equal({key})), [&](const Record& r) {
      vehicles.push_back({cat, r.text("XC26EDST"), "", ""});
      return true;
    });
  }
  CatalogDB.close();
  if (vehicles.empty()) return {};
  if (vehicles.size() == 1) return vehicles.front().CatalogNo;

  for (TVeclRec& v : vehicles) {
    if (auto r = LocalDB.table("BTCECAT").findKey(catIndex_, {v.CatalogNo, env_->Language1})) {
      v.CarName = r->text("XC26CRNM");
      v.ModelYear = r->text("XC26CYYF");
    }
  }
  std::string error;
  const auto names = LoadDestinationNames(&error);
  if (!names) {
    ShowMessage(MsgKind::Error, "", error, MsgButtons::Ok);
    return {};
  }
  std::vector<std::string> countries;
  for (const TVeclRec& v : vehicles) {
    const auto it = names->find(Trim(v.Destination));
    countries.push_back(it == names->end() ? std::string() : it->second);
  }
  if (!chooser_) return {};
  const int chosen = chooser_->ChooseVehicle(key, vehicles, countries);
  if (chosen < 0 || chosen >= static_cast<int>(vehicles.size())) return {};
  return vehicles[chosen].CatalogNo;
}

std::optional<Record> TDataTop::FindCatalogueRecord(const std::string& catalogNo,
                                                    const std::string& language,
                                                    std::string* usedLanguage) {
  std::vector<std::string> languages;
  if (!language.empty()) languages = {language};
  else {
    for (const std::string& l : {env_->Language1, env_->Language2, std::string("1")})
      if (!l.empty()) languages.push_back(l);
  }
  const db::Table cat = LocalDB.table("BTCECAT");
  for (const std::string& l : languages) {
    if (auto r = cat.findKey(catIndex_, {catalogNo, l})) {
      if (usedLanguage) *usedLanguage = l;
      return r;
    }
  }
  return std::nullopt;
}

std::string TDataTop::JoinCarNames(const std::string& catalogNo, const std::string& language) {
  std::string names;
  LocalDB.table("BTCECAT").forEach(Select::on(catIndex_, Range::equal({catalogNo, language})),
                                   [&](const Record& r) {
                                     if (!names.empty()) names += "/";
                                     names += r.text("XC26CRNM");
                                     return true;
                                   });
  return names;
}

bool TDataTop::OpenCatalogue(const std::string& catalogNo, const std::string& language) {
  CatalogDB.close();
  std::string lang;
  const auto r = FindCatalogueRecord(catalogNo, language, &lang);
  if (!r) return false;
  Job.CatalogNo = r->text("XC26GPCG");
  Job.Language = lang;
  Job.ModelYear = r->text("XC26CYYF");
  Job.ProdPeriod = r->text("XC26CYMF");
  Job.SteeringSide = r->text("XC26RLKB");
  Job.CdNo = r->text("XC26ECDV");
  Job.CdVersion = cdVersion_;
  Job.Identified = false;
  Job.CarNames = JoinCarNames(Job.CatalogNo, lang);
  Job.DisplayName = FormatDisplayName(Job.CarNames, Job.ModelYear, Job.CatalogNo);
  return db::SetDatabasePath(CatalogDB, CatalogueFolder(Job.CatalogNo));
}

bool TDataTop::LoadVehicleByVin(const std::string& key) {
  const auto r = CatalogDB.table("BTCENVI").findKey("PK", {key});
  if (!r) return false;
  Job.Identified = true;
  ModelCodes.push_back(r->text("MDLCD"));
  MscCodes.push_back(r->text("MSCSPCCD"));
  Job.Vin = r->text("VIN");
  Job.ExtColour = r->text("EXTCOLCD");
  Job.IntColour = r->text("ITRCOLCD");
  Job.LineOffDate = r->text("VALOFRDT");
  const bool built = BuildSpecificationCodes();
  if (const auto k = CatalogDB.table("BTCEKAR").locate({{"MDLCD", r->text("MDLCD")}, {"MSCSPCCD", r->text("MSCSPCCD")}},
                                                     {}, Select::on("XC26AKAR")))
    Job.Category = NormaliseStoredCategory(k->text("XC26AKAR"));
  return built;
}

std::string TDataTop::FindCatalogueByCategory(const std::string& category, const std::string& side) {
  Select s = Select::on(kctIndex_, Range::equal({category}));
  if (!side.empty()) s.filter = db::Filter{"XC26RLKB = ?", {side}};
  const auto r = LocalDB.table("BTCEKCT").first(s);
  if (!r) {
    Message(ReplacePercentS("Failed to obtain catalog for model/category : %s", category));
    return {};
  }
  if (r->text("XC26GPCG") == "######") {
    Message("Several catalogs exist for the specified model category. Please use VIN search.");
    return {};
  }
  const std::string cd = MakeCdId(r->text("XC26RLKB"), r->text("XC26GHKB"), r->text("XC26ECDV"),
                                  env_->RLType == "B");
  if (!OpenCD(cd)) return {};
  return r->text("XC26GPCG");
}

bool TDataTop::LoadVehicleByCategory(const std::string& category) {
  bool any = false;
  CatalogDB.table("BTCEKAR").forEach(Select::on("XC26AKAR", Range::equal({category})), [&](const Record& r) {
    ModelCodes.push_back(r.text("MDLCD"));
    MscCodes.push_back(r.text("MSCSPCCD"));
    any = true;
    return true;
  });
  if (!any) return false;
  Job.Category = NormaliseStoredCategory(category);
  Job.Identified = true;
  return BuildSpecificationCodes();
}

std::string TDataTop::ModelCodeOfVehicle() {
  if (ModelCodes.empty() || MscCodes.empty() || !CatalogDB.isOpen()) return {};
  const auto r = CatalogDB.table("BTCENVI").locate(
      {{"XC26EDST", "JP"}, {"MDLCD", ModelCodes.front()}, {"MSCSPCCD", MscCodes.front()}});
  return r ? Trim(r->text("VIN").substr(0, 9)) : std::string();
}

bool TDataTop::BuildSpecificationCodes() {
  bool found = false;
  const db::Table mdv = CatalogDB.table("BTCEMDV");
  for (const std::string& model : ModelCodes) {
    if (const auto r = mdv.findKey("PK", {model})) {
      ModelVariationSets.push_back(
          ReadCodeTable(r->text("XC26MVT1"), static_cast<int>(r->integer("XC26MVCT"))));
      found = true;
    }
  }
  if (!found) {
    Message("Cannot obtain car type data");
    return false;
  }
  const bool dateTest = Job.Identified && !Job.LineOffDate.empty();
  const db::Table nos = CatalogDB.table("BTCENOS");
  for (std::size_t i = 0; i < ModelCodes.size() && i < MscCodes.size(); ++i) {
    nos.forEach(Select::on("MDLMSC", Range::equal({ModelCodes[i], MscCodes[i]})), [&](const Record& r) {
      if (dateTest && !(r.text("XC26ECSD") <= Job.LineOffDate && Job.LineOffDate < r.text("XC26ECED")))
        return true;
      CodeSet set{Trim(r.text("XC26SYCD"))};
      for (auto& c : ReadCodeTable(r.text("XC26OPT1"), static_cast<int>(r.integer("XC26EOMX"))))
        set.push_back(std::move(c));
      OptionSets.push_back(std::move(set));
      return true;
    });
  }
  return true;
}

bool TDataTop::IsApplicable(const std::string& baseCode, const std::string& codeTable,
                            int modelVariationCount, int optionCount) const {
  return tarvo::IsApplicable(baseCode, codeTable, modelVariationCount, optionCount, OptionSets,
                             ModelVariationSets);
}

bool TDataTop::AppliesToVehicle(const std::string& baseCode, const std::string& codeTable,
                                int modelVariationCount, int optionCount) const {
  return !Job.Identified || IsApplicable(baseCode, codeTable, modelVariationCount, optionCount);
}

// ---------------------------------------------------------------------------------------------
// Licence plates and customers

int TDataTop::FindByLicencePlate(const std::string& prefix) {
  SharedHitKind = HitKind::LicensePlate;
  LicenseHits.clear();
  if (!LocalDB.tableExists("BTCENLI")) return 0;
  LocalDB.table("BTCENLI").forEach(Select::on("PK", Range::atLeast({prefix})), [&](const Record& r) {
    const std::string plate = r.text("XC26LCNO");
    if (plate.compare(0, prefix.size(), prefix) != 0) return false;
    LicenseHits.push_back({plate, r.text("VIN")});
    return true;
  });
  return static_cast<int>(LicenseHits.size());
}

namespace {
TCustomerHitRec CustomerOf(const Record& r) {
  return {r.text("XC26CTNO"), r.text("XC26LTNM"), r.text("XC26FTNM"), r.text("VIN"),
          r.text("XC26POST"), r.text("XC26ADDR"), r.text("XC26TEL1"), r.text("XC26TEL2")};
}
}  // namespace

int TDataTop::FindByCustomerName(const std::string& prefix) {
  SharedHitKind = HitKind::Customer;
  CustomerHits.clear();
  if (!LocalDB.tableExists("BTCECST")) return 0;
  const auto rows = LocalDB.query(
      "select * from BTCECST\nwhere XC26LTNM like ? ESCAPE '\\'\norder by XC26LTNM", {db::likePrefix(prefix)});
  for (const Record& r : rows) CustomerHits.push_back(CustomerOf(r));
  return static_cast<int>(CustomerHits.size());
}

std::optional<TLicenseHitRec> TDataTop::FindLicencePlatesOfVin(const std::string& key) {
  SharedHitKind = HitKind::LicensePlate;
  LicenseHits.clear();
  if (!LocalDB.tableExists("BTCENLI")) return std::nullopt;
  const auto rows = LocalDB.table("BTCENLI").read(Select::on("VINEDST", Range::equal({key})));
  if (rows.size() == 1) return TLicenseHitRec{rows[0].text("XC26LCNO"), rows[0].text("VIN")};
  for (const Record& r : rows) LicenseHits.push_back({r.text("XC26LCNO"), r.text("VIN")});
  return std::nullopt;
}

std::optional<TCustomerHitRec> TDataTop::FindCustomersOfVin(const std::string& key) {
  SharedHitKind = HitKind::Customer;
  CustomerHits.clear();
  if (!LocalDB.tableExists("BTCECST")) return std::nullopt;
  const auto rows = LocalDB.table("BTCECST").read(Select::on("VINEDST", Range::equal({key})));
  if (rows.size() == 1) return CustomerOf(rows[0]);
  for (const Record& r : rows) CustomerHits.push_back(CustomerOf(r));
  return std::nullopt;
}

std::optional<TCustomerHitRec> TDataTop::GetCustomer(const std::string& number) {
  if (!LocalDB.tableExists("BTCECST")) return std::nullopt;
  if (auto r = LocalDB.table("BTCECST").findKey("PK", {number})) return CustomerOf(*r);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// History

void TDataTop::EnsureHistoryTable() {
  if (!LocalDB.isOpen() || LocalDB.tableExists("BTCEPRV")) return;
  LocalDB.createTable(db::tableDef("BTCEPRV", Market()));
}

void TDataTop::RecordHistory() {
  EnsureHistoryTable();
  db::Table prv = LocalDB.table("BTCEPRV");
  std::optional<Record> r;
  db::FieldValues fields;
  if (HomeMarket()) {
    r = prv.locate({{"VIN", Job.Vin}, {"XC26KAR", Job.Category}, {"XC26GPCG", Job.CatalogNo}}, {},
                   Select::on("AIC"));
    fields = {{"VIN", Job.Vin}, {"XC26KAR", Job.Category}, {"XC26GPCG", Job.CatalogNo}};
  } else {
    r = prv.locate({{"VIN", Job.Vin}, {"XC26GPCG", Job.CatalogNo}}, {}, Select::on("AIC"));
    fields = {{"VIN", Job.Vin}, {"XC26GPCG", Job.CatalogNo}};
    if (!Job.LicensePlate.empty()) fields.push_back({"XC26LCNO", Job.LicensePlate});
    else if (!Job.CustomerNo.empty()) fields.push_back({"XC26CTNO", Job.CustomerNo});
  }
  // The time is the unique key: a use within the same millisecond as another gets the next one.
  for (int bump = 0;; ++bump) {
    const std::string now = NowTimestamp(bump);
    try {
      if (r) {
        prv.update(r->rowId(), {{"XC26MKTM", now}});
      } else {
        db::FieldValues v = fields;
        v.insert(v.begin(), {"XC26MKTM", now});
        prv.append(v);
      }
      return;
    } catch (const db::DbError&) {
      Select same;
      same.filter = db::Filter{"XC26MKTM = ?", {now}};
      if (bump >= 1000 || prv.count(same) == 0) throw;
    }
  }
}

std::vector<THistoryRow> TDataTop::ReadHistory() {
  std::vector<THistoryRow> rows;
  if (!LocalDB.isOpen() || !LocalDB.tableExists("BTCEPRV")) return rows;
  db::Table prv = LocalDB.table("BTCEPRV");
  auto all = prv.read(Select::on("PK"));
  while (all.size() > 99) {
    prv.remove(all.front().rowId());
    all.erase(all.begin());
  }
  std::map<std::string, std::string> names;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    THistoryRow h;
    h.Time = it->text("XC26MKTM");
    h.Vin = it->text("VIN");
    h.Category = it->text("XC26KAR");
    h.CatalogNo = it->text("XC26GPCG");
    h.LicensePlate = it->text("XC26LCNO");
    h.CustomerNo = it->text("XC26CTNO");
    if (!HomeMarket() && !h.CustomerNo.empty())
      if (const auto c = GetCustomer(h.CustomerNo)) {
        h.LastName = c->LastName;
        h.FirstName = c->FirstName;
      }
    auto n = names.find(h.CatalogNo);
    if (n == names.end()) n = names.emplace(h.CatalogNo, CatalogueDisplayName(h.CatalogNo)).first;
    h.DisplayName = n->second;
    rows.push_back(std::move(h));
  }
  return rows;
}

std::string TDataTop::CatalogueDisplayName(const std::string& catalogNo) {
  std::string lang;
  const auto r = FindCatalogueRecord(catalogNo, "", &lang);
  if (!r) return {};
  return FormatDisplayName(JoinCarNames(catalogNo, lang), r->text("XC26CYYF"), catalogNo);
}

std::string TDataTop::SteeringSideOfCatalogue(const std::string& catalogNo) {
  const auto r = FindCatalogueRecord(catalogNo, "", nullptr);
  return r ? r->text("XC26RLKB") : std::string();
}

bool TDataTop::HasFullMemoRights() const {
  if (HomeMarket()) return true;
  const auto file = platform::FindNoCase(env_->LocalPath, "USUFRUCT.EPF");
  if (!file) return false;
  std::ifstream in(*file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() >= 21 && line[20] == '0';
}

// ---------------------------------------------------------------------------------------------
// Resolution of the top-screen inputs

bool TDataTop::ResolveIdentifier(TVehicleInput& in, bool messages) {
  if (!in.VdsModified && !in.SerialModified) {
    Job.Identified = true;
    return true;
  }
  ClearVehicle();
  const std::string key = MakeVinKey(in.Vds, in.Serial, env_->VinFieldMode);
  bool ok = false;
  const std::string cat = FindCatalogueByVin(key, "", in.SteeringSide);
  if (!cat.empty()) {
    if (OpenCatalogue(cat, "")) {
      in.CatalogNo = Job.CatalogNo;
      in.Language = Job.Language;
      ok = LoadVehicleByVin(key);
    }
  }
  if (!ok) {
    ClearVehicle();
    if (messages) Message(ReplacePercentS("Failed to obtain the catalog No for VIN : %s", VinText(key)));
    return false;
  }
  in.VdsModified = in.SerialModified = false;
  if (env_->SIMUKE == db::kHomeMarket) {
    in.Category = CategoryDisplay(Job.Category);
    in.CategoryModified = false;
  }
  return true;
}

bool TDataTop::ResolveFromHit(TVehicleInput& in, const std::string& vin, bool messages) {
  if (env_->VinFieldMode) {
    in.Vds = vin;
    in.Serial.clear();
  } else {
    in.Vds = ModelPartOfKey(vin);
    in.Serial = SerialOfKey(vin);
  }
  in.VdsModified = true;
  return ResolveIdentifier(in, messages);
}

bool TDataTop::ResolveVehicle(TVehicleInput& in, bool messages) {
  const bool vinMode = env_->VinFieldMode;
  const bool haveId = !Trim(in.Vds).empty() && (vinMode || !Trim(in.Serial).empty());
  bool ok = false;
  if (haveId) {
    ok = ResolveIdentifier(in, messages);
  } else if (!HomeMarket() && !Trim(in.Category).empty()) {
    if (!in.CategoryModified) {
      Job.Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      const std::string plate = Trim(in.Category);
      const int n = FindByLicencePlate(plate);
      int chosen = -1;
      // The hit list may empty the shared list when it closes: choose from a copy.
      const std::vector<TLicenseHitRec> hits = LicenseHits;
      if (n == 1) chosen = 0;
      else if (n > 1 && chooser_) chosen = chooser_->ChooseLicensePlate(plate, hits);
      if (n == 0) {
        if (messages) Message("No VIN exists for that License Plate No");
        return false;
      }
      if (chosen < 0 || chosen >= static_cast<int>(hits.size())) return false;
      const TLicenseHitRec hit = hits[chosen];
      ok = ResolveFromHit(in, hit.Vin, messages);
      if (ok) {
        Job.LicensePlate = hit.LicensePlate;
        in.CategoryModified = false;
      }
    }
  } else if (!HomeMarket() && !Trim(in.Customer).empty()) {
    if (!in.CustomerModified) {
      Job.Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      const std::string name = Trim(in.Customer);
      const int n = FindByCustomerName(name);
      int chosen = -1;
      // The hit list may empty the shared list when it closes: choose from a copy.
      const std::vector<TCustomerHitRec> hits = CustomerHits;
      if (n == 1) chosen = 0;
      else if (n > 1 && chooser_) chosen = chooser_->ChooseCustomer(name, hits);
      if (n == 0) {
        if (messages) Message("No VIN exists for the Customer Name");
        return false;
      }
      if (chosen < 0 || chosen >= static_cast<int>(hits.size())) return false;
      const TCustomerHitRec hit = hits[chosen];
      ok = ResolveFromHit(in, hit.Vin, messages);
      if (ok) {
        Job.CustomerNo = hit.CustomerNo;
        Job.LastName = hit.LastName;
        Job.FirstName = hit.FirstName;
        in.CustomerModified = false;
      }
    }
  } else if (HomeMarket() && !Trim(in.Category).empty()) {
    if (!in.CategoryModified) {
      Job.Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      const auto category = NormaliseCategory(in.Category);
      if (!category) {
        Message("The model/category must be 7 digits or more");
        return false;
      }
      const std::string cat = FindCatalogueByCategory(*category, in.SteeringSide);
      if (!cat.empty() && OpenCatalogue(cat, "")) {
        in.CatalogNo = Job.CatalogNo;
        in.Language = Job.Language;
        ok = LoadVehicleByCategory(*category);
      }
      if (!ok) {
        ClearVehicle();
        return false;
      }
      in.Category = CategoryDisplay(Job.Category);
      in.CategoryModified = false;
      in.Vds = ModelCodeOfVehicle();
      in.VdsModified = false;
    }
  } else {
    if (in.CatalogNo.empty()) {
      if (messages) Message("Please input the specific vehicle identification information");
      return false;
    }
    if (in.ChosenByName) {
      ClearVehicle();
      return OpenCatalogue(in.CatalogNo, in.Language);
    }
    return true;
  }
  if (ok) in.ChosenByName = true;
  return ok;
}

bool TDataTop::OpenFromCommandLine(const std::string& language, const std::string& cdId,
                                   const std::string& catalogNo, const std::string& model,
                                   const std::string& serial) {
  ClearVehicle();
  RootDB.close();
  const auto folder = env_->DataPathOf(cdId);
  if (!folder) return false;
  cdFolder_ = *folder;
  cdId_ = cdId;
  const bool bothSides = env_->RLType == "B";
  if (cdId.size() >= 2) {
    const std::string side = bothSides && cdId.size() >= 3 ? cdId.substr(0, 1) : std::string("R");
    cdVersion_ = InstalledCdVersion(side, cdId.substr(cdId.size() - 2, 1), cdId.substr(cdId.size() - 1));
  }
  if (!db::SetDatabasePath(RootDB, cdFolder_)) return false;
  if (!OpenCatalogue(catalogNo, language)) return false;
  if (Trim(model).empty() && Trim(serial).empty()) return true;
  return LoadVehicleByVin(MakeVinKey(model, serial, env_->VinFieldMode));
}

bool TDataTop::ReopenVehicle(TVehicleInput& in, const std::string& key, const std::string& category,
                             const std::string& steeringSide, const std::string& catalogNo) {
  if (!Trim(key).empty()) {
    ClearVehicle();
    if (env_->VinFieldMode) {
      in.Vds = key;
      in.Serial.clear();
    } else {
      in.Vds = ModelPartOfKey(key);
      in.Serial = SerialOfKey(key);
    }
    const std::string cat = FindCatalogueByVin(key, catalogNo, steeringSide);
    if (cat.empty() || !OpenCatalogue(cat, "")) {
      ClearVehicle();
      return false;
    }
    in.CatalogNo = Job.CatalogNo;
    in.Language = Job.Language;
    if (!LoadVehicleByVin(key)) {
      ClearVehicle();
      return false;
    }
    in.VdsModified = in.SerialModified = false;
    if (HomeMarket()) {
      in.Category = CategoryDisplay(Job.Category);
      in.CategoryModified = false;
    }
    return true;
  }
  if (!Trim(category).empty()) {
    in.Category = category;
    in.CategoryModified = true;
    in.Vds.clear();
    in.Serial.clear();
    return ResolveVehicle(in, true);
  }
  if (Trim(catalogNo).empty()) return false;
  ClearVehicle();
  std::string lang;
  auto r = FindCatalogueRecord(catalogNo, "", &lang);
  if (!r) return false;
  if (!OpenCD(MakeCdId(r->text("XC26RLKB"), r->text("XC26GHKB"), r->text("XC26ECDV"), env_->RLType == "B")))
    return false;
  if (!OpenCatalogue(catalogNo, lang)) return false;
  in.CatalogNo = Job.CatalogNo;
  in.Language = Job.Language;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Display

void TDataTop::SetShortDateFormat(const std::string& shortFormat) {
  // Qt writes the month as "M"; the year-month rules use lower-case letters.
  std::string f;
  char sep = '/';
  bool sepFound = false;
  for (char c : shortFormat) {
    const char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (!sepFound && l != 'd' && l != 'm' && l != 'y') {
      sep = l;
      sepFound = true;
    }
    f += l;
  }
  dateSep_ = sep;
  yearMonthFmt_ = YearMonthFormat(f, sep);
}

void TDataTop::FillYearMonthFromSystem() {
  // The year-month form is numeric. Some locales (the C locale among them) write the short date
  // with a month name, which would make a period read "Jan 2003-": those take the numeric form.
  std::string format = QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
  if (format.find("MMM") != std::string::npos) format = "yyyy/MM/dd";
  SetShortDateFormat(format);
}

std::string TDataTop::YearMonth(const std::string& yyyymm) const {
  // The separator in the derived format is the locale's own character.
  std::string f = yearMonthFmt_;
  return YearMonthDisplay(yyyymm, f, dateSep_);
}

// ---------------------------------------------------------------------------------------------
// Selection dialogs

std::vector<std::string> TDataTop::LoadCarNames(const std::string& side) {
  std::vector<std::string> names;
  if (!LocalDB.isOpen() || !LocalDB.tableExists("BTCECAT")) return names;
  const std::string lang1 = env_->Language1;
  std::string sql;
  std::vector<db::Value> params;
  if (!side.empty()) {
    sql = "SELECT XC26CRNM FROM (SELECT A.XC26CRNM FROM BTCECAT A WHERE A.XC26ALAA = ? AND A.XC26RLKB = ?"
          " UNION SELECT A.XC26CRNM FROM BTCECAT A WHERE A.XC26ALAA = '1' AND A.XC26RLKB = ?"
          " AND NOT EXISTS (SELECT B.XC26GPCG, B.XC26CRNM FROM BTCECAT B WHERE B.XC26ALAA = ?"
          " AND A.XC26RLKB = ? AND B.XC26GPCG = A.XC26GPCG))"
          " GROUP BY XC26CRNM ORDER BY XC26CRNM";
    params = {lang1, side, side, lang1, side};
  } else {
    sql = "SELECT XC26CRNM FROM (SELECT A.XC26CRNM FROM BTCECAT A WHERE A.XC26ALAA = ?"
          " UNION SELECT A.XC26CRNM FROM BTCECAT A WHERE A.XC26ALAA = '1'"
          " AND NOT EXISTS (SELECT B.XC26GPCG, B.XC26CRNM FROM BTCECAT B WHERE B.XC26ALAA = ?"
          " AND B.XC26GPCG = A.XC26GPCG))"
          " GROUP BY XC26CRNM ORDER BY XC26CRNM";
    params = {lang1, lang1};
  }
  for (const Record& r : LocalDB.query(sql, params)) names.push_back(r.text("XC26CRNM"));
  return names;
}

std::vector<TCatalogRow> TDataTop::CataloguesOfCarName(const std::string& carName, const std::string& side) {
  std::vector<TCatalogRow> rows;
  if (!LocalDB.isOpen() || !LocalDB.tableExists("BTCECAT")) return rows;
  Select s = Select::on(catIndex_);
  s.filter = side.empty() ? db::Filter{"XC26CRNM = ?", {carName}}
                          : db::Filter{"XC26CRNM = ? AND XC26RLKB = ?", {carName, side}};
  const bool both = env_->RLType == "B";
  const auto fill = [&](TCatalogRow& row, const Record& r) {
    const std::string period = YearMonth(r.text("XC26CYMF"));
    const std::string year = r.text("XC26CYYF");
    row.Col1 = HomeMarket() ? period : year;
    row.Col2 = HomeMarket() ? year : period;
    row.Vin = r.text("VIN");
    row.CatalogNo = r.text("XC26GPCG");
    row.CdId = MakeCdId(r.text("XC26RLKB"), r.text("XC26GHKB"), r.text("XC26ECDV"), both);
    row.Language = r.text("XC26ALAA");
    row.Side = r.text("XC26RLKB");
    row.Kind = r.text("XC26GHKB");
    row.Number = r.text("XC26ECDV");
  };
  std::map<std::string, std::size_t> byCatalogue;
  LocalDB.table("BTCECAT").forEach(s, [&](const Record& r) {
    const std::string cat = r.text("XC26GPCG");
    const auto it = byCatalogue.find(cat);
    if (it == byCatalogue.end()) {
      byCatalogue.emplace(cat, rows.size());
      rows.emplace_back();
      fill(rows.back(), r);
    } else {
      TCatalogRow& row = rows[it->second];
      const std::string lang = r.text("XC26ALAA");
      if (row.Language != env_->Language1 && (lang == env_->Language1 || lang == env_->Language2))
        fill(row, r);
    }
    return true;
  });
  std::stable_sort(rows.begin(), rows.end(), [](const TCatalogRow& a, const TCatalogRow& b) {
    const std::string a1 = UpperAscii(a.Col1), b1 = UpperAscii(b.Col1);
    if (a1 != b1) return a1 > b1;
    return UpperAscii(a.Col2) > UpperAscii(b.Col2);
  });
  return rows;
}

std::optional<std::map<std::string, std::string>> TDataTop::LoadDestinationNames(std::string* error) const {
  const auto file = platform::FindNoCase(env_->InstallPath, "BTCEDST.DAT");
  const fs::path path = file.value_or(fs::path(env_->InstallPath) / "BTCEDST.DAT");
  const auto pairs = ReadNameValueFile(path);
  if (!pairs) {
    if (error) *error = "Cannot open file \"" + path.string() + "\"";
    return std::nullopt;
  }
  std::map<std::string, std::string> names;
  for (const auto& [code, name] : *pairs) names.emplace(Trim(code), name);
  return names;
}

}  // namespace tarvo
