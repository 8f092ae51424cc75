/*
 * Holds one PostgreSQL connection to a named libpq service, opened only when needed. SetAlias
 * stores the service and credentials and drops any open connection, Connect opens it on first
 * need, and Query connects on demand and runs a parameterised statement. Failures never throw:
 * they return false and leave a translated message in error_. A lost connection is closed so that
 * the next call reconnects.
 */
#include "viewer/startup/extdb.h"

#include "common/messages.h"
#include "db/pg.h"

namespace tarvo {

TExtDB::~TExtDB() { Close(); }

void TExtDB::SetAlias(std::string service, std::string user, std::string password) {
  // Closing first means a connection to the previous service is never reused for the new one.
  Close();
  service_ = std::move(service);
  user_ = std::move(user);
  password_ = std::move(password);
}

void TExtDB::Close() {
  db::pg::Finish(conn_);
  conn_ = nullptr;
}

bool TExtDB::Connect() {
  if (conn_) return true;
  error_.clear();
  if (service_.empty()) {
    error_ = TranslatedText(
        "TExtDB",
        QT_TRANSLATE_NOOP("TExtDB", "External database: no connection service is configured (\"BDEAlias\" is empty)"));
    return false;
  }
  std::string msg;
  pg_conn* c =
      db::pg::Connect({{"service", service_}, {"user", user_}, {"password", password_}, {"connect_timeout", "5"}}, msg);
  if (!c) {
    error_ =
        TranslatedText("TExtDB", QT_TRANSLATE_NOOP("TExtDB", "External database \"%s\" is unreachable:"), service_) +
        " " + msg;
    return false;
  }
  conn_ = c;
  return true;
}

bool TExtDB::Query(const std::string& sql, const std::vector<std::string>& params,
                   std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  if (!Connect()) return false;
  std::string msg;
  if (!db::pg::Exec(conn_, sql, params, &rows, msg)) {
    error_ = TranslatedText("TExtDB", QT_TRANSLATE_NOOP("TExtDB", "External database \"%s\":"), service_) + " " + msg;
    if (!db::pg::IsConnected(conn_)) Close();
    return false;
  }
  return true;
}

}  // namespace tarvo
