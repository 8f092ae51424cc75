/*
 * Reads the language list into locale entries, maps Windows locale identifiers to module
 * abbreviations and Qt locales, and installs the matching translation modules. Text parsing runs
 * ForEachUsedLine, then ParseLine, then ParseLocaleId, and both ParseLanguageList and
 * ParseLanguageNames use that path, so they see the same used lines. The program module, Qt's own
 * translation and the loaded locale are kept in three function-local statics that
 * LoadResourceModule and UnloadResourceModule update together through Replace. A language switch
 * runs SelectLanguage, LocaleOf, SwitchLanguage and LoadResourceModule, and then ReloadAllForms
 * delivers the queued language-change events. LoadResourceModule returns false and changes nothing
 * when no QCoreApplication exists.
 */
#include "common/applocale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <charconv>
#include <memory>

#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tarvo {

namespace {

// Accepts only a trimmed run of decimal digits that fits in 32 bits. For example, " 1041 " gives
// 1041, while "1041x", "-1" and "" give nullopt. A digit string too large for uint32 makes
// from_chars report result_out_of_range, which also gives nullopt.
std::optional<std::uint32_t> ParseLocaleId(std::string_view text) {
  text = platform::Trim(text);
  if (text.empty()) return std::nullopt;
  // Checking the digits here means signs, spaces inside the value and hex prefixes are rejected
  // before from_chars sees them.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One line of the list: true when it is used (entry set or, for a bad locale, *bad set).
bool ParseLine(std::string_view line, LanguageEntry* entry, bool* bad) {
  const auto eq = line.find('=');
  const auto semi = line.find(';');
  // Indices are 0-based, so eq < 1 rejects a line that starts with "=" and has no language number.
  if (eq == std::string_view::npos || eq < 1) return false;      // "=" at position 2 or later
  if (semi == std::string_view::npos || semi < 2) return false;  // ";" at position 3 or later
  // The locale is the field between the first ";" and the next ";" (or the line's end). For
  // "1=English;1033;x", eq is 1 and semi is 9, so the locale is "1033" and the entry is {"1",
  // 1033}.
  std::string_view locale = line.substr(semi + 1);
  locale = locale.substr(0, locale.find(';'));
  const auto id = ParseLocaleId(locale);
  *bad = !id;
  if (id) *entry = {std::string(line.substr(0, eq)), *id};
  return true;
}

struct LocaleName {
  std::uint32_t id;
  const char* abbr;
};

// A linear lookup table from locale identifier to the three-letter module extension. Only
// identifiers listed here can have a resource module.
constexpr LocaleName kAbbreviations[] = {
    {1025, "ARA"}, {1026, "BGR"}, {1027, "CAT"}, {1028, "CHT"}, {1029, "CSY"}, {1030, "DAN"}, {1031, "DEU"},
    {1032, "ELL"}, {1033, "ENU"}, {1034, "ESN"}, {1035, "FIN"}, {1036, "FRA"}, {1037, "HEB"}, {1038, "HUN"},
    {1039, "ISL"}, {1040, "ITA"}, {1041, "JPN"}, {1042, "KOR"}, {1043, "NLD"}, {1044, "NOR"}, {1045, "PLK"},
    {1046, "PTB"}, {1048, "ROM"}, {1049, "RUS"}, {1050, "HRV"}, {1051, "SKY"}, {1053, "SVE"}, {1054, "THA"},
    {1055, "TRK"}, {1057, "IND"}, {1058, "UKR"}, {1060, "SLV"}, {1061, "ETI"}, {1062, "LVI"}, {1063, "LTH"},
    {1066, "VIT"}, {2052, "CHS"}, {2055, "DES"}, {2057, "ENG"}, {2058, "ESM"}, {2060, "FRB"}, {2064, "ITS"},
    {2067, "NLB"}, {2068, "NON"}, {2070, "PTG"}, {3076, "ZHH"}, {3079, "DEA"}, {3081, "ENA"}, {3082, "ESN"},
    {3084, "FRC"}, {4100, "ZHI"}, {4105, "ENC"}, {4108, "FRS"}, {5124, "ZHM"}, {5129, "ENZ"}, {6153, "ENI"},
};

struct QtLocaleId {
  QLocale::Language language;
  QLocale::Territory territory;  // AnyTerritory: the language's default
  std::uint32_t id;
};

// Order matters. For each language, the rows with a territory come before its AnyTerritory row, so
// LocaleIdOf matches the specific territory first. For QtLocaleOf, the first row with an
// identifier wins: 1033 maps to English/UnitedStates, not to the English AnyTerritory row.
constexpr QtLocaleId kQtLocales[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},
    {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},
    {QLocale::Italian, QLocale::Switzerland, 2064},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 1044},
    {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, 2068},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Portuguese, QLocale::AnyTerritory, 1046},
    {QLocale::Finnish, QLocale::AnyTerritory, 1035},
    {QLocale::Danish, QLocale::AnyTerritory, 1030},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Thai, QLocale::AnyTerritory, 1054},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Macau, 5124},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},
    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::Greek, QLocale::AnyTerritory, 1032},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},
};

// The installed module; owned here, released when another one replaces it.
std::unique_ptr<QTranslator>& CurrentModule() {
  static std::unique_ptr<QTranslator> module;
  return module;
}

// The locale of the installed module; 0 when none.
std::uint32_t& CurrentModuleLocale() {
  static std::uint32_t locale = 0;
  return locale;
}

// Qt's own texts (print and file dialogs, standard buttons) in the module's language, installed
// beside it; none when Qt has no translation for the language.
std::unique_ptr<QTranslator>& CurrentQtModule() {
  static std::unique_ptr<QTranslator> module;
  return module;
}

// The old translator is removed from the application before the move assignment destroys it. A
// null `next` only uninstalls, which is how a missing Qt translation or an unload clears a slot.
void Replace(std::unique_ptr<QTranslator>& current, std::unique_ptr<QTranslator> next) {
  if (current) QCoreApplication::removeTranslator(current.get());
  current = std::move(next);
  if (current) QCoreApplication::installTranslator(current.get());
}

// The Qt locale of a locale identifier (the first of the table that has it); English when unknown.
QLocale QtLocaleOf(std::uint32_t localeId) {
  // Example: 3084 gives French/Canada and 2052 gives Chinese/AnyTerritory. An identifier missing
  // from the table, such as 1025, falls back to English/UnitedStates.
  for (const QtLocaleId& q : kQtLocales)
    if (q.id == localeId) return QLocale(q.language, q.territory);
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Qt's translation of its own texts for the locale from Qt's translations folder; nullptr when
// there is none (English, or the translations are not installed).
std::unique_ptr<QTranslator> QtModuleFor(std::uint32_t localeId) {
  auto module = std::make_unique<QTranslator>();
  // Looks for files such as "qtbase_fr" in Qt's translations folder for the mapped locale. A
  // failed load yields nullptr, so Qt's dialogs stay in their built-in texts.
  if (!module->load(QtLocaleOf(localeId), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  return module;
}

}  // namespace

namespace {

// Calls fn(lineNo, line, entry, bad) for every used line of a language list, up to its first
// empty line.
template <typename Fn>
void ForEachUsedLine(std::string_view text, Fn fn) {
  // Skips a leading UTF-8 byte order mark so that the first line's language number does not start
  // with it.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may have no newline. In that case the remaining text becomes empty and the
    // loop ends after this line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Line numbers count every line read, including lines that ParseLine rejects, so reported
    // numbers match the file's own 1-based line numbers.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first empty line ends the list, even when more lines follow it. A line holding only "\r"
    // also counts as empty.
    if (line.empty()) break;
    LanguageEntry entry;
    bool bad = false;
    if (!ParseLine(line, &entry, &bad)) continue;
    fn(lineNo, line, std::move(entry), bad);
  }
}

}  // namespace

LanguageListParse ParseLanguageList(std::string_view text) {
  LanguageListParse result;
  ForEachUsedLine(text, [&](int lineNo, std::string_view, LanguageEntry entry, bool bad) {
    if (bad)
      result.BadLocaleLines.push_back(lineNo);
    else
      result.Entries.push_back(std::move(entry));
  });
  return result;
}

std::vector<LanguageName> ParseLanguageNames(std::string_view text) {
  std::vector<LanguageName> names;
  ForEachUsedLine(text, [&](int, std::string_view line, LanguageEntry entry, bool bad) {
    // Lines with a bad locale are dropped, so the names line up one-to-one with
    // ParseLanguageList's entries.
    if (bad) return;
    // The positions are found again on the raw line, because ParseLine passes only the entry. For
    // "1=English;1033", the name is "English".
    const auto eq = line.find('=');
    const auto semi = line.find(';');
    // A ";" before the "=" leaves the language without a name.
    const std::string_view name = semi > eq ? line.substr(eq + 1, semi - eq - 1) : std::string_view();
    names.push_back({std::move(entry.Number), std::string(name)});
  });
  return names;
}

bool TAppLocale::LoadLanguageFile(const std::filesystem::path& folder) {
  entries_.clear();
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  // The file name is matched regardless of case. When no match is found, the exact-case path is
  // used, so the open error names a concrete file.
  const std::filesystem::path path = platform::FindNoCase(dir, "BTCEALA.DAT").value_or(dir / "BTCEALA.DAT");

  // The list ends at its first empty line, so a huge file is read only to 64 MB.
  platform::FileText read = platform::ReadFileText(path, std::size_t(64) << 20);
  if (!read.opened) {
    ShowMessage(MsgKind::Error, "", "Cannot open file \"" + path.string() + "\". " + read.error);
    return false;
  }
  // A read error keeps what was read before it: only complete lines count as read.
  const bool readError = !read.error.empty();
  std::string& text = read.text;
  if (readError) {
    // Text after the last newline may be a partial line, so it is cut off. When no newline was
    // read at all, nothing is kept.
    const auto lastNl = text.rfind('\n');
    text.resize(lastNl == std::string::npos ? 0 : lastNl + 1);
  }

  LanguageListParse parsed = ParseLanguageList(text);
  entries_ = std::move(parsed.Entries);
  // The entries read before the error are kept, and the read error is still reported and still
  // makes the function return false.
  if (readError) ShowMessage(MsgKind::Error, "", "Cannot read file \"" + path.string() + "\". " + read.error);
  if (!parsed.BadLocaleLines.empty()) {
    std::string lines;
    // Joins the numbers as "3, 7" for the single warning.
    for (int n : parsed.BadLocaleLines) lines += (lines.empty() ? "" : ", ") + std::to_string(n);
    ShowMessage(MsgKind::Warning, "",
                "The language list \"" + path.string() + "\" has a locale identifier that is not a number in line " +
                    lines + ". The line is ignored.");
  }
  return !readError;
}

// A linear scan in file order, so a duplicated number resolves to its first entry.
std::optional<std::uint32_t> TAppLocale::LocaleOf(std::string_view number) const {
  for (const LanguageEntry& e : entries_)
    if (platform::EqualNoCase(e.Number, number)) return e.LocaleId;
  return std::nullopt;
}

bool TAppLocale::SelectLanguage(std::string_view number) {
  const auto id = LocaleOf(number);
  if (!id) return false;
  return SwitchLanguage(*id);
}

std::string LocaleAbbreviation(std::uint32_t localeId) {
  for (const LocaleName& n : kAbbreviations)
    if (n.id == localeId) return n.abbr;
  return {};
}

std::optional<std::filesystem::path> FindResourceModule(const std::filesystem::path& programFile,
                                                        std::uint32_t localeId) {
  const std::string abbr = LocaleAbbreviation(localeId);
  if (abbr.empty()) return std::nullopt;
  const std::filesystem::path dir =
      programFile.parent_path().empty() ? std::filesystem::path(".") : programFile.parent_path();
  const std::string base = programFile.stem().string();
  // The three-letter extension is tried before its first two letters. For "/opt/app/partview.exe"
  // and 1041, it tries "/opt/app/partview.JPN" and then "/opt/app/partview.JP".
  for (const std::string& ext : {abbr, abbr.substr(0, 2)}) {
    const std::filesystem::path candidate = dir / (base + "." + ext);
    if (platform::IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool LoadResourceModule(std::uint32_t localeId) {
  if (!QCoreApplication::instance()) return false;
  // The instance check comes first because applicationFilePath needs a running application object.
  return LoadResourceModule(QCoreApplication::applicationFilePath().toStdString(), localeId);
}

bool LoadResourceModule(const std::filesystem::path& program, std::uint32_t localeId) {
  if (!QCoreApplication::instance()) return false;
  const auto file = FindResourceModule(program, localeId);
  if (!file) return false;
  auto module = std::make_unique<QTranslator>();
  // The new module is loaded before anything is replaced, so a file that fails to load leaves the
  // current modules and locale untouched.
  if (!module->load(QString::fromStdString(file->string()))) return false;
  CurrentModuleLocale() = localeId;
  // The Qt translation is installed before the program module. Qt searches the translators
  // installed last first, so the program module's texts take precedence.
  Replace(CurrentQtModule(), QtModuleFor(localeId));
  Replace(CurrentModule(), std::move(module));
  return true;
}

void UnloadResourceModule() {
  // The main module is uninstalled before Qt's own. Afterwards LoadedModuleLocale reports 0.
  CurrentModuleLocale() = 0;
  Replace(CurrentModule(), nullptr);
  Replace(CurrentQtModule(), nullptr);
}

std::uint32_t LoadedModuleLocale() { return CurrentModuleLocale(); }

void ReloadAllForms() {
  // Installing a module queues a language-change event for every top-level window, which
  // passes it on to its children; deliver those now so the texts are rebuilt on return.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool SwitchLanguage(std::uint32_t localeId) {
  if (!LoadResourceModule(localeId)) return false;
  ReloadAllForms();
  return true;
}

bool SwitchLanguage(const std::filesystem::path& programFile, std::uint32_t localeId) {
  if (!LoadResourceModule(programFile, localeId)) return false;
  ReloadAllForms();
  return true;
}

// Picks the first row whose language matches and whose territory is either AnyTerritory or equal
// to the locale's territory. French/Canada gives 3084, French/France gives 1036, and a language
// not in the table gives 1033.
std::uint32_t LocaleIdOf(const QLocale& locale) {
  for (const QtLocaleId& q : kQtLocales)
    if (q.language == locale.language() && (q.territory == QLocale::AnyTerritory || q.territory == locale.territory()))
      return q.id;
  return 1033;
}

std::uint32_t UserLocaleId() { return LocaleIdOf(QLocale::system()); }

std::uint32_t UpdaterLocaleId(std::uint32_t user) {
  // The low byte of the identifier selects the case. For example, 2055 is 0x807, so it falls under
  // 0x07 and returns 1031. An unlisted low byte returns 1033.
  switch (user & 0xFF) {
    case 0x04:  // Chinese
      // 3076 (0xC04) and 5124 map to 1028, 4100 maps to 2052, and any other identifier in this
      // group, such as 1028 or 2052 itself, is returned unchanged.
      if (user == 3076 || user == 5124) return 1028;
      if (user == 4100) return 2052;
      return user;
    case 0x06:
      return 1030;
    case 0x07:
      return 1031;
    case 0x0A:
      return 1034;
    case 0x0B:
      return 1035;
    case 0x0C:
      return 1036;
    case 0x10:
      return 1040;
    case 0x11:
      return 1041;
    case 0x13:
      return 1043;
    case 0x14:
      return 1044;
    case 0x15:
      return 1045;
    case 0x16:
      return 2070;
    case 0x1D:
      return 1053;
    case 0x1E:
      return 1054;
    default:
      return 1033;
  }
}

}  // namespace tarvo
