// The optional external dealer database, reached over PostgreSQL. The setting "BDEAlias" names
// a libpq connection service (pg_service.conf); "UserID" and "Password" are passed when set.
#pragma once

#include <string>
#include <vector>

struct pg_conn;

namespace tarvo {

class TExtDB {
public:
  TExtDB() = default;
  ~TExtDB();
  TExtDB(const TExtDB&) = delete;
  TExtDB& operator=(const TExtDB&) = delete;

  // Names the connection service (no connection is made yet).
  void SetAlias(std::string service, std::string user = {}, std::string password = {});
  const std::string& Alias() const { return service_; }
  bool Configured() const { return !service_.empty(); }

  // Connects if not yet connected. false with LastError() set in the interface language, e.g.
  // "External database \"prices\" is unreachable: <libpq message>".
  bool Connect();
  void Close();
  bool IsOpen() const { return conn_ != nullptr; }
  const std::string& LastError() const { return error_; }

  // Runs a statement with $1.. parameters (text). Rows of text columns; false on failure
  // (LastError() set).
  bool Query(const std::string& sql, const std::vector<std::string>& params,
             std::vector<std::vector<std::string>>& rows);

private:
  std::string service_, user_, password_;
  pg_conn* conn_ = nullptr;
  std::string error_;
};

}  // namespace tarvo
