// The messages of the backup and reload of the saved jobs and the memos, in the context
// "TFormBackupReload": the dialog and the command line show them in the interface language
// (TranslatedText). "%s" is the backup drive's folder.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::backupmsg {

inline constexpr const char* kContext = "TFormBackupReload";

// The backup drive is missing or not mounted; with no removable drive "%s" is kNoDrive.
inline constexpr const char* kNoDisc = QT_TRANSLATE_NOOP("TFormBackupReload", "There is no disc in Drive %s");
// The backup drive's folder cannot be read (the system's reason follows on a line of its own).
inline constexpr const char* kDriveError = QT_TRANSLATE_NOOP("TFormBackupReload", "An error has occurred in Drive %s");
// Shown for the drive when the system reports no removable drive.
inline constexpr const char* kNoDrive = QT_TRANSLATE_NOOP("TFormBackupReload", "(no removable drive)");
// A reload from a drive without both tables of the pair, readable and of the local layout.
inline constexpr const char* kNoBackupData =
    QT_TRANSLATE_NOOP("TFormBackupReload", "There is no backup data in Drive %s");
// Success.
inline constexpr const char* kJobsBackedUp = QT_TRANSLATE_NOOP("TFormBackupReload", "Job data backed up");
inline constexpr const char* kMemosBackedUp = QT_TRANSLATE_NOOP("TFormBackupReload", "Memo data backed up");
inline constexpr const char* kJobsReloaded = QT_TRANSLATE_NOOP("TFormBackupReload", "Job data reloaded");
inline constexpr const char* kMemosReloaded = QT_TRANSLATE_NOOP("TFormBackupReload", "Memo data reloaded");

}  // namespace tarvo::backupmsg
