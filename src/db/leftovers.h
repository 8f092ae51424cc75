// Files that interrupted writes of the table store leave in a table folder, and their removal.
//
// A program killed in the middle of a write can leave, beside the table files:
//   - a super-journal "<TABLE>.DB-mjXXXXXX9XX": SQLite writes it when a transaction across
//     several table files commits; killed before the tables' journals name it, nothing ever
//     removes it;
//   - a temporary table file "<TABLE>.DB.tmp<pid>-<n>" (and its "-journal") of createTableFile or
//     copyTableFile, killed before the file was published, or a temporary placement record
//     "TARVOPUT.JNL.tmp<pid>-<n>" of placeStagedTableFiles.
// A hot journal "<TABLE>.DB-journal" is no leftover: SQLite rolls it back when the table is next
// opened.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

namespace tarvo::db {

// First puts back the old tables of a placement a killed program left (recoverTablePlacement).
// Then removes those leftovers from folder (not from its subfolders) and returns their paths:
//   - a super-journal when none of the table files it lists has a journal (so no commit and no
//     rollback can still need it) and it is at least superJournalMinimumAge old;
//   - a temporary table file whose process (the id in its name) no longer runs here.
// Files that cannot be read or removed stay; nothing throws.
std::vector<std::filesystem::path> removeTableLeftovers(
    const std::filesystem::path& folder, std::chrono::seconds superJournalMinimumAge = std::chrono::seconds(60));

}  // namespace tarvo::db
