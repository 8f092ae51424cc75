/*
 * Chooses the interface language at start, after a settings change, or for the updater from the
 * user's locale.
 */
#include "common/languagechoice.h"

namespace tarvo {

bool ChooseLanguage(TAppLocale& locale, const TAppEnv& env) {
  locale.LoadLanguageFile(env.InstallPath);
  return locale.SelectLanguage(env.StartLanguage());
}

bool FollowLanguageSetting(const TAppEnv& env) {
  TAppLocale locale;
  if (ChooseLanguage(locale, env)) return true;
  // No module for the chosen language: the loaded one is dropped and every form is redrawn with
  // the built-in texts.
  UnloadResourceModule();
  ReloadAllForms();
  return false;
}

bool ChooseUpdaterLanguage() { return SwitchLanguage(UpdaterLocaleId(UserLocaleId())); }

}  // namespace tarvo
