// Table files: finding, reading the structure of, creating, copying, renaming and deleting
// them. See table.h.
#include "db/table.h"

#include "db/internal/caches.h"
#include "db/internal/handle.h"
#include "db/internal/structure.h"
#include "db/internal/table_files.h"

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace tarvo::db {

using namespace detail;

std::vector<std::string> detail::tableNamesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& [upper, file] : folderListings().tables(folder)) out.push_back(upper);
  return out;  // sorted, each once
}

std::optional<fs::path> findTableFile(const fs::path& folder, std::string_view table) {
  if (table.empty()) return std::nullopt;
  const fs::path exact = folder / (std::string(table) + ".DB");
  std::error_code ec;
  if (fs::is_regular_file(exact, ec)) return exact;
  const auto& tables = folderListings().tables(folder);
  const auto it = tables.find(platform::UpperAscii(table));
  if (it == tables.end()) return std::nullopt;
  return folder / it->second;
}

TableDef readStructure(const fs::path& file) {
  auto h = openHandle(file, true, Database::kDefaultBusyTimeoutMs, "Table file " + file.string());
  return loadStructure(h->db, "main", platform::UpperAscii(file.stem().string()), h->label);
}

namespace {

// Deals with the rollback journal of a table file that is about to be replaced, so that it never
// meets the new file (SQLite would play the old file's pages into it). A hot journal is rolled back
// into the old file first (so that a failure before the new file is in place leaves the old file
// whole); a journal that remains then belongs to a file beyond repair, or to no file, and is
// removed. The failure, or nullopt; "in use" when another program is writing the old file.
std::optional<std::string> settleJournal(const fs::path& file) {
  const fs::path journal = file.string() + "-journal";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(journal, ec))) return std::nullopt;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, Database::kDefaultBusyTimeoutMs);
    // the first read of the file rolls a hot journal back; the write lock shows that no other
    // program is within a transaction on it
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_schema; ROLLBACK;", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return "the table is in use by another program";
  fs::remove(journal, ec);
  if (ec) return journal.string() + ": " + ec.message();
  return std::nullopt;
}

std::string tempSuffix() {
  static std::atomic<unsigned> counter{0};
  return ".tmp" + std::to_string(platform::ProcessId()) + "-" + std::to_string(counter++);
}

// The first row's first column of a statement on db ("ok" of a quick check), or the error.
std::string firstValue(sqlite3* db, const std::string& sql) {
  std::string value;
  char* err = nullptr;
  const int rc = sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 1;  // the first row is enough
      },
      &value, &err);
  if (rc != SQLITE_OK && rc != SQLITE_ABORT) value = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return value;
}

// A URI naming file as immutable: SQLite neither locks it nor looks for its journal.
std::string immutableUri(const fs::path& file) {
  static const char* const hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// SQLite's quick check of the source files (does every page and cell read as a sound table
// file? a damaged or cut-short file copies without an error), on a connection of its own and in
// a thread of its own, so that it runs while the files are copied and synced. Made and ended
// while another connection of this process holds a read transaction over the files: their
// shared locks keep every writer's commit out, so the files are opened as immutable (no locks
// of the check's own, which a writer of this process waiting for its commit would refuse) and
// read as they stand at that moment.
class SourceCheck {
public:
  // Checks the sources but those marked in `skip`.
  SourceCheck(const std::vector<fs::path>& sources, const std::vector<bool>& skip)
      : skip_(skip), verdicts_(sources.size()) {
    std::string error;
    if (sqlite3_open_v2(immutableUri(sources[0]).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    for (std::size_t i = 1; i < sources.size() && error.empty(); ++i) {
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v2(db_, ("ATTACH DATABASE ? AS " + schema(i)).c_str(), -1, &st, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, immutableUri(sources[i]).c_str(), -1, SQLITE_TRANSIENT);
      if (rc == SQLITE_OK) rc = sqlite3_step(st);
      if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
      sqlite3_finalize(st);
    }
    if (!error.empty())
      for (std::string& v : verdicts_) v = error;
    else if (sqlite3_threadsafe())
      thread_ = std::thread([this] { Run(); });
    else
      Run();
  }
  ~SourceCheck() {
    if (thread_.joinable()) {
      sqlite3_interrupt(db_);
      thread_.join();
    }
    sqlite3_close_v2(db_);
  }
  SourceCheck(const SourceCheck&) = delete;
  SourceCheck& operator=(const SourceCheck&) = delete;

  // "ok", or what is wrong with the i-th source; waits for the check.
  const std::string& verdict(std::size_t i) {
    if (thread_.joinable()) thread_.join();
    return verdicts_[i];
  }

private:
  static std::string schema(std::size_t i) { return i == 0 ? "main" : "s" + std::to_string(i); }
  void Run() {
    for (std::size_t i = 0; i < verdicts_.size(); ++i)
      verdicts_[i] = skip_[i] ? "ok" : firstValue(db_, "PRAGMA " + schema(i) + ".quick_check(1)");
  }

  sqlite3* db_ = nullptr;
  std::vector<bool> skip_;
  std::vector<std::string> verdicts_;
  std::thread thread_;
};

// Copies the file of a source attached to `from` under `schema`, which the connection's read
// transaction holds, byte for byte to `to` (created). In rollback-journal mode no writer changes
// the file while a reader holds its shared lock, so the bytes are the tables at that moment. The
// file is read through SQLite's own handle: a descriptor of our own, once closed, would drop the
// locks this process holds on the file. False with readError or writeError set on a failure.
bool copyRollbackFile(sqlite3* from, const char* schema, const fs::path& to, std::string& readError,
                      std::string& writeError) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(from, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
    readError = "the file cannot be read";
    return false;
  }
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
    readError = "the size of the file cannot be read";
    return false;
  }
  std::FILE* out = std::fopen(to.c_str(), "wbx");
  if (!out) {
    writeError = std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(1 << 20);
  for (sqlite3_int64 at = 0; at < size;) {
    const int n = static_cast<int>(std::min<sqlite3_int64>(size - at, static_cast<sqlite3_int64>(buffer.size())));
    const int rc = file->pMethods->xRead(file, buffer.data(), n, at);
    if (rc != SQLITE_OK) {
      readError = sqlite3_errstr(rc);
      break;
    }
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
      writeError = std::strerror(errno);
      break;
    }
    at += n;
  }
  if (std::fclose(out) != 0 && readError.empty() && writeError.empty()) writeError = std::strerror(errno);
  return readError.empty() && writeError.empty();
}

}  // namespace

fs::path createTableFile(const fs::path& folder, const TableDef& def) {
  if (findTableFile(folder, def.name)) throw DbError("Table " + def.name + " already exists in " + folder.string());
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path target = folder / (def.name + ".DB");
  const fs::path temp = folder / (def.name + ".DB" + tempSuffix());
  {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close_v2(db);
      fs::remove(temp, ec);
      throw DbError("Table " + def.name + " cannot be created in " + folder.string() + ": " + msg);
    }
    std::string sql = "PRAGMA journal_mode=DELETE; BEGIN;";
    for (const std::string& s : def.createStatements()) sql += s + ";";
    sql += "COMMIT;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
      fs::remove(temp, ec);
      throw DbError("Table " + def.name + " cannot be created: " + msg);
    }
  }
  // publish without replacing a file another program created meanwhile
  fs::create_hard_link(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw DbError("Table " + def.name + " already exists in " + folder.string());
  }
  fs::remove(temp, ec);
  return target;
}

fs::path copyTableFile(const fs::path& fromFolder, std::string_view table, const fs::path& toFolder) {
  auto src = findTableFile(fromFolder, table);
  if (!src) throw DbError("Table " + std::string(table) + " not found in " + fromFolder.string());
  std::error_code ec;
  fs::create_directories(toFolder, ec);
  auto existing = findTableFile(toFolder, table);
  const fs::path target = existing ? *existing : toFolder / src->filename();
  const fs::path temp = toFolder / (src->filename().string() + tempSuffix());
  // copy through SQLite's backup so that a file being written is copied consistently
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  auto fail = [&](const std::string& msg) {
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    fs::remove(temp, ec);
    throw DbError("Table " + std::string(table) + " cannot be copied to " + toFolder.string() + ": " + msg);
  };
  if (sqlite3_open_v2(src->c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(from));
  sqlite3_busy_timeout(from, Database::kDefaultBusyTimeoutMs);
  if (sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    fail(sqlite3_errmsg(to));
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) fail(sqlite3_errmsg(to));
  int rc;
  while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) fail(sqlite3_errmsg(to));
  char* err = nullptr;
  sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err);
  sqlite3_free(err);
  sqlite3_close_v2(from);
  sqlite3_close_v2(to);
  from = to = nullptr;
  std::string why;
  if (!platform::SyncFile(temp, &why)) fail(why);
  if (auto journalError = settleJournal(target)) fail(*journalError);
  fs::rename(temp, target, ec);
  if (ec) fail(ec.message());
  platform::SyncFolder(target.parent_path());
  return target;
}

std::vector<StagedTableFile> stageTableCopies(const fs::path& fromFolder, const std::vector<std::string>& tables,
                                              const fs::path& toFolder) {
  std::vector<StagedTableFile> staged;
  std::vector<fs::path> sources;
  for (const std::string& t : tables) {
    auto src = findTableFile(fromFolder, t);
    if (!src) throw DbError("Table " + t + " not found in " + fromFolder.string());
    sources.push_back(*src);
  }
  if (sources.empty()) return staged;
  std::error_code ec;
  fs::create_directories(toFolder, ec);
  if (ec) throw DbError("Folder " + toFolder.string() + " cannot be created: " + ec.message());

  // one connection reads every source: the first file as main, the others attached; a read
  // transaction over all of them holds their shared locks. Opened for writing where the folder
  // allows it, so that the first read rolls back a hot journal a crashed writer left.
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  std::optional<SourceCheck> check;  // ended before the read transaction is
  auto fail = [&](std::size_t i, const std::string& what, const std::string& msg) {
    check.reset();
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    discardStagedTableFiles(staged);
    throw DbError("Table " + tables[i] + " cannot be copied (" + what + "): " + msg);
  };
  if (sqlite3_open_v2(sources[0].c_str(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    fail(0, "open " + sources[0].string(), from ? sqlite3_errmsg(from) : "out of memory");
  sqlite3_busy_timeout(from, Database::kDefaultBusyTimeoutMs);
  // runs a statement to its end; the result code (SQLITE_DONE on success)
  auto run = [&](const std::string& sql, const std::vector<std::string>& params = {}) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(from, sql.c_str(), -1, &st, nullptr);
    for (std::size_t p = 0; rc == SQLITE_OK && p < params.size(); ++p)
      rc = sqlite3_bind_text(st, static_cast<int>(p + 1), params[p].c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      }
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? SQLITE_DONE : rc;
  };
  auto exec = [&](std::size_t i, const std::string& what, const std::string& sql,
                  const std::vector<std::string>& params = {}) {
    if (run(sql, params) != SQLITE_DONE) fail(i, what, sqlite3_errmsg(from));
  };
  std::vector<std::string> schemas{"main"};
  for (std::size_t i = 1; i < sources.size(); ++i) {
    schemas.push_back("s" + std::to_string(i));
    exec(i, "open " + sources[i].string(), "ATTACH DATABASE ? AS " + schemas[i], {sources[i].string()});
  }
  // The shared locks are taken file by file. A writer committing to several of the files takes
  // their exclusive locks file by file too, so each side can hold what the other waits for: on a
  // busy file the locks taken are let go and taken again after a pause, so that the writer's
  // commit goes through, until the usual wait of a read has passed.
  sqlite3_busy_timeout(from, 50);
  for (int waited = 0;; waited += 100) {
    exec(0, "read " + fromFolder.string(), "BEGIN");
    int rc = SQLITE_DONE;
    std::size_t i = 0;
    for (; i < sources.size() && rc == SQLITE_DONE; ++i)
      rc = run("SELECT count(*) FROM " + schemas[i] + ".sqlite_master");
    if (rc == SQLITE_DONE) break;
    const std::string msg = sqlite3_errmsg(from);
    run("ROLLBACK");
    if ((rc & 0xff) != SQLITE_BUSY || waited >= Database::kDefaultBusyTimeoutMs)
      fail(i - 1, "read " + sources[i - 1].string(), msg);
    sqlite3_sleep(50);
  }
  sqlite3_busy_timeout(from, Database::kDefaultBusyTimeoutMs);

  // A file in write-ahead-log mode may hold its latest pages in its log, and the read transaction
  // does not keep its writers out: it is copied page by page through SQLite's online backup and
  // checked on this connection. Every other source is checked while the copies are written; the
  // copies hold the same bytes.
  std::vector<bool> inLog;
  for (const std::string& schema : schemas)
    inLog.push_back(firstValue(from, "PRAGMA " + schema + ".journal_mode") == "wal");
  check.emplace(sources, inLog);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    auto existing = findTableFile(toFolder, tables[i]);
    StagedTableFile f{tables[i], toFolder / (sources[i].filename().string() + tempSuffix()),
                      existing ? *existing : toFolder / sources[i].filename()};
    staged.push_back(f);
    std::string readError, writeError;
    if (!inLog[i]) {
      if (!copyRollbackFile(from, schemas[i].c_str(), f.temporary, readError, writeError))
        fail(i, readError.empty() ? "write " + f.temporary.string() : "read " + sources[i].string(),
             readError.empty() ? writeError : readError);
    } else {
      if (sqlite3_open_v2(f.temporary.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(i, "create " + f.temporary.string(), to ? sqlite3_errmsg(to) : "out of memory");
      sqlite3_backup* b = sqlite3_backup_init(to, "main", from, schemas[i].c_str());
      if (!b) fail(i, "write " + f.temporary.string(), sqlite3_errmsg(to));
      int rc;
      while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
      sqlite3_backup_finish(b);
      if (rc != SQLITE_DONE) {
        // a read error of the source shows on the source connection, a write error on the copy's
        const std::string src = sqlite3_errcode(from) != SQLITE_OK ? sqlite3_errmsg(from) : "";
        fail(i, (src.empty() ? "write " + f.temporary.string() : "read " + sources[i].string()),
             src.empty() ? sqlite3_errmsg(to) : src);
      }
      char* err = nullptr;
      const int jm = sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err);
      const std::string jmMsg = err ? err : "";
      sqlite3_free(err);
      if (jm != SQLITE_OK) fail(i, "write " + f.temporary.string(), jmMsg);
      if (sqlite3_close_v2(to) != SQLITE_OK) {
        to = nullptr;
        fail(i, "close " + f.temporary.string(), "cannot be closed");
      }
      to = nullptr;
    }
    std::string syncError;
    if (!platform::SyncFile(f.temporary, &syncError)) fail(i, "sync " + f.temporary.string(), syncError);
  }
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (const std::string verdict =
            inLog[i] ? firstValue(from, "PRAGMA " + schemas[i] + ".quick_check(1)") : check->verdict(i);
        verdict != "ok")
      fail(i, "read " + sources[i].string(), verdict);
  check.reset();
  sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(from);
  return staged;
}

namespace {

// One line of the placement record: the target's file name and the name the old target was moved
// to ("" when there was none).
struct PlacedName {
  std::string target;
  std::string previous;
};

std::string PlacementRecordText(const std::vector<PlacedName>& names) {
  std::string text = std::to_string(platform::ProcessId()) + "\n";
  for (const PlacedName& n : names) text += n.target + "\t" + n.previous + "\n";
  return text;
}

// Writes the record whole or not at all: a temporary file named as the table store's temporary
// files ("TARVOPUT.JNL.tmp<pid>-<n>", which removeTableLeftovers removes once its program is gone),
// synced and renamed over.
std::optional<std::string> WritePlacementRecord(const fs::path& record, const std::string& text) {
  const fs::path temporary = record.string() + tempSuffix();
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return "open " + temporary.string() + ": " + std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const bool closed = std::fclose(out) == 0;
  std::string error;
  std::error_code ec;
  if (!written || !closed || !platform::SyncFile(temporary, &error)) {
    fs::remove(temporary, ec);
    return "write " + temporary.string() + ": " + (error.empty() ? std::string(std::strerror(errno)) : error);
  }
  fs::rename(temporary, record, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "rename " + temporary.string() + " to " + record.string() + ": " + ec.message();
  }
  platform::SyncFolder(record.parent_path());
  return std::nullopt;
}

// Moves every old target back (or removes a target that had no old one) after an interrupted or
// failed placement. Returns the first failure.
std::optional<std::string> RollBackPlacement(const fs::path& folder, const std::vector<PlacedName>& names) {
  std::optional<std::string> failure;
  for (const PlacedName& n : names) {
    std::error_code ec;
    if (!n.previous.empty()) {
      if (!fs::exists(folder / n.previous, ec)) continue;  // the old target was never moved
      fs::rename(folder / n.previous, folder / n.target, ec);
      if (ec && !failure)
        failure =
            "rename " + (folder / n.previous).string() + " to " + (folder / n.target).string() + ": " + ec.message();
    } else {
      fs::remove(folder / n.target, ec);
      if (ec && !failure) failure = "remove " + (folder / n.target).string() + ": " + ec.message();
    }
  }
  platform::SyncFolder(folder);
  return failure;
}

}  // namespace

void placeStagedTableFiles(const std::vector<StagedTableFile>& staged) {
  if (staged.empty()) return;
  const fs::path folder = staged.front().target.parent_path();
  for (const StagedTableFile& f : staged)
    if (f.target.parent_path() != folder)
      throw DbError("Table " + f.table + " cannot be put in place: " + f.target.string() + " is not in " +
                    folder.string() + " with the other tables");
  // every old target's journal first: a target that is refused then leaves all of them as they
  // were (never part of a pair put in place), and the renames follow one another closely
  for (const StagedTableFile& f : staged)
    if (auto journalError = settleJournal(f.target))
      throw DbError("Table " + f.table + " cannot be put in place: " + f.target.string() + ": " + *journalError);

  // The record says which files are being put in place and where the old ones went; as long as it
  // is there the old targets are the valid ones (recoverTablePlacement moves them back).
  std::vector<PlacedName> names;
  for (const StagedTableFile& f : staged) {
    std::error_code ec;
    const bool hadOld = fs::exists(f.target, ec);
    names.push_back({f.target.filename().string(), hadOld ? f.target.filename().string() + tempSuffix() : ""});
  }
  const fs::path record = folder / kPlacementRecordName;
  if (auto error = WritePlacementRecord(record, PlacementRecordText(names)))
    throw DbError("Tables cannot be put in place: " + record.string() + ": " + *error);
  const auto fail = [&](const std::string& table, const std::string& what) {
    if (!RollBackPlacement(folder, names)) {
      std::error_code ec;
      fs::remove(record, ec);
      platform::SyncFolder(folder);
    }
    throw DbError("Table " + table + " cannot be put in place: " + what);
  };
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (names[i].previous.empty()) continue;
    std::error_code ec;
    fs::rename(staged[i].target, folder / names[i].previous, ec);
    if (ec)
      fail(staged[i].table, "rename " + staged[i].target.string() + " to " + (folder / names[i].previous).string() +
                                ": " + ec.message());
  }
  for (const StagedTableFile& f : staged) {
    std::error_code ec;
    fs::rename(f.temporary, f.target, ec);
    if (ec) fail(f.table, "rename " + f.temporary.string() + " to " + f.target.string() + ": " + ec.message());
  }
  platform::SyncFolder(folder);
  // the moment the new files count
  std::error_code ec;
  fs::remove(record, ec);
  if (ec) fail(staged.front().table, "remove " + record.string() + ": " + ec.message());
  platform::SyncFolder(folder);
  for (const PlacedName& n : names)
    if (!n.previous.empty()) fs::remove(folder / n.previous, ec);
}

bool recoverTablePlacement(const fs::path& folder) {
  const fs::path record = folder / kPlacementRecordName;
  std::error_code ec;
  if (!fs::exists(record, ec)) return false;
  std::string text;
  {
    std::FILE* in = std::fopen(record.c_str(), "rb");
    if (!in) return false;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
  }
  std::vector<PlacedName> names;
  std::size_t at = text.find('\n');
  if (at == std::string::npos) return false;
  const int pid = std::atoi(text.substr(0, at).c_str());
  // a placement at work in another program is left alone
  if (pid > 0 && pid != platform::ProcessId() && platform::ProcessRunning(pid)) return false;
  for (std::size_t from = at + 1; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) break;
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    PlacedName n{line.substr(0, tab), line.substr(tab + 1)};
    // only plain names of this folder
    if (n.target.empty() || n.target.find('/') != std::string::npos || n.previous.find('/') != std::string::npos ||
        n.target == "." || n.target == ".." || n.previous == "." || n.previous == "..")
      return false;
    names.push_back(std::move(n));
  }
  if (RollBackPlacement(folder, names)) return false;
  fs::remove(record, ec);
  platform::SyncFolder(folder);
  return !ec;
}

void discardStagedTableFiles(const std::vector<StagedTableFile>& staged) {
  std::error_code ec;
  for (const StagedTableFile& f : staged) {
    fs::remove(f.temporary, ec);
    fs::remove(fs::path(f.temporary.string() + "-journal"), ec);
  }
}

fs::path renameTableFile(const fs::path& folder, std::string_view table, std::string_view newName) {
  auto src = findTableFile(folder, table);
  if (!src) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
  const std::string to = platform::UpperAscii(newName);
  if (to.empty()) throw DbError("Table " + std::string(table) + ": the new name is empty");
  if (platform::UpperAscii(table) != to && findTableFile(folder, to))
    throw DbError("Table " + to + " already exists in " + folder.string());
  auto h = openHandle(*src, false, Database::kDefaultBusyTimeoutMs, "Table " + std::string(table));
  const TableDef def = loadStructure(h->db, "main", std::string(table), h->label);
  if (def.name != to)
    h->exec("ALTER TABLE " + platform::QuoteSqlIdentifier(def.name) + " RENAME TO " + platform::QuoteSqlIdentifier(to));
  h.reset();
  const fs::path target = folder / (to + ".DB");
  std::error_code ec;
  fs::rename(*src, target, ec);
  if (ec) throw DbError("Table " + std::string(table) + " cannot be renamed: " + ec.message());
  return target;
}

bool deleteTableFile(const fs::path& folder, std::string_view table) {
  auto f = findTableFile(folder, table);
  if (!f) return false;
  std::error_code ec;
  fs::remove(*f, ec);
  if (ec) throw DbError("Table " + std::string(table) + " cannot be deleted: " + ec.message());
  fs::remove(fs::path(f->string() + "-journal"), ec);
  return true;
}

}  // namespace tarvo::db
