#include "db/pg.h"

#include "platform/system.h"

#include <libpq-fe.h>

#include <type_traits>

namespace tarvo::db::pg {

namespace {
void TrimEnd(std::string& s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
}

// libpq, loaded when the first connection is made: the programs start without it (and the
// libraries it brings), and only a program that reaches a server loads it.
struct LibPq {
  decltype(&PQconnectdbParams) connectdbParams = nullptr;
  decltype(&PQstatus) status = nullptr;
  decltype(&PQerrorMessage) errorMessage = nullptr;
  decltype(&PQfinish) finish = nullptr;
  decltype(&PQsetNoticeProcessor) setNoticeProcessor = nullptr;
  decltype(&PQexecParams) execParams = nullptr;
  decltype(&PQresultStatus) resultStatus = nullptr;
  decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
  decltype(&PQclear) clear = nullptr;
  decltype(&PQntuples) ntuples = nullptr;
  decltype(&PQnfields) nfields = nullptr;
  decltype(&PQgetvalue) getvalue = nullptr;
  decltype(&PQgetlength) getlength = nullptr;
  std::string error;  // why it could not be loaded

  LibPq() {
    void* lib = platform::LoadSharedLibrary("libpq.so.5", error);
    if (!lib) return;
    bool all = true;
    const auto take = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(platform::SharedLibrarySymbol(lib, name));
      if (!fn && all) {
        all = false;
        error = std::string("libpq.so.5: no ") + name;
      }
    };
    take(connectdbParams, "PQconnectdbParams");
    take(status, "PQstatus");
    take(errorMessage, "PQerrorMessage");
    take(finish, "PQfinish");
    take(setNoticeProcessor, "PQsetNoticeProcessor");
    take(execParams, "PQexecParams");
    take(resultStatus, "PQresultStatus");
    take(resultErrorMessage, "PQresultErrorMessage");
    take(clear, "PQclear");
    take(ntuples, "PQntuples");
    take(nfields, "PQnfields");
    take(getvalue, "PQgetvalue");
    take(getlength, "PQgetlength");
    if (!all) connectdbParams = nullptr;  // not usable: no connection is made
  }
  bool usable() const { return connectdbParams != nullptr; }
};

// The library, loaded at the first call. A connection exists only when it was usable, so every
// function on a connection finds it loaded.
const LibPq& Lib() {
  static const LibPq lib;
  return lib;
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
  const LibPq& pq = Lib();
  if (!pq.usable()) {
    error = pq.error;
    return nullptr;
  }
  pg_conn* c = pq.connectdbParams(keys.data(), values.data(), expandDbname ? 1 : 0);
  if (!c || pq.status(c) != CONNECTION_OK) {
    error = c ? pq.errorMessage(c) : "out of memory";
    TrimEnd(error);
    if (c) pq.finish(c);
    return nullptr;
  }
  // Server notices ("table exists, skipping", "drop cascades to ...") are not for the user.
  pq.setNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  return c;
}

void Finish(pg_conn* conn) {
  if (conn) Lib().finish(conn);
}

bool IsConnected(pg_conn* conn) { return conn && Lib().status(conn) == CONNECTION_OK; }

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
  const LibPq& pq = Lib();
  PGresult* r = pq.execParams(conn, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
  const auto status = pq.resultStatus(r);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    error = r ? pq.resultErrorMessage(r) : pq.errorMessage(conn);
    TrimEnd(error);
    pq.clear(r);
    return false;
  }
  if (rows) {
    const int nr = pq.ntuples(r), nc = pq.nfields(r);
    rows->reserve(nr);
    for (int i = 0; i < nr; ++i) {
      std::vector<std::string> row;
      row.reserve(nc);
      for (int j = 0; j < nc; ++j) row.emplace_back(pq.getvalue(r, i, j), pq.getlength(r, i, j));
      rows->push_back(std::move(row));
    }
  }
  pq.clear(r);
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
