// The texts of the updater, in the context "TFormSetup" (its window): the status line and the
// message boxes, in the language of the user's locale (TranslatedText). "%s" is the file or the
// folder the message names.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::updatemsg {

inline constexpr const char* kContext = "TFormSetup";

// The status line.
inline constexpr const char* kIncorrectParameterNumber = QT_TRANSLATE_NOOP("TFormSetup", "Incorrect parameter number");
inline constexpr const char* kUpdatingProgram = QT_TRANSLATE_NOOP("TFormSetup", "Updating program");
inline constexpr const char* kUpdateInterrupted = QT_TRANSLATE_NOOP("TFormSetup", "Update interrupted");
// After a file name: "BTCEALA.DAT Copying...".
inline constexpr const char* kCopying = QT_TRANSLATE_NOOP("TFormSetup", "Copying...");
// After a table name: "BTCEJB1 Convert", "BTCEMEM Merge...".
inline constexpr const char* kConvert = QT_TRANSLATE_NOOP("TFormSetup", "Convert");
inline constexpr const char* kMerge = QT_TRANSLATE_NOOP("TFormSetup", "Merge...");

// Message boxes.
inline constexpr const char* kCannotCopy = QT_TRANSLATE_NOOP("TFormSetup", "Cannot copy %s file");
inline constexpr const char* kCannotCreate = QT_TRANSLATE_NOOP("TFormSetup", "Cannot create %s folder");
inline constexpr const char* kStartupError = QT_TRANSLATE_NOOP("TFormSetup", "Startup error");
// The CD's identification file names no steering side while both sides are in use (RLType "B").
inline constexpr const char* kNoSide =
    QT_TRANSLATE_NOOP("TFormSetup", "The steering side of the CD cannot be read from %s.");
// The bulletins go to the bulletin folder of the settings (BulletinFlg "Y"), which is not set.
inline constexpr const char* kNoBulletinFolder =
    QT_TRANSLATE_NOOP("TFormSetup", "The bulletin folder is not set; the bulletins are not copied.");
// The local folder or the installation folder of the settings is not set; "%s" is the key.
inline constexpr const char* kFolderNotSet = QT_TRANSLATE_NOOP("TFormSetup", "%s is not set in the settings.");

}  // namespace tarvo::updatemsg
