#include "common/appenv.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/profile.h"
#include "platform/text.h"

namespace tarvo {

namespace {

constexpr std::string_view kExecEnv = "ExecEnv";
constexpr std::string_view kOption = "Option";
constexpr std::string_view kLocale = "Locale";
constexpr std::string_view kTax = "Tax";
constexpr std::string_view kExternal = "ExternalData";
constexpr std::string_view kLocal = "Local";

TAppEnv* g_appEnv = nullptr;

std::string DataPathKey(int n) { return "DataPath" + std::to_string(n); }

}  // namespace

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
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  return std::string(folder);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || (digits.size() < text.size() && digits.front() == '-')) return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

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
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rate);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

const std::string& MaskedSecret(const std::string& secret) {
  static const std::string kMasked = "********", kUnset;
  return secret.empty() ? kUnset : kMasked;
}

bool CountryInList(std::string_view list, std::string_view country) {
  if (list.empty()) return false;
  country = platform::Trim(country);
  if (country.empty()) return false;
  while (true) {
    const auto comma = list.find(',');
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

TAppEnv* AppEnv() { return g_appEnv; }
void SetAppEnv(TAppEnv* env) { g_appEnv = env; }

TAppEnv::TAppEnv(AppProgram program) : TAppEnv(program, platform::ProfileFile("TRVEPC.INI")) {}

TAppEnv::TAppEnv(AppProgram program, std::filesystem::path file) : program_(program), file_(std::move(file)) {
  LoadSettings();
}

TAppEnv::TAppEnv(AppProgram program, std::filesystem::path file, NoLoad) : program_(program), file_(std::move(file)) {}

void TAppEnv::ResetToDefaults() {
  const AppProgram program = program_;
  const std::filesystem::path file = std::move(file_);
  *this = TAppEnv(program, file, NoLoad{});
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
  const auto& f = file_;
  auto str = [&f](std::string_view section, std::string_view key, std::string_view def) {
    return platform::GetProfileString(f, section, key, def);
  };
  auto folder = [&](std::string_view section, std::string_view key) {
    return WithoutTrailingDelimiter(str(section, key, ""));
  };
  auto integer = [&](std::string_view section, std::string_view key, std::string_view def, std::int32_t fallback) {
    return ParseInt32(str(section, key, def)).value_or(fallback);
  };
  auto loads = [this](OptionalKey key) { return LoadsKey(program_, key); };

  // "ExecEnv"
  CS = str(kExecEnv, "CS", "");
  InstallPath = folder(kExecEnv, "InstallPath");
  SavePath = folder(kExecEnv, "SavePath");
  LocalPath = folder(kExecEnv, "LocalPath");
  BkupFlg = str(kExecEnv, "BkupFlg", "Y");
  BkupDir = folder(kExecEnv, "BkupDir");
  if (loads(OptionalKey::BulletinFlg)) BulletinFlg = str(kExecEnv, "BulletinFlg", "N");
  if (loads(OptionalKey::BulletinDir)) BulletinDir = folder(kExecEnv, "BulletinDir");
  ImportPath = folder(kExecEnv, "ImportPath");
  RLType = str(kExecEnv, "RLType", "O");
  RLKind = str(kExecEnv, "RLKind", "L");
  for (int n = 1; n <= MaxDataPaths; ++n) {
    const std::string value = WithoutTrailingDelimiter(str(kExecEnv, DataPathKey(n), ""));
    if (value.empty()) continue;
    const auto comma = value.find(',');
    if (comma == std::string::npos)
      DataPaths.push_back({value, ""});
    else
      DataPaths.push_back({value.substr(0, comma), value.substr(comma + 1)});
  }

  // "Option"
  Renkei = str(kOption, "Renkei", "");
  Hiseibi = str(kOption, "Hiseibi", "");
  Group = str(kOption, "Group", "A");
  if (loads(OptionalKey::ImportAllCD)) ImportAllCD = str(kOption, "ImportAllCD", "N");
  if (loads(OptionalKey::PicIdxRatio)) PicIdxRatio = integer(kOption, "PicIdxRatio", "-1", -1);
  if (loads(OptionalKey::VIN_FIELD)) VIN_FIELD = str(kOption, "VIN_FIELD", "");

  // "Locale" country, then the derived flag
  Country = str(kLocale, "Country", "");
  VinFieldMode = CountryInList(VIN_FIELD, Country);

  // "Tax": flags, the home-country override, then the rest
  Tax1Flag = str(kTax, "Tax1Flag", "0");
  Tax2Flag = str(kTax, "Tax2Flag", "0");
  Tax2onTax1 = str(kTax, "Tax2onTax1", "0");
  if (Country == "JP") {
    Tax1Flag = "0";
    Tax2Flag = "0";
    Tax2onTax1 = "0";
  }
  Rounding = str(kTax, "Rounding", "0");
  SignificantFigure = integer(kTax, "SignificantFigure", "0", 0);
  Tax1Rate = Tax1Flag == "1" ? ParseRate(str(kTax, "Tax1Rate", "0")).value_or(0.0f) : 0.0f;
  Tax2Rate = Tax2Flag == "1" ? ParseRate(str(kTax, "Tax2Rate", "0")).value_or(0.0f) : 0.0f;

  // "Option" numbers
  SleepTime = integer(kOption, "SleepTime", "0", 0);
  PaperSize = integer(kOption, "PaperSize", "9", 9);

  // "Locale" languages and market
  Language1 = str(kLocale, "Language1", "");
  Language2 = str(kLocale, "Language2", "");
  SIMUKE = str(kLocale, "SIMUKE", "TJB");

  // "ExternalData"
  External = str(kExternal, "External", "0");
  BDEAlias = str(kExternal, "BDEAlias", "");
  UserID = str(kExternal, "UserID", "");
  Password = str(kExternal, "Password", "");
  Price = str(kExternal, "Price", "0");
  SuperSession = str(kExternal, "SuperSession", "0");

  // "Local"
  SupersessionPath = str(kLocal, "SupersessionPath", "");
  LocalPartsPath = str(kLocal, "LocalPartsPath", "");
  PricePath = str(kLocal, "PricePath", "");
  BulletinPath = str(kLocal, "BulletinPath", "");
  MemoPath = str(kLocal, "MemoPath", "");
  LicencePlatePath = str(kLocal, "LicencePlatePath", "");
  CustomerNamePath = str(kLocal, "CustomerNamePath", "");
}

bool TAppEnv::SaveSettings() const {
  if (!CanSaveSettings(program_)) return false;
  bool ok = true;
  auto put = [&](std::string_view section, std::string_view key, std::string_view value) {
    ok = platform::WriteProfileString(file_, section, key, value) && ok;
  };

  put(kExecEnv, "CS", CS);
  put(kExecEnv, "SavePath", SavePath);
  put(kExecEnv, "LocalPath", LocalPath);
  put(kExecEnv, "BkupFlg", BkupFlg);
  put(kExecEnv, "BkupDir", BkupDir);
  put(kExecEnv, "BulletinFlg", BulletinFlg);
  put(kExecEnv, "BulletinDir", BulletinDir);
  put(kExecEnv, "RLType", RLType);
  for (int n = 1; n <= MaxDataPaths; ++n) {
    std::string value;
    if (std::size_t(n) <= DataPaths.size()) {
      const DataPathEntry& e = DataPaths[std::size_t(n) - 1];
      value = e.Folder.empty() ? e.Id : e.Id + "," + e.Folder;
    }
    put(kExecEnv, DataPathKey(n), value);
  }

  put(kOption, "Renkei", Renkei);
  put(kOption, "Hiseibi", Hiseibi);
  put(kOption, "PaperSize", std::to_string(PaperSize));

  put(kLocale, "Country", Country);
  put(kLocale, "Language1", Language1);
  put(kLocale, "Language2", Language2);

  put(kTax, "Tax1Flag", Tax1Flag);
  put(kTax, "Tax2Flag", Tax2Flag);
  put(kTax, "Tax2onTax1", Tax2onTax1);
  put(kTax, "Rounding", Rounding);
  put(kTax, "SignificantFigure", std::to_string(SignificantFigure));
  put(kTax, "Tax1Rate", FormatRate(Tax1Rate));
  put(kTax, "Tax2Rate", FormatRate(Tax2Rate));

  put(kExternal, "External", External);
  put(kExternal, "BDEAlias", BDEAlias);
  put(kExternal, "UserID", UserID);
  put(kExternal, "Password", Password);
  put(kExternal, "Price", Price);
  put(kExternal, "SuperSession", SuperSession);

  put(kLocal, "SupersessionPath", SupersessionPath);
  put(kLocal, "LocalPartsPath", LocalPartsPath);
  put(kLocal, "PricePath", PricePath);
  put(kLocal, "BulletinPath", BulletinPath);
  put(kLocal, "MemoPath", MemoPath);
  put(kLocal, "LicencePlatePath", LicencePlatePath);
  put(kLocal, "CustomerNamePath", CustomerNamePath);
  return ok;
}

bool TAppEnv::SaveSteeringSide() const {
  if (program_ != AppProgram::Viewer) return false;
  return platform::WriteProfileString(file_, kExecEnv, "RLKind", RLKind);
}

bool TAppEnv::SavePicIdxRatio(int ratio) {
  if (program_ != AppProgram::Viewer) return false;
  PicIdxRatio = ratio;
  return platform::WriteProfileString(file_, kOption, "PicIdxRatio", std::to_string(ratio));
}

}  // namespace tarvo
