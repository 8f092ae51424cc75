// The maintenance tool's common module: its own settings file "CATMAINT.INI", the database mode
// decided once at start, the start arguments, the menu layout, the rights file, the log and the
// job state that the import and export operations read.
#pragma once

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"

namespace tarvo {
class TAppEnv;
}

namespace tarvo::maint {

// ---- "CATMAINT.INI" -------------------------------------------------------------------------

enum class DbMode { Local, Central };
// "REMOTE" in any case is the central mode, every other value the local mode.
DbMode DbModeOf(std::string_view value);

struct MaintSettings {
  std::string Db = "LOCAL";  // "SETUP"/"DB"
  std::string ImportPath;    // "COMMON"/"IMPORT_PATH"
  std::string ExportPath;    // "COMMON"/"EXPORT_PATH"
  char Separator = ',';      // "COMMON"/"SEPARATOR": the first character, "," when empty
  std::string Scm = "ERROR", Dsn = "ERROR", Uid = "ERROR", Pwd = "ERROR";  // "REMOTE"

  // Reads the file; a missing file or key gives the defaults. The program never writes it.
  static MaintSettings Load(const std::filesystem::path& file);
};
// "CATMAINT.INI" in the Windows folder.
std::filesystem::path MaintSettingsFile();

// ---- start arguments ------------------------------------------------------------------------

enum class StartMode { Menu, Setup, UnattendedDealer, UnattendedDistributor, Invalid };
// Only the first argument counts, compared without regard to case: none the menu, "-D" the set-up
// screen, "-A" / "-B" the unattended import as dealer ("A") / distributor ("D"); anything else,
// and every one of them in central mode (the local module does not exist there), is invalid.
StartMode ParseStartArguments(const std::vector<std::string>& args, DbMode mode);
// The group an unattended start imports as: "A" or "D"; empty for the other modes.
std::string UnattendedGroup(StartMode mode);

// ---- the menu -------------------------------------------------------------------------------

enum class MenuButton {
  Conversion,       // "Part # Conversion"       rights position 3
  ServiceBulletin,  // "Service Bulletin"        5
  PartsBulletin,    // "Parts Bulletin"          7
  Memo,             // "Memo Information"        9
  LicencePlate,     // "License Plate #"         11
  PriceMaster,      // "Price Master File"       13
  Customer,         // "Client Information"      15
  Supersession,     // "Supersession"            17
  LayoutSettings,   // "Layout settings"         19
  UserAdmin,        // "Vantra Setup"
  Help,
  Close,
};
inline constexpr int kMenuButtonCount = 12;
// The button's caption as written (marked for translation in the context "TFormMenu").
const char* MenuButtonCaption(MenuButton button);
// Its object name in the menu window ("Button1" ... "Button12", as the screen definition names them).
const char* MenuButtonName(MenuButton button);

// Whether the button leads somewhere yet: the layout program, Help and Close. The maintenance
// screens come later; their buttons stay hidden until then.
bool MenuButtonOffered(MenuButton button);

inline constexpr char kRightsFileName[] = "USUFRUCT.EPF";
inline constexpr char kDefaultRights[] = "uX0X0X0X0X0X0X0X0X0";
inline constexpr int kMenuButtonHeight = 25;

struct MenuPlacement {
  MenuButton button;
  int top;
  bool operator==(const MenuPlacement&) const = default;
};
struct MenuLayout {
  std::vector<MenuPlacement> buttons;  // the visible buttons, top to bottom
  int windowHeight = 0;
  bool notAuthorized = false;  // the rights file is missing: "Not authorized to access database." after the layout
};
// The first line of the rights file in localPath; nullopt when there is none.
std::optional<std::string> ReadRightsLine(const std::filesystem::path& localPath);
// The menu for the mode, the destination (SIMUKE) and the rights: the central layout, the rights
// layout (local, not "TJB"), or the home-market layout (local "TJB": the rights are not read).
// `offered` says whether a button's screen exists; a button it refuses is hidden too (Help and Close
// always show). Buttons are stacked from 12 pixels, 7 apart, "Close" 20 below "Help", the height
// the bottom of "Close" plus 37.
MenuLayout LayoutMenu(DbMode mode, std::string_view destination,
                      const std::function<std::optional<std::string>()>& readRights,
                      const std::function<bool(MenuButton)>& offered = {});

// The layout program: "linkfmt" in the folder BIN of InstallPath, else in besideFolder (the running
// program's folder); nullopt when neither holds it.
std::optional<std::filesystem::path> LayoutProgram(const TAppEnv& env, const std::filesystem::path& besideFolder);

// ---- the local data set-up -------------------------------------------------------------------

// One row of the set-up screen: its caption (context "tarvo::TFormSetup"), the table it imports,
// the "Local" setting that keeps its last file, and whether its base name keeps the "_" suffix.
struct SetupRow {
  const char* caption;
  const char* table;
  std::string TAppEnv::*setting;
  bool keepSuffix;
};
// The seven rows in screen and processing order.
const std::vector<SetupRow>& SetupRows();

// ---- the log --------------------------------------------------------------------------------

// The date and time of a log line: the short date and the time of the user's locale.
std::string LogTime();
// "[" LogTime() "]": the stamp that starts the lines the module writes itself.
std::string LogStamp();

// ---- the common module ----------------------------------------------------------------------

class TDataModule1 {
public:
  // Takes the values from the settings (the process keeps env alive) and "CATMAINT.INI".
  TDataModule1(TAppEnv& env, MaintSettings settings);
  ~TDataModule1();
  TDataModule1(const TDataModule1&) = delete;
  TDataModule1& operator=(const TDataModule1&) = delete;

  TAppEnv& Env() const { return env_; }
  const MaintSettings& Settings() const { return settings_; }

  // The texts of what is missing at start ("Failed to obtain country." ...), in order; the
  // program shows each, and an unattended run ends with exit 1 when there is any.
  const std::vector<const char*>& StartErrors() const { return startErrors_; }

  DbMode Mode() const { return mode_; }
  std::string ImportFolder, ExportFolder;
  std::string Country, Language, Destination;
  std::string CurrentGroup;  // local: the setting Group ("M", "D", "A"); central: "TARVO"
  std::string BackupFlag, BackupDir;
  std::filesystem::path LogFolder;  // LocalPath/LOG

  // ---- the job state
  bool Unattended = false;
  // A user watches the unattended-style run (the set-up screen): the per-line question is shown.
  bool UserPresent = false;
  std::atomic<bool> CancelRequested = false;
  bool AllData = false;
  bool ReplaceMode = false;
  std::filesystem::path LogFileName;
  std::array<std::string, 16> Conditions;  // slot n is Conditions[n - 1]
  std::filesystem::path BackupFolder;
  std::filesystem::path TargetFile;
  // Called before each row of an export or import, so that a screen's Cancel is seen; may be empty.
  std::function<void()> Pump;

  void ClearConditions();
  std::string& Condition(int slot) { return Conditions.at(slot - 1); }
  const std::string& Condition(int slot) const { return Conditions.at(slot - 1); }
  // The display name of an owner group ("TC", "Distributor", "Dealer"); the code itself otherwise.
  std::string AuthorityName(std::string_view group) const;

  // -1 failed, 0 the folder of LogFileName exists, 1 created. The message goes to the prompter,
  // in unattended mode to the error output (the log is not open yet).
  int PrepareLogFolder();
  // Creates LogFileName anew and keeps it open. false (with the reason) when it cannot.
  bool OpenLog(std::string* error = nullptr);
  void CloseLog();
  bool LogOpen() const { return log_ != nullptr; }
  // Writes one line (CR LF, UTF-8) to the open log; nothing when none is open.
  void LogLine(std::string_view line);
  // The stamp and " ERROR:" followed by the text.
  void LogError(std::string_view text);
  // An error: to the log in unattended mode, else to the prompter.
  void ReportError(std::string_view text);
  // A question: in unattended mode (without UserPresent) it is answered `unattendedAnswer` and never shown.
  MsgResult Ask(std::string_view text, MsgButtons buttons, MsgResult unattendedAnswer);
  // Lets a screen's events run (Pump) and says whether Cancel was pressed.
  bool Cancelled();

private:
  TAppEnv& env_;
  MaintSettings settings_;
  DbMode mode_;
  std::vector<const char*> startErrors_;
  std::FILE* log_ = nullptr;
};

}  // namespace tarvo::maint
