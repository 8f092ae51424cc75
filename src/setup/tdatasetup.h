// The data side of the set-up program: the first installation, the settings window's form state,
// its save with the checks in order, the move of the local folder and the deletion of catalogue
// copies that are no longer used. Headless: messages and questions go through the prompter.
//
//   TDataSetup data(env);
//   data.LoadLists();
//   TSetupForm form = data.ShowSettings();
//   ... the window edits form ...
//   if (data.SaveSetup(form).ok) ... "CD import" ...
//
// The country, language, tax and linkage checks and their storing are those of the viewer's
// settings dialog (TDataSetting): one set of rules for both programs.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/appenv.h"
#include "platform/mounts.h"
#include "viewer/datasetup/tdatasetting.h"

namespace tarvo {

// One paper size of the list: the code stored in PaperSize and the name shown.
struct TPaperSize {
  int Code;
  const char* Name;
};
// The paper sizes in the order the list shows them.
std::span<const TPaperSize> PaperSizes();

// One row of the group "Catalog Data File Location".
struct TCatalogueRow {
  std::string Side;    // "R" or "L" (with "Both" only); empty when none is chosen
  std::string Cd;      // "A1" ... "B9"; empty when none is chosen
  std::string Folder;  // as typed
  bool operator==(const TCatalogueRow&) const = default;
};

// What the settings window's controls hold.
struct TSetupForm {
  std::string CS;           // "S" server or stand-alone, "C" client; empty when none is chosen
  std::string InstallPath;  // shown only
  std::string SavePath;
  std::string LocalPath;
  bool Bulletin = false;
  std::string BulletinDir;
  bool Backup = false;
  std::string BackupDir;
  int PaperSize = -1;  // the code of the chosen size; -1 when none is chosen
  std::string RLType;  // "B" both sides, "O" one side
  std::array<TCatalogueRow, TAppEnv::MaxDataPaths> Rows;
  bool External = false;
  std::string Alias;
  std::string User;
  std::string Password;
  bool Price = false;
  bool SuperSession = false;
  TSettingForm Setting;  // country, languages, taxes, linkage, supersession search

  // The side lists are enabled only for "Both".
  bool SidesEnabled() const { return RLType == "B"; }
  // The page "Tax Rates" is shown (and checked) for every country but Japan.
  bool TaxPageShown() const { return Setting.TaxPanelShown(); }
  bool operator==(const TSetupForm&) const = default;
};

enum class TInstallKind { Server, Client };

struct TSetupOptions {
  platform::MountSources mounts;      // where the drives are read from (tests give fixtures)
  std::function<void(bool on)> busy;  // the busy cursor around the move of the local folder
  bool dryRun = false;                // SaveSetup checks only: nothing asked, created or written
  // The installation folder a first installation makes (InitInstallation) when the settings name
  // none yet; empty: none is made.
  std::filesystem::path installFolder;
};

// What SaveSetup did.
struct TSaveResult {
  bool ok = false;                                // the settings were saved (the window may go on)
  std::string failure;                            // the message of the check or step that stopped it
  bool noStorage = false;                         // no catalogue row counted ("No storage directory...")
  bool moved = false;                             // the local folder moved to the new LocalPath
  bool moveFailed = false;                        // a move was due and failed: LocalPath stays the old one
  std::vector<std::string> createdTables;         // local tables made in LocalPath
  std::vector<std::filesystem::path> deleted;     // old catalogue folders removed
  std::vector<std::filesystem::path> notDeleted;  // old catalogue folders kept (refused or failed)
  std::vector<DataPathEntry> dataPaths;           // the new DataPaths (also after a dry run)
};

class TDataSetup {
public:
  // Works on the program's settings object; it must outlive this one.
  explicit TDataSetup(TAppEnv& env, TSetupOptions options = {});

  // The country and language lists from InstallPath, as the viewer's settings dialog reads them.
  bool LoadLists();
  const TSettingLists& Lists() const;
  // Market "TJB": the bulletin folder and the page "Extended Function" are not shown.
  bool HomeMarket() const;

  // The installation-type window's "Next >>": an empty folder shows its label's text and gives
  // false. Otherwise CS becomes "S" or "C", and every DataPaths entry without a folder gets one:
  // the folder itself when it is a CD drive (the catalogue is read from the CD), else the
  // identifier's subfolder of it. With no entries at all, the entries are the catalogue CDs in
  // the CD drives (server) or the CD folders inside the chosen folder (client), in identifier
  // order. The country and language lists are taken from the first CD's "HDDATA" into
  // InstallPath when they are not there yet. Nothing else is written to the settings file; when
  // they name no InstallPath yet, the options' installFolder becomes it first (InitInstallation).
  bool FirstInstallation(TInstallKind kind, const std::string& folder);

  // The controls as the settings set them (see the window's description in the header of
  // tformsetup.h): rows from DataPaths, the defaults A1...A5, B1...B5 when there are none.
  TSetupForm ShowSettings() const;
  // "CD import" is enabled only when LocalPath is set, and never during a first installation.
  bool CdImportEnabled(bool firstInstallation) const;

  // The save of "OK", "CD import" and the first installation: the checks in order (the first that
  // fails is shown and stops it), the folders created, catalogue rows collected (old copies
  // offered for deletion), the settings stored and written, the local folder moved, the local
  // tables created when the local folder holds none, and finally the old copies the clerk
  // agreed to delete removed. See tdatasetup.cpp for each rule.
  TSaveResult SaveSetup(const TSetupForm& form);

private:
  bool Check(const TSetupForm& form, std::string& failure) const;
  bool CreateFolder(const std::string& folder, std::string& failure) const;
  bool IsCdDrive(const std::filesystem::path& folder) const;

  TAppEnv& env_;
  TDataSetting setting_;
  TSetupOptions options_;
};

// ---- The installation folder and the local tables

// Writes InstallPath into the settings file (creating the folder), and SavePath and LocalPath as
// its subfolders "Save" and "Local" when they are not set; with a market, SIMUKE too. The lists
// "BTCEALA.DAT" and "BTCEDST.DAT" come from the first CD's "HDDATA" in the CD drives when
// InstallPath lacks them. false with the message in error.
bool InitInstallation(TAppEnv& env, const std::filesystem::path& installPath, const std::string& market,
                      std::string& error, const platform::MountSources& mounts = {});

// Whether the folder holds a table file ("*.DB", any case).
bool FolderHoldsTables(const std::filesystem::path& folder);

// The local tables of a new local folder: those of the first CD's "HDDATA" in the CD drives or
// the extra folders (the registers of the catalogues), then every other local table of the
// market empty. The tables made; throws db::DbError or std::runtime_error on failure.
std::vector<std::string> CreateLocalTables(const std::filesystem::path& localPath, std::string_view market,
                                           const std::vector<std::filesystem::path>& extraCdRoots = {},
                                           const platform::MountSources& mounts = {});

// ---- Moving the local folder

struct TMoveResult {
  bool ok = false;
  bool renamed = false;  // one rename within a file system
  std::string error;     // the failing call, its path and the system's reason
};

// Moves the tree of `from` to `to` (which must be missing or an empty folder). Within one file
// system one rename; across file systems the whole tree (subfolders too) is copied, the copy
// checked against the original (every file there with its size), and the old tree kept: the
// caller saves the settings and then removes it (RemoveMovedFolder). A failed copy is removed
// again. beforeRemove: nothing.
TMoveResult CopyOrRenameFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes the old tree after a copying move. false with the reason in error.
bool RemoveMovedFolder(const std::filesystem::path& from, std::string* error = nullptr);

}  // namespace tarvo
