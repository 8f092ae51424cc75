// SQLite connections of the table store. See internal/handle.h.
#include "db/internal/handle.h"

#include "db/internal/sqlite_values.h"
#include "db/table.h"

#include <random>
#include <thread>

namespace tarvo::db::detail {

namespace {

// SQLite calls this with count 0 on the first retry of a lock wait, so that call starts the clock.
// Returning 0 ends the wait, and the statement fails as busy. With busyMs 1000 it keeps sleeping
// 0.5 to 4.5 ms (500 plus 0..3999 µs) and retrying until a second has passed.
int WaitWhileBusy(void* handle, int count) {
  Handle& h = *static_cast<Handle*>(handle);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) h.busySince = now;
  if (now - h.busySince >= std::chrono::milliseconds(h.busyMs)) return 0;
  // Each thread has one generator, seeded once, so threads polling the same file do not sleep in
  // step.
  thread_local std::minstd_rand random{std::random_device{}()};
  std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 4000));
  return 1;
}

}  // namespace

void setBusyWait(Handle& h, int milliseconds) {
  h.busyMs = milliseconds;
  // The Handle's address is registered as the callback argument, so the Handle must stay at that
  // address while the connection lives.
  sqlite3_busy_handler(h.db, WaitWhileBusy, &h);
}

Handle::~Handle() {
  // Statements are finalized before the connection is closed.
  for (auto& [sql, st] : stmts) sqlite3_finalize(st);
  if (db) sqlite3_close_v2(db);
}

sqlite3_stmt* Handle::prepare(const std::string& sql) {
  auto it = stmts.find(sql);
  if (it != stmts.end()) {
    // A cached statement is reset and unbound, so no values or cursor from its previous use carry
    // over.
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
      SQLITE_OK) {
    prepareFailed = true;
    sqlError(db, label);
  }
  keep(sql, st);
  return st;
}

void Handle::keep(const std::string& sql, sqlite3_stmt* st) {
  // Past 65 entries, every kept statement is finalized and the map starts over; no single
  // statement is evicted.
  if (stmts.size() > 64) {
    for (auto& [s, p] : stmts) sqlite3_finalize(p);
    stmts.clear();
  }
  stmts.emplace(sql, st);
}

void Handle::exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw DbError(label + ": " + msg);
  }
}

std::shared_ptr<Handle> openHandle(const std::filesystem::path& file, bool readOnly, int busyMs,
                                   const std::string& label) {
  auto h = std::make_shared<Handle>();
  h->label = label;
  h->readOnly = readOnly;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &h->db, flags, nullptr) != SQLITE_OK) {
    std::string msg = h->db ? sqlite3_errmsg(h->db) : "out of memory";
    throw DbError(label + ": cannot open " + file.string() + ": " + msg);
  }
  sqlite3_extended_result_codes(h->db, 1);
  setBusyWait(*h, busyMs);
  if (!readOnly) h->exec("PRAGMA journal_mode=DELETE");
  // When the identity cannot be read, id keeps its default value.
  if (auto id = platform::FileIdentityOf(file)) h->id = *id;
  h->path = file.string();
  return h;
}

}  // namespace tarvo::db::detail
