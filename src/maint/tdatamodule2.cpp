/*
 * Implements the central module: opening the PostgreSQL connection from the "REMOTE" settings,
 * reading the language table, and creating and checking the central schema. Every statement goes
 * through Exec, which on failure passes the driver's message to Fail; Fail stores it in error_ and
 * reports it through the common module, so callers only return false. ServerVersion, CreateSchema
 * and CheckSchema call Open(false) themselves. A failed search-path setting or language read
 * closes the connection, so that the next Open connects again from the start.
 */
#include "maint/tdatamodule2.h"

#include <algorithm>

#include "db/schema_central.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "platform/text.h"

namespace tarvo::maint {

namespace {

// The key as read: the settings give "ERROR" for a key that is missing.
bool Missing(const std::string& value) { return value == "ERROR"; }

// A data-set name that is a connection string rather than a service name.
bool IsConnectionString(const std::string& dsn) {
  // Text with '=' is taken as keyword/value pairs, and the two URI prefixes as a URI; anything
  // else is a service name.
  return dsn.find('=') != std::string::npos || dsn.starts_with("postgresql://") || dsn.starts_with("postgres://");
}

// ASCII only; the catalogue holds unquoted names folded to lower case, so schema and table names
// are lowered before they are compared with it.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The type of a column as the catalogue describes it, in the words of CentralColumn::sqlType.
std::string TypeText(const std::string& dataType, const std::string& length, const std::string& precision,
                     const std::string& scale) {
  // Example: "character varying" with length 40 gives "varchar(40)", "numeric" with 9 and 2 gives
  // "numeric(9,2)", and "integer" stays "integer".
  if (dataType == "character varying") return "varchar(" + length + ")";
  if (dataType == "numeric") return "numeric(" + precision + "," + scale + ")";
  return dataType;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  // Example: {"A", "B"} gives "A, B"; an empty list gives "".
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

TDataModule2::TDataModule2(TDataModule1& common) : common_(common) {}

TDataModule2::~TDataModule2() { Close(); }

void TDataModule2::Close() {
  connection_.Close();
  languages_.clear();
  languagesRead_ = false;
}

// Returns false so that a caller can simply return Fail(...).
bool TDataModule2::Fail(std::string text) {
  error_ = std::move(text);
  common_.ReportError(error_);
  return false;
}

bool TDataModule2::Exec(const std::string& sql, const std::vector<std::string>& params, db::pg::Rows* rows) {
  std::string error;
  if (connection_.Exec(sql, params, rows, error)) return true;
  return Fail(MaintText(msg::kCentral, msg::kCentralError, {error}));
}

bool TDataModule2::Open(bool languages) {
  // Already open and the languages are not wanted or already read: no reconnect.
  if (IsOpen() && (!languages || languagesRead_)) return true;
  if (IsOpen()) return ReadLanguages();
  error_.clear();
  const MaintSettings& s = common_.Settings();
  // An empty value names nothing either.
  if (Missing(s.Scm) || s.Scm.empty()) return Fail(MaintText(msg::kCentral, msg::kNoSchemaName));
  // The schema name is written into statements: only a plain name is taken.
  if (!db::pg::IsPlainIdentifier(s.Scm)) return Fail(MaintText(msg::kCentral, msg::kBadSchemaName, {s.Scm}));
  schema_ = s.Scm;
  prefix_ = s.Scm + ".";
  // Unlike SCM and DSN, an empty UID or PWD is accepted; only the "ERROR" default stops.
  if (Missing(s.Dsn) || s.Dsn.empty()) return Fail(MaintText(msg::kCentral, msg::kNoDataSetName));
  if (Missing(s.Uid)) return Fail(MaintText(msg::kCentral, msg::kNoUserId));
  if (Missing(s.Pwd)) return Fail(MaintText(msg::kCentral, msg::kNoPassword));

  const bool connString = IsConnectionString(s.Dsn);
  db::pg::Params params;
  if (connString)
    params.push_back({"dbname", s.Dsn});
  else
    params.push_back({"service", s.Dsn});
  params.insert(params.end(), {{"user", s.Uid},
                               {"password", s.Pwd},
                               {"connect_timeout", "10"},
                               {"client_encoding", "UTF8"},
                               {"application_name", "catmaint"}});
  std::string error;
  if (!connection_.Open(params, error, connString)) return Fail(MaintText(msg::kCentral, msg::kConnectFailed, {error}));
  // Unquoted names fold to lower case alike in the search path and in statements. A lock held
  // by another maintainer is waited for a limited time, then the statement fails with a message.
  if (!Exec("set search_path to " + schema_, {}, nullptr) || !Exec("set lock_timeout = '10s'", {}, nullptr)) {
    // Closing makes IsOpen false, so the next Open reconnects and sets the search path again.
    connection_.Close();
    return false;
  }
  return !languages || ReadLanguages();
}

bool TDataModule2::ReadLanguages() {
  {
    db::pg::Rows rows;
    // XC26ALAA, XC26ALNM, XC26CSET, XC26FONT, XC26FCST, XC26FSIZ
    const db::CentralTableDef& ala = *db::findCentralTableDef("BTCEALA");
    // The row fields are read by position below, so they depend on the order of columnList().
    if (!Exec("select " + ala.columnList() + " from " + ala.name + " order by " + ala.key[0], {}, &rows)) {
      connection_.Close();
      return false;
    }
    languages_.clear();
    for (const auto& r : rows)
      languages_.push_back({r[0], r[1], r[2], r[3], r[4], r[5].empty() ? 0 : std::atoi(r[5].c_str())});
  }
  languagesRead_ = true;
  return true;
}

std::string TDataModule2::CharsetOf(const std::string& language) const {
  // Empty when the language is unknown or the languages were never read.
  for (const auto& l : languages_)
    if (l.code == language) return l.charset;
  return {};
}

std::string TDataModule2::ServerVersion() {
  db::pg::Rows rows;
  if (!Open(false) || !Exec("select version()", {}, &rows) || rows.empty()) return {};
  return rows[0][0];
}

bool TDataModule2::CreateSchema(std::vector<std::string>* created) {
  if (created) created->clear();
  if (!Open(false)) return false;
  std::vector<std::string> made;
  // The schema and every table are created inside one transaction, so a failure leaves nothing
  // half made.
  bool ok = Exec("begin", {}, nullptr) && Exec("create schema if not exists " + schema_, {}, nullptr);
  for (const auto& t : db::centralTableDefs()) {
    if (!ok) break;
    db::pg::Rows rows;
    ok = Exec("select 1 from information_schema.tables where table_schema = $1 and table_name = $2",
              {Lower(schema_), Lower(t.name)}, &rows);
    if (ok && rows.empty()) {
      ok = Exec(t.createStatement(schema_), {}, nullptr);
      // Only tables that were missing are listed; existing ones are left as they are.
      if (ok) made.push_back(t.name);
    }
  }
  if (ok) ok = Exec("commit", {}, nullptr);
  if (!ok) {
    std::string ignored;
    // The raw connection is used so that a failed rollback is not reported a second time and
    // error_ keeps the first message.
    connection_.Exec("rollback", ignored);
    return false;
  }
  // *created was cleared at the start, so after a failure it stays empty.
  if (created) *created = std::move(made);
  return true;
}

std::optional<std::vector<std::string>> TDataModule2::CheckSchema() {
  if (!Open(false)) return std::nullopt;
  std::vector<std::string> out;
  const std::string schema = Lower(schema_);
  for (const auto& t : db::centralTableDefs()) {
    db::pg::Rows columns, key;
    // Column names are upper-cased to match the layout names; coalesce turns the missing lengths
    // and precisions into "".
    if (!Exec("select upper(column_name), data_type, coalesce(character_maximum_length::text, ''), "
              "coalesce(numeric_precision::text, ''), coalesce(numeric_scale::text, '') "
              "from information_schema.columns where table_schema = $1 and table_name = $2 order by ordinal_position",
              {schema, Lower(t.name)}, &columns) ||
        !Exec("select upper(k.column_name) from information_schema.table_constraints c "
              "join information_schema.key_column_usage k on k.constraint_schema = c.constraint_schema "
              "and k.constraint_name = c.constraint_name and k.table_name = c.table_name "
              "where c.constraint_type = 'PRIMARY KEY' and c.table_schema = $1 and c.table_name = $2 "
              "order by k.ordinal_position",
              {schema, Lower(t.name)}, &key))
      return std::nullopt;
    // No columns at all means the table does not exist; its other checks are skipped.
    if (columns.empty()) {
      out.push_back(MaintText(msg::kCentral, msg::kTableMissing, {t.name}));
      continue;
    }
    for (const auto& c : t.columns) {
      const auto found = std::find_if(columns.begin(), columns.end(), [&](const auto& r) { return r[0] == c.name; });
      if (found == columns.end()) {
        out.push_back(MaintText(msg::kCentral, msg::kColumnMissing, {t.name, c.name}));
        continue;
      }
      const std::string actual = TypeText((*found)[1], (*found)[2], (*found)[3], (*found)[4]);
      if (actual != c.sqlType())
        out.push_back(MaintText(msg::kCentral, msg::kColumnType, {c.name, t.name, actual, c.sqlType()}));
    }
    for (const auto& r : columns)
      if (!t.column(r[0])) out.push_back(MaintText(msg::kCentral, msg::kColumnExtra, {r[0], t.name}));
    std::vector<std::string> actualKey;
    for (const auto& r : key) actualKey.push_back(r[0]);
    // Compared in order, so the same key columns in another order count as a different key.
    if (actualKey != t.key)
      out.push_back(MaintText(msg::kCentral, msg::kKeyDiffers, {t.name, Joined(actualKey), Joined(t.key)}));
  }
  return out;
}

}  // namespace tarvo::maint
