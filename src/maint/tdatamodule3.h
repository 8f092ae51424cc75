// The maintenance tool's local module: the local master tables (conversions, bulletins, memos,
// licence plates, prices, customers, supersession history) exported to delimited file sets and
// imported from them, backed up, restored and packed; the bulletin documents copied; the
// unattended import of the drop folder.
//
// Every operation reads its parameters from the common module (TargetFile, AllData, ReplaceMode,
// Conditions, BackupFolder, Unattended, CancelRequested, CurrentGroup) and writes to its open log.
// Exports and imports answer 1 done, 0 cancelled, -1 failed; an export that found nothing 9.
//
// An import first finds its files, checks every header and reads every line (a bad line is asked
// about, and answered "No" without being shown in unattended mode), and only then deletes and
// writes, in one transaction: a missing or wrong file, a "No", a cancel or a failure leave the
// tables exactly as they were. Exports write every file of a set to temporary names and rename
// them at the end. Files are in the system code page of the market.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/schema.h"
#include "db/table.h"

namespace tarvo::maint {

class TDataModule1;

enum class MaintTable {
  Conversions,
  ServiceBulletins,
  PartsBulletins,
  Memos,
  LicencePlates,
  Prices,
  Customers,
  Supersessions
};

// The table codes of the import and export dialogs ("PCR", "BRT_S", "BRT_P", "MEM", "NLI", "PPC"
// or "PRC", "CST", "HIS"); nullopt for another text (letters without regard to case).
std::optional<MaintTable> MaintTableOfCode(std::string_view code);
const char* MaintTableCode(MaintTable table);
// The table of a table name ("BTCEPCR"; "BTCEBRT" gives the service bulletins, whose import the
// parts bulletins follow); nullopt for another name.
std::optional<MaintTable> MaintTableOfName(std::string_view name);
// The table that holds it ("BTCEPCR"; memos "BTCEMEM").
const char* MaintTableName(MaintTable table);
// Every table file an import of it writes (memos: "BTCEMEM" and "BTCEMEC").
std::vector<std::string> MaintTableFiles(MaintTable table);
// Whether its files come one per language (base*.CSV) or one (base.CSV).
bool PerLanguage(MaintTable table);

// The counters of an import, over every file of the set.
struct TImportCounts {
  int lines = 0, added = 0, updated = 0, skipped = 0;
};

// One table of the set-up run or of the unattended import: its name and the file-set base.
struct TWorkItem {
  std::string table;  // "BTCEHIS", "BTCEPCR", "BTCEPPC", "BTCEBRT", "BTCEMEM", "BTCENLI", "BTCECST"
  std::filesystem::path base;
};

class TDataModule3 {
public:
  // Opens the local tables in the setting LocalPath; an empty or missing folder is the error
  // "Failed to obtain DB path." (through the common module) and leaves the module closed.
  explicit TDataModule3(TDataModule1& common);

  bool IsOpen() const { return db_.isOpen(); }
  db::Market Market() const { return market_; }
  // Whether the market keeps the table (the home market keeps prices, supersession and memos).
  bool Keeps(MaintTable table) const;
  // The language numbers in the order of the language list "BTCEALA.DAT" of InstallPath.
  std::vector<std::string> LanguageNumbers() const;

  int Export(MaintTable table);
  int Import(MaintTable table);
  const TImportCounts& LastCounts() const { return counts_; }
  // The files the last export wrote (data files; the conditions file last when written).
  const std::vector<std::filesystem::path>& LastFiles() const { return written_; }

  // 1 backed up, 0 not backed up (go on), -1 abort. Remembers what it backed up, so that
  // RestoreTable puts back only that (and removes a table that did not exist before).
  int BackupTable(MaintTable table);
  // 1 restored, 0 nothing backed up in this run, -1 failed.
  int RestoreTable(MaintTable table);
  // A backup made earlier (by another run) put back from BackupFolder: 0 ("file not found.") unless
  // every table file of the item is there; -1 failed.
  int RestoreEarlierBackup(MaintTable table);
  // Compacts the table files (SQLite VACUUM); DbError on failure.
  void PackTable(MaintTable table);
  // PackTable, and the log line "Table (...) successfully packed." or "Failed to pack table (...)."
  // with the error; a failure does not change the import's result.
  void PackAndLog(MaintTable table);
  // The folder "Bulletin" beside TargetFile into BulletinDir (BulletinFlg "Y") or LocalPath/Bulletin.
  int CopyBulletinDocuments();

  // The set-up run and the unattended import: each item backed up (BkupFlg "Y"), imported in
  // replace mode, packed, or restored after a failure. `askContinue`: after a failed item the
  // prompter asks whether to go on (the set-up screen); otherwise the run goes on. `progress` is
  // told each item's base before it runs. The rights file of the items' folder is put in place
  // once an item succeeded. The lowest item result (1 when there were no items).
  struct RunHooks {
    bool askContinue = false;
    std::function<void(const TWorkItem&)> progress;
  };
  int RunImports(const std::vector<TWorkItem>& items, const RunHooks& hooks);
  // The work list of the drop folder: the first file of each table's pattern, in the order
  // supersession, conversions, prices, bulletins, memos, licence plates, customers; tables the
  // market does not keep are left out.
  std::vector<TWorkItem> DropFolderItems(const std::filesystem::path& folder) const;
  // A run over the items as the group (the setting Group and CurrentGroup for the run), logged anew to
  // LOG/BTCE_<group>.log: what the set-up screen and the unattended import run. -1 when the log
  // cannot be made.
  int RunLogged(const std::string& group, const std::vector<TWorkItem>& items, const RunHooks& hooks);
  // "-A" / "-B": the drop folder ImportFolder imported as the group, logged to LOG/BTCE_<group>.log.
  // 1 every item done (or none found), 0 one cancelled, -1 one failed or the log could not be made.
  int UnattendedImport(const std::string& group);
  // The rights file of folder put in place in LocalPath (written beside it and renamed), logged.
  bool CopyRightsFile(const std::filesystem::path& folder);

  db::Database& Database() { return db_; }

private:
  struct Backup {
    bool existed = false;
  };
  int ImportItem(const TWorkItem& item, bool& abort);

  TDataModule1& common_;
  db::Market market_;
  db::Database db_;
  std::filesystem::path localPath_;
  TImportCounts counts_;
  std::vector<std::filesystem::path> written_;
  std::map<std::string, Backup> backedUp_;  // table file name -> what the backup found
};

}  // namespace tarvo::maint
