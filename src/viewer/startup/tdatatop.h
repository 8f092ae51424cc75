// The viewer's start-up data module: settings, database connections, the current vehicle and its
// code sets, the navigation stack and every way of identifying a vehicle.
// Headless: screens and the command line plug in their own choosers (TChooser) and prompter.
#pragma once

#include "common/appenv.h"
#include "db/table.h"
#include "viewer/startup/extdb.h"
#include "viewer/core/navigation.h"
#include "viewer/core/vehiclecodes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// Where the viewer would open a selection dialog, the data module asks its chooser. A screen
// plugs in Qt dialogs; the command line and tests plug in scripted choices.
// Every method returns the chosen index into the list, or -1 for cancel.
class TChooser {
public:
  virtual ~TChooser() = default;
  // Several vehicles share the key in different catalogues or destinations (vehicle
  // selection dialog, caption "Select Vehicle :VIN %s"). `countries[i]` is the country name of
  // vehicles[i] from "BTCEDST.DAT" (empty if unknown).
  virtual int ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& vehicles,
                            const std::vector<std::string>& countries) = 0;
  // Several licence plates start with the typed text (hit list 2, kind 6).
  virtual int ChooseLicensePlate(const std::string& typed,
                                 const std::vector<TLicenseHitRec>& hits) = 0;
  // Several customers' last names start with the typed text (hit list 2, kind 7).
  virtual int ChooseCustomer(const std::string& typed,
                             const std::vector<TCustomerHitRec>& hits) = 0;
};

// The vehicle fields of the top screen and what it remembers between resolutions.
struct TVehicleInput {
  std::string Vds;       // identifier field: model part (VIN-field mode: the whole identifier)
  std::string Serial;    // serial field (unused in VIN-field mode)
  std::string Category;  // home market: model/category; other markets: licence plate
  std::string Customer;  // customer last name (other markets)
  bool VdsModified = false;
  bool SerialModified = false;
  bool CategoryModified = false;
  bool CustomerModified = false;
  std::string SteeringSide;  // "L"/"R" when RLType is "B", else empty
  // remembered by the top screen
  std::string CatalogNo;
  std::string Language;
  bool ChosenByName = false;
};

// Shared-list kinds of hit list 2.
enum class HitKind : unsigned char { None = 0, LicensePlate = 6, Customer = 7, Catalogue = 8 };

// One row of the catalogue selection dialog's catalogue list.
struct TCatalogRow {
  std::string Col1, Col2;  // home market: production period (year-month form), model year;
                           // other markets: model year, production period
  std::string Vin;         // sample identifier
  std::string CatalogNo;
  std::string CdId;
  // the register record behind the row (the dialog's result)
  std::string Language, Side, Kind, Number;
};

// One row of the history list.
struct THistoryRow {
  std::string Time;  // XC26MKTM as stored
  std::string Vin, Category, CatalogNo, LicensePlate, CustomerNo;
  std::string LastName, FirstName;  // of the customer number (other markets)
  std::string DisplayName;          // CatalogueDisplayName of the catalogue
};

// Names of the vehicle panel rows of the AIC view, with values.
using TInfoRows = std::vector<std::pair<std::string, std::string>>;

class TDataTop {
public:
  // Takes the settings object (the viewer creates it from "TRVEPC.INI").
  explicit TDataTop(std::unique_ptr<TAppEnv> env);
  ~TDataTop();
  TDataTop(const TDataTop&) = delete;
  TDataTop& operator=(const TDataTop&) = delete;

  TAppEnv& Env() { return *env_; }
  const TAppEnv& Env() const { return *env_; }
  bool HomeMarket() const { return env_->SIMUKE == db::kHomeMarket; }
  db::Market Market() const { return HomeMarket() ? db::Market::Home : db::Market::Other; }

  // ---- command line -----------------------------------------------------------------------
  int StartMode(const std::vector<std::string>& args);
  const std::string& StartModeString() const { return startModeString_; }
  const std::vector<std::string>& StartArgs() const { return startArgs_; }

  // ---- connections ------------------------------------------------------------------------
  db::Database CatalogDB{"CatalogDB", db::Access::ReadOnly};
  db::Database RootDB{"RootDB", db::Access::ReadOnly};
  db::Database LocalDB{"LocalDB", db::Access::ReadWrite};
  TExtDB ExtDB;

  // Binds the session and LocalDB, checks the CD register (messages "CD not imported. Please
  // import CD." / "Please import A1 CD.") and, outside the home market, whether plates and
  // customers exist. Never stops start-up.
  void PrepareDatabase();
  // Notes of PrepareDatabase that are not messages for the user (e.g. a missing program folder).
  const std::vector<std::string>& StartupNotes() const { return notes_; }
  // InstallPath/BIN once PrepareDatabase found it; empty otherwise.
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  // Makes `id` the current CD: finds its folder in DataPaths, checks "BTCEVER.DAT" against the
  // register (retry/cancel through the prompter) and binds RootDB.
  bool OpenCD(const std::string& id);
  const std::string& CdFolder() const { return cdFolder_; }
  const std::string& CdId() const { return cdId_; }
  std::string InstalledCdVersion(const std::string& side, const std::string& kind,
                                 const std::string& number) const;
  bool HasLicensePlates() const { return hasPlates_; }
  bool HasCustomers() const { return hasCustomers_; }
  // Re-reads whether the plate and customer tables hold records.
  void CheckCustomerTables();

  // Index names chosen by market.
  const std::string& CatIndex() const { return catIndex_; }
  const std::string& VctIndex() const { return vctIndex_; }
  const std::string& KctIndex() const { return kctIndex_; }
  const std::string& ChrIndex() const { return chrIndex_; }

  // ---- current vehicle ----------------------------------------------------------------------
  TJobRec Job;
  std::vector<std::string> ModelCodes;
  std::vector<std::string> MscCodes;
  std::vector<CodeSet> ModelVariationSets;
  std::vector<CodeSet> OptionSets;

  // The shared hit list of plates, customers (and catalogues) for hit list 2.
  HitKind SharedHitKind = HitKind::None;
  std::vector<TLicenseHitRec> LicenseHits;
  std::vector<TCustomerHitRec> CustomerHits;
  std::vector<TModelHitRec> ModelHits;

  // Navigation stack of the browsing screens.
  TNavStack NavStack;

  void SetChooser(TChooser* chooser) { chooser_ = chooser; }
  // Called by ClearVehicle so that screens can reset themselves (hit lists, pictures).
  std::vector<std::function<void()>> OnVehicleCleared;

  void ClearVehicle();
  std::string DefaultLanguage() const { return env_->StartLanguage(); }

  std::string FindCatalogueByVin(const std::string& key, const std::string& catalogueFilter,
                                 const std::string& steeringSide);
  bool OpenCatalogue(const std::string& catalogNo, const std::string& language);
  bool LoadVehicleByVin(const std::string& key);
  std::string FindCatalogueByCategory(const std::string& category, const std::string& side);
  bool LoadVehicleByCategory(const std::string& category);
  std::string ModelCodeOfVehicle();
  bool BuildSpecificationCodes();
  // The applicability test against the vehicle's sets (callers apply it when Job.Identified).
  bool IsApplicable(const std::string& baseCode, const std::string& codeTable,
                    int modelVariationCount, int optionCount) const;
  // !Job.Identified || IsApplicable(...).
  bool AppliesToVehicle(const std::string& baseCode, const std::string& codeTable,
                        int modelVariationCount, int optionCount) const;

  int FindByLicencePlate(const std::string& prefix);
  int FindByCustomerName(const std::string& prefix);
  // Reverse look-ups: exactly one record -> returned; otherwise the shared hit list is filled.
  std::optional<TLicenseHitRec> FindLicencePlatesOfVin(const std::string& key);
  std::optional<TCustomerHitRec> FindCustomersOfVin(const std::string& key);
  std::optional<TCustomerHitRec> GetCustomer(const std::string& number);

  void RecordHistory();
  // Deletes the oldest records beyond 99 and returns the rest, newest first.
  std::vector<THistoryRow> ReadHistory();
  // Creates BTCEPRV when it is missing.
  void EnsureHistoryTable();

  std::string CatalogueDisplayName(const std::string& catalogNo);
  std::string SteeringSideOfCatalogue(const std::string& catalogNo);
  // Restores a stored vehicle into the top-screen fields and the record.
  bool ReopenVehicle(TVehicleInput& in, const std::string& key, const std::string& category,
                     const std::string& steeringSide, const std::string& catalogNo);
  bool HasFullMemoRights() const;

  // The top screen's resolution of its vehicle fields.
  bool ResolveVehicle(TVehicleInput& in, bool messages);

  // Start modes 11 and 12: opens the catalogue named on the command line in the CD folder named
  // there (the caller names the CD, so it is not checked against the register) and, when a
  // vehicle is given, loads it from that catalogue. false when the CD folder, the catalogue or
  // the vehicle is not found (the catalogue stays open when only the vehicle is missing).
  bool OpenFromCommandLine(const std::string& language, const std::string& cdId, const std::string& catalogNo,
                           const std::string& model, const std::string& serial);

  // ---- display ------------------------------------------------------------------------------
  const std::string& YearMonthFmt() const { return yearMonthFmt_; }
  char DateSeparator() const { return dateSep_; }
  // Sets the short date format the year-month format is derived from (Qt or Delphi letters).
  void SetShortDateFormat(const std::string& shortFormat);
  std::string YearMonth(const std::string& yyyymm) const;
  std::string VinText(const std::string& key) const { return VinDisplay(key, env_->VinFieldMode); }
  std::string Caption() const { return VehicleCaption(Job, env_->VinFieldMode); }

  // ---- data of the selection dialogs --------------------------------------------------------
  // Car names of the catalogue selection dialog for a side (empty = all sides).
  std::vector<std::string> LoadCarNames(const std::string& side);
  // Catalogue rows of one car name, sorted for the dialog.
  std::vector<TCatalogRow> CataloguesOfCarName(const std::string& carName, const std::string& side);
  // Destination code -> country name from "BTCEDST.DAT" in InstallPath; nullopt (and `error`)
  // when the file cannot be read.
  std::optional<std::map<std::string, std::string>> LoadDestinationNames(std::string* error) const;

private:
  std::optional<db::Record> FindCatalogueRecord(const std::string& catalogNo,
                                                const std::string& language,
                                                std::string* usedLanguage);
  std::string JoinCarNames(const std::string& catalogNo, const std::string& language);
  std::filesystem::path CatalogueFolder(const std::string& catalogNo) const;
  bool ResolveIdentifier(TVehicleInput& in, bool messages);
  bool ResolveFromHit(TVehicleInput& in, const std::string& vin, bool messages);
  void Message(const std::string& text) const;
  void FillYearMonthFromSystem();

  std::unique_ptr<TAppEnv> env_;
  std::string startModeString_;
  std::vector<std::string> startArgs_;
  std::vector<std::string> notes_;
  std::filesystem::path programFolder_;
  std::string cdFolder_, cdId_, cdVersion_;
  bool hasPlates_ = false, hasCustomers_ = false;
  std::string catIndex_ = "BTCECAT_2ND", vctIndex_ = "VDS", kctIndex_ = "XC26AKAR",
              chrIndex_ = "FLCHR";
  std::string yearMonthFmt_ = "yyyy/mm";
  char dateSep_ = '/';
  TChooser* chooser_ = nullptr;
};

}  // namespace tarvo
