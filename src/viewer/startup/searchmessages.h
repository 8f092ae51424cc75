// The top screen's messages of its searches, in the context "TFormTop": the screen and the
// command line show them in the interface language (TranslatedText / InformTranslated).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

#include <cstddef>

namespace tarvo::searchmsg {

inline constexpr const char* kContext = "TFormTop";

// No applicable hit of the section, part-name, D-code or part-number search.
inline constexpr const char* kNoSection = QT_TRANSLATE_NOOP("TFormTop", "No corresponding section exists");
inline constexpr const char* kNoPartName = QT_TRANSLATE_NOOP("TFormTop", "No corresponding part name exists");
inline constexpr const char* kNoDCode = QT_TRANSLATE_NOOP("TFormTop", "No corresponding D-Code exists");
inline constexpr const char* kNoPartNumber = QT_TRANSLATE_NOOP("TFormTop", "No corresponding part numbers exist");
// The search over every catalogue: too short a number, no catalogue found.
inline constexpr const char* kPartNumberTooShort =
    QT_TRANSLATE_NOOP("TFormTop", "The part number must be 9 digits or more");
inline constexpr const char* kNoPartNumberAnywhere = QT_TRANSLATE_NOOP(
    "TFormTop", "No corresponding part numbers exist on the CD or the hard disk, which is currently selected");
// Every search field empty.
inline constexpr const char* kNoCondition = QT_TRANSLATE_NOOP("TFormTop", "Please input search condition");
// The caption of the progress window of the search over every catalogue.
inline constexpr const char* kProcessing = QT_TRANSLATE_NOOP("TFormTop", "Processing");

// The shortest number the search over every catalogue takes.
inline constexpr std::size_t kMinAllCataloguesNumber = 9;

}  // namespace tarvo::searchmsg
