// The settings dialog's messages and the captions they name, in the context "TFormSetting": the
// dialog and the command line show them in the interface language (TranslatedText).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::settingmsg {

inline constexpr const char* kContext = "TFormSetting";

// A check that failed; "%s" is the caption of the control.
inline constexpr const char* kPleaseInput = QT_TRANSLATE_NOOP("TFormSetting", "Please input %s.");
// The captions of the checked controls.
inline constexpr const char* kCountry = QT_TRANSLATE_NOOP("TFormSetting", "Country");
inline constexpr const char* kFirstLanguage = QT_TRANSLATE_NOOP("TFormSetting", "First Language");
inline constexpr const char* kSecondaryLanguage = QT_TRANSLATE_NOOP("TFormSetting", "Secondary Language");
inline constexpr const char* kTax1 = QT_TRANSLATE_NOOP("TFormSetting", "Tax1");
inline constexpr const char* kTax2 = QT_TRANSLATE_NOOP("TFormSetting", "Tax2");
inline constexpr const char* kSignificantFigure = QT_TRANSLATE_NOOP("TFormSetting", "Significant Figure");
// Supersession search switched on without the supersession data in the local folder.
inline constexpr const char* kSetUpSupersessionCd = QT_TRANSLATE_NOOP("TFormSetting", "Please set up Supersession CD.");
// A list file that cannot be opened or read (the system's reason follows), and a settings key
// that cannot be written; "%s" is the file.
inline constexpr const char* kCannotOpen = QT_TRANSLATE_NOOP("TFormSetting", "Cannot open file \"%s\".");
inline constexpr const char* kNotText =
    QT_TRANSLATE_NOOP("TFormSetting", "The file \"%s\" is neither UTF-8 nor in the code page of the market.");
inline constexpr const char* kCannotWrite = QT_TRANSLATE_NOOP("TFormSetting", "Cannot write file \"%s\".");

}  // namespace tarvo::settingmsg
