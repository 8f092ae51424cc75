// The table store: named connections bound to folders, table reads in index order, ranges,
// locate, nearest key, filters, writes, cross-table transactions, parameterised SQL, table
// files and the local database bootstrap. Table files are SQLite files "<NAME>.DB"; see
// docs/table-format.md.
//
//   using namespace tarvo::db;
//   Database catalogDB("CatalogDB", Access::ReadOnly);
//   SetDatabasePath(catalogDB, cdFolder / "AB_123");
//
//   // first vehicle of a VIN, then read on while the VIN is equal
//   catalogDB.table("BTCENVI").forEach(Select::on("PK", Range::equal({vin})),
//       [&](const Record& r) { use(r.text("MDLCD")); return true; });   // false stops
//
//   // a range on the leading fields of a named index, with a filter
//   Select s = Select::on("MDLMSC", Range::equal({model, msc}));
//   s.filter = Filter{"XC26ECSD <= ? AND ? < XC26ECED", {date, date}};
//   std::vector<Record> rows = catalogDB.table("BTCENOS").read(s);
//
//   std::optional<Record> r = localDB.table("BTCEVER").locate(
//       {{"XC26GHKB", "A"}, {"XC26ECDV", "1"}});
//   std::optional<Record> n = localDB.table("BTCENLI").nearest("PK", {prefix});
//
//   Table jobs = localDB.table("BTCEJB1");
//   jobs.append({{"XC26JBNO", "00000001"}, {"XC26UPTM", "2024-05-01"}});
//
//   Transaction tx(localDB, {"BTCEJB1", "BTCEJB2"});   // atomic across the two files
//   tx.table("BTCEJB2").removeWhere(Filter{"XC26JBNO = ?", {no}});
//   tx.table("BTCEJB1").update(rowId, {{"XC26KJ20", remark}});
//   tx.commit();                                        // destructor without commit: rollback
//
//   // SQL over the tables of the folder (each table file the statement names is attached
//   // under its table name); bind every value; user text in LIKE goes through likePattern.
//   auto rows = localDB.query("SELECT * FROM BTCEPCR WHERE XC26PN12 LIKE ? ESCAPE '\\'",
//                             {likePrefix(userText)});
//
// Names: code names tables, fields and indexes through the checked constants of db/names.h
// (tbl::BTCENVI, fld::VIN, idx::PK), which go wherever a name is taken above.
// Errors: every failure throws DbError with a message that names the table (and field).
// Values: Value holds null, text, integer or Money. Text is UTF-8.
//
// Handles: each operation runs and finishes its statement on the table file's SQLite handle. A
// Database keeps the handles of the files it used (at most kHandleCacheSize); the handles it
// lets go of (re-bound, closed, or beyond that number) stay open in the thread's kept tables,
// one set per folder (at most 640 files, fewer when the process may open few files; the sets
// used longest ago are closed first), with their prepared statements, so that switching between
// catalogues neither opens nor prepares again. A kept handle holds no lock and no open
// transaction between operations; it is dropped when its file is replaced, deleted or renamed
// (checked by file identity on every operation), and a folder's set is closed when the folder
// changed (a CD imported again). The table files of a folder are listed once and again only when
// the folder changed. A Database and everything made from it belong to one thread. Every write outside a
// Transaction is its own commit (a disk sync): bulk writes belong in a Transaction. Inside a
// Transaction use its tables (tx.table), not the Database's: a second connection would wait.
#pragma once

#include "db/money.h"
#include "db/schema.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvo::db {

class DbError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Value {
public:
  enum class Kind { Null, Text, Integer, Currency };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
  Value(std::string_view s) : kind_(Kind::Text), text_(s) {}
  Value(const char* s) : kind_(Kind::Text), text_(s) {}
  template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  Value(I n) : kind_(Kind::Integer), int_(static_cast<std::int64_t>(n)) {}
  Value(Money m) : kind_(Kind::Currency), int_(m.raw()) {}

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  // Accessors; a wrong kind throws DbError. Null reads as "", 0 and Money 0.
  const std::string& text() const;
  std::int64_t integer() const;
  Money money() const;
  // Text form: null "", integer in decimal, money with four decimals.
  std::string toString() const;

  bool operator==(const Value& o) const = default;

private:
  Kind kind_ = Kind::Null;
  std::string text_;
  std::int64_t int_ = 0;
};

// Field name / value pairs for writes and locate.
using FieldValues = std::vector<std::pair<std::string, Value>>;

// One record as read. Values are typed by the file's field types: Alpha, Timestamp, Date and
// Memo -> text; Short -> integer; Currency -> Money. A stored value that does not fit its type
// (another tool may have written it), such as a Short beyond -32768..32767, fails the read with
// a DbError naming table and field.
class Record {
public:
  Record() = default;
  Record(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values, std::int64_t rowId);

  std::int64_t rowId() const { return rowId_; }  // for update() and remove()
  std::size_t size() const { return values_.size(); }
  const std::string& name(std::size_t i) const { return (*names_)[i]; }
  const Value& at(std::size_t i) const { return values_[i]; }
  bool has(std::string_view field) const;
  const Value& value(std::string_view field) const;  // unknown field: DbError
  bool isNull(std::string_view field) const { return value(field).isNull(); }
  std::string text(std::string_view field) const;      // null -> ""
  std::int64_t integer(std::string_view field) const;  // null -> 0
  Money money(std::string_view field) const;           // null -> 0

private:
  std::shared_ptr<const std::vector<std::string>> names_;
  std::vector<Value> values_;
  std::int64_t rowId_ = 0;
};

// A range on the leading fields of an index: from <= key <= to, compared field by field in
// plain byte order (values, not index direction). Fewer values than index fields leave the
// remaining fields open. An empty bound is open. Null (blank) keys sort first: an equal range on
// null finds them, a bound with values excludes them.
struct Range {
  std::vector<Value> from;
  std::vector<Value> to;
  std::optional<std::string> prefix;  // the field after `from` starts with this text

  static Range equal(std::vector<Value> key) {
    Range r;
    r.from = key;
    r.to = std::move(key);
    return r;
  }
  static Range between(std::vector<Value> from, std::vector<Value> to) {
    Range r;
    r.from = std::move(from);
    r.to = std::move(to);
    return r;
  }
  static Range atLeast(std::vector<Value> from) {
    Range r;
    r.from = std::move(from);
    return r;
  }
  // Leading fields equal to `key`, the next field starting with `prefix`.
  static Range startsWith(std::vector<Value> key, std::string prefix) {
    Range r = equal(std::move(key));
    r.prefix = std::move(prefix);
    return r;
  }
};

// A condition over the table's fields in SQL with "?" placeholders, values bound in order:
// Filter{"XC26EUGR <> ?", {"M"}}. An empty `where` is no filter.
struct Filter {
  std::string where;
  std::vector<Value> params;
  bool empty() const { return where.empty(); }
};

// What to read: the order of a named index ("" = primary index "PK"), an optional range on its
// leading fields, an optional filter and a limit (0 = all). Records with equal keys come in the
// order they were appended.
struct Select {
  std::string index;
  std::optional<Range> range;
  Filter filter;
  std::size_t limit = 0;

  static Select on(std::string index, std::optional<Range> range = std::nullopt) {
    Select s;
    s.index = std::move(index);
    s.range = std::move(range);
    return s;
  }
};

struct LocateOptions {
  bool caseInsensitive = false;  // ASCII letters only
  bool partialKey = false;       // text values match as prefixes
};

enum class Access { ReadOnly, ReadWrite };

struct WriteOptions {
  // Cut Alpha values to the field width instead of failing (only where the caller's
  // rules say to cut).
  bool cutLongText = false;
};

class Database;
class Transaction;
namespace detail {
struct Handle;
struct DatabaseState;
}  // namespace detail

// One table of a bound folder. Cheap to copy; every call is one operation.
class Table {
public:
  const std::string& name() const { return name_; }
  std::filesystem::path file() const;  // the table file; DbError if missing
  bool exists() const;
  TableDef structure() const;  // from the file

  std::vector<Record> read(const Select& select = {}) const;
  // Calls visit for each record in order until it returns false. Returns the number visited.
  std::size_t forEach(const Select& select, const std::function<bool(const Record&)>& visit) const;
  std::optional<Record> first(const Select& select = {}) const;
  std::int64_t count(const Select& select = {}) const;
  // First record whose leading index fields equal key.
  std::optional<Record> findKey(std::string_view index, std::vector<Value> key) const;
  // First record (in the order of `within`) whose fields equal the given values.
  std::optional<Record> locate(const FieldValues& fields, LocateOptions options = {}, const Select& within = {}) const;
  // First record whose key (leading fields of the index) is >= key: the nearest key.
  std::optional<Record> nearest(std::string_view index, std::vector<Value> key) const;

  // Writes. Values are checked and converted by the file's field types (see docs); a value
  // that does not fit throws DbError naming table and field. Fields not given stay null.
  std::int64_t append(const FieldValues& values, WriteOptions options = {});  // -> rowId
  void update(std::int64_t rowId, const FieldValues& changes, WriteOptions options = {});
  void remove(std::int64_t rowId);
  std::int64_t updateWhere(const Filter& where, const FieldValues& changes, WriteOptions options = {});
  std::int64_t removeWhere(const Filter& where);  // empty filter: every record

private:
  friend class Database;
  friend class Transaction;
  Table(std::shared_ptr<detail::DatabaseState> db, std::shared_ptr<detail::Handle> tx, std::string name);
  std::shared_ptr<detail::DatabaseState> db_;
  std::shared_ptr<detail::Handle> tx_;  // set for tables of a transaction
  std::string name_;
};

// A named connection (CatalogDB, RootDB, LocalDB) bound to a folder.
class Database {
public:
  static constexpr std::size_t kHandleCacheSize = 16;
  // How long a read or a single write waits for a table file that another connection (another
  // workstation) is writing, before it fails with "database is locked".
  static constexpr int kDefaultBusyTimeoutMs = 10000;
  // How long a Transaction waits, at its start for the other writers to finish, at its commit for
  // the readers still reading its files: long, so that a save at a busy counter is not refused.
  static constexpr int kTransactionWaitMs = 120000;

  explicit Database(std::string name, Access access = Access::ReadWrite);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& name() const;
  Access access() const;
  // Binds the connection to a folder (closing it first). False, and left closed, when the
  // folder is empty or not an existing folder.
  bool setPath(const std::filesystem::path& folder);
  void close();
  bool isOpen() const;
  const std::filesystem::path& folder() const;  // empty when closed
  void setBusyTimeout(int milliseconds);        // the wait of reads and single writes (at least, of a Transaction)

  // The file of a table in the folder, found without regard to case; nullopt if missing.
  std::optional<std::filesystem::path> tableFile(std::string_view table) const;
  bool tableExists(std::string_view table) const;
  // Tables of the folder (file base names in upper case), sorted.
  std::vector<std::string> tableNames() const;
  Table table(std::string_view name) const;
  TableDef structure(std::string_view table) const;

  // Creates "<NAME>.DB" with the layout. DbError if a file of that table already exists.
  void createTable(const TableDef& def);

  // Parameterised SQL over the tables of the folder: every table file whose name appears in
  // the statement is attached under its table name, so plain table names resolve. A statement
  // on one table runs on that table's kept handle and stays prepared there. query()
  // returns the rows (values typed by SQLite storage class, columns named as in the
  // result); execute() returns the number of changed rows. LIKE is case-sensitive, as
  // in the original engine.
  std::vector<Record> query(std::string_view sql, const std::vector<Value>& params = {}) const;
  std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {});

private:
  friend class Transaction;
  std::shared_ptr<detail::DatabaseState> state_;
};

// SetDatabasePath (connection, folder): re-points a connection; see Database::setPath.
bool SetDatabasePath(Database& db, const std::filesystem::path& folder);

// A transaction over several tables of one folder: one SQLite connection with the table files
// attached, committed atomically across them. Rolled back by the destructor unless committed.
// It takes the write lock of its files at once (waiting up to Database::kTransactionWaitMs for
// another writer) and holds it until commit or rollback: keep it short, read what the change
// needs first where that is possible, and never wait for the user inside it.
class Transaction {
public:
  Transaction(Database& db, const std::vector<std::string>& tables);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Table table(std::string_view name) const;  // must be one of the tables given
  std::vector<Record> query(std::string_view sql, const std::vector<Value>& params = {}) const;
  std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {});
  void commit();
  void rollback();
  bool active() const;

private:
  std::shared_ptr<detail::DatabaseState> db_;
  std::shared_ptr<detail::Handle> handle_;
  std::vector<std::string> tables_;
};

// LIKE helpers for text that comes from the user: every "%", "_" and "\" is escaped with "\".
// Use with "... LIKE ? ESCAPE '\'".
std::string escapeLike(std::string_view text);
std::string likePrefix(std::string_view text);    // escapeLike(text) + "%"
std::string likeContains(std::string_view text);  // "%" + escapeLike(text) + "%"

// Table files.
// The file of a table in a folder, found without regard to case.
std::optional<std::filesystem::path> findTableFile(const std::filesystem::path& folder, std::string_view table);
// Reads the structure (fields, types, widths, indexes) of a table file.
TableDef readStructure(const std::filesystem::path& file);
// Creates a table file in folder from a layout; DbError if it exists.
std::filesystem::path createTableFile(const std::filesystem::path& folder, const TableDef& def);
// Copies a table file (replacing the target table file). The copy keeps the name. The copy is
// written to a temporary file in toFolder, synced and renamed over the old file, so that a failure
// (or a crash) leaves either the old file whole or the new one; a journal of the old file is
// rolled back into it first (or removed when the old file is beyond repair). The caller has the
// tables of toFolder alone (a program writing the old file meanwhile is refused only while it is
// within a transaction). DbError when anything fails; the old file is then as it was.
std::filesystem::path copyTableFile(const std::filesystem::path& fromFolder, std::string_view table,
                                    const std::filesystem::path& toFolder);
// Copies of several tables of one folder, as they stood at one moment, written beside their
// targets in another folder and not yet in place. stageTableCopies reads every source file under
// one read transaction (other programs go on reading them, and a writer's commit waits until the
// copies are read), checks that each is a sound table file (SQLite's quick check), copies its
// bytes as they stand to a temporary file in toFolder (a file in write-ahead-log mode page by page
// through SQLite's online backup) and syncs it; a journal is never copied.
// The target of a table is its file in toFolder (found without regard to case), else the source's
// file name. DbError (naming the table, the path and the system's text) when a source is missing
// or unreadable or a copy cannot be written; the temporaries written so far are removed then.
struct StagedTableFile {
  std::string table;
  std::filesystem::path temporary;
  std::filesystem::path target;
};
std::vector<StagedTableFile> stageTableCopies(const std::filesystem::path& fromFolder,
                                              const std::vector<std::string>& tables,
                                              const std::filesystem::path& toFolder);
// Puts the temporaries in place of their targets (all in one folder) as one: after dealing with a
// journal of each old target as copyTableFile does (a target another program is writing is
// refused), it writes a placement record ("TARVOPUT.JNL") into the folder, moves the old targets
// aside, renames each temporary over its target and removes the record, then the old targets.
// A failure puts every old target back and throws DbError naming the paths; a program killed
// meanwhile leaves the record, and recoverTablePlacement then puts the old targets back. So the
// folder holds either every old target or every new one.
void placeStagedTableFiles(const std::vector<StagedTableFile>& staged);
// The placement record of placeStagedTableFiles.
inline constexpr const char* kPlacementRecordName = "TARVOPUT.JNL";
// Finishes a placement that a killed program left in folder: the old targets are put back and the
// record removed. false when there was none, it belongs to a program still at work, or the old
// targets cannot be put back (the record stays for the next try).
bool recoverTablePlacement(const std::filesystem::path& folder);
// Removes the temporaries still present (after a failure, or instead of placing them).
void discardStagedTableFiles(const std::vector<StagedTableFile>& staged);
// Renames a table: the file and the table inside it.
std::filesystem::path renameTableFile(const std::filesystem::path& folder, std::string_view table,
                                      std::string_view newName);
// Deletes a table file (and a left-over journal). False if there was none.
bool deleteTableFile(const std::filesystem::path& folder, std::string_view table);
// Compacts a table file (SQLite VACUUM: the file is rewritten without its free pages, in one
// transaction, so that a failure leaves it as it was). DbError when the table is missing or in use.
void compactTableFile(const std::filesystem::path& folder, std::string_view table);

// The local database bootstrap: creates every missing local table of the market (registry
// local editions, including the transfer format tables) in localPath. Existing table files
// and their rows are never touched. Returns the names of the tables created.
std::vector<std::string> bootstrapLocalDatabase(const std::filesystem::path& localPath, Market market);

}  // namespace tarvo::db
