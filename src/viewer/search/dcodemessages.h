// The messages of the multiple D-code search, in the contexts of the two screens that show them
// ("TFormDCodeEntry", "TFormDCodeSel"); the screens and the command line show them in the
// interface language (TranslatedText / ShowTranslated).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

#include <cstddef>

namespace tarvo::dcodemsg {

inline constexpr const char* kEntryContext = "TFormDCodeEntry";
inline constexpr const char* kSelectionContext = "TFormDCodeSel";

// Search with every entry empty (an error box on the entry screen).
inline constexpr const char* kNoEntry = QT_TRANSLATE_NOOP(
    "TFormDCodeEntry", "D-Code has not been entered.\rPlease enter a D-Code and perform the search again.");
// More codes than the entry screen has boxes (only the command line can hand over more).
inline constexpr const char* kTooMany = QT_TRANSLATE_NOOP("TFormDCodeEntry", "Up to 100 D-Codes can be entered");
// The line of an entered D-code without results.
inline constexpr const char* kNotFound = QT_TRANSLATE_NOOP("TFormDCodeSel", "The corresponding D-Code does not exist");

// "Parts &List" with a ticked line that has no order quantity.
inline constexpr const char* kNoQuantity = QT_TRANSLATE_NOOP("TFormDCodeSel", "A quantity has not been entered");

// The number of entry boxes.
inline constexpr std::size_t kMaxCodes = 100;

}  // namespace tarvo::dcodemsg
