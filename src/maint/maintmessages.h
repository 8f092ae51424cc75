// The texts of the maintenance tool's data modules, marked for translation. The log lines start
// with the stamp (the first "%s"); MaintText fills the "%s" and "%d" of a text in order.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::maint {

// The text in the interface language with each "%s" or "%d" replaced by the next argument.
std::string MaintText(const char* context, const char* source, std::initializer_list<std::string_view> args = {});

namespace msg {

// This context is passed to MaintText with the texts marked under "TDataModule1". It must stay
// equal to that marking string, as the start-up code pairs it with kInvalidStart and the menu
// pairs it with kNotExists.
inline constexpr const char* kCommon = "TDataModule1";
// This is the context for every text marked "TDataModule3", including kNoDbPath in the start-up
// group. The set-up screen pairs it with kBackupNotSpecifiedAsk.
inline constexpr const char* kLocal = "TDataModule3";

// ---- start-up, log folder, rights, the layout program
inline constexpr const char* kNoCountry = QT_TRANSLATE_NOOP("TDataModule1", "Failed to obtain country.");
inline constexpr const char* kNoLanguage = QT_TRANSLATE_NOOP("TDataModule1", "Failed to obtain language.");
inline constexpr const char* kNoDestination = QT_TRANSLATE_NOOP("TDataModule1", "Failed to obtain destination.");
// Unattended runs write this text to the error stream and exit with 2. Interactive runs show it as
// an error message before any window opens.
inline constexpr const char* kInvalidStart = QT_TRANSLATE_NOOP("TDataModule1", "Invalid startup parameter");
inline constexpr const char* kNoDrive = QT_TRANSLATE_NOOP("TDataModule1", "Drive does not exist.");
// It takes one argument, the name filled into the "%s".
inline constexpr const char* kCreateFailed = QT_TRANSLATE_NOOP("TDataModule1", "Failed to create %s");
// It is shown after the menu window appears, when the menu reports that it is not authorized.
inline constexpr const char* kNotAuthorized = QT_TRANSLATE_NOOP("TDataModule1", "Not authorized to access database.");
// It takes one argument. The menu fills in the file name of the layout program when that program
// cannot be found.
inline constexpr const char* kNotExists = QT_TRANSLATE_NOOP("TDataModule1", "%s does not exist.");
// It has no arguments. The menu shows it when the layout program fails to start.
inline constexpr const char* kStartupError = QT_TRANSLATE_NOOP("TDataModule1", "Startup error");
inline constexpr const char* kMaker = QT_TRANSLATE_NOOP("TDataModule1", "TC");
inline constexpr const char* kDistributor = QT_TRANSLATE_NOOP("TDataModule1", "Distributor");
inline constexpr const char* kDealer = QT_TRANSLATE_NOOP("TDataModule1", "Dealer");
// It is marked under "TDataModule3", so it must be paired with kLocal and not kCommon.
inline constexpr const char* kNoDbPath = QT_TRANSLATE_NOOP("TDataModule3", "Failed to obtain DB path.");

// ---- export
inline constexpr const char* kWriteFailed = QT_TRANSLATE_NOOP("TDataModule3", "Failed to write %s: %s");
// It takes one argument, the table name.
inline constexpr const char* kNotKept = QT_TRANSLATE_NOOP("TDataModule3", "The table %s is not kept in this market.");

// ---- import (log lines)
inline constexpr const char* kImportFile = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Import file: %s");
inline constexpr const char* kFileNotFound = QT_TRANSLATE_NOOP("TDataModule3", "[%s] file not found.");
// It takes three arguments in order: the stamp, the table, and the mode name.
inline constexpr const char* kStart =
    QT_TRANSLATE_NOOP("TDataModule3", "[%s] Start: Starting import to table (%s) in %s mode.");
inline constexpr const char* kConditionsBelow =
    QT_TRANSLATE_NOOP("TDataModule3", "[%s] Import conditions are shown below.");
// This log line has no stamp and no arguments.
inline constexpr const char* kNoMatchingConditions =
    QT_TRANSLATE_NOOP("TDataModule3", "Import skipped because no matching conditions exists.");
inline constexpr const char* kNoOwnerData =
    QT_TRANSLATE_NOOP("TDataModule3", "Import skipped because no %s data exists.");
// The line is filled in as text through "%s", so its number is passed already formatted.
inline constexpr const char* kLineError = QT_TRANSLATE_NOOP("TDataModule3", "Error occurred when reading line %s.");
inline constexpr const char* kLayoutMismatch =
    QT_TRANSLATE_NOOP("TDataModule3", "Data layout and table layout do not match.");
inline constexpr const char* kImportCancelled = QT_TRANSLATE_NOOP("TDataModule3", "Import from %s cancelled.");
// It takes five arguments: the stamp, then the four counts. MaintText accepts only string views,
// so the counts are passed as text even though the text marks them "%d".
inline constexpr const char* kTotals = QT_TRANSLATE_NOOP(
    "TDataModule3", "[%s] Total No. of items: %d  Items Added: %d  Items Updated: %d  Items Skipped: %d");
inline constexpr const char* kEnd = QT_TRANSLATE_NOOP("TDataModule3", "[%s] End: Completed import to table (%s).");
// It takes two arguments: the first "%s" opens the text, and the second is the line itself, shown
// on its own line between the two line breaks.
inline constexpr const char* kLineQuestion = QT_TRANSLATE_NOOP(
    "TDataModule3", "%s The following error occurred when reading this line.\n%s\nIgnore this line to continue?");
// It takes two arguments in order: the conditions file, then the column name that it gives.
inline constexpr const char* kBadCondition =
    QT_TRANSLATE_NOOP("TDataModule3", "The conditions file %s names %s, which is not a column of the table.");
// It takes two arguments: the table, then the error text.
inline constexpr const char* kImportError = QT_TRANSLATE_NOOP("TDataModule3", "Import to table (%s) failed: %s");

// ---- backup, restore, pack, copy
inline constexpr const char* kBackupNotSpecifiedGoOn =
    QT_TRANSLATE_NOOP("TDataModule3", "Backup not specified.\nWill continue without backing up.");
// The set-up screen asks this with Yes and No buttons, and any answer other than Yes stops the run
// before anything is imported.
inline constexpr const char* kBackupNotSpecifiedAsk =
    QT_TRANSLATE_NOOP("TDataModule3", "Backup not specified.\nIf importing fails, unable to recover.\nOK?");
// This and the following backup, restore and copy lines take the stamp and then one name.
inline constexpr const char* kCreated = QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - created.");
inline constexpr const char* kStartingBackup = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Starting backup.");
inline constexpr const char* kBackupFrom = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Backup from: %s");
inline constexpr const char* kBackupTo = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Backup to: %s");
inline constexpr const char* kOverwritten = QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - overwritten.");
inline constexpr const char* kCopied = QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - copied.");
inline constexpr const char* kFailed = QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - failed.");
inline constexpr const char* kBackupDone = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Backup successfully completed.");
inline constexpr const char* kStartingRestore = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Starting restore.");
inline constexpr const char* kRestoreFrom = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Restore from: %s");
inline constexpr const char* kRestoreTo = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Restore to: %s");
inline constexpr const char* kRestoreDone = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Restore successfully completed.");
inline constexpr const char* kRemoved = QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - removed.");
// Both pack lines take the stamp and then the table name.
inline constexpr const char* kPacked = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Table (%s) successfully packed.");
inline constexpr const char* kPackFailed = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Failed to pack table (%s).");
inline constexpr const char* kStartingCopy = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Starting copy.");
inline constexpr const char* kCopyFrom = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Copy from: %s");
inline constexpr const char* kCopyTo = QT_TRANSLATE_NOOP("TDataModule3", "[%s] Copy to: %s");
inline constexpr const char* kAttributesFailed =
    QT_TRANSLATE_NOOP("TDataModule3", "[%s] %s - Failed to modify file properties.");
// It takes one argument, the target, and is phrased as a question to continue.
inline constexpr const char* kImportFailedContinue =
    QT_TRANSLATE_NOOP("TDataModule3", "Import to %s failed.\nContinue with import?");

// ---- the central database
inline constexpr const char* kCentral = "TDataModule2";
inline constexpr const char* kNoSchemaName = QT_TRANSLATE_NOOP("TDataModule2", "Failed to obtain schema name.");
inline constexpr const char* kNoDataSetName = QT_TRANSLATE_NOOP("TDataModule2", "Failed to obtain data set name.");
inline constexpr const char* kNoUserId = QT_TRANSLATE_NOOP("TDataModule2", "Failed to obtain User ID.");
inline constexpr const char* kNoPassword = QT_TRANSLATE_NOOP("TDataModule2", "Failed to obtain Password.");
// The escaped quotes appear around the schema name in the shown text, and the one argument is that
// name.
inline constexpr const char* kBadSchemaName =
    QT_TRANSLATE_NOOP("TDataModule2", "The schema name \"%s\" is not a plain name (letters, digits and \"_\").");
// Both texts take one argument, the error text.
inline constexpr const char* kConnectFailed =
    QT_TRANSLATE_NOOP("TDataModule2", "Failed to connect to the central database: %s");
inline constexpr const char* kCentralError = QT_TRANSLATE_NOOP("TDataModule2", "Central database error: %s");
inline constexpr const char* kTableMissing = QT_TRANSLATE_NOOP("TDataModule2", "Table %s does not exist.");
// It takes two arguments in order: the table, then the column.
inline constexpr const char* kColumnMissing = QT_TRANSLATE_NOOP("TDataModule2", "Table %s has no column %s.");
// It takes four arguments in order: the column, the table, the type found, and the type expected.
inline constexpr const char* kColumnType =
    QT_TRANSLATE_NOOP("TDataModule2", "Column %s of table %s is %s instead of %s.");
inline constexpr const char* kColumnExtra =
    QT_TRANSLATE_NOOP("TDataModule2", "Column %s of table %s is not part of its layout.");
// It takes three arguments: the table, the key found, and the key expected.
inline constexpr const char* kKeyDiffers =
    QT_TRANSLATE_NOOP("TDataModule2", "The key of table %s is (%s) instead of (%s).");
inline constexpr const char* kNoCharset =
    QT_TRANSLATE_NOOP("TDataModule2", "Failed to obtain the CHARSET for the language classification :%s");
inline constexpr const char* kNoChangeClass =
    QT_TRANSLATE_NOOP("TDataModule2", "Import skipped because no matching change classification exists.");
inline constexpr const char* kImportBusy = QT_TRANSLATE_NOOP(
    "TDataModule2", "The table %s is being imported by another user. Try again when that import has ended.");
// The "%s" and "%d" are filled in order, the table name first and the row count second, so the
// arguments must be passed in that order.
inline constexpr const char* kReplaceWhole = QT_TRANSLATE_NOOP(
    "TDataModule2", "The import replaces the whole table %s: its %d rows are removed first.\nContinue?");
// Here the count comes first ("%d") and the file name second ("%s").
inline constexpr const char* kConversionErrors = QT_TRANSLATE_NOOP(
    "TDataModule2", "%d lines could not be converted to the character set of their language; they are in %s.");
// It takes two counts in order: the values found on the line, then the values expected.
inline constexpr const char* kFewValues = QT_TRANSLATE_NOOP("TDataModule2", "The line has %d values; %d are expected.");
inline constexpr const char* kNotWhole = QT_TRANSLATE_NOOP("TDataModule2", "%s: \"%s\" is not a whole number.");
// It takes four arguments: the column, the value, the digit limit, and the decimal count.
inline constexpr const char* kNotDecimal =
    QT_TRANSLATE_NOOP("TDataModule2", "%s: \"%s\" is not a number of at most %d digits with %d decimal.");
// It takes three arguments: the column, the value, and the length limit.
inline constexpr const char* kTooLong = QT_TRANSLATE_NOOP("TDataModule2", "%s: \"%s\" is longer than %d characters.");
inline constexpr const char* kBadText =
    QT_TRANSLATE_NOOP("TDataModule2", "The line is not text of the character set %s.");
inline constexpr const char* kCountryNotInDestinations =
    QT_TRANSLATE_NOOP("TDataModule2", "The country %s is not in the destination table BTCEDST.");
// It takes four arguments in order: two names, the column, and the character limit.
inline constexpr const char* kPublishTooLong = QT_TRANSLATE_NOOP(
    "TDataModule2", "%s (%s): the value of %s is longer than the %d characters of the dealers' table.");
// It takes four arguments in order: two names, the code page, and the line.
inline constexpr const char* kPublishCodePage =
    QT_TRANSLATE_NOOP("TDataModule2", "%s (%s): the code page %s cannot hold the line: %s");
// It takes two arguments, filled in order into "%s: %s".
inline constexpr const char* kFileError = QT_TRANSLATE_NOOP("TDataModule2", "%s: %s");
}  // namespace msg
}  // namespace tarvo::maint
