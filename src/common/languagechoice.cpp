#include "common/languagechoice.h"

namespace tarvo {

bool ChooseLanguage(TAppLocale& locale, const TAppEnv& env) {
  locale.LoadLanguageFile(env.InstallPath);
  return locale.SelectLanguage(env.StartLanguage());
}

bool ChooseUpdaterLanguage() { return SwitchLanguage(UpdaterLocaleId(UserLocaleId())); }

}  // namespace tarvo
