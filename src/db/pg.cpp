#include "db/pg.h"

#include <libpq-fe.h>

namespace tarvo::db::pg {

namespace {
void TrimEnd(std::string& s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
}
}  // namespace

pg_conn* Connect(const Params& params, std::string& error, bool expandDbname) {
  // libpq stops at the first null key: only the set entries go in, densely.
  std::vector<const char*> keys, values;
  for (const auto& [k, v] : params)
    if (!v.empty()) {
      keys.push_back(k.c_str());
      values.push_back(v.c_str());
    }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  pg_conn* c = PQconnectdbParams(keys.data(), values.data(), expandDbname ? 1 : 0);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    error = c ? PQerrorMessage(c) : "out of memory";
    TrimEnd(error);
    if (c) PQfinish(c);
    return nullptr;
  }
  // Server notices ("table exists, skipping", "drop cascades to ...") are not for the user.
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  return c;
}

void Finish(pg_conn* conn) {
  if (conn) PQfinish(conn);
}

bool Exec(pg_conn* conn, const std::string& sql, const std::vector<std::string>& params, Rows* rows,
          std::string& error) {
  if (rows) rows->clear();
  if (!conn) {
    error = "no connection";
    return false;
  }
  std::vector<const char*> p;
  p.reserve(params.size());
  for (const auto& s : params) p.push_back(s.c_str());
  PGresult* r = PQexecParams(conn, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
  const auto status = PQresultStatus(r);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    error = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    TrimEnd(error);
    PQclear(r);
    return false;
  }
  if (rows) {
    const int nr = PQntuples(r), nc = PQnfields(r);
    rows->reserve(nr);
    for (int i = 0; i < nr; ++i) {
      std::vector<std::string> row;
      row.reserve(nc);
      for (int j = 0; j < nc; ++j) row.emplace_back(PQgetvalue(r, i, j), PQgetlength(r, i, j));
      rows->push_back(std::move(row));
    }
  }
  PQclear(r);
  return true;
}

bool Connection::Open(const Params& params, std::string& error, bool expandDbname) {
  Close();
  conn_ = Connect(params, error, expandDbname);
  return conn_ != nullptr;
}

void Connection::Close() {
  Finish(conn_);
  conn_ = nullptr;
}

bool Connection::Exec(const std::string& sql, const std::vector<std::string>& params, Rows* rows, std::string& error) {
  return pg::Exec(conn_, sql, params, rows, error);
}

bool IsPlainIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

}  // namespace tarvo::db::pg
