// The settings object: one per process, loaded from the shared settings file "TRVEPC.INI".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <utility>
#include <variant>
#include <vector>

class QPrinter;

namespace tarvo {

// The six programs. They share the loading routine but differ in the keys they load and in
// whether they may write the file back.
enum class AppProgram { Viewer, Maint, LinkFmt, DmsBridge, Setup, Update };

// The program's file name ("partview", "catmaint", "linkfmt", "dmsbridge", "catsetup", "binupdate").
const char* ProgramFileName(AppProgram program);

// Keys that some programs leave out (they keep their defaults there).
enum class OptionalKey { BulletinFlg, BulletinDir, ImportAllCD, PicIdxRatio, VIN_FIELD };
bool LoadsKey(AppProgram program, OptionalKey key);
// Whether SaveSettings exists for the program (viewer, maintenance tool, set-up program).
bool CanSaveSettings(AppProgram program);

// One catalogue-data folder: CD identifier (A1, LA1, H1, ...) and its local folder.
struct DataPathEntry {
  std::string Id;
  std::string Folder;
  bool operator==(const DataPathEntry&) const = default;
};

class TAppEnv {
public:
  static constexpr int MaxDataPaths = 10;

  // Loads the settings for the program from `file` (by default the shared "TRVEPC.INI" in the
  // Windows directory). A missing, empty or unreadable file gives the defaults.
  explicit TAppEnv(AppProgram program);
  TAppEnv(AppProgram program, std::filesystem::path file);

  AppProgram Program() const { return program_; }
  const std::filesystem::path& File() const { return file_; }

  // Reads the file again (every member is reset to its default first).
  void LoadSettings();
  // Writes the savable keys back in one pass. false when the program may not save, or when a
  // write failed (callers may ignore the result; every key is still attempted).
  bool SaveSettings() const;
  // Viewer only: "ExecEnv"/"RLKind" from the member.
  bool SaveSteeringSide() const;
  // Viewer only: stores the ratio in the member and writes "Option"/"PicIdxRatio".
  bool SavePicIdxRatio(int ratio);
  // Writes just the key of that name (as the settings description names it) from the member,
  // leaving every other key of the file as it is (the updater: only "VIN_FIELD"). false when the
  // program may not save, the key is not a single savable key of the description (DataPaths, a
  // derived flag), or the write failed.
  bool SaveKey(std::string_view key) const;

  // Viewer only: sets the printer's paper to PaperSize and its orientation (1 portrait,
  // 2 landscape), and returns the paper-size value for the report (ReportPaperSize).
  // printer null: the process-wide current printer (CurrentPrinter()).
  int PreparePrinterPaper(int orientation, QPrinter* printer = nullptr) const;

  // The folder of a CD identifier (first entry wins, letters compared without regard to case).
  std::optional<std::string> DataPathOf(std::string_view cdId) const;

  // The settings keys, with their defaults in the description (SettingKeys()).
  // --- "ExecEnv"
  std::string CS;
  std::string InstallPath;
  std::string SavePath;
  std::string LocalPath;
  std::string BkupFlg;
  std::string BkupDir;
  std::string BulletinFlg;
  std::string BulletinDir;
  std::string ImportPath;
  std::string RLType;
  std::string RLKind;
  std::vector<DataPathEntry> DataPaths;  // in key order, at most MaxDataPaths
  // --- "Option"
  std::string Renkei;
  std::string Hiseibi;
  std::string Group;
  std::string ImportAllCD;
  std::int32_t PicIdxRatio = 0;
  std::string VIN_FIELD;
  std::int32_t SleepTime = 0;
  std::int32_t PaperSize = 0;
  // The maker's web ordering service of the hand-over kinds "WEB" and "EXT": their root addresses,
  // and the two pages (full addresses; empty: the service's own pages below the root).
  std::string WEBUOE_ROOT;
  std::string EXTUOE_ROOT;
  std::string WEBUOE_URL1;
  std::string WEBUOE_URL2;
  // --- "Locale"
  std::string Country;
  bool VinFieldMode = false;  // derived: Country is one of the VIN_FIELD entries
  std::string Language1;
  std::string Language2;
  std::string SIMUKE;
  // --- "Tax"
  std::string Tax1Flag;
  std::string Tax2Flag;
  std::string Tax2onTax1;
  std::string Rounding;
  std::int32_t SignificantFigure = 0;
  float Tax1Rate = 0;
  float Tax2Rate = 0;
  // --- "ExternalData"
  std::string External;
  std::string BDEAlias;
  std::string UserID;
  std::string Password;
  std::string Price;
  std::string SuperSession;
  // --- "Local" (kept with any trailing delimiter)
  std::string SupersessionPath;
  std::string LocalPartsPath;
  std::string PricePath;
  std::string BulletinPath;
  std::string MemoPath;
  std::string LicencePlatePath;
  std::string CustomerNamePath;

  // The language number the programs start with: Language1, else Language2, else "1".
  std::string StartLanguage() const;

private:
  struct NoLoad {};
  TAppEnv(AppProgram program, std::filesystem::path file, NoLoad);
  void ResetToDefaults();
  // Writes the key of that name as the member holds it.
  bool WriteKey(std::string_view key) const;

  AppProgram program_;
  std::filesystem::path file_;
};

// ---- The description of the settings keys: loading, saving and `tarvo settings` go by it.

enum class SettingType {
  Text,       // the value as written
  Folder,     // a folder, without one trailing "\" or "/"
  Int,        // a signed 32-bit decimal; the default when the file's text is not one
  Rate,       // a finite real; the default when the file's text is not one
  DataPaths,  // "DataPath1".."DataPath10" = "identifier[,folder]"; empty ones are skipped, saving
              // renumbers them from 1 and empties the rest
  Derived,    // a flag computed after loading (VinFieldMode), in no file
};

// Flags of a key.
inline constexpr unsigned kKeySaved = 1;   // SaveSettings writes it
inline constexpr unsigned kKeySecret = 2;  // shown masked (MaskedSecret), never printed

using SettingMember = std::variant<std::string TAppEnv::*, std::int32_t TAppEnv::*, float TAppEnv::*, bool TAppEnv::*,
                                   std::vector<DataPathEntry> TAppEnv::*>;

struct SettingKey {
  std::string_view section;  // "ExecEnv"; empty for a derived flag
  std::string_view key;      // "CS"; for DataPaths the stem of the numbered keys ("DataPath")
  std::string_view name;     // the member's name, as `tarvo settings` prints it ("CS", "DataPaths")
  SettingType type;
  std::string_view fallback;  // the default, as the file would hold it
  SettingMember member;
  unsigned flags = 0;
  std::optional<OptionalKey> optional;  // left out by the programs LoadsKey says
};

// Every key in load order (the order `tarvo settings` prints them in). After loading, Country
// "JP" clears the three tax flags, a rate whose flag is not "1" is 0, and VinFieldMode is derived.
std::span<const SettingKey> SettingKeys();
// The value of a Text, Folder, Int or Rate key as the file holds it ("8.1", "9", "/cat").
std::string SettingText(const TAppEnv& env, const SettingKey& key);

// The process-wide settings object (set by the program that owns it; null before and after).
TAppEnv* AppEnv();
void SetAppEnv(TAppEnv* env);

// --- helpers shared with the settings screens and the command line
// Folder value without one trailing "\" or "/" (a lone delimiter is kept).
std::string WithoutTrailingDelimiter(std::string_view folder);
// Whole-string signed 32-bit decimal; nullopt when it is not one.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// A finite real ("8.1", "10", "1e2"); nullopt otherwise.
std::optional<float> ParseRate(std::string_view text);
// The shortest text that reads back as the same float ("8.1", "10", "0.075").
std::string FormatRate(float rate);
// True when country equals one of the comma-separated entries of list (no case, blanks around
// entries ignored, empty entries never match).
bool CountryInList(std::string_view list, std::string_view country);
// How a secret setting (the external database's Password) is shown: "********" when it is set,
// empty when it is not. The secret itself is never printed.
const std::string& MaskedSecret(const std::string& secret);

// The report paper-size value for a Windows paper code: the code itself for 1-5, 8-10, 12 and
// 14-18, otherwise 0 (the report's default size).
int ReportPaperSize(int windowsPaperCode);
// The process-wide printer that every print path prepares and prints on.
QPrinter& CurrentPrinter();

}  // namespace tarvo
