// The interface language a program chooses at start (Qt Core only, so the command line uses it
// as the programs with windows do).
#pragma once

#include "common/appenv.h"
#include "common/applocale.h"

namespace tarvo {

// The language list "BTCEALA.DAT" in InstallPath, then Language1, else Language2, else "1".
// true when a resource module was switched to. A list that cannot be read is reported through
// the prompter and the built-in language stays.
bool ChooseLanguage(TAppLocale& locale, const TAppEnv& env);

// The same while the program runs, after the language settings changed: every open window takes
// the texts of the chosen language, or the built-in texts when that language has no resource
// module (as a start would show it). false when the built-in texts were taken.
bool FollowLanguageSetting(const TAppEnv& env);

// The updater's choice: from the user's locale, without the language list.
bool ChooseUpdaterLanguage();

}  // namespace tarvo
