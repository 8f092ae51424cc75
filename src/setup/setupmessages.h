// The set-up program's messages, help texts and captions, in the context "TFormSetup": the
// window and the command line show them in the interface language (TranslatedText).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::setupmsg {

inline constexpr const char* kContext = "TFormSetup";

// The checks of the save, in their order; "%s" is the caption of the field named.
inline constexpr const char* kSelectKind =
    QT_TRANSLATE_NOOP("TFormSetup", "Please select server / client classification");
inline constexpr const char* kPleaseInput = QT_TRANSLATE_NOOP("TFormSetup", "Please input %s.");
inline constexpr const char* kSaveFolder = QT_TRANSLATE_NOOP("TFormSetup", "Saved Data File Location");
inline constexpr const char* kLocalFolder = QT_TRANSLATE_NOOP("TFormSetup", "Local Data File Location");
inline constexpr const char* kBulletinFolder = QT_TRANSLATE_NOOP("TFormSetup", "Bulletin File Location");
inline constexpr const char* kBackupFolder = QT_TRANSLATE_NOOP("TFormSetup", "Backup local data");
inline constexpr const char* kLinkage = QT_TRANSLATE_NOOP("TFormSetup", "Enable Parts List Export to DMS System");
inline constexpr const char* kAlias = QT_TRANSLATE_NOOP("TFormSetup", "BDE Alias");
// The local data belong on a disk of this computer; "%s" is the folder.
inline constexpr const char* kLocalOnNetwork = QT_TRANSLATE_NOOP(
    "TFormSetup", "The local data folder %s is on a network drive. Choose a folder on a disk of this computer.");
// The new local folder already holds local tables; "%s" is the folder.
inline constexpr const char* kTargetHoldsTables = QT_TRANSLATE_NOOP(
    "TFormSetup", "The folder %s already holds local data. Choose an empty folder for the local data.");
// Folder steps; "%s" is the folder.
inline constexpr const char* kCannotCreate = QT_TRANSLATE_NOOP("TFormSetup", "Cannot create %s folder");
inline constexpr const char* kCannotDelete = QT_TRANSLATE_NOOP("TFormSetup", "Cannot delete %s");
inline constexpr const char* kCannotMove = QT_TRANSLATE_NOOP("TFormSetup", "Cannot move %s");
// A catalogue folder changed on a server installation: the identifier, then the old folder.
inline constexpr const char* kDirectoryChanged =
    QT_TRANSLATE_NOOP("TFormSetup", "%s directory changed.\nOK to delete %s?");
// A server installation that becomes a client one; "%s" is the old folder.
inline constexpr const char* kDeleteCopy =
    QT_TRANSLATE_NOOP("TFormSetup", "Do you want to delete %s EPC data saved on disk?");
inline constexpr const char* kNoStorage =
    QT_TRANSLATE_NOOP("TFormSetup", "No storage directory for the EPC data has been set up.");
// The settings file cannot be written, or the local tables cannot be made; "%s" is the file or
// the folder, the system's reason follows.
inline constexpr const char* kCannotWrite = QT_TRANSLATE_NOOP("TFormSetup", "Cannot write file \"%s\".");
inline constexpr const char* kCannotCreateTables =
    QT_TRANSLATE_NOOP("TFormSetup", "Cannot create the local tables in %s.");

// The installation-type window.
inline constexpr const char* kDataFolderLabel =
    QT_TRANSLATE_NOOP("TFormSetup", "Select folder where EPC data files reside");
inline constexpr const char* kGuideServer = QT_TRANSLATE_NOOP(
    "TFormSetup",
    "To retrieve catalog data from your CD-ROM, select your CD drive letter. To copy catalog data to your hard disk "
    "(recommended), select the drive and folder on your local disk or server disk to install catalog data to.");
inline constexpr const char* kGuideClient =
    QT_TRANSLATE_NOOP("TFormSetup", "Select the drive and folder on your server that contains the EPC catalog data.");

// The "?" buttons.
inline constexpr const char* kHelpSave = QT_TRANSLATE_NOOP(
    "TFormSetup",
    "The location where saved EPC data is stored.  It is used as the linkage between another system (such as DMS).");
inline constexpr const char* kHelpLocal = QT_TRANSLATE_NOOP(
    "TFormSetup", "The location where local data is stored.  Local data includes remarks and bulletins.");
inline constexpr const char* kHelpBulletin =
    QT_TRANSLATE_NOOP("TFormSetup", "Select the checkbox in order to specify the Bulletin file location.");
inline constexpr const char* kHelpBackup =
    QT_TRANSLATE_NOOP("TFormSetup",
                      "Select the Backup local data check box to backup local data.  You must select a different "
                      "folder from the folder where your local data is stored.");
inline constexpr const char* kHelpCatalogue =
    QT_TRANSLATE_NOOP("TFormSetup",
                      "For each CD, select the drive letter and folder to which you want to copy the catalog data. "
                      "When copying to a CD, select the CD drive letter.");

}  // namespace tarvo::setupmsg
