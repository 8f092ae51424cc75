// Messages of the data modules in the interface language.
//
// A data module writes each text the user sees where it uses it, marked for Qt's translation
// tools: QT_TRANSLATE_NOOP("<context>", "<text>"). These functions turn the marked text into the
// interface language (the resource module chosen at start; the text itself when there is none)
// and show it through the prompter. A "%s" in the text, and in its translation, stands for the
// one argument. Qt Core only: data libraries use it.
#pragma once

#include "platform/prompter.h"

#include <QtGlobal>  // QT_TRANSLATE_NOOP

#include <string>
#include <string_view>

namespace tarvo {

// The text in the interface language, the first "%s" replaced by arg.
std::string TranslatedText(const char* context, const char* source, std::string_view arg = {});

// Shows the translated text through the prompter (caption: the application title) and returns
// the button chosen.
MsgResult ShowTranslated(MsgKind kind, MsgButtons buttons, const char* context, const char* source,
                         std::string_view arg = {});

// A plain information box with OK.
inline void InformTranslated(const char* context, const char* source, std::string_view arg = {}) {
  ShowTranslated(MsgKind::Info, MsgButtons::Ok, context, source, arg);
}

}  // namespace tarvo
