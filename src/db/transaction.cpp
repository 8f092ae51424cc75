// Transaction: atomic writes across several tables of one folder. See table.h.
#include "db/table.h"

#include "db/internal/connection.h"
#include "db/internal/handle.h"
#include "db/internal/sql_statements.h"
#include "platform/text.h"

#include <algorithm>

namespace tarvo::db {

namespace {
constexpr int kTransactionCacheKiB = 262144;  // per table file
}  // namespace

Transaction::Transaction(Database& db, const std::vector<std::string>& tables) : db_(db.state_) {
  if (db_->access == Access::ReadOnly) throw DbError(db_->name + " is read-only");
  if (tables.empty()) throw DbError("A transaction needs at least one table");
  for (const std::string& t : tables) tables_.push_back(platform::UpperAscii(t));
  // Every transaction locks its files in the same order (by name), so that two of them never
  // each hold a file the other one waits for.
  std::sort(tables_.begin(), tables_.end());
  tables_.erase(std::unique(tables_.begin(), tables_.end()), tables_.end());
  handle_ = detail::openMulti(*db_, tables_, false, db_->name);
  detail::setBusyWait(*handle_, std::max(db_->busyMs, Database::kTransactionWaitMs));
  // A page cache large enough for a bulk write of a few hundred thousand rows (taken only as
  // pages are read or changed): a smaller one spills changed pages into the file before the
  // commit, and every spill syncs the journal first.
  for (const auto& [table, schema] : handle_->schemaOf)
    handle_->exec("PRAGMA " + platform::QuoteSqlIdentifier(schema) + ".cache_size=-" +
                  std::to_string(kTransactionCacheKiB));
  handle_->exec("BEGIN IMMEDIATE");
  handle_->inTransaction = true;
}

Transaction::~Transaction() {
  if (handle_ && handle_->inTransaction) {
    try {
      rollback();
    } catch (...) {
    }
  }
}

Table Transaction::table(std::string_view name) const {
  if (!active()) throw DbError("Table " + std::string(name) + ": the transaction has ended");
  if (std::find(tables_.begin(), tables_.end(), platform::UpperAscii(name)) == tables_.end())
    throw DbError("Table " + std::string(name) + " is not part of the transaction");
  return Table(db_, handle_, std::string(name));
}

std::vector<Record> Transaction::query(std::string_view sql, const std::vector<Value>& params) const {
  if (!active()) throw DbError("the transaction has ended");
  return detail::runQuery(*handle_, sql, params);
}

std::int64_t Transaction::execute(std::string_view sql, const std::vector<Value>& params) {
  if (!active()) throw DbError("the transaction has ended");
  return detail::runExecute(*handle_, sql, params);
}

void Transaction::commit() {
  if (!active()) throw DbError("the transaction has ended");
  for (auto& [sql, st] : handle_->stmts) sqlite3_reset(st);
  handle_->exec("COMMIT");
  handle_->inTransaction = false;
  handle_.reset();
}

void Transaction::rollback() {
  if (!active()) return;
  handle_->inTransaction = false;
  for (auto& [sql, st] : handle_->stmts) sqlite3_reset(st);
  auto h = std::move(handle_);
  h->exec("ROLLBACK");
}

bool Transaction::active() const { return handle_ && handle_->inTransaction; }

}  // namespace tarvo::db
