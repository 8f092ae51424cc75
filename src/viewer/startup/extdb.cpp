#include "viewer/startup/extdb.h"

#include "common/messages.h"

#include <libpq-fe.h>

namespace tarvo {

TExtDB::~TExtDB() { Close(); }

void TExtDB::SetAlias(std::string service, std::string user, std::string password) {
  Close();
  service_ = std::move(service);
  user_ = std::move(user);
  password_ = std::move(password);
}

void TExtDB::Close() {
  if (conn_) PQfinish(conn_);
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
  const char* keys[] = {"service", "user", "password", "connect_timeout", nullptr};
  const char* values[] = {service_.c_str(), user_.empty() ? nullptr : user_.c_str(),
                          password_.empty() ? nullptr : password_.c_str(), "5", nullptr};
  // Keep the array dense: libpq stops at the first null key, so drop unset entries.
  const char* k[5];
  const char* v[5];
  int n = 0;
  for (int i = 0; keys[i]; ++i)
    if (values[i]) {
      k[n] = keys[i];
      v[n] = values[i];
      ++n;
    }
  k[n] = nullptr;
  v[n] = nullptr;
  pg_conn* c = PQconnectdbParams(k, v, 0);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    std::string msg = c ? PQerrorMessage(c) : "out of memory";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    error_ =
        TranslatedText("TExtDB", QT_TRANSLATE_NOOP("TExtDB", "External database \"%s\" is unreachable:"), service_) +
        " " + msg;
    if (c) PQfinish(c);
    return false;
  }
  conn_ = c;
  return true;
}

bool TExtDB::Query(const std::string& sql, const std::vector<std::string>& params,
                   std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  if (!Connect()) return false;
  std::vector<const char*> p;
  for (const auto& s : params) p.push_back(s.c_str());
  PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
  const auto status = PQresultStatus(r);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    error_ = TranslatedText("TExtDB", QT_TRANSLATE_NOOP("TExtDB", "External database \"%s\":"), service_) + " " +
             PQresultErrorMessage(r);
    while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' ')) error_.pop_back();
    PQclear(r);
    if (PQstatus(conn_) != CONNECTION_OK) Close();
    return false;
  }
  const int nr = PQntuples(r), nc = PQnfields(r);
  for (int i = 0; i < nr; ++i) {
    std::vector<std::string> row;
    for (int j = 0; j < nc; ++j) row.emplace_back(PQgetvalue(r, i, j));
    rows.push_back(std::move(row));
  }
  PQclear(r);
  return true;
}

}  // namespace tarvo
