// The one way to a PostgreSQL server (libpq): connect by keyword parameters, run a statement
// with bound text parameters, read the rows as text. Used by the viewer's external dealer
// database and by the maintenance tool's central database. libpq ("libpq.so.5") is loaded at
// the first connection, so that the programs start without it; when it cannot be loaded the
// connection fails with the loader's text.
//
//   db::pg::Connection c;
//   if (!c.Open({{"service", "central"}, {"user", uid}}, error)) ...
//   db::pg::Rows rows;
//   c.Exec("select xc26alaa from btceala where xc26alaa = $1", {lang}, &rows, error);
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;

namespace tarvo::db::pg {

// Rows of text values; a null reads as empty (see Result for nulls).
using Rows = std::vector<std::vector<std::string>>;
using Params = std::vector<std::pair<std::string, std::string>>;  // libpq keyword, value

// Connects with the parameters; those with an empty value are left out. With expandDbname, a
// "dbname" value that is a connection string ("host=... dbname=...", "postgresql://...") is read
// as one. nullptr with `error` (libpq's text, without the trailing line end) on failure.
pg_conn* Connect(const Params& params, std::string& error, bool expandDbname = false);
void Finish(pg_conn* conn);
// Whether the connection is still up (after a failed statement, for instance).
bool IsConnected(pg_conn* conn);

// Runs one statement with $1.. text parameters. Rows (when asked for) replace *rows. false with
// the server's text in `error`.
bool Exec(pg_conn* conn, const std::string& sql, const std::vector<std::string>& params, Rows* rows,
          std::string& error);

// An owned connection, closed when it goes.
class Connection {
public:
  Connection() = default;
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Open(const Params& params, std::string& error, bool expandDbname = false);
  void Close();
  bool IsOpen() const { return conn_ != nullptr; }
  bool Exec(const std::string& sql, const std::vector<std::string>& params, Rows* rows, std::string& error);
  bool Exec(const std::string& sql, std::string& error) { return Exec(sql, {}, nullptr, error); }
  pg_conn* Handle() const { return conn_; }

private:
  pg_conn* conn_ = nullptr;
};

// Whether the text is a plain SQL identifier (letter or "_", then letters, digits, "_"), safe to
// write into a statement unquoted.
bool IsPlainIdentifier(const std::string& name);

}  // namespace tarvo::db::pg
