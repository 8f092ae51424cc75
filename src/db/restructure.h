// Table files brought in line with a template table (the empty tables the first catalogue CD
// carries): a table rebuilt in a new layout with its rows carried by field name, the indexes of a
// template laid over a table, and the rows of a template table merged into a local one.
//
//   RebuildResult r = stageRebuiltTable(local, "BTCEJB1", readStructure(cdTemplateFile));
//   placeStagedTableFiles({r.staged});          // the old file stays until the new one is whole
//
//   MergeRule memos;                           // maker rows go, the CD's rows come in
//   memos.remove = {"XC26EUGR = ?", {"M"}};
//   MergeResult m = mergeTableRows(local, "BTCEMEM", cdDataFolder, memos);
//
// Every operation is one SQLite transaction on the table file: a failure (or a kill) leaves the
// table as it was. Errors throw DbError naming the table (and the field and value when a value
// does not fit).
#pragma once

#include "db/schema.h"
#include "db/table.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

struct RebuildResult {
  StagedTableFile staged;               // the new file beside the old one, not yet in place
  std::int64_t rowsCarried = 0;         // rows of the old table written into the new one
  std::vector<std::string> newFields;   // fields of the layout the old table lacks (left empty)
  std::vector<std::string> lostFields;  // fields of the old table the layout lacks
};

// Writes the table of `folder` anew in `layout` (its name is the table's) into a temporary file
// beside the old one, in one transaction: every row in its stored order, each field of the layout
// from the old field of the same name, converted to the new type; fields the old table lacks stay
// empty. A value the new field cannot hold (a text longer than a narrowed field, a text that is no
// number for a number field, a number out of the Short range, a text that is no date) fails with
// DbError naming the table, the field and the value; nothing is left behind then. The file is
// synced. The caller puts it in place with placeStagedTableFiles or removes it with
// discardStagedTableFiles.
RebuildResult stageRebuiltTable(const std::filesystem::path& folder, std::string_view table, const TableDef& layout);

struct IndexSyncResult {
  std::vector<std::string> dropped;  // local indexes the template has not, or has otherwise
  std::vector<std::string> created;  // indexes of the template the table did not have as such
};

// Lays the indexes of `templateLayout` over the table of `folder`, in one transaction: a local
// index the template has not, or has with other fields, directions or uniqueness, is dropped;
// every template index the table then lacks is created. Rows are not touched. A unique index the
// rows break fails with DbError (the table as it was). With dryRun nothing is changed; the result
// says what would be.
IndexSyncResult syncTableIndexes(const std::filesystem::path& folder, std::string_view table,
                                 const TableDef& templateLayout, bool dryRun = false);

// How the rows of a template table are merged into the local table of the same name.
struct MergeRule {
  Filter change;  // local rows whose fields `changeTo` sets first (empty: none)
  FieldValues changeTo;
  Filter remove;  // then local rows removed (empty filter: none)
};

struct MergeResult {
  std::int64_t changed = 0;   // local rows changed by the rule
  std::int64_t removed = 0;   // local rows removed by the rule
  std::int64_t replaced = 0;  // local rows left by the rule that a source row of the same key replaced
  std::int64_t appended = 0;  // source rows appended
};

// Merges the table of `fromFolder` into the table of the same name in `localFolder`, in one
// transaction: the rule's change and removal on the local rows, then every source row appended
// in its stored order (fields by name, checked and converted as stageRebuiltTable does), a local
// row with the same primary key as a source row giving way to it. With dryRun the transaction is
// rolled back; the result says what it would do.
MergeResult mergeTableRows(const std::filesystem::path& localFolder, std::string_view table,
                           const std::filesystem::path& fromFolder, const MergeRule& rule, bool dryRun = false);

}  // namespace tarvo::db
