/*
 * Holds the viewer's start-up state and runs the top screen's flows over it: evaluating the
 * command line, preparing the databases, opening a catalogue and identifying the vehicle from a
 * VIN, licence plate, customer name or model/category. ClearVehicle resets vehicle, hit lists and
 * search lists together and tells its listeners; resolution calls it before a lookup and again on
 * failure, so a failed lookup leaves no vehicle behind. Success writes the catalogue, language and
 * display forms back into TVehicleInput and clears its Modified flags, so unchanged input is
 * accepted next time without a lookup.
 */
#include "viewer/startup/tdatatop.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "db/names.h"
#include "platform/files.h"
#include "platform/system.h"
#include "viewer/core/navigation.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/history.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

namespace tarvo {

namespace fld = db::fld;

namespace fs = std::filesystem;

namespace {
constexpr const char* kContext = "TDataTop";
}  // namespace

// A null environment is replaced by a viewer one. Each helper is given references to objects
// listed before it; held by unique_ptr, each stays at one address for the life of TDataTop, so
// those references stay valid.
TDataTop::TDataTop(std::unique_ptr<TAppEnv> env)
    : env_(env ? std::move(env) : std::make_unique<TAppEnv>(AppProgram::Viewer)),
      connections_(std::make_unique<TConnections>(*env_, notes_)),
      catalogues_(std::make_unique<TCatalogueRegister>(*env_, *connections_)),
      vehicle_(std::make_unique<TCurrentVehicle>(*connections_)),
      hits_(std::make_unique<THitLists>()),
      resolver_(std::make_unique<TResolver>(*env_, *connections_, *hits_)),
      history_(std::make_unique<THistory>(*connections_, *catalogues_, *resolver_)),
      searches_(std::make_unique<TTopSearches>(*env_, *connections_, *vehicle_, *catalogues_, *hits_)),
      navStack_(std::make_unique<TNavStack>()),
      start_(std::make_unique<TStartCommand>()),
      display_(std::make_unique<TDisplayFormat>(*env_, *vehicle_)) {}

TDataTop::~TDataTop() = default;

TAppEnv& TDataTop::Env() { return *env_; }
const TAppEnv& TDataTop::Env() const { return *env_; }
TConnections& TDataTop::Connections() { return *connections_; }
const TConnections& TDataTop::Connections() const { return *connections_; }
const TCatalogueRegister& TDataTop::Catalogues() const { return *catalogues_; }
TCurrentVehicle& TDataTop::Vehicle() { return *vehicle_; }
const TCurrentVehicle& TDataTop::Vehicle() const { return *vehicle_; }
THitLists& TDataTop::HitLists() { return *hits_; }
const THitLists& TDataTop::HitLists() const { return *hits_; }
TResolver& TDataTop::Resolver() { return *resolver_; }
const TResolver& TDataTop::Resolver() const { return *resolver_; }
THistory& TDataTop::History() { return *history_; }
TTopSearches& TDataTop::Searches() { return *searches_; }
const TTopSearches& TDataTop::Searches() const { return *searches_; }
TNavStack& TDataTop::NavStack() { return *navStack_; }
const TNavStack& TDataTop::NavStack() const { return *navStack_; }
const TStartCommand& TDataTop::Start() const { return *start_; }
TDisplayFormat& TDataTop::Display() { return *display_; }
const TDisplayFormat& TDataTop::Display() const { return *display_; }

// ---------------------------------------------------------------------------------------------
// Command line

int TDataTop::StartMode(const std::vector<std::string>& args) {
  // The prefix is passed on after every evaluation; an invalid command line leaves start_
  // unchanged, so the prefix is that of the last valid one.
  const int mode = start_->Evaluate(args, env_->VinFieldMode);
  searches_->SetDCodeSectionPrefix(start_->DCodeSectionPrefix());
  return mode;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TDataTop::PrepareDatabase() {
  notes_.clear();
  // The programs live in InstallPath\BIN: the help sets and the program files the viewer starts
  // are found there. A missing folder is noted and the program's own folder is used instead.
  programFolder_.clear();
  if (!env_->InstallPath.empty()) {
    // The folder is looked for without regard to case; when none is found the plain
    // InstallPath/BIN is tried, fails the folder test and is noted, leaving programFolder_ empty.
    const fs::path bin = platform::FindNoCase(env_->InstallPath, "BIN").value_or(fs::path(env_->InstallPath) / "BIN");
    if (platform::IsFolder(bin))
      programFolder_ = bin;
    else
      notes_.push_back("Program folder " + bin.string() + " does not exist");
  } else {
    notes_.push_back("InstallPath is not set");
  }

  connections_->Prepare();
  display_->FillFromSystem();
  ClearVehicle();
  connections_->CheckRegister();
  // Customer tables are checked only outside the home market, the only market where ResolveVehicle
  // looks up licence plates and customer names.
  if (!connections_->HomeMarket()) connections_->CheckCustomerTables();
}

// ---------------------------------------------------------------------------------------------
// Current vehicle

void TDataTop::OnVehicleCleared(std::function<void()> handler) { onVehicleCleared_.push_back(std::move(handler)); }

// Vehicle, hit lists and search lists are all emptied before the handlers run, so each handler
// sees the cleared state; empty handlers are skipped.
void TDataTop::ClearVehicle() {
  vehicle_->Clear();
  hits_->Clear();
  searches_->Lists().Clear();
  for (const auto& f : onVehicleCleared_)
    if (f) f();
}

bool TDataTop::OpenCatalogue(const std::string& catalogNo, const std::string& language) {
  // Closed first, so a catalogue number that Find does not know leaves no catalogue open.
  connections_->CatalogDB().close();
  std::string lang;
  // The job takes the language Find reports, not the requested one; callers without a language
  // pass an empty string.
  const auto r = catalogues_->Find(catalogNo, language, &lang);
  if (!r) return false;
  TJobRec& job = vehicle_->Job();
  job.CatalogNo = r->text(fld::XC26GPCG);
  job.Language = lang;
  job.ModelYear = r->text(fld::XC26CYYF);
  job.ProdPeriod = r->text(fld::XC26CYMF);
  job.SteeringSide = r->text(fld::XC26RLKB);
  job.CdNo = r->text(fld::XC26ECDV);
  job.CdVersion = connections_->CdVersion();
  // A catalogue opened on its own leaves the job unidentified.
  job.Identified = false;
  job.CarNames = catalogues_->JoinCarNames(job.CatalogNo, lang);
  job.DisplayName = FormatDisplayName(job.CarNames, job.ModelYear, job.CatalogNo);
  return connections_->BindCatalogue(job.CatalogNo);
}

bool TDataTop::HasFullMemoRights() const {
  if (connections_->HomeMarket()) return true;
  const auto file = platform::FindNoCase(env_->LocalPath, "USUFRUCT.EPF");
  if (!file) return false;
  // Only the first line counts; a few hundred bytes hold it.
  const platform::FileText read = platform::ReadFileText(*file, 4096);
  if (!read.opened) return false;
  std::string_view line = read.text;
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Example: a first line "ABCDEFGHIJKLMNOPQRST0" has '0' as its 21st character (index 20) and
  // grants the rights; a missing or unreadable file, or a shorter line, denies them. A trailing CR
  // was cut above, so CRLF files read the same.
  return line.size() >= 21 && line[20] == '0';
}

// ---------------------------------------------------------------------------------------------
// Resolution of the top-screen inputs

bool TDataTop::ResolveIdentifier(TVehicleInput& in, bool messages) {
  // Neither field changed since the last resolution: the vehicle already loaded is kept and marked
  // identified, with no lookup.
  if (!in.VdsModified && !in.SerialModified) {
    vehicle_->Job().Identified = true;
    return true;
  }
  ClearVehicle();
  const std::string key = MakeVinKey(in.Vds, in.Serial, env_->VinFieldMode);
  bool ok = false;
  const std::string cat = resolver_->FindCatalogueByVin(key, "", in.SteeringSide);
  if (!cat.empty()) {
    if (OpenCatalogue(cat, "")) {
      in.CatalogNo = vehicle_->Job().CatalogNo;
      in.Language = vehicle_->Job().Language;
      // ok only when a catalogue was found and opened and the vehicle was loaded by its VIN key.
      ok = vehicle_->LoadByVin(key);
    }
  }
  if (!ok) {
    ClearVehicle();
    if (messages)
      InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "Failed to obtain the catalog No for VIN : %s"),
                       display_->VinText(key));
    return false;
  }
  in.VdsModified = in.SerialModified = false;
  // In the home market the category field is refilled from the vehicle, in display form.
  if (connections_->HomeMarket()) {
    in.Category = CategoryDisplay(vehicle_->Job().Category);
    in.CategoryModified = false;
  }
  return true;
}

bool TDataTop::ResolveFromHit(TVehicleInput& in, const std::string& vin, bool messages) {
  // Splits the hit's VIN into the input fields as a typed key would be, and marks it modified so
  // ResolveIdentifier does a full lookup instead of accepting it unchanged.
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
  // The branches are tried in this order: a VIN (VDS alone in VIN-field mode, VDS and serial
  // otherwise), then outside the home market a licence plate held in the category field, then a
  // customer name, then in the home market a model/category, and last the catalogue alone.
  const bool haveId = !Trim(in.Vds).empty() && (vinMode || !Trim(in.Serial).empty());
  bool ok = false;
  if (haveId) {
    ok = ResolveIdentifier(in, messages);
  } else if (!connections_->HomeMarket() && !Trim(in.Category).empty()) {
    if (!in.CategoryModified) {
      vehicle_->Job().Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      const std::string plate = Trim(in.Category);
      const int n = resolver_->FindByLicencePlate(plate);
      int chosen = -1;
      // The hit list may empty the shared list when it closes: choose from a copy.
      const std::vector<TLicenseHitRec> hits = hits_->LicenseHits();
      // One hit is taken as it is; several go to the chooser when there is one. With none the
      // message is shown; a negative or out-of-range choice returns false without a message, the
      // vehicle already cleared.
      if (n == 1)
        chosen = 0;
      else if (n > 1 && resolver_->Chooser())
        chosen = resolver_->Chooser()->ChooseLicensePlate(plate, hits);
      if (n == 0) {
        if (messages)
          InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "No VIN exists for that License Plate No"));
        return false;
      }
      if (chosen < 0 || chosen >= static_cast<int>(hits.size())) return false;
      const TLicenseHitRec hit = hits[chosen];
      ok = ResolveFromHit(in, hit.Vin, messages);
      if (ok) {
        // Set only after ResolveFromHit, which goes through ClearVehicle before its lookup.
        vehicle_->Job().LicensePlate = hit.LicensePlate;
        in.CategoryModified = false;
      }
    }
  } else if (!connections_->HomeMarket() && !Trim(in.Customer).empty()) {
    if (!in.CustomerModified) {
      vehicle_->Job().Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      const std::string name = Trim(in.Customer);
      const int n = resolver_->FindByCustomerName(name);
      int chosen = -1;
      // The hit list may empty the shared list when it closes: choose from a copy.
      const std::vector<TCustomerHitRec> hits = hits_->CustomerHits();
      if (n == 1)
        chosen = 0;
      else if (n > 1 && resolver_->Chooser())
        chosen = resolver_->Chooser()->ChooseCustomer(name, hits);
      if (n == 0) {
        if (messages) InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "No VIN exists for the Customer Name"));
        return false;
      }
      if (chosen < 0 || chosen >= static_cast<int>(hits.size())) return false;
      const TCustomerHitRec hit = hits[chosen];
      ok = ResolveFromHit(in, hit.Vin, messages);
      if (ok) {
        // Stored after ResolveFromHit for the same reason as the licence plate: its ClearVehicle
        // comes first.
        vehicle_->Job().CustomerNo = hit.CustomerNo;
        vehicle_->Job().LastName = hit.LastName;
        vehicle_->Job().FirstName = hit.FirstName;
        in.CustomerModified = false;
      }
    }
  } else if (connections_->HomeMarket() && !Trim(in.Category).empty()) {
    if (!in.CategoryModified) {
      vehicle_->Job().Identified = true;
      ok = true;
    } else {
      ClearVehicle();
      // A category that does not normalise is refused with the 7-digit message.
      const auto category = NormaliseCategory(in.Category);
      if (!category) {
        InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "The model/category must be 7 digits or more"));
        return false;
      }
      const std::string cat = resolver_->FindCatalogueByCategory(*category, in.SteeringSide);
      if (!cat.empty() && OpenCatalogue(cat, "")) {
        in.CatalogNo = vehicle_->Job().CatalogNo;
        in.Language = vehicle_->Job().Language;
        ok = vehicle_->LoadByCategory(*category);
      }
      if (!ok) {
        ClearVehicle();
        return false;
      }
      // The fields are refilled from the loaded vehicle and marked unmodified: the category in
      // display form, the VDS with the vehicle's model code.
      in.Category = CategoryDisplay(vehicle_->Job().Category);
      in.CategoryModified = false;
      in.Vds = vehicle_->ModelCodeOfVehicle();
      in.VdsModified = false;
    }
  } else {
    // No vehicle given: a catalogue chosen by name is all that is needed.
    if (in.CatalogNo.empty()) {
      if (messages)
        InformTranslated(kContext,
                         QT_TRANSLATE_NOOP("TDataTop", "Please input the specific vehicle identification information"));
      return false;
    }
    // With ChosenByName set the catalogue is reopened with the vehicle cleared; without it the
    // catalogue already open is kept.
    if (in.ChosenByName) {
      ClearVehicle();
      return OpenCatalogue(in.CatalogNo, in.Language);
    }
    return true;
  }
  // Every vehicle resolved above sets ChosenByName, so when its fields are later emptied the
  // catalogue branch reopens the catalogue without that vehicle.
  if (ok) in.ChosenByName = true;
  return ok;
}

bool TDataTop::OpenFromCommandLine(const std::string& language, const std::string& cdId, const std::string& catalogNo,
                                   const std::string& model, const std::string& serial) {
  ClearVehicle();
  const std::string key = MakeVinKey(model, serial, env_->VinFieldMode);
  // The CD is bound before the catalogue is opened; the vehicle is loaded only when a model or
  // serial is given, otherwise the catalogue alone counts.
  bool ok = connections_->BindCD(cdId) && OpenCatalogue(catalogNo, language);
  if (ok && !(Trim(model).empty() && Trim(serial).empty())) ok = vehicle_->LoadByVin(key);
  // The message appears for every failure, CD and catalogue included, with the key in display
  // form.
  if (!ok)
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "Failed to obtain the catalog No for VIN : %s"),
                     display_->VinText(key));
  return ok;
}

bool TDataTop::ReopenVehicle(TVehicleInput& in, const std::string& key, const std::string& category,
                             const std::string& steeringSide, const std::string& catalogNo) {
  // A VIN key comes first, then a category, then a catalogue number; the first one present decides
  // the branch.
  if (!Trim(key).empty()) {
    ClearVehicle();
    if (env_->VinFieldMode) {
      in.Vds = key;
      in.Serial.clear();
    } else {
      in.Vds = ModelPartOfKey(key);
      in.Serial = SerialOfKey(key);
    }
    const std::string cat = resolver_->FindCatalogueByVin(key, catalogNo, steeringSide);
    if (cat.empty() || !OpenCatalogue(cat, "")) {
      ClearVehicle();
      return false;
    }
    in.CatalogNo = vehicle_->Job().CatalogNo;
    in.Language = vehicle_->Job().Language;
    if (!vehicle_->LoadByVin(key)) {
      ClearVehicle();
      return false;
    }
    in.VdsModified = in.SerialModified = false;
    if (connections_->HomeMarket()) {
      in.Category = CategoryDisplay(vehicle_->Job().Category);
      in.CategoryModified = false;
    }
    return true;
  }
  // The category goes to ResolveVehicle as a changed entry with the identifier fields emptied, so
  // its category branch runs: a licence-plate lookup outside the home market, a model/category
  // lookup in it.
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
  auto r = catalogues_->Find(catalogNo, "", &lang);
  if (!r) return false;
  // The catalogue's CD is opened first, with an id made from the record's fields and whether
  // RLType is "B".
  if (!connections_->OpenCD(
          MakeCdId(r->text(fld::XC26RLKB), r->text(fld::XC26GHKB), r->text(fld::XC26ECDV), env_->RLType == "B")))
    return false;
  if (!OpenCatalogue(catalogNo, lang)) return false;
  in.CatalogNo = vehicle_->Job().CatalogNo;
  in.Language = vehicle_->Job().Language;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Selection dialogs

std::vector<TCatalogRow> TDataTop::CataloguesOfCarName(const std::string& carName, const std::string& side) const {
  return catalogues_->CataloguesOfCarName(carName, side,
                                          [this](const std::string& yyyymm) { return display_->YearMonth(yyyymm); });
}

}  // namespace tarvo
