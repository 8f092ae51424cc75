// The import of catalogue CDs into their local data folders (the data side of the data set-up
// dialogs of the viewer and the set-up program, and of `tarvo cd`). Headless: progress and Cancel
// go through a callback, messages and questions through the prompter.
//
//   TDataCdImport import(env, {.progress = ShowStatus, .programArgument = argv1});
//   TCdImportResult r = import.ImportSelected({"A1", "A2"}, {});
//   if (r.restartNeeded) ... start the updater in restart mode ...
//
// A CD is looked for in the CD drives (the optical and network mounts, or the folders of
// TARVO_CD_DRIVES) and in the extra roots the caller names. Its files are found without regard to
// case. A server installation (CS "S") copies the CD into the folder its identifier names in
// DataPaths: the whole CD the first time (or on "overwrite"), later only the catalogue and image
// folders whose time stamp changed. The identification file "BTCEVER.DAT" is copied last and
// the CD register in LocalPath is written after it in one transaction, so an import that is
// interrupted leaves the register as it was and the next import copies again.
#pragma once

#include "common/appenv.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The contents of a CD's identification file "BTCEVER.DAT".
struct TCdVersion {
  std::string side = "R";  // XC26RLKB; a missing or empty value counts as "R"
  std::string kind;        // XC26GHKB
  std::string number;      // XC26ECDV
  std::string version;     // XC26CVER, two digits
  std::string month;       // MKMONTH, YYYYMM
};

struct TCdVersionRead {
  bool found = false;  // the folder holds a "BTCEVER.DAT" (any case)
  std::filesystem::path file;
  TCdVersion version;
  std::string problem;  // not empty: the file is malformed (kind, number, version or month)
  bool valid() const { return found && problem.empty(); }
};
// Reads folder/BTCEVER.DAT. A version must be two digits, a month six digits with a month 01-12.
TCdVersionRead ReadCdVersion(const std::filesystem::path& folder);

// A CD identifier split: side (only with the steering side in use: RLType "B"), kind, number.
struct TCdId {
  std::string side;
  std::string kind;
  std::string number;
};
// nullopt for an identifier of fewer than two characters.
std::optional<TCdId> ParseCdId(std::string_view id, bool withSide);
// Whether the CD is the one the identifier names: kind and number equal and, with the steering
// side in use, the side too (a CD without a side counts as "R").
bool CdMatches(const TCdId& id, const TCdVersion& cd, bool withSide);
// Compares two versions: as numbers when both are digits, else as text. <0, 0, >0.
int CompareCdVersions(std::string_view a, std::string_view b);

// The access code of a parts company for the supersession import: four upper-case letters tied
// to the company code by a fixed rule (the maker hands it to the dealer).
std::string SupersessionPassword(std::string_view companyCode);

// A parts company of "BTCEU00" in LocalPath.
struct TPartsCompany {
  std::string code;
  std::string name;
};

// What an import of one CD would do.
enum class CdCopyMode { None, Full, Incremental };
std::string_view CdCopyModeName(CdCopyMode mode);  // "none", "full", "incremental"

struct TCdFolderChange {
  enum class Change { Remove, Update, Keep, Add };
  std::string folderKind;  // "1" catalogue folder, "2" image folder
  std::string name;        // the folder's name (blanks as "_")
  Change change = Change::Keep;
};
std::string_view FolderChangeName(TCdFolderChange::Change change);  // "remove", "update", "keep", "add"

struct TCdPlan {
  std::string id;
  std::filesystem::path cdRoot;
  std::filesystem::path target;          // the local folder (DataPaths); empty when not set
  std::optional<std::string> installed;  // the version in the register
  TCdVersion cd;
  CdCopyMode mode = CdCopyMode::None;
  std::string why;                       // why this mode: "not registered", "overwrite", ...
  std::string refusal;                   // not empty: the target may not be written (the reason)
  std::vector<TCdFolderChange> folders;  // full copy: every folder of the CD as Add
};

// A CD found by WaitForCd.
struct TFoundCd {
  std::filesystem::path root;
  TCdVersion version;
  bool overwrite = false;  // the user chose to overwrite an older or the same version
};

struct TCdImportHooks {
  // Status line text (file name and " Copying..."); return false to cancel the import.
  std::function<bool(const std::string& status)> progress;
  // Called once before the first file is copied: the caller closes its CD and catalogue
  // connections.
  std::function<void()> closeConnections;
  // Folders looked at after the CD drives, in order (a CD image copied to disk, a test's CD).
  std::vector<std::filesystem::path> extraRoots;
  bool searchDrives = true;  // false: only the extra roots
  // The answer to "Old CD inserted" / "CD already imported" without asking: true overwrite,
  // false do not (as Cancel). nullopt: the prompter asks.
  std::optional<bool> overwrite;
  // Handed to the updater as its second argument (the program's own first argument).
  std::string programArgument;
};

struct TCdImportResult {
  bool ok = false;
  bool cancelled = false;             // a CD was not found and the user stopped
  bool restartNeeded = false;         // the first CD's program update ran
  std::vector<std::string> imported;  // identifiers copied (or only registered) in this run
  std::string failedCd;               // the identifier that failed
  std::string message;                // the failure's text (already shown through the prompter)
};

class TDataCdImport {
public:
  // env: the program's settings (DataPaths, CS, RLType, LocalPath, InstallPath, SIMUKE); it must
  // outlive the object.
  explicit TDataCdImport(const TAppEnv& env, TCdImportHooks hooks = {});

  // The folders looked at for a CD: the CD drives, then the extra roots.
  std::vector<std::filesystem::path> CandidateRoots() const;
  // The version the register holds for the identifier; nullopt when none.
  std::optional<std::string> InstalledVersion(const TCdId& id) const;
  // The parts companies of LocalPath (market "TJB"), and the code stored as "TP-Code".
  std::vector<TPartsCompany> PartsCompanies() const;
  std::string StoredCompanyCode() const;

  // Looks for the CD in the candidate roots; asks the old/same version question (server
  // installations) and "Please insert %s into CD drive." when none goes ahead. nullopt when the
  // user cancels.
  std::optional<TFoundCd> WaitForCd(const std::string& id, const std::optional<std::string>& installed);
  // The CD in `root` without asking: nullopt when it holds no valid CD of that identifier.
  std::optional<TFoundCd> CdIn(const std::filesystem::path& root, const std::string& id) const;

  // What importing the CD would do (nothing is changed).
  TCdPlan Plan(const std::string& id, const TFoundCd& cd) const;

  // The supersession access check: passes outside market "TJB" and without supersession;
  // otherwise the company must be set and the password agree. Says kWrongTpPassword when not.
  bool CheckAccess(bool supersession, const std::string& companyCode, const std::string& password) const;

  // Imports the CDs in order, then (market "TJB", companyCode not empty) the supersession CD for
  // that parts company. Stops at the first failure; CDs imported before stay imported. Shows
  // "Import successfully completed" on success.
  TCdImportResult ImportSelected(const std::vector<std::string>& ids, const std::string& supersessionCompany = {});

  // Imports one found CD (copy, program update, registration). false on failure (the message
  // shown and kept in lastError()).
  bool ImportCd(const std::string& id, const TFoundCd& cd, bool& restartNeeded);
  bool ImportSupersession(const TFoundCd& cd, const std::string& companyCode);
  const std::string& lastError() const { return lastError_; }

private:
  bool withSide() const;
  bool server() const;
  bool Status(const std::string& text);
  bool Fail(const char* message, const std::string& arg);
  bool CopyOneFile(const std::filesystem::path& from, const std::filesystem::path& to);
  bool CopyFolderTree(const std::filesystem::path& from, const std::filesystem::path& to);
  bool CopyRootFiles(const std::filesystem::path& cdRoot, const std::filesystem::path& target);
  bool FullCopy(const TCdPlan& plan);
  bool IncrementalCopy(const TCdPlan& plan);
  bool SyncFolders(const TCdPlan& plan, const std::filesystem::path& cdFolder, const std::filesystem::path& localFolder,
                   const std::string& folderKind);
  bool PlaceVersionFile(const std::filesystem::path& cdRoot, const std::filesystem::path& target);
  bool RunProgramUpdate(const std::filesystem::path& cdRoot, bool& restartNeeded);
  void Register(const TCdId& id, const TFoundCd& cd, bool replaceFolderTimes);
  std::string Refusal(const std::string& id, const std::filesystem::path& target,
                      const std::filesystem::path& cdRoot) const;

  const TAppEnv& env_;
  TCdImportHooks hooks_;
  bool connectionsClosed_ = false;
  bool cancelled_ = false;
  std::string lastError_;
};

}  // namespace tarvo
