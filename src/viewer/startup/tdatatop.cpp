#include "viewer/startup/tdatatop.h"

#include "common/messages.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "viewer/startup/namevaluefile.h"
#include "viewer/startup/startmode.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <fstream>

namespace tarvo {

namespace fs = std::filesystem;
using db::Range;
using db::Record;
using db::Select;

namespace {

std::string ReplacePercentS(std::string text, const std::string& value) {
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string NowTimestamp(int addMs = 0) {
  return QDateTime::currentDateTime().addMSecs(addMs).toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
}

}  // namespace

TDataTop::TDataTop(std::unique_ptr<TAppEnv> env)
    : env_(env ? std::move(env) : std::make_unique<TAppEnv>(AppProgram::Viewer)),
      connections_(*env_, notes_),
      catalogues_(*env_, connections_) {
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

  connections_.Prepare();
  FillYearMonthFromSystem();
  ClearVehicle();
  connections_.CheckRegister();
  if (!HomeMarket()) connections_.CheckCustomerTables();
}

// ---------------------------------------------------------------------------------------------
// Current vehicle

void TDataTop::ClearVehicle() {
  Job = TJobRec{};
  ModelCodes.clear();
  MscCodes.clear();
  ModelVariationSets.clear();
  OptionSets.clear();
  hits_.Clear();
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
    const db::Table vct = connections_.LocalDB().table("BTCEVCT");
    std::vector<Record> walk;
    if (!steeringSide.empty()) {
      walk = vct.read(Select::on("PK", Range::equal({steeringSide, vds})));
    } else {
      // Locate the first record of the VDS in the order of the market's index, then read on
      // while the VDS is equal.
      const db::IndexDef* index = db::tableDef("BTCEVCT", Market()).index(connections_.VctIndex());
      const bool leadsWithVds = index && !index->fields.empty() && index->fields.front().name == "VDS";
      if (leadsWithVds) {
        walk = vct.read(Select::on(connections_.VctIndex(), Range::equal({vds})));
      } else {
        Select s = Select::on(connections_.VctIndex());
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
  if (!connections_.OpenCD(cd)) return {};

  // 2. The CD's VDS table names the catalogues.
  std::vector<std::string> catalogues;
  Select s = Select::on("VDS", Range::equal({vds}));
  if (!catalogueFilter.empty()) s.filter = db::Filter{"XC26GPCG = ?", {catalogueFilter}};
  connections_.RootDB().table("BTCEVCC").forEach(s, [&](const Record& r) {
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
    if (!connections_.BindCatalogue(cat)) continue;
    if (!connections_.CatalogDB().tableExists("BTCENVI")) continue;
    connections_.CatalogDB().table("BTCENVI").forEach(Select::on("PK", Range::equal({key})), [&](const Record& r) {
      vehicles.push_back({cat, r.text("XC26EDST"), "", ""});
      return true;
    });
  }
  connections_.CatalogDB().close();
  if (vehicles.empty()) return {};
  if (vehicles.size() == 1) return vehicles.front().CatalogNo;

  for (TVeclRec& v : vehicles) {
    if (auto r = connections_.LocalDB().table("BTCECAT").findKey(connections_.CatIndex(), {v.CatalogNo, env_->Language1})) {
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

bool TDataTop::OpenCatalogue(const std::string& catalogNo, const std::string& language) {
  connections_.CatalogDB().close();
  std::string lang;
  const auto r = catalogues_.Find(catalogNo, language, &lang);
  if (!r) return false;
  Job.CatalogNo = r->text("XC26GPCG");
  Job.Language = lang;
  Job.ModelYear = r->text("XC26CYYF");
  Job.ProdPeriod = r->text("XC26CYMF");
  Job.SteeringSide = r->text("XC26RLKB");
  Job.CdNo = r->text("XC26ECDV");
  Job.CdVersion = connections_.CdVersion();
  Job.Identified = false;
  Job.CarNames = catalogues_.JoinCarNames(Job.CatalogNo, lang);
  Job.DisplayName = FormatDisplayName(Job.CarNames, Job.ModelYear, Job.CatalogNo);
  return connections_.BindCatalogue(Job.CatalogNo);
}

bool TDataTop::LoadVehicleByVin(const std::string& key) {
  const auto r = connections_.CatalogDB().table("BTCENVI").findKey("PK", {key});
  if (!r) return false;
  Job.Identified = true;
  ModelCodes.push_back(r->text("MDLCD"));
  MscCodes.push_back(r->text("MSCSPCCD"));
  Job.Vin = r->text("VIN");
  Job.ExtColour = r->text("EXTCOLCD");
  Job.IntColour = r->text("ITRCOLCD");
  Job.LineOffDate = r->text("VALOFRDT");
  const bool built = BuildSpecificationCodes();
  if (const auto k = connections_.CatalogDB().table("BTCEKAR").locate({{"MDLCD", r->text("MDLCD")}, {"MSCSPCCD", r->text("MSCSPCCD")}},
                                                     {}, Select::on("XC26AKAR")))
    Job.Category = NormaliseStoredCategory(k->text("XC26AKAR"));
  return built;
}

std::string TDataTop::FindCatalogueByCategory(const std::string& category, const std::string& side) {
  Select s = Select::on(connections_.KctIndex(), Range::equal({category}));
  if (!side.empty()) s.filter = db::Filter{"XC26RLKB = ?", {side}};
  const auto r = connections_.LocalDB().table("BTCEKCT").first(s);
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
  if (!connections_.OpenCD(cd)) return {};
  return r->text("XC26GPCG");
}

bool TDataTop::LoadVehicleByCategory(const std::string& category) {
  bool any = false;
  connections_.CatalogDB().table("BTCEKAR").forEach(Select::on("XC26AKAR", Range::equal({category})), [&](const Record& r) {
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
  if (ModelCodes.empty() || MscCodes.empty() || !connections_.CatalogDB().isOpen()) return {};
  const auto r = connections_.CatalogDB().table("BTCENVI").locate(
      {{"XC26EDST", "JP"}, {"MDLCD", ModelCodes.front()}, {"MSCSPCCD", MscCodes.front()}});
  return r ? Trim(r->text("VIN").substr(0, 9)) : std::string();
}

bool TDataTop::BuildSpecificationCodes() {
  bool found = false;
  const db::Table mdv = connections_.CatalogDB().table("BTCEMDV");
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
  const db::Table nos = connections_.CatalogDB().table("BTCENOS");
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
  hits_.SetKind(HitKind::LicensePlate);
  hits_.LicenseHits().clear();
  if (!connections_.LocalDB().tableExists("BTCENLI")) return 0;
  connections_.LocalDB().table("BTCENLI").forEach(Select::on("PK", Range::atLeast({prefix})), [&](const Record& r) {
    const std::string plate = r.text("XC26LCNO");
    if (plate.compare(0, prefix.size(), prefix) != 0) return false;
    hits_.LicenseHits().push_back({plate, r.text("VIN")});
    return true;
  });
  return static_cast<int>(hits_.LicenseHits().size());
}

namespace {
TCustomerHitRec CustomerOf(const Record& r) {
  return {r.text("XC26CTNO"), r.text("XC26LTNM"), r.text("XC26FTNM"), r.text("VIN"),
          r.text("XC26POST"), r.text("XC26ADDR"), r.text("XC26TEL1"), r.text("XC26TEL2")};
}
}  // namespace

int TDataTop::FindByCustomerName(const std::string& prefix) {
  hits_.SetKind(HitKind::Customer);
  hits_.CustomerHits().clear();
  if (!connections_.LocalDB().tableExists("BTCECST")) return 0;
  const auto rows = connections_.LocalDB().query(
      "select * from BTCECST\nwhere XC26LTNM like ? ESCAPE '\\'\norder by XC26LTNM", {db::likePrefix(prefix)});
  for (const Record& r : rows) hits_.CustomerHits().push_back(CustomerOf(r));
  return static_cast<int>(hits_.CustomerHits().size());
}

std::optional<TLicenseHitRec> TDataTop::FindLicencePlatesOfVin(const std::string& key) {
  hits_.SetKind(HitKind::LicensePlate);
  hits_.LicenseHits().clear();
  if (!connections_.LocalDB().tableExists("BTCENLI")) return std::nullopt;
  const auto rows = connections_.LocalDB().table("BTCENLI").read(Select::on("VINEDST", Range::equal({key})));
  if (rows.size() == 1) return TLicenseHitRec{rows[0].text("XC26LCNO"), rows[0].text("VIN")};
  for (const Record& r : rows) hits_.LicenseHits().push_back({r.text("XC26LCNO"), r.text("VIN")});
  return std::nullopt;
}

std::optional<TCustomerHitRec> TDataTop::FindCustomersOfVin(const std::string& key) {
  hits_.SetKind(HitKind::Customer);
  hits_.CustomerHits().clear();
  if (!connections_.LocalDB().tableExists("BTCECST")) return std::nullopt;
  const auto rows = connections_.LocalDB().table("BTCECST").read(Select::on("VINEDST", Range::equal({key})));
  if (rows.size() == 1) return CustomerOf(rows[0]);
  for (const Record& r : rows) hits_.CustomerHits().push_back(CustomerOf(r));
  return std::nullopt;
}

std::optional<TCustomerHitRec> TDataTop::GetCustomer(const std::string& number) {
  if (!connections_.LocalDB().tableExists("BTCECST")) return std::nullopt;
  if (auto r = connections_.LocalDB().table("BTCECST").findKey("PK", {number})) return CustomerOf(*r);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// History

void TDataTop::EnsureHistoryTable() {
  if (!connections_.LocalDB().isOpen() || connections_.LocalDB().tableExists("BTCEPRV")) return;
  connections_.LocalDB().createTable(db::tableDef("BTCEPRV", Market()));
}

void TDataTop::RecordHistory() {
  EnsureHistoryTable();
  db::Table prv = connections_.LocalDB().table("BTCEPRV");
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
  if (!connections_.LocalDB().isOpen() || !connections_.LocalDB().tableExists("BTCEPRV")) return rows;
  db::Table prv = connections_.LocalDB().table("BTCEPRV");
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
      const std::vector<TLicenseHitRec> hits = hits_.LicenseHits();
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
      const std::vector<TCustomerHitRec> hits = hits_.CustomerHits();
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
  if (!connections_.BindCD(cdId)) return false;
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
  auto r = catalogues_.Find(catalogNo, "", &lang);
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

std::vector<TCatalogRow> TDataTop::CataloguesOfCarName(const std::string& carName, const std::string& side) const {
  return catalogues_.CataloguesOfCarName(carName, side, [this](const std::string& yyyymm) { return YearMonth(yyyymm); });
}

std::optional<std::map<std::string, std::string>> TDataTop::LoadDestinationNames(std::string* error) const {
  const auto file = platform::FindNoCase(env_->InstallPath, "BTCEDST.DAT");
  const fs::path path = file.value_or(fs::path(env_->InstallPath) / "BTCEDST.DAT");
  const auto pairs = ReadNameValueFile(path);
  if (!pairs) {
    if (error) *error = TranslatedText("TDataTop", QT_TRANSLATE_NOOP("TDataTop", "Cannot open file \"%s\""), path.string());
    return std::nullopt;
  }
  std::map<std::string, std::string> names;
  for (const auto& [code, name] : *pairs) names.emplace(Trim(code), name);
  return names;
}

}  // namespace tarvo
