/*
 * Builds the link program's send plan from one format. Open with arguments turns the single
 * argument into a format number. Open with a number then reads the format, its file rows and items
 * through TDataDMS, loads each needed link file from the save folder, parses it in the configured
 * code page, and gives the definition and records to a new TLinkPlanner. Any failure sets error_
 * to a translated message and returns before planner_ and no_ change, so a format opened earlier
 * stays usable.
 */
#include "dmsbridge/tdatadmslink.h"

#include <QtGlobal>

#include <fstream>
#include <sstream>

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/codepage.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr char kContext[] = "TDataDMSLink";

// A folder value with a drive letter ("C:\EPC") counts as not set.
fs::path Folder(const std::string& value) {
  // For example, "C:\EPC" gives an empty path; for SavePath, Open then reports the link files as
  // missing.
  if (value.size() >= 2 && value[1] == ':') return {};
  return value;
}

std::vector<TDmsItem> ItemsOfKind(const std::vector<TDmsItem>& items, const char* kind) {
  std::vector<TDmsItem> out;
  for (const TDmsItem& i : items)
    if (i.Kind == kind) out.push_back(i);
  return out;
}

}  // namespace

TDataDMSLink::TDataDMSLink(const TAppEnv& env)
    : TDataDMSLink(Folder(env.LocalPath), Folder(env.SavePath), env.SleepTime, platform::SystemCodePage(env.SIMUKE)) {}

// A negative sleep time becomes 0.
TDataDMSLink::TDataDMSLink(fs::path localPath, fs::path saveFolder, int sleepSeconds, std::string codePage)
    : localPath_(std::move(localPath)),
      saveFolder_(std::move(saveFolder)),
      sleepSeconds_(sleepSeconds < 0 ? 0 : sleepSeconds),
      codePage_(std::move(codePage)) {}

TDataDMSLink::~TDataDMSLink() = default;

bool TDataDMSLink::Fail(const char* source, std::string_view arg) {
  error_ = TranslatedText(kContext, source, arg);
  return false;
}

std::optional<int> TDataDMSLink::FormatNumberOf(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::optional<std::int32_t> n = ParseInt32(arguments[0]);
  // Only 1 to 32767 are accepted; "0", "40000" and lists of two arguments give nullopt.
  if (!n || *n < 1 || *n > 32767) return std::nullopt;
  return *n;
}

bool TDataDMSLink::Open(const std::vector<std::string>& arguments) {
  const std::optional<int> no = FormatNumberOf(arguments);
  if (!no) return Fail(QT_TRANSLATE_NOOP("TDataDMSLink", "Invalid startup parameter"));
  return Open(*no);
}

bool TDataDMSLink::Open(int no) {
  TDataDMS dms(localPath_);
  if (!dms.IsOpen()) {
    error_ = dms.LastError();
    return false;
  }
  const std::optional<TDmsFormat> format = dms.Format(no);
  // A number of no format, or of a File Interface format, is no start of the link program.
  const std::optional<TLinkType> type = format ? LinkTypeOf(format->Type) : std::nullopt;
  if (!type) return Fail(QT_TRANSLATE_NOOP("TDataDMSLink", "Invalid startup parameter"));
  const std::vector<TDmsFile> files = dms.Files(no);
  const std::vector<TDmsItem> items = dms.Items(no);

  TLinkDefinition def;
  def.Type = *type;
  // This is a string comparison: types from "A" up set menu pricing, while "9" and below do not.
  def.MenuPricing = format->Type >= "A";
  def.Name = format->Name;
  def.LinesPerSend = format->LinesPerSend;
  def.SleepSeconds = sleepSeconds_;
  def.CodePage = codePage_;
  def.Header = ItemsOfKind(items, "H");
  def.Body = ItemsOfKind(items, "B");
  def.Trailer = ItemsOfKind(items, "T");
  def.Parameter = ItemsOfKind(items, "P");

  TLinkRecords records;
  std::string loaded;  // each file once
  for (const TDmsFile& f : files) {
    if (f.Kind.size() != 1) continue;
    const char kind = f.Kind[0];
    // Only the first body row supplies the window and class name; program rows do likewise with
    // the first 'P' row.
    if (kind == 'B' && def.Window.empty()) {
      def.Window = f.Path;
      def.ClassName = f.ClassName;
    }
    if (kind == 'P' && def.Program.empty()) def.Program = f.Path;
    const std::string name = LinkFileName(kind);
    // Kinds without a link file are skipped, and each kind's file loads once; `loaded` collects
    // kinds already seen, for example "HB" after a header and a body row.
    if (name.empty() || loaded.find(kind) != std::string::npos) continue;
    loaded += kind;
    // An unset save folder counts as a missing file.
    const fs::path path = saveFolder_.empty() ? fs::path() : saveFolder_ / name;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
      return Fail(QT_TRANSLATE_NOOP("TDataDMSLink", "Linkage file does not exist"));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Reaching the end of the file is normal; any other read failure is reported as a missing
    // file.
    if (!in && !in.eof()) return Fail(QT_TRANSLATE_NOOP("TDataDMSLink", "Linkage file does not exist"));
    // Only kinds that LinkFileName names get here, so any kind other than H, B or T is the
    // parameter file.
    std::vector<TLinkRecord>& list = kind == 'H'   ? records.Header
                                     : kind == 'B' ? records.Body
                                     : kind == 'T' ? records.Trailer
                                                   : records.Parameter;
    std::string why;
    // The parser's own reason is dropped; the message names the file's path instead.
    if (!ParseLinkFile(bytes.str(), codePage_, list, &why))
      return Fail(QT_TRANSLATE_NOOP("TDataDMSLink", "The linkage file %s is not text of the system code page"),
                  path.string());
  }
  // The program of a program-start format is an argument vector's program: surrounding blanks
  // are no part of it.
  const auto trim = [](std::string s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    // For example, "  dms.exe\t" becomes "dms.exe", and an all-blank value becomes empty.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  def.Program = trim(def.Program);
  def.Window = trim(def.Window);
  def.ClassName = trim(def.ClassName);

  // The planner is replaced only after every file has loaded.
  planner_ = std::make_unique<TLinkPlanner>(std::move(def), std::move(records));
  no_ = no;
  error_.clear();
  return true;
}

}  // namespace tarvo
