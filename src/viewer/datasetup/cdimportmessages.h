// The messages of the catalogue CD import, in the context "TFormDataSetup": the dialog and the
// command line show them in the interface language (TranslatedText). "%s" is the identifier, the
// file or the folder the message names.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::cdimportmsg {

inline constexpr const char* kContext = "TFormDataSetup";

// The supersession import with a parts company or password that does not agree.
inline constexpr const char* kWrongTpPassword =
    QT_TRANSLATE_NOOP("TFormDataSetup", "Please input correct TP and password.\nPlease check with TP if unknown.");
// No drive holds the CD asked for; "%s" is the identifier or kSupersessionCd.
inline constexpr const char* kInsertCd = QT_TRANSLATE_NOOP("TFormDataSetup", "Please insert %s into CD drive.");
inline constexpr const char* kSupersessionCd = QT_TRANSLATE_NOOP("TFormDataSetup", "Supersession CD");
// A server installation finds a CD of a lower or the same version than the one imported.
inline constexpr const char* kOldCd = QT_TRANSLATE_NOOP("TFormDataSetup", "Old CD inserted.\nOverwrite?");
inline constexpr const char* kSameCd = QT_TRANSLATE_NOOP("TFormDataSetup", "CD already imported.\nOverwrite?");
// Copy and folder failures; "%s" is the file or the folder.
inline constexpr const char* kCannotCopy = QT_TRANSLATE_NOOP("TFormDataSetup", "Cannot copy %s file");
inline constexpr const char* kCannotCreate = QT_TRANSLATE_NOOP("TFormDataSetup", "Cannot create %s folder");
inline constexpr const char* kCannotDelete = QT_TRANSLATE_NOOP("TFormDataSetup", "Cannot delete file in %s ");
// The updater cannot be started.
inline constexpr const char* kStartupError = QT_TRANSLATE_NOOP("TFormDataSetup", "Startup error");
// Success of the whole import.
inline constexpr const char* kImportDone = QT_TRANSLATE_NOOP("TFormDataSetup", "Import successfully completed");
// A CD whose identification file has a version or month that is not two or six digits; "%s"
// is the file.
inline constexpr const char* kBadVersionFile =
    QT_TRANSLATE_NOOP("TFormDataSetup", "The CD identification file %s has no valid version or month.");
// The status line while files are copied or deleted: the file name, then these.
inline constexpr const char* kCopying = QT_TRANSLATE_NOOP("TFormDataSetup", " Copying...");
inline constexpr const char* kDeleting = QT_TRANSLATE_NOOP("TFormDataSetup", " Deleting...");

}  // namespace tarvo::cdimportmsg
