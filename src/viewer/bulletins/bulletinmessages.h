// The messages of the bulletin and memo windows, in the contexts of the windows that show them:
// the windows and the command line show them in the interface language (TranslatedText).
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarvo::bulletinmsg {

inline constexpr const char* kHitContext = "TFormBulletinHit";
// A document could not be handed to the desktop's opener (also: a missing file, a name from the
// register that is not a single plain name).
inline constexpr const char* kStartupError = QT_TRANSLATE_NOOP("TFormBulletinHit", "Startup error");
// OK with no ticked hit.
inline constexpr const char* kSelectBulletin = QT_TRANSLATE_NOOP("TFormBulletinHit", "Please select bulletin");

inline constexpr const char* kMemoContext = "TFormEditMemo";
inline constexpr const char* kSelectMemo = QT_TRANSLATE_NOOP("TFormEditMemo", "Please select relevant Memo");
inline constexpr const char* kInputMemo = QT_TRANSLATE_NOOP("TFormEditMemo", "Please input Memo description");
inline constexpr const char* kMemoTooLong = QT_TRANSLATE_NOOP("TFormEditMemo", "Please enter within 100 characters");
inline constexpr const char* kEndMonth =
    QT_TRANSLATE_NOOP("TFormEditMemo", "Please specify a display end date after this month");
inline constexpr const char* kAddFailed = QT_TRANSLATE_NOOP("TFormEditMemo", "Failed to add Memo");
inline constexpr const char* kSaveFailed = QT_TRANSLATE_NOOP("TFormEditMemo", "Failed to save Memo");
inline constexpr const char* kDeleteFailed = QT_TRANSLATE_NOOP("TFormEditMemo", "Failed to delete Memo");

}  // namespace tarvo::bulletinmsg
