/*
 * Loads and saves the program settings through one table, kKeys, which pairs each file section and
 * key with its type, its default text, a pointer to the TAppEnv member and its save flags.
 * LoadSettings resets every member from the table's defaults and then reads each key the program
 * loads, converting the text by type. Afterwards it derives VinFieldMode and applies the Japan and
 * tax-flag rules. SaveSettings, SaveKey and the viewer-only savers write through the same table
 * with SettingText. The free helpers parse and format the values, and g_appEnv holds the
 * process-wide object that its owner sets.
 */
#include "common/appenv.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/profile.h"
#include "platform/text.h"

namespace tarvo {

namespace {

// Section names in the settings file; the derived key uses an empty section instead.
constexpr std::string_view kExecEnv = "ExecEnv";
constexpr std::string_view kOption = "Option";
constexpr std::string_view kLocale = "Locale";
constexpr std::string_view kTax = "Tax";
constexpr std::string_view kExternal = "ExternalData";
constexpr std::string_view kLocal = "Local";

// Null until the owning program calls SetAppEnv; AppEnv only returns it.
TAppEnv* g_appEnv = nullptr;

// Numbered key of a data path, e.g. n = 3 gives "DataPath3".
std::string DataPathKey(int n) { return "DataPath" + std::to_string(n); }

template <typename T>
constexpr SettingKey Key(std::string_view section, std::string_view key, SettingType type, std::string_view fallback,
                         T TAppEnv::*member, unsigned flags = kKeySaved, std::optional<OptionalKey> optional = {}) {
  // The printed name equals the file key here; the DataPaths entry is built directly because its
  // name "DataPaths" differs from its key stem "DataPath".
  return SettingKey{section, key, key, type, fallback, member, flags, optional};
}

using enum SettingType;
// Flags 0 keep a key out of SaveSettings only; WriteKey, and so SaveKey, SaveSteeringSide and
// SavePicIdxRatio, still write such keys.
constexpr unsigned kNotSaved = 0;

// Load order; the "Tax" flags come after "Country" (which clears them in Japan) and before the
// rates (which only their flag switches on).
constexpr SettingKey kKeys[] = {
    Key(kExecEnv, "CS", Text, "", &TAppEnv::CS),
    Key(kExecEnv, "InstallPath", Folder, "", &TAppEnv::InstallPath, kNotSaved),
    Key(kExecEnv, "SavePath", Folder, "", &TAppEnv::SavePath),
    Key(kExecEnv, "LocalPath", Folder, "", &TAppEnv::LocalPath),
    Key(kExecEnv, "BkupFlg", Text, "Y", &TAppEnv::BkupFlg),
    Key(kExecEnv, "BkupDir", Folder, "", &TAppEnv::BkupDir),
    Key(kExecEnv, "BulletinFlg", Text, "N", &TAppEnv::BulletinFlg, kKeySaved, OptionalKey::BulletinFlg),
    Key(kExecEnv, "BulletinDir", Folder, "", &TAppEnv::BulletinDir, kKeySaved, OptionalKey::BulletinDir),
    Key(kExecEnv, "ImportPath", Folder, "", &TAppEnv::ImportPath, kNotSaved),
    Key(kExecEnv, "RLType", Text, "O", &TAppEnv::RLType),
    Key(kExecEnv, "RLKind", Text, "L", &TAppEnv::RLKind, kNotSaved),  // SaveSteeringSide
    SettingKey{kExecEnv, "DataPath", "DataPaths", DataPaths, "", &TAppEnv::DataPaths, kKeySaved, {}},
    Key(kOption, "Renkei", Text, "", &TAppEnv::Renkei),
    Key(kOption, "Hiseibi", Text, "", &TAppEnv::Hiseibi),
    Key(kOption, "Group", Text, "A", &TAppEnv::Group, kNotSaved),
    Key(kOption, "ImportAllCD", Text, "N", &TAppEnv::ImportAllCD, kNotSaved, OptionalKey::ImportAllCD),
    Key(kOption, "PicIdxRatio", Int, "-1", &TAppEnv::PicIdxRatio, kNotSaved, OptionalKey::PicIdxRatio),
    Key(kOption, "VIN_FIELD", Text, "", &TAppEnv::VIN_FIELD, kNotSaved, OptionalKey::VIN_FIELD),
    Key(kLocale, "Country", Text, "", &TAppEnv::Country),
    Key({}, "VinFieldMode", Derived, "", &TAppEnv::VinFieldMode, kNotSaved),
    Key(kTax, "Tax1Flag", Text, "0", &TAppEnv::Tax1Flag),
    Key(kTax, "Tax2Flag", Text, "0", &TAppEnv::Tax2Flag),
    Key(kTax, "Tax2onTax1", Text, "0", &TAppEnv::Tax2onTax1),
    Key(kTax, "Rounding", Text, "0", &TAppEnv::Rounding),
    Key(kTax, "SignificantFigure", Int, "0", &TAppEnv::SignificantFigure),
    Key(kTax, "Tax1Rate", Rate, "0", &TAppEnv::Tax1Rate),
    Key(kTax, "Tax2Rate", Rate, "0", &TAppEnv::Tax2Rate),
    Key(kOption, "SleepTime", Int, "0", &TAppEnv::SleepTime, kNotSaved),
    Key(kOption, "PaperSize", Int, "9", &TAppEnv::PaperSize),
    Key(kOption, "WEBUOE_ROOT", Text, "", &TAppEnv::WEBUOE_ROOT, kNotSaved),
    Key(kOption, "EXTUOE_ROOT", Text, "", &TAppEnv::EXTUOE_ROOT, kNotSaved),
    Key(kOption, "WEBUOE_URL1", Text, "", &TAppEnv::WEBUOE_URL1, kNotSaved),
    Key(kOption, "WEBUOE_URL2", Text, "", &TAppEnv::WEBUOE_URL2, kNotSaved),
    Key(kLocale, "Language1", Text, "", &TAppEnv::Language1),
    Key(kLocale, "Language2", Text, "", &TAppEnv::Language2),
    Key(kLocale, "SIMUKE", Text, "TJB", &TAppEnv::SIMUKE, kNotSaved),
    Key(kExternal, "External", Text, "0", &TAppEnv::External),
    Key(kExternal, "BDEAlias", Text, "", &TAppEnv::BDEAlias),
    Key(kExternal, "UserID", Text, "", &TAppEnv::UserID),
    Key(kExternal, "Password", Text, "", &TAppEnv::Password, kKeySaved | kKeySecret),
    Key(kExternal, "Price", Text, "0", &TAppEnv::Price),
    Key(kExternal, "SuperSession", Text, "0", &TAppEnv::SuperSession),
    Key(kLocal, "SupersessionPath", Text, "", &TAppEnv::SupersessionPath),
    Key(kLocal, "LocalPartsPath", Text, "", &TAppEnv::LocalPartsPath),
    Key(kLocal, "PricePath", Text, "", &TAppEnv::PricePath),
    Key(kLocal, "BulletinPath", Text, "", &TAppEnv::BulletinPath),
    Key(kLocal, "MemoPath", Text, "", &TAppEnv::MemoPath),
    Key(kLocal, "LicencePlatePath", Text, "", &TAppEnv::LicencePlatePath),
    Key(kLocal, "CustomerNamePath", Text, "", &TAppEnv::CustomerNamePath),
};

// std::get throws if the table pairs a type with the wrong member kind, so Text and Folder need
// string members, Int an int32, Rate a float, Derived a bool and DataPaths the vector.
template <typename T>
T& Member(TAppEnv& env, const SettingKey& k) {
  return env.*std::get<T TAppEnv::*>(k.member);
}
template <typename T>
const T& Member(const TAppEnv& env, const SettingKey& k) {
  return env.*std::get<T TAppEnv::*>(k.member);
}

// Sets the member from text as the file holds it; text that does not read as the type gives the
// default.
void SetFromText(TAppEnv& env, const SettingKey& k, std::string_view text) {
  // For Int and Rate, unreadable text falls back to the parsed default, and to 0 if even that
  // fails; e.g. PicIdxRatio "abc" becomes -1.
  switch (k.type) {
    case Text:
      Member<std::string>(env, k) = std::string(text);
      break;
    case Folder:
      Member<std::string>(env, k) = WithoutTrailingDelimiter(text);
      break;
    case Int:
      Member<std::int32_t>(env, k) = ParseInt32(text).value_or(ParseInt32(k.fallback).value_or(0));
      break;
    case Rate:
      Member<float>(env, k) = ParseRate(text).value_or(ParseRate(k.fallback).value_or(0.0f));
      break;
    case DataPaths:
      // Only emptied here; LoadSettings fills the list from the numbered keys itself.
      Member<std::vector<DataPathEntry>>(env, k).clear();
      break;
    case Derived:
      // Reset only; the real value is computed at the end of LoadSettings.
      Member<bool>(env, k) = false;
      break;
  }
}

}  // namespace

std::span<const SettingKey> SettingKeys() { return kKeys; }

// DataPaths and Derived have no single text and give an empty string.
std::string SettingText(const TAppEnv& env, const SettingKey& k) {
  switch (k.type) {
    case Text:
    case Folder:
      return Member<std::string>(env, k);
    case Int:
      return std::to_string(Member<std::int32_t>(env, k));
    case Rate:
      return FormatRate(Member<float>(env, k));
    case DataPaths:
    case Derived:
      break;
  }
  return {};
}

// The empty string only covers a value outside the enum.
const char* ProgramFileName(AppProgram program) {
  switch (program) {
    case AppProgram::Viewer:
      return "partview";
    case AppProgram::Maint:
      return "catmaint";
    case AppProgram::LinkFmt:
      return "linkfmt";
    case AppProgram::DmsBridge:
      return "dmsbridge";
    case AppProgram::Setup:
      return "catsetup";
    case AppProgram::Update:
      return "binupdate";
  }
  return "";
}

// Maintenance skips ImportAllCD and VIN_FIELD, set-up skips VIN_FIELD, and the link formatter and
// DMS bridge skip every optional key, so those members keep their defaults.
bool LoadsKey(AppProgram program, OptionalKey key) {
  switch (program) {
    case AppProgram::Viewer:
    case AppProgram::Update:
      return true;
    case AppProgram::Maint:
      return key != OptionalKey::ImportAllCD && key != OptionalKey::VIN_FIELD;
    case AppProgram::Setup:
      return key != OptionalKey::VIN_FIELD;
    case AppProgram::LinkFmt:
    case AppProgram::DmsBridge:
      return false;  // all five are left out
  }
  return true;
}

bool CanSaveSettings(AppProgram program) {
  return program == AppProgram::Viewer || program == AppProgram::Maint || program == AppProgram::Setup;
}

std::string WithoutTrailingDelimiter(std::string_view folder) {
  // Removes at most one delimiter and keeps a lone one: "C:\cat\" gives "C:\cat", "a//" gives
  // "a/", "/" stays "/".
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  return std::string(folder);
}

// std::from_chars takes a leading '-' but not '+', so one '+' is stripped first and "+-5" is
// rejected. There is no whitespace skipping, and out-of-range values give an error: " 5", "12x"
// and "3000000000" all give nullopt, while "+12" gives 12.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || (digits.size() < text.size() && digits.front() == '-')) return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Same sign handling as ParseInt32; the finiteness check rejects "inf" and "nan", which from_chars
// would accept.
std::optional<float> ParseRate(std::string_view text) {
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatRate(float rate) {
  char buf[64];
  // to_chars without a precision writes the shortest text that reads back exactly, e.g. 0.075f
  // gives "0.075".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rate);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

const std::string& MaskedSecret(const std::string& secret) {
  // Static strings, so the returned reference stays valid after the call.
  static const std::string kMasked = "********", kUnset;
  return secret.empty() ? kUnset : kMasked;
}

// Example: list "US, ca,,GB" with country " CA " trims to "CA", which matches "ca" without regard
// to case; the empty entry between the commas is skipped.
bool CountryInList(std::string_view list, std::string_view country) {
  if (list.empty()) return false;
  country = platform::Trim(country);
  if (country.empty()) return false;
  while (true) {
    const auto comma = list.find(',');
    // With no comma left, substr(0, npos) takes the whole rest as the last entry.
    const std::string_view entry = platform::Trim(list.substr(0, comma));
    if (!entry.empty() && platform::EqualNoCase(entry, country)) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

int ReportPaperSize(int code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
      return code;
    default:
      return 0;
  }
}

// No ownership: the caller keeps the object alive for as long as it is set.
TAppEnv* AppEnv() { return g_appEnv; }
void SetAppEnv(TAppEnv* env) { g_appEnv = env; }

// The default file is whatever platform::ProfileFile gives for "TRVEPC.INI".
TAppEnv::TAppEnv(AppProgram program) : TAppEnv(program, platform::ProfileFile("TRVEPC.INI")) {}

TAppEnv::TAppEnv(AppProgram program, std::filesystem::path file) : program_(program), file_(std::move(file)) {
  LoadSettings();
}

// Leaves members at their in-class initializers and reads nothing; only ResetToDefaults uses it.
TAppEnv::TAppEnv(AppProgram program, std::filesystem::path file, NoLoad) : program_(program), file_(std::move(file)) {}

void TAppEnv::ResetToDefaults() {
  const AppProgram program = program_;
  // program_ and file_ are taken out before the whole object is overwritten by a fresh one.
  const std::filesystem::path file = std::move(file_);
  *this = TAppEnv(program, file, NoLoad{});
  // Then every key gets its table default, e.g. Group "A", PaperSize 9 and PicIdxRatio -1.
  for (const SettingKey& k : kKeys) SetFromText(*this, k, k.fallback);
}

std::string TAppEnv::StartLanguage() const {
  if (!Language1.empty()) return Language1;
  if (!Language2.empty()) return Language2;
  return "1";
}

std::optional<std::string> TAppEnv::DataPathOf(std::string_view cdId) const {
  for (const DataPathEntry& e : DataPaths)
    if (platform::EqualNoCase(e.Id, cdId)) return e.Folder;
  return std::nullopt;
}

void TAppEnv::LoadSettings() {
  ResetToDefaults();
  for (const SettingKey& k : kKeys) {
    // A key the program leaves out keeps the default from ResetToDefaults.
    if (k.optional && !LoadsKey(program_, *k.optional)) continue;
    if (k.type == SettingType::Derived) continue;
    if (k.type != SettingType::DataPaths) {
      SetFromText(*this, k, platform::GetProfileString(file_, k.section, k.key, k.fallback));
      continue;
    }
    // All ten numbers are read and empty ones skipped, so an empty DataPath1 with DataPath2 =
    // "A1,/cat/" gives one entry, Id "A1" and Folder "/cat". The trailing delimiter comes off the
    // whole value before the split, and text without a comma becomes an Id with an empty Folder.
    for (int n = 1; n <= MaxDataPaths; ++n) {
      const std::string value =
          WithoutTrailingDelimiter(platform::GetProfileString(file_, k.section, DataPathKey(n), ""));
      if (value.empty()) continue;
      const auto comma = value.find(',');
      if (comma == std::string::npos)
        DataPaths.push_back({value, ""});
      else
        DataPaths.push_back({value.substr(0, comma), value.substr(comma + 1)});
    }
  }
  // Runs after both keys are read; where VIN_FIELD is not loaded it stays empty, so the flag is
  // false.
  VinFieldMode = CountryInList(VIN_FIELD, Country);
  // This must come before the rate checks: with Country "JP", Tax1Flag "1" and Tax1Rate 8.1, the
  // flag becomes "0" and the rate then becomes 0.
  if (Country == "JP") {
    Tax1Flag = "0";
    Tax2Flag = "0";
    Tax2onTax1 = "0";
  }
  if (Tax1Flag != "1") Tax1Rate = 0.0f;
  if (Tax2Flag != "1") Tax2Rate = 0.0f;
}

// Writes the first table entry with that key; keys are looked up by key, not by name.
bool TAppEnv::WriteKey(std::string_view key) const {
  for (const SettingKey& k : kKeys)
    if (k.key == key) return platform::WriteProfileString(file_, k.section, k.key, SettingText(*this, k));
  return false;
}

// Writing `WriteKey(...) && ok` with the call first means every key is still attempted after a
// failure.
bool TAppEnv::SaveSettings() const {
  if (!CanSaveSettings(program_)) return false;
  bool ok = true;
  for (const SettingKey& k : kKeys) {
    if (!(k.flags & kKeySaved)) continue;
    if (k.type != SettingType::DataPaths) {
      ok = WriteKey(k.key) && ok;
      continue;
    }
    // Renumbers from 1: entries go to DataPath1..size, and the remaining numbers up to ten are
    // written empty, so stale keys in the file are cleared.
    for (int n = 1; n <= MaxDataPaths; ++n) {
      std::string value;
      if (std::size_t(n) <= DataPaths.size()) {
        const DataPathEntry& e = DataPaths[std::size_t(n) - 1];
        // An entry with no folder is written as its identifier alone.
        value = e.Folder.empty() ? e.Id : e.Id + "," + e.Folder;
      }
      ok = platform::WriteProfileString(file_, k.section, DataPathKey(n), value) && ok;
    }
  }
  return ok;
}

bool TAppEnv::SaveKey(std::string_view key) const {
  // The updater writes the one key it takes from the first CD.
  if (!CanSaveSettings(program_) && !(program_ == AppProgram::Update && key == "VIN_FIELD")) return false;
  for (const SettingKey& k : kKeys)
    if (k.key == key && k.type != SettingType::DataPaths && k.type != SettingType::Derived) return WriteKey(key);
  return false;
}

bool TAppEnv::SaveSteeringSide() const { return program_ == AppProgram::Viewer && WriteKey("RLKind"); }

// A program other than the viewer leaves the member unchanged as well as the file.
bool TAppEnv::SavePicIdxRatio(int ratio) {
  if (program_ != AppProgram::Viewer) return false;
  PicIdxRatio = ratio;
  return WriteKey("PicIdxRatio");
}

}  // namespace tarvo
