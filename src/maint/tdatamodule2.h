// The maintenance tool's central module: the connection to the central master database
// (PostgreSQL) of central mode, its languages, and the schema of the central tables.
//
// The connection comes from "CATMAINT.INI", section "REMOTE": "SCM" the schema, "DSN" a libpq
// service name or a connection string ("host=... dbname=..." or "postgresql://..."), "UID" the
// user and "PWD" the password. The schema goes first in the search path, so a table resolves
// alike with the prefix (SchemaPrefix() + name) and without it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/pg.h"

namespace tarvo::maint {

class TDataModule1;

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
  // stays in LastError(). true when already open.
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

  // The server's version text ("PostgreSQL 16.4 ..."); empty (the message reported) on failure.
  std::string ServerVersion();

private:
  bool Fail(std::string text);
  bool Exec(const std::string& sql, const std::vector<std::string>& params, db::pg::Rows* rows);

  TDataModule1& common_;
  db::pg::Connection connection_;
  std::string schema_, prefix_, error_;
  std::vector<CentralLanguage> languages_;
};

}  // namespace tarvo::maint
