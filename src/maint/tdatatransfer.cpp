/*
 * Runs the OK step of the local export and import dialogs. Each step trims the file field, derives
 * the file-set base with MakeImportBase and asks its questions through ShowMessage. It then sets
 * the request on the shared common module and calls the local module's Export or Import. Export
 * lists the earlier set with ExportSetFiles before the job and afterwards deletes the old files
 * the job did not write again. Import opens the log, makes a backup or asks to go without one,
 * runs the job, and then packs on success or restores the backup otherwise. Both return a
 * TTransferOutcome whose result starts at -2, so a stop before the job stays apart from the job's
 * own codes.
 */
#include "maint/tdatatransfer.h"

#include <QtGlobal>

#include <algorithm>
#include <system_error>

#include "maint/maintlines.h"
#include "maint/maintmessages.h"
#include "maint/tdatamodule1.h"
#include "common/appenv.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace tarvo::maint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExport = "tarvo::TDlgLocalExport";
constexpr const char* kImport = "tarvo::TDlgLocalImport";
constexpr const char* kNoFileName = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "Please specify file name.");
constexpr const char* kAlreadySaved = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "%s is already saved.\nOverwrite?");
constexpr const char* kDeleteFailed = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "Failed to delete %s.");
constexpr const char* kCreateFolder = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "%s does not exist.\nCreate?");
constexpr const char* kExportDone = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "Export to %s successfully completed.");
constexpr const char* kNotFound = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "The data to be exported was not found.");
constexpr const char* kExportFailed = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "Export to %s failed.");
constexpr const char* kExportCancelled = QT_TRANSLATE_NOOP("tarvo::TDlgLocalExport", "Export to %s cancelled.");
constexpr const char* kImportNoFileName = QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "Please specify file name.");
constexpr const char* kConditions =
    QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "The specified file is generated under the following conditions.");
constexpr const char* kMayBeLost =
    QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "Some data may be lost upon execution.\n Do you want to continue?");
constexpr const char* kImportDone =
    QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "Import from %s successfully completed.");
constexpr const char* kImportFailed = QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "Import from %s failed.");
constexpr const char* kImportCancelled = QT_TRANSLATE_NOOP("tarvo::TDlgLocalImport", "Import from %s cancelled.");

// The last part of the field as typed: "out/PARTS" gives "PARTS". The messages name this, not the
// derived base.
std::string FileNamePart(const std::string& field) { return fs::path(field).filename().string(); }

}  // namespace

std::vector<fs::path> ExportSetFiles(const fs::path& base, bool perLanguage) {
  std::vector<fs::path> files;
  const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
  const std::string stem = base.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool member = platform::WildcardMatch(stem + ".CND", name);
    if (perLanguage && platform::WildcardMatch(stem + "_*.CSV", name)) {
      // base_<language>.CSV: the language is one plain code without a further "_".
      const std::string lang = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
      // The language lies between the "_" after the stem and the four-character ".CSV". For stem
      // "PARTS" and "PARTS_en.CSV" (12 characters) it starts at 6 with length 12 - 5 - 5 = 2,
      // giving "en". "PARTS_en_US.CSV" gives "en_US" and is left out.
      member = member || (!lang.empty() && lang.find('_') == std::string::npos);
    }
    if (!perLanguage) member = member || platform::WildcardMatch(stem + ".CSV", name);
    // The name is kept as found on disk, so a later removal hits the real file whatever its case.
    if (member) files.push_back(base.parent_path() / name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

TTransferOutcome TDataLocalTransfer::Export(MaintTable table, const std::string& fileField, bool allData,
                                            const std::array<std::string, 16>& conditions) {
  TTransferOutcome out;
  out.result = -2;
  const std::string field(platform::Trim(fileField));
  if (field.empty()) {
    ShowMessage(MsgKind::Error, "", MaintText(kExport, kNoFileName));
    return out;
  }
  // Import derives the base with the same call, so both dialogs name the same set. out.base is set
  // now so the field shows it even when a later step stops.
  const fs::path base = MakeImportBase(field, !PerLanguage(table));
  out.base = base.string();
  // The earlier set is listed before the job runs, because the job may write files of the same
  // names. Answering No leaves every file as it was.
  const std::vector<fs::path> old = ExportSetFiles(base, PerLanguage(table));
  if (!old.empty() && ShowMessage(MsgKind::Question, "", MaintText(kExport, kAlreadySaved, {base.filename().string()}),
                                  MsgButtons::YesNo) != MsgResult::Yes)
    return out;
  std::error_code ec;
  const fs::path folder = base.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    if (ShowMessage(MsgKind::Question, "", MaintText(kExport, kCreateFolder, {folder.string()}), MsgButtons::YesNo) !=
        MsgResult::Yes)
      return out;
    if (!fs::create_directories(folder, ec) || ec) {
      ShowMessage(MsgKind::Error, "", MaintText(msg::kCommon, msg::kCreateFailed, {folder.string()}));
      return out;
    }
  }
  // local_.Export receives only the table, so the target, scope and conditions go on the shared
  // common module first. CancelRequested is cleared so that an earlier cancel does not stop this
  // run.
  common_.TargetFile = base;
  common_.AllData = allData;
  common_.CancelRequested = false;
  common_.Unattended = false;
  common_.Conditions = conditions;
  out.result = local_.Export(table);
  // Clearing also runs on 9, so an export that finds nothing still removes the old files that the
  // job does not list. A cancel or a failure keeps them.
  if (out.result == 1 || out.result == 9) {
    // The old files that this export did not write again go now.
    const auto& written = local_.LastFiles();
    for (const fs::path& f : old) {
      if (std::find(written.begin(), written.end(), f) != written.end()) continue;
      // remove returns false for a file that is already gone too; exists tells that case apart
      // from a real failure. The first real failure stops the clearing.
      if (!fs::remove(f, ec) && fs::exists(f)) {
        ShowMessage(MsgKind::Error, "", MaintText(kExport, kDeleteFailed, {f.string()}));
        break;
      }
    }
  }
  const std::string name = FileNamePart(field);
  switch (out.result) {
    case 1:
      ShowMessage(MsgKind::Info, "", MaintText(kExport, kExportDone, {name}));
      out.closeDialog = true;
      break;
    case 9:
      ShowMessage(MsgKind::Info, "", MaintText(kExport, kNotFound));
      break;
    case 0:
      ShowMessage(MsgKind::Info, "", MaintText(kExport, kExportCancelled, {name}));
      break;
    default:
      ShowMessage(MsgKind::Error, "", MaintText(kExport, kExportFailed, {name}));
  }
  return out;
}

TTransferOutcome TDataLocalTransfer::Import(MaintTable table, const std::string& fileField, bool replace, bool backup,
                                            const std::array<std::string, 16>& conditions) {
  TTransferOutcome out;
  out.result = -2;
  const std::string field(platform::Trim(fileField));
  if (field.empty()) {
    ShowMessage(MsgKind::Error, "", MaintText(kImport, kImportNoFileName));
    return out;
  }
  const fs::path base = MakeImportBase(field, !PerLanguage(table));
  out.base = base.string();
  if (FileSetMembers(base, PerLanguage(table)).empty()) {
    ShowMessage(MsgKind::Error, "", MaintText(msg::kCommon, msg::kNotExists, {base.filename().string()}));
    return out;
  }
  if (replace) {
    // ".CND" is appended to the whole base string, so a dot inside the base name stays, and the
    // file is then found without regard to case. When there is no .CND file, no question is asked.
    const fs::path cndName = base.string() + ".CND";
    if (const auto cnd =
            platform::FindNoCase(base.parent_path().empty() ? fs::path(".") : base.parent_path(), cndName.filename())) {
      std::string text = MaintText(kImport, kConditions);
      const platform::FileText raw = platform::ReadFileText(*cnd);
      // The text is decoded from the market's system code page. If that fails, the raw bytes are
      // shown as they are.
      const platform::ConvertResult utf8 =
          platform::TryToUtf8(raw.text, platform::SystemCodePage(common_.Env().SIMUKE));
      for (std::string_view line : TextLines(utf8.ok ? utf8.text : raw.text)) {
        if (platform::Trim(line).empty()) continue;
        // Each non-blank line shows as key = 'value': "MAKER=ABC" becomes "MAKER = 'ABC'". A line
        // without "=" shows whole, followed by = ''.
        const auto eq = line.find('=');
        text += "\n" + std::string(line.substr(0, eq)) + " = '" +
                (eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1))) + "'";
      }
      text += "\n" + MaintText(kImport, kMayBeLost);
      if (ShowMessage(MsgKind::Question, "", text, MsgButtons::YesNo) != MsgResult::Yes) return out;
    }
  }
  // At most three characters of the table code name the log: code "ABCD" gives "BTCEABC.log", and
  // a shorter code is used whole.
  const std::string code = std::string(MaintTableCode(table)).substr(0, 3);
  common_.Unattended = false;
  common_.LogFileName = common_.LogFolder.empty() ? fs::path() : common_.LogFolder / ("BTCE" + code + ".log");
  if (common_.PrepareLogFolder() < 0 || !common_.OpenLog()) return out;
  if (backup) {
    // A failed backup closes the log and the import does not run, so result stays -2.
    common_.BackupFolder = common_.BackupDir;
    if (local_.BackupTable(table) < 0) {
      common_.CloseLog();
      return out;
    }
  } else if (ShowMessage(MsgKind::Question, "", MaintText(msg::kLocal, msg::kBackupNotSpecifiedAsk),
                         MsgButtons::YesNo) != MsgResult::Yes) {
    common_.CloseLog();
    return out;
  }
  common_.TargetFile = base;
  common_.ReplaceMode = replace;
  common_.CancelRequested = false;
  common_.Conditions = conditions;
  out.result = local_.Import(table);
  // Success packs and logs. Otherwise a backed-up table is restored; if the restore fails, the log
  // closes and the outcome returns with the job's code, no message and reloadNeeded false.
  if (out.result == 1) {
    local_.PackAndLog(table);
  } else if (backup && local_.RestoreTable(table) < 0) {
    common_.CloseLog();
    return out;
  }
  common_.CloseLog();
  out.reloadNeeded = out.result == 1 || out.result == 0;
  const std::string name = FileNamePart(field);
  if (out.result == 1) {
    ShowMessage(MsgKind::Info, "", MaintText(kImport, kImportDone, {name}));
    out.closeDialog = true;
  } else if (out.result == 0) {
    ShowMessage(MsgKind::Info, "", MaintText(kImport, kImportCancelled, {name}));
  } else {
    ShowMessage(MsgKind::Error, "", MaintText(kImport, kImportFailed, {name}));
  }
  return out;
}

}  // namespace tarvo::maint
