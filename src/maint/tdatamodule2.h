// The maintenance tool's central module: the connection to the central master database
// (PostgreSQL) of central mode, its languages, and the schema of the central tables.
//
// The connection comes from "CATMAINT.INI", section "REMOTE": "SCM" the schema, "DSN" a libpq
// service name or a connection string ("host=... dbname=..." or "postgresql://..."), "UID" the
// user and "PWD" the password. The schema goes first in the search path, so a table resolves
// alike with the prefix (SchemaPrefix() + name) and without it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/pg.h"

namespace tarvo::maint {

class TDataModule1;

// The central tables that the import and export dialogs move to and from files.
enum class CentralTable { Conversions, Bulletins, Memos, Prices, Users };

// The table of a dialog code: "PCR", "BRT" (both kinds), "BRT_S" / "BRT_P" (one kind: kind 'S' or
// 'P'), "MEM", "PRC", "USR" (letters without regard to case); nullopt for another text.
struct CentralTableChoice {
  CentralTable table;
  char kind = 0;  // bulletins: 'S' service, 'P' parts, 0 both
};
std::optional<CentralTableChoice> CentralTableOfCode(std::string_view code);

// The counters of the last central import.
struct CentralCounts {
  int lines = 0, added = 0, updated = 0, skipped = 0;
};

struct CentralLanguage {
  std::string code, name, charset, font, fontCharset;
  int fontSize = 0;
};

class TDataModule2 {
public:
  explicit TDataModule2(TDataModule1& common);
  ~TDataModule2();
  TDataModule2(const TDataModule2&) = delete;
  TDataModule2& operator=(const TDataModule2&) = delete;

  // Reads the four keys in the order SCM, DSN, UID, PWD (the first missing one stops with its
  // message), connects and puts the schema first in the search path; with `languages`, reads the
  // language table too. The message of a failure goes to the common module (ReportError) and
  // stays in LastError(). true when already open (the languages read now if they were not).
  bool Open(bool languages = true);
  void Close();
  bool IsOpen() const { return connection_.IsOpen(); }
  const std::string& LastError() const { return error_; }

  // The schema name and the prefix of the prefixed tables ("tarvo" and "tarvo.").
  const std::string& Schema() const { return schema_; }
  const std::string& SchemaPrefix() const { return prefix_; }
  db::pg::Connection& Connection() { return connection_; }

  // The languages as read at Open (ordered by code); the character set of one, empty if unknown.
  const std::vector<CentralLanguage>& Languages() const { return languages_; }
  std::string CharsetOf(const std::string& language) const;

  // Creates the schema and every central table that does not exist yet, in one transaction.
  // The names of the tables created go to *created. false (the message reported) on failure.
  bool CreateSchema(std::vector<std::string>* created = nullptr);
  // The differences between the database and the central layouts in words (a missing table,
  // column, another type, an extra column, another key); empty when they agree. nullopt (the
  // message reported) when the database could not be asked.
  std::optional<std::vector<std::string>> CheckSchema();

  // ---- files
  // Export and import of a central table to and from the delimited file TargetFile, with the
  // conditions, AllData and ReplaceMode of the common module: 1 done, 0 cancelled, -1 failed.
  //
  // An export reads through a cursor, writes every line in the character set of its row's language
  // (prices and users: the system code page) to a temporary file that replaces TargetFile at the
  // end. A line that its character set cannot hold goes to the error file ("ExportPCR_Err.log" ...
  // in LogFolder, UTF-16) instead, and one message at the end says how many; the result is then -1.
  //
  // An import decodes each line in the character set of its own row's language, checks the header
  // and every line before anything changes (a bad line is asked about; "No" ends the import),
  // then loads the lines into a temporary table and merges them in one transaction of its own: a
  // failure, a "No" or a cancel leave the table as it was, and readers see the old rows until the
  // commit. A second import of the same table at the same time is refused with a message. A
  // replace of a whole table (prices, users) asks first, with the number of rows it removes; a
  // replace of one kind of bulletins (kind 'S' or 'P') removes only that kind.
  int Export(CentralTable table, char kind = 0);
  int Import(CentralTable table, char kind = 0);
  const CentralCounts& LastCounts() const { return counts_; }
  // The error file of the last export; the number of lines that went there.
  const std::filesystem::path& LastErrorFile() const { return errorFile_; }
  int LastConversionErrors() const { return conversionErrors_; }

  // The central data of one country (destination) as the file sets of the local tables that a
  // dealer's unattended import ("catmaint -B", group "D") reads from its drop folder, in the
  // system code page, owner "D": per language BTCEPCR_<language>.CSV, BTCEBRT_<language>.CSV and
  // BTCEMEM_<language>.CSV (the memos of the country's destination group), and BTCEPPC.CSV (the
  // list prices), in the dealers' code page (empty: the system code page of this installation).
  // Every file is written, or none (a value the code page cannot hold or longer than the local
  // column fails the whole set with a message naming the row). 1 done, -1 failed.
  int Publish(const std::string& country, const std::filesystem::path& folder, std::string codePage = {});
  // The files the last Publish wrote.
  const std::vector<std::filesystem::path>& LastFiles() const { return published_; }

  // The server's version text ("PostgreSQL 16.4 ..."); empty (the message reported) on failure.
  std::string ServerVersion();

private:
  bool Fail(std::string text);
  bool ReadLanguages();
  bool Exec(const std::string& sql, const std::vector<std::string>& params, db::pg::Rows* rows);

  TDataModule1& common_;
  db::pg::Connection connection_;
  std::string schema_, prefix_, error_;
  std::vector<CentralLanguage> languages_;
  bool languagesRead_ = false;
  CentralCounts counts_;
  std::filesystem::path errorFile_;
  int conversionErrors_ = 0;
  std::vector<std::filesystem::path> published_;
};

}  // namespace tarvo::maint
