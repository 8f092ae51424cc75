// Interface language: the language list "BTCEALA.DAT", the per-language resource modules beside
// each program, and the switch that rebuilds the texts of every open window.
//
// A resource module is a compiled Qt translation file named <program>.<ABBR> (for example
// partview.JPN) or, when that is missing, <program>.<AB> (the first two letters), where ABBR is
// the three-letter Windows abbreviation of the locale identifier.
//
// A language-list line whose locale identifier is not a decimal number is treated as absent;
// one warning per load names the file and the line numbers concerned.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLocale;

namespace tarvo {

struct LanguageEntry {
  std::string Number;        // language number ("1", "2", ... "A" ...)
  std::uint32_t LocaleId{};  // decimal Windows locale identifier (1033, 1041, ...)
  bool operator==(const LanguageEntry&) const = default;
};

struct LanguageListParse {
  std::vector<LanguageEntry> Entries;
  std::vector<int> BadLocaleLines;  // 1-based numbers of used lines with a non-numeric locale
};

// Parses the text of a language list: reads up to the first empty line; a line counts when its
// first "=" is at position 2 or later and its first ";" at position 3 or later. A UTF-8 byte
// order mark at the start is skipped.
LanguageListParse ParseLanguageList(std::string_view text);

// The names of the languages of a language list, for choosing one: for every entry that
// ParseLanguageList gives, in file order, its number and the text between its "=" and its first
// ";" (the language's name).
struct LanguageName {
  std::string Number;
  std::string Name;
  bool operator==(const LanguageName&) const = default;
};
std::vector<LanguageName> ParseLanguageNames(std::string_view text);

class TAppLocale {
public:
  TAppLocale() = default;

  // Clears the list and reads "BTCEALA.DAT" in folder. An open or read error is shown with its
  // message and the lines read so far are kept. false after an error.
  bool LoadLanguageFile(const std::filesystem::path& folder);
  // The locale of a language number (first entry wins; letters compared without regard to case).
  std::optional<std::uint32_t> LocaleOf(std::string_view number) const;
  // Switches to the resource module of the language's locale. false (nothing changes) when the
  // number has no entry or no module exists.
  bool SelectLanguage(std::string_view number);

  const std::vector<LanguageEntry>& Entries() const { return entries_; }

private:
  std::vector<LanguageEntry> entries_;
};

// The three-letter Windows language abbreviation of a locale ("JPN" for 1041); empty when unknown.
std::string LocaleAbbreviation(std::uint32_t localeId);
// The module file of a program for a locale: beside programFile, named after its base name with
// the three-letter, then the two-letter abbreviation. nullopt when neither exists.
std::optional<std::filesystem::path> FindResourceModule(const std::filesystem::path& programFile,
                                                        std::uint32_t localeId);

// The resource switch for the running program (needs a QCoreApplication).
// Loads and installs the module for the locale in place of the one loaded before, together with
// Qt's translation of its own texts for the locale ("qtbase_<language>" in Qt's translations
// folder, QLibraryInfo::TranslationsPath), so that print and file dialogs and standard buttons
// speak the interface language too; without that translation they stay English.
bool LoadResourceModule(std::uint32_t localeId);
// The same for the modules beside programFile.
bool LoadResourceModule(const std::filesystem::path& programFile, std::uint32_t localeId);
// Unloads the module and Qt's translation: the built-in (English) texts again.
void UnloadResourceModule();
// The locale of the loaded module; 0 when none is loaded (the built-in English texts).
std::uint32_t LoadedModuleLocale();
// Makes every open window rebuild its texts from the current module now.
void ReloadAllForms();
// LoadResourceModule + ReloadAllForms; false when no module was loaded.
bool SwitchLanguage(std::uint32_t localeId);
bool SwitchLanguage(const std::filesystem::path& programFile, std::uint32_t localeId);

// The Windows locale identifier of a Qt locale (1033 when unknown).
std::uint32_t LocaleIdOf(const QLocale& locale);
// The locale identifier of the user's default locale.
std::uint32_t UserLocaleId();
// The updater's choice: the locale used for the primary language of the user's locale.
std::uint32_t UpdaterLocaleId(std::uint32_t userLocaleId);

}  // namespace tarvo
