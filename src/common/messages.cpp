/*
 * Looks up a marked text in the installed translators and puts in its argument; ShowTranslated
 * hands the result to ShowMessage.
 */
#include "common/messages.h"

#include <QCoreApplication>
#include <QString>

namespace tarvo {

std::string TranslatedText(const char* context, const char* source, std::string_view arg) {
  std::string text = QCoreApplication::translate(context, source).toStdString();
  // Only the first %s is replaced; later ones stay as they are, and a text without one ignores
  // arg.
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

MsgResult ShowTranslated(MsgKind kind, MsgButtons buttons, const char* context, const char* source,
                         std::string_view arg) {
  return ShowMessage(kind, "", TranslatedText(context, source, arg), buttons);
}

}  // namespace tarvo
