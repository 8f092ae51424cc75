// The interface font follows the interface language. Qt draws a Japanese (Chinese, Korean) text
// in the default Latin face with the ideographs taken from a fallback face, so one label mixes two
// faces of different weight and style. With the language's module loaded, the programs use a face
// that covers both the language's script and Latin letters, so every label is drawn in one face;
// with any other language the default font again.
#pragma once

#include <QString>

#include <cstdint>

namespace tarvo {

// The family for a locale identifier (1041 Japanese: "Noto Sans CJK JP", and the Chinese and
// Korean ones); empty when the default font serves the language.
QString InterfaceFamilyOf(std::uint32_t localeId);

// After the QApplication exists: remembers the default font and, from now on, applies the
// language's family (when the font is installed) whenever the language module changes; applies
// it once at once for the module already loaded.
void FollowInterfaceLanguageWithFont();

}  // namespace tarvo
