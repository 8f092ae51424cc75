// The viewer's session: the settings object and the parts it owns for the whole run of the
// viewer. Callers take the parts they use and include their headers:
//   Connections()  TConnections        the database connections and the register of imported CDs
//   Catalogues()   TCatalogueRegister  look-ups in the local catalogue register (read-only)
//   Vehicle()      TCurrentVehicle     the current vehicle and its code sets, the applicability test
//   HitLists()     THitLists           the shared hit lists of hit list 2
//   Resolver()     TResolver           VIN, category, plate and customer look-ups; the chooser
//   History()      THistory            the visit history
//   Searches()     TTopSearches        the top-screen searches and their hit lists
//   NavStack()     TNavStack           the navigation stack of the browsing screens
//   Start()        TStartCommand       the command line the viewer runs with
//   Display()      TDisplayFormat      the year-month form, the identifier as shown, the caption
// The session itself holds only the operations that take several parts (preparing the
// databases, clearing the vehicle, opening a catalogue, resolving the top screen's fields,
// restoring a stored vehicle). A caller that only reads takes the session or its parts const.
// Headless: screens and the command line plug in their own chooser (TChooser) and prompter;
// messages are in the interface language.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAppEnv;
class TCatalogueRegister;
class TConnections;
class TCurrentVehicle;
class TDisplayFormat;
class THistory;
class THitLists;
class TNavStack;
class TResolver;
class TStartCommand;
class TTopSearches;
struct TCatalogRow;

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

  // ---- the parts ----------------------------------------------------------------------------
  TAppEnv& Env();
  const TAppEnv& Env() const;
  TConnections& Connections();
  const TConnections& Connections() const;
  const TCatalogueRegister& Catalogues() const;
  TCurrentVehicle& Vehicle();
  const TCurrentVehicle& Vehicle() const;
  THitLists& HitLists();
  const THitLists& HitLists() const;
  TResolver& Resolver();
  const TResolver& Resolver() const;
  THistory& History();
  TTopSearches& Searches();
  const TTopSearches& Searches() const;
  TNavStack& NavStack();
  const TNavStack& NavStack() const;
  const TStartCommand& Start() const;
  TDisplayFormat& Display();
  const TDisplayFormat& Display() const;

  // ---- command line -------------------------------------------------------------------------
  // Evaluates the command line (see EvaluateStartMode) into Start(); in start mode 11 the D-code
  // search of Searches() keeps to the sections that start with the command line's section.
  int StartMode(const std::vector<std::string>& args);

  // ---- start-up -----------------------------------------------------------------------------
  // Finds the program folder, binds LocalDB, derives the year-month format, chooses the index
  // names by market, names the external database, clears the vehicle, checks the CD register
  // (messages "CD not imported. Please import CD." / "Please import A1 CD.") and, outside the
  // home market, whether plates and customers exist. Never stops start-up.
  void PrepareDatabase();
  // Notes of PrepareDatabase that are not messages for the user (e.g. a missing program folder).
  const std::vector<std::string>& StartupNotes() const { return notes_; }
  // InstallPath/BIN once PrepareDatabase found it; empty otherwise.
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }

  // ---- vehicle ------------------------------------------------------------------------------
  // Registers a handler that ClearVehicle calls, so that screens can reset themselves (hit
  // lists, pictures).
  void OnVehicleCleared(std::function<void()> handler);
  // Empties the vehicle record, its code lists, the shared hit lists and the search hit lists,
  // then calls the handlers.
  void ClearVehicle();
  // Fills the record from the catalogue register (catalogue, language; no language: Language1,
  // Language2, "1"), clears the identified flag and binds CatalogDB to the catalogue's folder
  // of the current CD. false when the catalogue is not registered in such a language.
  bool OpenCatalogue(const std::string& catalogNo, const std::string& language);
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

  // ---- data of the selection dialogs --------------------------------------------------------
  // Catalogue rows of one car name, sorted for the dialog, the production period in the
  // year-month form.
  std::vector<TCatalogRow> CataloguesOfCarName(const std::string& carName, const std::string& side) const;

private:
  bool ResolveIdentifier(TVehicleInput& in, bool messages);
  bool ResolveFromHit(TVehicleInput& in, const std::string& vin, bool messages);

  std::unique_ptr<TAppEnv> env_;
  std::vector<std::string> notes_;
  std::unique_ptr<TConnections> connections_;
  std::unique_ptr<TCatalogueRegister> catalogues_;
  std::unique_ptr<TCurrentVehicle> vehicle_;
  std::unique_ptr<THitLists> hits_;
  std::unique_ptr<TResolver> resolver_;
  std::unique_ptr<THistory> history_;
  std::unique_ptr<TTopSearches> searches_;
  std::unique_ptr<TNavStack> navStack_;
  std::unique_ptr<TStartCommand> start_;
  std::unique_ptr<TDisplayFormat> display_;
  std::vector<std::function<void()>> onVehicleCleared_;
  std::filesystem::path programFolder_;
};

}  // namespace tarvo
