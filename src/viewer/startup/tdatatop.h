// The viewer's start-up data module: the settings object, and the facade over the parts it owns
// for the whole run of the viewer:
//   TConnections        the database connections and the register of imported CDs
//   TCatalogueRegister  look-ups in the local catalogue register
//   TCurrentVehicle     the current vehicle and its code sets, the applicability test
//   TResolver           VIN, category, plate and customer look-ups
//   THistory            the visit history
//   THitLists           the shared hit lists of hit list 2
//   TTopSearches        the top-screen searches and their hit lists
//   TNavStack           the navigation stack of the browsing screens
// Callers keep to the operations named here (the accessors carry the names of what they give);
// the operations that take several parts (opening a catalogue, resolving the top screen's
// fields, restoring a stored vehicle) are written here. Headless: screens and the command line
// plug in their own chooser (TChooser) and prompter; messages are in the interface language.
#pragma once

#include "common/appenv.h"
#include "db/table.h"
#include "viewer/core/navigation.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/chooser.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/extdb.h"
#include "viewer/startup/history.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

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

class TDataTop {
public:
  // Takes the settings object (the viewer creates it from "TRVEPC.INI"); null: a default one.
  explicit TDataTop(std::unique_ptr<TAppEnv> env);
  ~TDataTop();
  TDataTop(const TDataTop&) = delete;
  TDataTop& operator=(const TDataTop&) = delete;

  TAppEnv& Env() { return *env_; }
  const TAppEnv& Env() const { return *env_; }
  bool HomeMarket() const { return connections_.HomeMarket(); }
  db::Market Market() const { return connections_.Market(); }

  // ---- command line -----------------------------------------------------------------------
  int StartMode(const std::vector<std::string>& args);
  const std::string& StartModeString() const { return startModeString_; }
  const std::vector<std::string>& StartArgs() const { return startArgs_; }

  // ---- connections (TConnections) ---------------------------------------------------------
  db::Database& CatalogDB() { return connections_.CatalogDB(); }
  const db::Database& CatalogDB() const { return connections_.CatalogDB(); }
  db::Database& RootDB() { return connections_.RootDB(); }
  const db::Database& RootDB() const { return connections_.RootDB(); }
  db::Database& LocalDB() { return connections_.LocalDB(); }
  const db::Database& LocalDB() const { return connections_.LocalDB(); }
  TExtDB& ExtDB() { return connections_.ExtDB(); }
  const TExtDB& ExtDB() const { return connections_.ExtDB(); }

  // Finds the program folder, binds LocalDB, derives the year-month format, chooses the index
  // names by market, names the external database, clears the vehicle, checks the CD register
  // (messages "CD not imported. Please import CD." / "Please import A1 CD.") and, outside the
  // home market, whether plates and customers exist. Never stops start-up.
  void PrepareDatabase();
  // Notes of PrepareDatabase that are not messages for the user (e.g. a missing program folder).
  const std::vector<std::string>& StartupNotes() const { return notes_; }
  // InstallPath/BIN once PrepareDatabase found it; empty otherwise.
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  // Makes `id` the current CD (see TConnections::OpenCD).
  bool OpenCD(const std::string& id) { return connections_.OpenCD(id); }
  const std::string& CdFolder() const { return connections_.CdFolder(); }
  const std::string& CdId() const { return connections_.CdId(); }
  std::string InstalledCdVersion(const std::string& side, const std::string& kind, const std::string& number) const {
    return connections_.InstalledCdVersion(side, kind, number);
  }
  bool HasLicensePlates() const { return connections_.HasLicensePlates(); }
  bool HasCustomers() const { return connections_.HasCustomers(); }
  // Re-reads whether the plate and customer tables hold records.
  void CheckCustomerTables() { connections_.CheckCustomerTables(); }
  // Index names chosen by market.
  const std::string& CatIndex() const { return connections_.CatIndex(); }
  const std::string& VctIndex() const { return connections_.VctIndex(); }
  const std::string& KctIndex() const { return connections_.KctIndex(); }
  const std::string& ChrIndex() const { return connections_.ChrIndex(); }

  // ---- current vehicle (TCurrentVehicle) ----------------------------------------------------
  TJobRec& Job() { return vehicle_.Job(); }
  const TJobRec& Job() const { return vehicle_.Job(); }
  std::vector<std::string>& ModelCodes() { return vehicle_.ModelCodes(); }
  const std::vector<std::string>& ModelCodes() const { return vehicle_.ModelCodes(); }
  std::vector<std::string>& MscCodes() { return vehicle_.MscCodes(); }
  const std::vector<std::string>& MscCodes() const { return vehicle_.MscCodes(); }
  std::vector<CodeSet>& ModelVariationSets() { return vehicle_.ModelVariationSets(); }
  const std::vector<CodeSet>& ModelVariationSets() const { return vehicle_.ModelVariationSets(); }
  std::vector<CodeSet>& OptionSets() { return vehicle_.OptionSets(); }
  const std::vector<CodeSet>& OptionSets() const { return vehicle_.OptionSets(); }

  // ---- shared hit lists of hit list 2 (THitLists) -------------------------------------------
  HitKind SharedHitKind() const { return hits_.Kind(); }
  std::vector<TLicenseHitRec>& LicenseHits() { return hits_.LicenseHits(); }
  const std::vector<TLicenseHitRec>& LicenseHits() const { return hits_.LicenseHits(); }
  std::vector<TCustomerHitRec>& CustomerHits() { return hits_.CustomerHits(); }
  const std::vector<TCustomerHitRec>& CustomerHits() const { return hits_.CustomerHits(); }
  std::vector<TModelHitRec>& ModelHits() { return hits_.ModelHits(); }
  const std::vector<TModelHitRec>& ModelHits() const { return hits_.ModelHits(); }

  // ---- top-screen searches (TTopSearches) --------------------------------------------------
  // The search hit list, the section list of bookmark mode, the pictorial-index list and the
  // chosen hits.
  TSearchLists& SearchLists() { return searches_.Lists(); }
  const TSearchLists& SearchLists() const { return searches_.Lists(); }
  // Section (empty: all sections), part name, D-code and part number in the open catalogue; the
  // number of hits (CountApplicable: of those that apply). In start mode 11 the D-code search
  // keeps to the sections that start with the command line's section.
  int SearchSections(const std::string& section, const std::string& figure = {}) {
    return searches_.SearchSections(section, figure);
  }
  int SearchPartName(const std::string& words) { return searches_.SearchPartName(words); }
  int SearchDCode(const std::string& dcode) {
    const bool mode11 = startModeString_ == "11" && startArgs_.size() > 4;
    return searches_.SearchDCode(dcode, mode11 ? startArgs_[4] : std::string());
  }
  int SearchPartNumber(const std::string& number) { return searches_.SearchPartNumber(number); }
  int CountApplicable() const { return searches_.CountApplicable(); }
  int SelectFirstApplicable() { return searches_.SelectFirstApplicable(); }
  // Every imported CD and catalogue by part number, into ModelHits (kind Catalogue).
  int SearchAllCatalogues(const std::string& number, std::string* searchedCds,
                          const TCatalogueSearchProgressFn& progress = {}) {
    return searches_.SearchAllCatalogues(number, searchedCds, progress);
  }
  int BuildPictorialIndex() { return searches_.BuildPictorialIndex(); }
  std::vector<TBookmarkRow> ListBookmarks() { return searches_.ListBookmarks(); }
  bool DeleteBookmark(const std::string& catalogNo, const std::string& section, const std::string& figure) {
    return searches_.DeleteBookmark(catalogNo, section, figure);
  }

  // ---- navigation stack of the browsing screens ---------------------------------------------
  TNavStack& NavStack() { return navStack_; }
  const TNavStack& NavStack() const { return navStack_; }

  // ---- vehicle identification ---------------------------------------------------------------
  void SetChooser(TChooser* chooser) { resolver_.SetChooser(chooser); }
  TChooser* Chooser() const { return resolver_.Chooser(); }
  // Registers a handler that ClearVehicle calls, so that screens can reset themselves (hit
  // lists, pictures).
  void OnVehicleCleared(std::function<void()> handler);

  // Empties the vehicle record, its code lists, the shared hit lists and the search hit lists,
  // then calls the handlers.
  void ClearVehicle();
  std::string DefaultLanguage() const { return env_->StartLanguage(); }

  std::string FindCatalogueByVin(const std::string& key, const std::string& catalogueFilter,
                                 const std::string& steeringSide) {
    return resolver_.FindCatalogueByVin(key, catalogueFilter, steeringSide);
  }
  // Fills the record from the catalogue register (catalogue, language; no language: Language1,
  // Language2, "1"), clears the identified flag and binds CatalogDB to the catalogue's folder
  // of the current CD. false when the catalogue is not registered in such a language.
  bool OpenCatalogue(const std::string& catalogNo, const std::string& language);
  bool LoadVehicleByVin(const std::string& key) { return vehicle_.LoadByVin(key); }
  std::string FindCatalogueByCategory(const std::string& category, const std::string& side) {
    return resolver_.FindCatalogueByCategory(category, side);
  }
  bool LoadVehicleByCategory(const std::string& category) { return vehicle_.LoadByCategory(category); }
  std::string ModelCodeOfVehicle() const { return vehicle_.ModelCodeOfVehicle(); }
  bool BuildSpecificationCodes() { return vehicle_.BuildSpecificationCodes(); }
  // The applicability test against the vehicle's sets (callers apply it when Job().Identified).
  bool IsApplicable(const std::string& baseCode, const std::string& codeTable, int modelVariationCount,
                    int optionCount) const {
    return vehicle_.IsApplicable(baseCode, codeTable, modelVariationCount, optionCount);
  }
  // !Job().Identified || IsApplicable(...).
  bool AppliesToVehicle(const std::string& baseCode, const std::string& codeTable, int modelVariationCount,
                        int optionCount) const {
    return vehicle_.AppliesToVehicle(baseCode, codeTable, modelVariationCount, optionCount);
  }

  int FindByLicencePlate(const std::string& prefix) { return resolver_.FindByLicencePlate(prefix); }
  int FindByCustomerName(const std::string& prefix) { return resolver_.FindByCustomerName(prefix); }
  // Reverse look-ups: exactly one record -> returned; otherwise the shared hit list is filled.
  std::optional<TLicenseHitRec> FindLicencePlatesOfVin(const std::string& key) {
    return resolver_.FindLicencePlatesOfVin(key);
  }
  std::optional<TCustomerHitRec> FindCustomersOfVin(const std::string& key) {
    return resolver_.FindCustomersOfVin(key);
  }
  std::optional<TCustomerHitRec> GetCustomer(const std::string& number) const { return resolver_.GetCustomer(number); }

  // ---- visit history (THistory) -------------------------------------------------------------
  // Stores the current vehicle in the history.
  void RecordHistory() { history_.Record(vehicle_.Job()); }
  // Deletes the oldest records beyond 99 and returns the rest, newest first.
  std::vector<THistoryRow> ReadHistory() { return history_.Read(); }
  // Creates BTCEPRV when it is missing.
  void EnsureHistoryTable() { history_.EnsureTable(); }

  std::string CatalogueDisplayName(const std::string& catalogNo) const { return catalogues_.DisplayName(catalogNo); }
  std::string SteeringSideOfCatalogue(const std::string& catalogNo) const {
    return catalogues_.SteeringSide(catalogNo);
  }
  // Restores a stored vehicle into the top-screen fields and the record.
  bool ReopenVehicle(TVehicleInput& in, const std::string& key, const std::string& category,
                     const std::string& steeringSide, const std::string& catalogNo);
  // Full memo rights: always in the home market; elsewhere when "USUFRUCT.EPF" in LocalPath has
  // a first line of 21 characters or more whose 21st is "0".
  bool HasFullMemoRights() const;

  // The top screen's resolution of its vehicle fields. With `messages`, failures are reported
  // ("Failed to obtain the catalog No for VIN : %s" and the others of the plate, customer,
  // category and empty input); the look-ups report theirs in any case.
  bool ResolveVehicle(TVehicleInput& in, bool messages);

  // Start modes 11 and 12: opens the catalogue named on the command line in the CD folder named
  // there (the caller names the CD, so it is not checked against the register) and, when a
  // vehicle is given, loads it from that catalogue. false, with "Failed to obtain the catalog No
  // for VIN : %s" (the vehicle in display form), when the CD folder, the catalogue or the
  // vehicle is not found (the catalogue stays open when only the vehicle is missing).
  bool OpenFromCommandLine(const std::string& language, const std::string& cdId, const std::string& catalogNo,
                           const std::string& model, const std::string& serial);

  // ---- display ------------------------------------------------------------------------------
  const std::string& YearMonthFmt() const { return yearMonthFmt_; }
  char DateSeparator() const { return dateSep_; }
  // Sets the short date format the year-month format is derived from (Qt or Delphi letters).
  void SetShortDateFormat(const std::string& shortFormat);
  std::string YearMonth(const std::string& yyyymm) const;
  std::string VinText(const std::string& key) const { return VinDisplay(key, env_->VinFieldMode); }
  std::string Caption() const { return VehicleCaption(vehicle_.Job(), env_->VinFieldMode); }

  // ---- data of the selection dialogs --------------------------------------------------------
  // Car names of the catalogue selection dialog for a side (empty = all sides).
  std::vector<std::string> LoadCarNames(const std::string& side) const { return catalogues_.CarNames(side); }
  // Catalogue rows of one car name, sorted for the dialog.
  std::vector<TCatalogRow> CataloguesOfCarName(const std::string& carName, const std::string& side) const;
  // Destination code -> country name from "BTCEDST.DAT" in InstallPath; nullopt (and `error`)
  // when the file cannot be read.
  std::optional<std::map<std::string, std::string>> LoadDestinationNames(std::string* error) const {
    return resolver_.LoadDestinationNames(error);
  }

private:
  bool ResolveIdentifier(TVehicleInput& in, bool messages);
  bool ResolveFromHit(TVehicleInput& in, const std::string& vin, bool messages);
  void FillYearMonthFromSystem();

  std::unique_ptr<TAppEnv> env_;
  std::vector<std::string> notes_;
  TConnections connections_;
  TCatalogueRegister catalogues_;
  TCurrentVehicle vehicle_;
  THitLists hits_;
  TResolver resolver_;
  THistory history_;
  TTopSearches searches_;
  TNavStack navStack_;
  std::vector<std::function<void()>> onVehicleCleared_;

  std::string startModeString_;
  std::vector<std::string> startArgs_;
  std::filesystem::path programFolder_;
  std::string yearMonthFmt_ = "yyyy/mm";
  char dateSep_ = '/';
};

}  // namespace tarvo
