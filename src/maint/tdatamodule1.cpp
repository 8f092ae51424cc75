/*
 * Implements the common maintenance module and the free helpers around it: reading "CATMAINT.INI",
 * parsing the start arguments, laying out the menu from the rights line, the set-up rows, and the
 * log. The TDataModule1 constructor copies its values from TAppEnv and the settings and records
 * each missing country, language or destination as a start error. LogFileName has to be set before
 * PrepareLogFolder and OpenLog, and LogLine writes nothing until OpenLog has succeeded.
 * ReportError and Ask send their text to the log, the prompter or a fixed answer according to
 * Unattended and UserPresent, and Cancelled runs Pump before it reads the atomic flag.
 */
#include "maint/tdatamodule1.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <utility>

#include "common/appenv.h"
#include "maint/maintmessages.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tarvo::maint {

// Translates the source, then puts each argument into the next "%s" or "%d" found after the
// previous insertion. Searching resumes behind the inserted text, so an argument that itself holds
// "%s" is never substituted into. A lone "%" or "%x" is stepped over. Arguments beyond the
// placeholders are dropped, and placeholders beyond the arguments stay as written. Example: "%d of
// %s" with {"3", "a.csv"} gives "3 of a.csv".
std::string MaintText(const char* context, const char* source, std::initializer_list<std::string_view> args) {
  std::string text = QCoreApplication::translate(context, source).toStdString();
  std::size_t from = 0;
  for (std::string_view arg : args) {
    std::size_t at = from;
    while ((at = text.find('%', at)) != std::string::npos) {
      if (at + 1 < text.size() && (text[at + 1] == 's' || text[at + 1] == 'd')) break;
      ++at;
    }
    if (at == std::string::npos) break;
    // Replaces exactly the two characters "%s" or "%d" with the whole argument.
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}

DbMode DbModeOf(std::string_view value) {
  // The value is trimmed before it is compared, so " remote " also selects central mode.
  return platform::UpperAscii(platform::Trim(value)) == "REMOTE" ? DbMode::Central : DbMode::Local;
}

MaintSettings MaintSettings::Load(const std::filesystem::path& file) {
  MaintSettings s;
  s.Db = platform::GetProfileString(file, "SETUP", "DB", "LOCAL");
  s.ImportPath = platform::GetProfileString(file, "COMMON", "IMPORT_PATH", "");
  s.ExportPath = platform::GetProfileString(file, "COMMON", "EXPORT_PATH", "");
  const std::string sep = platform::GetProfileString(file, "COMMON", "SEPARATOR", "");
  // Only the first character is taken, and a space, a control character or a double quote keeps
  // the default ','. Example: ";x" gives ';'.
  if (!sep.empty() && static_cast<unsigned char>(sep[0]) > 32 && sep[0] != '"') s.Separator = sep[0];
  s.Scm = platform::GetProfileString(file, "REMOTE", "SCM", "ERROR");
  s.Dsn = platform::GetProfileString(file, "REMOTE", "DSN", "ERROR");
  s.Uid = platform::GetProfileString(file, "REMOTE", "UID", "ERROR");
  s.Pwd = platform::GetProfileString(file, "REMOTE", "PWD", "ERROR");
  return s;
}

std::filesystem::path MaintSettingsFile() { return platform::ProfileFile("CATMAINT.INI"); }

StartMode ParseStartArguments(const std::vector<std::string>& args, DbMode mode) {
  if (args.empty()) return StartMode::Menu;
  const std::string a = platform::UpperAscii(args.front());
  // The empty check comes first, so no arguments gives the menu in both modes, while any argument
  // in central mode is invalid.
  if (mode == DbMode::Central) return StartMode::Invalid;
  if (a == "-D") return StartMode::Setup;
  if (a == "-A") return StartMode::UnattendedDealer;
  if (a == "-B") return StartMode::UnattendedDistributor;
  return StartMode::Invalid;
}

std::string UnattendedGroup(StartMode mode) {
  if (mode == StartMode::UnattendedDealer) return "A";
  if (mode == StartMode::UnattendedDistributor) return "D";
  return {};
}

namespace {

struct ButtonInfo {
  const char* caption;
  const char* name;
};
// Indexed by the MenuButton value, so the entries must keep the enum's order. The object names do
// not follow the rows; "Client Information" is "Button9".
constexpr ButtonInfo kButtons[kMenuButtonCount] = {
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Part # Conversion"), "Button1"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Service Bulletin"), "Button2"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Parts Bulletin"), "Button3"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Memo Information"), "Button4"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "License Plate #"), "Button5"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Price Master File"), "Button6"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Client Information"), "Button9"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Supersession"), "Button10"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Layout settings"), "Button11"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Vantra Setup"), "Button7"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Help"), "Button12"},
    {QT_TRANSLATE_NOOP("tarvo::TFormMenu", "Close"), "Button8"},
};

// The buttons the rights switch, in the order of their positions 3, 5, ... 19.
constexpr MenuButton kRightsButtons[] = {
    MenuButton::Conversion, MenuButton::ServiceBulletin, MenuButton::PartsBulletin,
    MenuButton::Memo,       MenuButton::LicencePlate,    MenuButton::PriceMaster,
    MenuButton::Customer,   MenuButton::Supersession,    MenuButton::LayoutSettings};

}  // namespace

const char* MenuButtonCaption(MenuButton button) { return kButtons[static_cast<int>(button)].caption; }
const char* MenuButtonName(MenuButton button) { return kButtons[static_cast<int>(button)].name; }

// Only these three buttons are offered; every other one is hidden by LayoutMenu when this is
// passed as `offered`.
bool MenuButtonOffered(MenuButton button) {
  return button == MenuButton::LayoutSettings || button == MenuButton::Help || button == MenuButton::Close;
}

std::optional<std::filesystem::path> LayoutProgram(const TAppEnv& env, const std::filesystem::path& besideFolder) {
  const char* name = ProgramFileName(AppProgram::LinkFmt);
  // The BIN folder of InstallPath wins over besideFolder. The name is matched without regard to
  // case, and a directory with that name is passed over.
  if (!env.InstallPath.empty())
    if (auto p = platform::FindNoCase(std::filesystem::path(env.InstallPath) / "BIN", name);
        p && platform::IsRegularFile(*p))
      return p;
  if (!besideFolder.empty())
    if (auto p = platform::FindNoCase(besideFolder, name); p && platform::IsRegularFile(*p)) return p;
  return std::nullopt;
}

const std::vector<SetupRow>& SetupRows() {
  // Built once, on the first call, and shared by every caller afterwards.
  static const std::vector<SetupRow> rows = {
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Supersession"), "BTCEHIS", &TAppEnv::SupersessionPath, true},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Local Parts"), "BTCEPCR", &TAppEnv::LocalPartsPath, false},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Price"), "BTCEPPC", &TAppEnv::PricePath, true},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Bulletin"), "BTCEBRT", &TAppEnv::BulletinPath, false},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Memo"), "BTCEMEM", &TAppEnv::MemoPath, false},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "License Plate"), "BTCENLI", &TAppEnv::LicencePlatePath, true},
      {QT_TRANSLATE_NOOP("tarvo::TFormSetup", "Customer name"), "BTCECST", &TAppEnv::CustomerNamePath, true},
  };
  return rows;
}

std::optional<std::string> ReadRightsLine(const std::filesystem::path& localPath) {
  if (localPath.empty()) return std::nullopt;
  const std::filesystem::path file = localPath / kRightsFileName;
  if (!platform::IsRegularFile(file)) return std::nullopt;
  const platform::FileText text = platform::ReadFileText(file);
  if (!text.opened || !text.error.empty()) return std::nullopt;
  std::string_view all = text.text;
  // Without a line break, find_first_of gives npos and the whole text is taken. An empty file
  // gives an empty line rather than nullopt, so no rights button shows and notAuthorized stays
  // false.
  const std::size_t end = all.find_first_of("\r\n");
  return std::string(all.substr(0, end));
}

MenuLayout LayoutMenu(DbMode mode, std::string_view destination,
                      const std::function<std::optional<std::string>()>& readRights,
                      const std::function<bool(MenuButton)>& offered) {
  std::vector<MenuButton> shown;
  MenuLayout layout;
  if (mode == DbMode::Central) {
    shown = {MenuButton::Conversion, MenuButton::ServiceBulletin, MenuButton::PartsBulletin,
             MenuButton::Memo,       MenuButton::PriceMaster,     MenuButton::UserAdmin};
  } else if (destination != "TJB") {
    // An empty readRights counts as a missing rights file.
    std::optional<std::string> rights = readRights ? readRights() : std::nullopt;
    if (!rights) {
      layout.notAuthorized = true;
      // The default has '0' at every position checked below, so it shows no rights button.
      rights = kDefaultRights;
    }
    for (std::size_t i = 0; i < std::size(kRightsButtons); ++i) {
      // Example: i = 0 checks position 3 (index 2), i = 8 checks position 19 (index 18); a line
      // shorter than 19 characters hides the buttons past its end.
      const std::size_t position = 3 + 2 * i;  // counted from 1
      if (rights->size() >= position && (*rights)[position - 1] == '9') shown.push_back(kRightsButtons[i]);
    }
  } else {
    shown = {MenuButton::Memo};
  }
  // Example with two shown buttons: tops 12 and 44, Help at 76, Close at 121, window height 121 +
  // 25 + 37 = 183.
  int top = 12;
  for (MenuButton b : shown) {
    if (offered && !offered(b)) continue;
    layout.buttons.push_back({b, top});
    top += kMenuButtonHeight + 7;
  }
  // Help and Close are added after the `offered` filter, so they always show.
  layout.buttons.push_back({MenuButton::Help, top});
  top += kMenuButtonHeight + 20;
  layout.buttons.push_back({MenuButton::Close, top});
  layout.windowHeight = top + kMenuButtonHeight + 37;
  return layout;
}

std::string LogTime() {
  const QDateTime now = QDateTime::currentDateTime();
  // The date follows the system locale's short format; the time is always 24-hour.
  return QLocale::system().toString(now.date(), QLocale::ShortFormat).toStdString() + " " +
         now.time().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

std::string LogStamp() { return "[" + LogTime() + "]"; }

TDataModule1::TDataModule1(TAppEnv& env, MaintSettings settings)
    : env_(env), settings_(std::move(settings)), mode_(DbModeOf(settings_.Db)) {
  ImportFolder = settings_.ImportPath;
  ExportFolder = settings_.ExportPath;
  Country = env_.Country;
  Language = env_.Language1;
  Destination = env_.SIMUKE;
  // Every value that does not depend on a missing one is still taken.
  if (Country.empty()) startErrors_.push_back(msg::kNoCountry);
  if (Language.empty()) startErrors_.push_back(msg::kNoLanguage);
  if (Destination.empty()) startErrors_.push_back(msg::kNoDestination);
  CurrentGroup = mode_ == DbMode::Central ? "TARVO" : env_.Group;
  BackupFlag = env_.BkupFlg;
  BackupDir = env_.BkupDir;
  // LogFolder stays empty when LocalPath is empty.
  if (!env_.LocalPath.empty()) LogFolder = std::filesystem::path(env_.LocalPath) / "LOG";
}

TDataModule1::~TDataModule1() { CloseLog(); }

void TDataModule1::ClearConditions() {
  for (std::string& c : Conditions) c.clear();
}

std::string TDataModule1::AuthorityName(std::string_view group) const {
  if (group == "M") return MaintText(msg::kCommon, msg::kMaker);
  if (group == "D") return MaintText(msg::kCommon, msg::kDistributor);
  if (group == "A") return MaintText(msg::kCommon, msg::kDealer);
  return std::string(group);
}

int TDataModule1::PrepareLogFolder() {
  if (LogFileName.empty()) return -1;
  const std::filesystem::path folder = LogFileName.parent_path();
  // A bare file name has an empty parent, so it is refused here.
  if (folder.empty() || folder == LogFileName) return -1;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return 0;
  // create_directories gives false when nothing was made; ec is checked as well so that a reported
  // error is not taken for success.
  if (std::filesystem::create_directories(folder, ec) && !ec) return 1;
  const std::string text = MaintText(msg::kCommon, msg::kCreateFailed, {folder.string()});
  // In unattended mode the log is not open yet, so the message goes to the error output.
  if (Unattended)
    std::cerr << "catmaint: " << text << '\n';
  else
    ShowMessage(MsgKind::Error, "", text);
  return -1;
}

bool TDataModule1::OpenLog(std::string* error) {
  // Closes an earlier log first so that its handle is not lost; "wb" empties an existing file, and
  // binary mode writes CR LF unchanged.
  CloseLog();
  log_ = std::fopen(LogFileName.c_str(), "wb");
  // errno is read straight after fopen, before another call can change it.
  if (!log_ && error) *error = std::string(std::strerror(errno));
  return log_ != nullptr;
}

void TDataModule1::CloseLog() {
  if (log_) std::fclose(log_);
  log_ = nullptr;
}

void TDataModule1::LogLine(std::string_view line) {
  if (!log_) return;
  std::fwrite(line.data(), 1, line.size(), log_);
  std::fwrite("\r\n", 1, 2, log_);
  // Flushed after every line, so the lines written so far are on disk even when the run ends
  // abruptly.
  std::fflush(log_);
}

void TDataModule1::LogError(std::string_view text) { LogLine(LogStamp() + " ERROR:" + std::string(text)); }

void TDataModule1::ReportError(std::string_view text) {
  if (Unattended)
    LogError(text);
  else
    ShowMessage(MsgKind::Error, "", std::string(text));
}

MsgResult TDataModule1::Ask(std::string_view text, MsgButtons buttons, MsgResult unattendedAnswer) {
  // With UserPresent set, an unattended-style run still shows the question.
  if (Unattended && !UserPresent) return unattendedAnswer;
  return ShowMessage(MsgKind::Question, "", std::string(text), buttons);
}

bool TDataModule1::Cancelled() {
  // Pump runs first, so that a pending Cancel click is processed before the flag is read.
  if (Pump) Pump();
  return CancelRequested.load();
}

}  // namespace tarvo::maint
