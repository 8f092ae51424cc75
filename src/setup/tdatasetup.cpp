/*
 * Carries out the data side of the set-up program. A first installation fills the catalogue
 * entries from the CDs found in the drives or the chosen folder, and copies the list files into
 * the installation folder. ShowSettings maps the shared settings object env_ onto a TSetupForm.
 * SaveSetup checks that form in order, creates folders, collects the catalogue rows and asks about
 * old copies, then stores the values into env_ and writes the file. After the write it moves the
 * local folder (undone if the write fails), creates local tables and finally removes the agreed
 * old copies. A dry run stops before env_ is touched. InitInstallation, CreateLocalTables and
 * CopyOrRenameFolder are shared with other callers.
 */
#include "setup/tdatasetup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include <QCoreApplication>

#include "common/localdata.h"
#include "common/messages.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "setup/setupmessages.h"
#include "viewer/datasetup/tdatacdimport.h"

namespace tarvo {

namespace fs = std::filesystem;
using namespace setupmsg;

namespace {

// Compared with env_.SIMUKE by HomeMarket; that market skips the bulletin and extended-function
// checks and keeps their stored values on save.
constexpr std::string_view kHomeMarket = "TJB";
// Copied by TakeLists from the first CD's "HDDATA" only into an installation folder that lacks
// them.
constexpr const char* kLists[] = {"BTCEALA.DAT", "BTCEDST.DAT"};
// Row identifiers ShowSettings gives by index when the settings hold no catalogue entries at all.
constexpr const char* kDefaultCds[] = {"A1", "A2", "A3", "A4", "A5", "B1", "B2", "B3", "B4", "B5"};

// ShowSettings shows a stored PaperSize that is not among these codes as -1, meaning none chosen.
constexpr TPaperSize kPaperSizes[] = {{8, "A3"},           {9, "A4"},     {10, "A4 Small"},   {12, "B4"},
                                      {14, "Folio"},       {4, "Ledger"}, {5, "Legal"},       {1, "Letter"},
                                      {2, "Letter Small"}, {18, "Note"},  {16, "10x14 inch"}, {17, "11x17 inch"},
                                      {15, "Quarto"},      {3, "Tabloid"}};

// The message shown, and its text for the result.
std::string Say(MsgKind kind, const char* source, std::string_view arg = {}) {
  // Returning the shown text lets a caller display a message and keep it as the failure in one
  // call.
  std::string text = TranslatedText(kContext, source, arg);
  ShowMessage(kind, "", text);
  return text;
}

std::string PleaseInput(const char* caption) {
  // The caption is translated on its own and then put into the translated "Please input %s.",
  // giving for example "Please input Local Data File Location.".
  return Say(MsgKind::Warning, kPleaseInput, TranslatedText(kContext, caption));
}

// The text with its first "%s" replaced by a and the next by b.
std::string TwoArgs(const char* source, std::string_view a, std::string_view b) {
  // Replaces both placeholders by hand, because TranslatedText takes a single argument.
  std::string text = QCoreApplication::translate(kContext, source).toStdString();
  std::size_t at = text.find("%s");
  if (at != std::string::npos) {
    text.replace(at, 2, a);
    // The search resumes after the inserted a, so a "%s" inside a is never replaced by b. Example:
    // "%s directory changed.\nOK to delete %s?" with a "A1" and b "/data/A1" gives "A1 directory
    // changed.\nOK to delete /data/A1?".
    at = text.find("%s", at + a.size());
    if (at != std::string::npos) text.replace(at, 2, b);
  }
  return text;
}

// Makes paths comparable: absolute where possible (the path as given if that fails), "." and ".."
// removed lexically.
fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  if (ec) a = p;
  a = a.lexically_normal();
  // A trailing separator leaves an empty filename, so "/data/a/" becomes "/data/a". A bare root
  // has no relative path and is kept.
  if (a.has_relative_path() && a.filename().empty()) a = a.parent_path();
  return a;
}

// Whether inner is outer or a folder below it.
bool Within(const fs::path& inner, const fs::path& outer) {
  // Compares component by component, so "/data/ab" is not within "/data/a", which a plain
  // string-prefix test would accept.
  const fs::path i = Normal(inner), o = Normal(outer);
  auto ii = i.begin();
  for (auto oi = o.begin(); oi != o.end(); ++oi, ++ii)
    if (ii == i.end() || *ii != *oi) return false;
  return true;
}

// Equal only after Normal; path comparison does no case folding.
bool SamePath(const fs::path& a, const fs::path& b) { return Normal(a) == Normal(b); }

std::string Trimmed(std::string_view s) { return std::string(platform::Trim(s)); }

// The catalogue CDs (not the supersession CD) in the folders, as identifiers.
std::vector<std::string> CdIdsIn(const std::vector<fs::path>& roots, bool withSide) {
  // The set drops duplicate identifiers and sorts them, which gives the identifier order of the
  // new DataPaths entries.
  std::set<std::string> ids;
  for (const fs::path& root : roots) {
    const TCdVersionRead read = ReadCdVersion(root);
    // Roots without a readable version are skipped, and so is kind "H".
    if (!read.valid() || read.version.kind == "H") continue;
    // With both sides the side letter leads, for example "R" + "A" + "2" gives "RA2"; otherwise it
    // is "A2".
    ids.insert((withSide ? read.version.side : std::string()) + read.version.kind + read.version.number);
  }
  std::vector<std::string> out(ids.begin(), ids.end());
  // Capped so the entries fit the form's Rows; the identifiers dropped are the last in sorted
  // order.
  if (out.size() > std::size_t(TAppEnv::MaxDataPaths)) out.resize(TAppEnv::MaxDataPaths);
  return out;
}

std::vector<fs::path> SubFolders(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // An error ends the listing quietly and gives the folders read so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) out.push_back(it->path());
  // Sorted so the result does not depend on the directory's own order.
  std::sort(out.begin(), out.end());
  return out;
}

// The "HDDATA" folder of the first catalogue CD among the roots that has one.
std::optional<fs::path> FirstLocalData(const std::vector<fs::path>& roots) {
  // Roots are tried in order, and "HDDATA" is matched in any case; the first that is a directory
  // wins.
  for (const fs::path& root : roots)
    if (const auto hd = platform::FindNoCase(root, "HDDATA"); hd && fs::is_directory(*hd)) return hd;
  return std::nullopt;
}

// Copies the list files into installPath when they are not there yet.
void TakeLists(const std::string& installPath, const std::vector<fs::path>& roots) {
  // Without an installation folder there is nowhere to copy to.
  if (installPath.empty()) return;
  const auto hd = FirstLocalData(roots);
  if (!hd) return;
  for (const char* name : kLists) {
    // A list already present, in any letter case, is never overwritten.
    if (platform::FindNoCase(installPath, name)) continue;
    if (const auto from = platform::FindNoCase(*hd, name)) {
      std::error_code ec;
      // The folder is created only when a file is actually copied; the copy's result is not
      // checked.
      fs::create_directories(installPath, ec);
      platform::CopyFileOverwrite(*from, fs::path(installPath) / name);
    }
  }
}

// True when the database cannot be opened, when it has no BTCECAT, or when BTCECAT has no rows;
// SaveSetup then makes the local tables.
bool RegisterEmpty(const fs::path& localPath) {
  try {
    db::Database local("LocalDB", db::Access::ReadOnly);
    if (!local.setPath(localPath) || !local.tableExists(db::tbl::BTCECAT)) return true;
    return local.table(db::tbl::BTCECAT).count() == 0;
  } catch (const std::exception&) {
    return true;
  }
}

// Files below a folder with their sizes, by relative path (symbolic links as links).
std::map<std::string, std::uintmax_t> TreeFiles(const fs::path& root, std::string& error) {
  // Keyed by generic relative path so two trees compare regardless of separator. symlink_status
  // keeps links from being followed or counted as files. The first error stops the walk and is
  // reported in error.
  std::map<std::string, std::uintmax_t> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_regular_file(st)) files[fs::relative(it->path(), root).generic_string()] = it->file_size(ec);
    if (ec) break;
  }
  if (ec) error = root.string() + ": " + ec.message();
  return files;
}

}  // namespace

// A span over the static table, so it stays valid for the whole program.
std::span<const TPaperSize> PaperSizes() { return kPaperSizes; }

// setting_ is built on the same env_, so the viewer's rules read and store into the same settings
// object.
TDataSetup::TDataSetup(TAppEnv& env, TSetupOptions options) : env_(env), setting_(env), options_(std::move(options)) {}

bool TDataSetup::LoadLists() { return setting_.LoadLists(); }
const TSettingLists& TDataSetup::Lists() const { return setting_.Lists(); }
bool TDataSetup::HomeMarket() const { return env_.SIMUKE == kHomeMarket; }

// A folder counts as a CD drive when it is one of the listed CD drive folders, or when it is the
// mount point of an optical mount; a subfolder on a CD does not count.
bool TDataSetup::IsCdDrive(const fs::path& folder) const {
  for (const fs::path& drive : platform::CdDriveFolders(options_.mounts))
    if (SamePath(drive, folder)) return true;
  const auto mount = platform::MountOf(folder, options_.mounts);
  return mount && mount->kind == platform::DriveKind::Optical && SamePath(mount->mountPoint, folder);
}

bool TDataSetup::FirstInstallation(TInstallKind kind, const std::string& typed) {
  // Trimmed and without a trailing delimiter, so "/srv/epc/" and "/srv/epc" act alike.
  const std::string folder = WithoutTrailingDelimiter(Trimmed(typed));
  if (folder.empty()) {
    Say(MsgKind::Warning, kDataFolderLabel);
    return false;
  }
  // Called with an empty market, so SIMUKE is not written here.
  if (env_.InstallPath.empty() && !options_.installFolder.empty()) {
    std::string error;
    if (!InitInstallation(env_, options_.installFolder, {}, error, options_.mounts)) {
      ShowMessage(MsgKind::Error, "", error);
      return false;
    }
  }
  const bool server = kind == TInstallKind::Server;
  env_.CS = server ? "S" : "C";
  const bool withSide = env_.RLType == "B";
  std::vector<fs::path> drives = platform::CdDriveFolders(options_.mounts);
  // Existing entries are kept; only with none are they derived from a scan of the CD drives
  // (server) or the folder's subfolders (client).
  if (env_.DataPaths.empty()) {
    const std::vector<std::string> ids = CdIdsIn(server ? drives : SubFolders(folder), withSide);
    for (const std::string& id : ids) env_.DataPaths.push_back({id, ""});
  }
  const bool cd = IsCdDrive(folder);
  // For example folder "/srv/epc" and identifier "A1" give "/srv/epc/A1"; on a CD drive every
  // entry gets the drive itself.
  for (DataPathEntry& e : env_.DataPaths)
    if (e.Folder.empty()) e.Folder = cd ? folder : (fs::path(folder) / e.Id).string();
  // The typed folder is searched for "HDDATA" after the drives.
  drives.push_back(folder);
  TakeLists(env_.InstallPath, drives);
  return true;
}

TSetupForm TDataSetup::ShowSettings() const {
  TSetupForm f;
  f.Setting = setting_.ShowSettings();
  // Any other stored value shows as none chosen, so Check asks for a choice.
  f.CS = env_.CS == "S" || env_.CS == "C" ? env_.CS : std::string();
  f.InstallPath = env_.InstallPath;
  f.SavePath = env_.SavePath;
  f.LocalPath = env_.LocalPath;
  f.BulletinDir = env_.BulletinDir;
  f.Bulletin = env_.BulletinFlg == "Y";
  f.Backup = env_.BkupFlg == "Y";
  // An unset backup folder is offered as "BACKUP" under InstallPath.
  f.BackupDir = env_.BkupDir.empty() && !env_.InstallPath.empty() ? (fs::path(env_.InstallPath) / "BACKUP").string()
                                                                  : env_.BkupDir;
  const bool known =
      std::any_of(kPaperSizes, std::end(kPaperSizes), [&](const TPaperSize& p) { return p.Code == env_.PaperSize; });
  f.PaperSize = known ? env_.PaperSize : -1;
  f.RLType = env_.RLType == "B" ? "B" : "O";
  const bool both = f.RLType == "B";
  // At most Rows.size() entries are shown; any beyond are not.
  for (std::size_t i = 0; i < env_.DataPaths.size() && i < f.Rows.size(); ++i) {
    const DataPathEntry& e = env_.DataPaths[i];
    TCatalogueRow& r = f.Rows[i];
    if (both) {
      // With both sides the identifier is split, "RA2" giving side "R" and CD "A2"; otherwise its
      // first two characters are the CD.
      r.Side = e.Id.substr(0, 1);
      r.Cd = e.Id.size() > 1 ? e.Id.substr(1, 2) : std::string();
    } else {
      r.Cd = e.Id.substr(0, 2);
    }
    r.Folder = e.Folder;
  }
  // Defaults are filled only when there are no entries at all, with side "L" when both sides are
  // used.
  if (env_.DataPaths.empty())
    for (std::size_t i = 0; i < f.Rows.size(); ++i) {
      f.Rows[i].Cd = kDefaultCds[i];
      if (env_.RLType == "B") f.Rows[i].Side = "L";
    }
  f.External = env_.External == "1";
  f.Alias = env_.BDEAlias;
  f.User = env_.UserID;
  f.Password = env_.Password;
  f.Price = env_.Price == "1";
  f.SuperSession = env_.SuperSession == "1";
  return f;
}

bool TDataSetup::CdImportEnabled(bool firstInstallation) const { return !firstInstallation && !env_.LocalPath.empty(); }

// Mounts other than fixed or network, such as a CD, are taken as present without an attempt to
// create anything.
bool TDataSetup::CreateFolder(const std::string& folder, std::string& failure) const {
  const auto mount = platform::MountOf(folder, options_.mounts);
  if (mount && mount->kind != platform::DriveKind::Fixed && mount->kind != platform::DriveKind::Network)
    return true;  // a CD or a removable disk: counts as present
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Checking the result rather than ec also accepts a folder that already existed.
  if (fs::is_directory(folder, ec)) return true;
  failure = Say(MsgKind::Error, kCannotCreate, folder);
  return false;
}

// The first failing check is shown and stops; the later ones are not run.
bool TDataSetup::Check(const TSetupForm& f, std::string& failure) const {
  const auto fail = [&](std::string text) {
    failure = std::move(text);
    return false;
  };
  if (f.CS != "S" && f.CS != "C") return fail(Say(MsgKind::Warning, kSelectKind));
  if (Trimmed(f.SavePath).empty()) return fail(PleaseInput(kSaveFolder));
  const std::string local = WithoutTrailingDelimiter(Trimmed(f.LocalPath));
  if (local.empty()) return fail(PleaseInput(kLocalFolder));
  // The local database needs dependable file locks: never on a network drive.
  if (LocalDataOnNetwork(local, options_.mounts)) return fail(Say(MsgKind::Warning, kLocalOnNetwork, local));
  // The bulletin folder is required only outside the home market with the bulletin box ticked.
  if (!HomeMarket() && f.Bulletin && Trimmed(f.BulletinDir).empty()) return fail(PleaseInput(kBulletinFolder));
  if (f.Backup && Trimmed(f.BackupDir).empty()) return fail(PleaseInput(kBackupFolder));
  if (HomeMarket() && f.Setting.Renkei && f.Setting.RenkeiKind.empty()) return fail(PleaseInput(kLinkage));
  // TDataSetting shows its own message, so the failure text stays empty.
  if (!setting_.CheckInput(f.Setting)) return fail("");
  return true;
}

TSaveResult TDataSetup::SaveSetup(const TSetupForm& f) {
  TSaveResult r;
  const bool dry = options_.dryRun;
  // On a failed check nothing is created or stored, and r.ok stays false.
  if (!Check(f, r.failure)) return r;

  const std::string savePath = WithoutTrailingDelimiter(Trimmed(f.SavePath));
  const std::string localPath = WithoutTrailingDelimiter(Trimmed(f.LocalPath));
  const std::string bulletinDir = WithoutTrailingDelimiter(Trimmed(f.BulletinDir));
  const std::string backupDir = WithoutTrailingDelimiter(Trimmed(f.BackupDir));
  const bool client = f.CS == "C";
  const bool bulletin = !HomeMarket() && f.Bulletin;

  // The local folder moves only from an existing folder that differs from the new one, when
  // neither lies inside the other (a first installation has none yet: nothing moves).
  const std::string oldLocal = env_.LocalPath;
  std::error_code ec;
  // Only a server (not a client) moves, and only from an existing folder. Nested folders never
  // move: old "/d/Local" and new "/d/Local/sub" give no move.
  const bool move = !client && !oldLocal.empty() && fs::is_directory(oldLocal, ec) && !Within(localPath, oldLocal) &&
                    !Within(oldLocal, localPath);
  // Checked before any folder is created, so a refused target leaves the disk unchanged.
  if (move && FolderHoldsTables(localPath)) {
    r.failure = Say(MsgKind::Warning, kTargetHoldsTables, localPath);
    return r;
  }

  if (!dry) {
    if (!CreateFolder(savePath, r.failure)) return r;
    if (bulletin && !CreateFolder(bulletinDir, r.failure)) return r;
    if (f.Backup && !CreateFolder(backupDir, r.failure)) return r;
  }
  // This check comes after the folders are created, so they may already exist when it stops the
  // save.
  if (!HomeMarket() && f.External && Trimmed(f.Alias).empty()) {
    r.failure = PleaseInput(kAlias);
    return r;
  }

  // The catalogue rows.
  const bool both = f.SidesEnabled();
  for (const TCatalogueRow& row : f.Rows) {
    const std::string folder = WithoutTrailingDelimiter(Trimmed(row.Folder));
    // Incomplete rows are skipped without a message instead of failing the save.
    if (row.Cd.empty() || folder.empty() || (both && row.Side.empty())) continue;
    r.dataPaths.push_back({(both ? row.Side : std::string()) + row.Cd, folder});
  }
  // Old copies offered for deletion: never one that a row uses now.
  const auto usedNow = [&](const fs::path& p) {
    return std::any_of(r.dataPaths.begin(), r.dataPaths.end(),
                       [&](const DataPathEntry& e) { return SamePath(e.Folder, p); });
  };
  std::vector<fs::path> toDelete;
  for (const DataPathEntry& e : r.dataPaths) {
    const std::optional<std::string> old = env_.DataPathOf(e.Id);
    // An old copy is offered only when it exists, is longer than two characters and no current row
    // uses it.
    const bool oldThere = old && old->size() > 2 && fs::is_directory(*old, ec) && !usedNow(*old);
    // A server asks when a row's folder changed. A former server now saved as a client asks
    // whether to delete its copy. A client staying a client asks nothing.
    if (!client) {
      if (oldThere && !dry &&
          ShowMessage(MsgKind::Question, "", TwoArgs(kDirectoryChanged, e.Id, *old), MsgButtons::YesNo) ==
              MsgResult::Yes)
        toDelete.push_back(*old);
      // Each server row's folder is created (a CD counts as present).
      if (!dry && !CreateFolder(e.Folder, r.failure)) return r;
    } else if (env_.CS == "S" && oldThere && !dry) {
      if (ShowMessage(MsgKind::Question, "", TranslatedText(kContext, kDeleteCopy, *old), MsgButtons::YesNo) ==
          MsgResult::Yes)
        toDelete.push_back(*old);
    }
  }
  // No rows is not a failure: the save goes on and only reports noStorage.
  if (r.dataPaths.empty()) {
    r.noStorage = true;
    if (!dry) Say(MsgKind::Info, kNoStorage);
  }
  // A dry run ends here with dataPaths filled and env_ unchanged.
  if (dry) {
    r.ok = true;
    return r;
  }

  // Stored into the settings object.
  env_.CS = f.CS;
  env_.SavePath = savePath;
  env_.LocalPath = localPath;
  env_.DataPaths = r.dataPaths;
  env_.BulletinFlg = bulletin ? "Y" : "N";
  // The home market keeps the stored bulletin folder and extended-function values.
  if (!HomeMarket()) env_.BulletinDir = bulletinDir;
  env_.BkupFlg = f.Backup ? "Y" : "N";
  env_.BkupDir = backupDir;
  env_.RLType = both ? "B" : "O";
  if (!HomeMarket()) {
    env_.External = f.External ? "1" : "0";
    env_.Price = f.Price ? "1" : "0";
    env_.SuperSession = f.SuperSession ? "1" : "0";
    env_.BDEAlias = Trimmed(f.Alias);
    env_.UserID = f.User;
    env_.Password = f.Password;
  }
  // -1 keeps the stored paper size.
  if (f.PaperSize >= 0) env_.PaperSize = f.PaperSize;
  // Stored only in memory until SaveSettings below writes the file.
  setting_.ApplySettings(f.Setting);

  // The local folder: renamed, or copied and checked, before the settings name it.
  bool copied = false;
  if (move && !SamePath(oldLocal, localPath)) {
    if (options_.busy) options_.busy(true);
    TMoveResult moved;
    {
      // The copy or rename runs only while alone is taken. Otherwise moved stays not ok and counts
      // as a failed move. The scope closes before the busy cursor goes off.
      TLocalDataExclusive alone(oldLocal);
      if (alone.taken()) moved = CopyOrRenameFolder(oldLocal, localPath);
    }
    if (options_.busy) options_.busy(false);
    if (moved.ok) {
      r.moved = true;
      copied = !moved.renamed;
    } else {
      r.moveFailed = true;
      // After a failed move the settings go on naming the old folder.
      env_.LocalPath = oldLocal;
      Say(MsgKind::Error, kCannotMove, oldLocal);
    }
  }
  if (!env_.SaveSettings()) {
    r.failure = Say(MsgKind::Error, kCannotWrite, env_.File().string());
    // Undoes the move so the old folder, which the file on disk still names, holds the data: a
    // copy is removed, a rename reversed (its error is ignored).
    if (r.moved) {
      // The settings still name the old folder: it stays the local folder.
      if (copied)
        platform::RemoveTree(localPath);
      else
        fs::rename(localPath, oldLocal, ec);
      env_.LocalPath = oldLocal;
      r.moved = false;
    }
    return r;
  }
  r.ok = true;
  if (r.moved) {
    HoldLocalData(env_.LocalPath);
    std::string error;
    // Only a copying move leaves the old tree behind; after a rename nothing is left at oldLocal.
    if (copied && !RemoveMovedFolder(oldLocal, &error)) Say(MsgKind::Error, kCannotDelete, oldLocal);
  }

  // A new local folder gets its tables.
  if (!FolderHoldsTables(env_.LocalPath) || RegisterEmpty(env_.LocalPath)) {
    std::vector<fs::path> roots;
    // The catalogue folders are passed so CreateLocalTables can also find "HDDATA" there, not only
    // in the CD drives.
    for (const DataPathEntry& e : env_.DataPaths) roots.push_back(e.Folder);
    try {
      // If this throws, the settings are already written but r.ok becomes false and no old copies
      // are removed.
      r.createdTables = CreateLocalTables(env_.LocalPath, env_.SIMUKE, roots, options_.mounts);
      HoldLocalData(env_.LocalPath);
    } catch (const std::exception& e) {
      r.ok = false;
      r.failure = TranslatedText(kContext, kCannotCreateTables, env_.LocalPath) + " " + e.what();
      ShowMessage(MsgKind::Error, "", r.failure);
      return r;
    }
  }

  // Old catalogue copies, once the settings no longer name them: never a mount point, nor a
  // folder that holds or lies inside a folder the settings name.
  std::vector<fs::path> configured = {env_.InstallPath, env_.SavePath, env_.LocalPath};
  // Bulletin and backup folders are protected only when enabled.
  if (env_.BulletinFlg == "Y") configured.push_back(env_.BulletinDir);
  if (env_.BkupFlg == "Y") configured.push_back(env_.BkupDir);
  for (const DataPathEntry& e : env_.DataPaths) configured.push_back(e.Folder);
  for (const fs::path& old : toDelete) {
    const auto mount = platform::MountOf(old, options_.mounts);
    // A mount point is never removed.
    bool refused = mount && SamePath(mount->mountPoint, old);
    for (const fs::path& c : configured)
      if (!c.empty() && (Within(c, old) || Within(old, c))) refused = true;
    std::string error;
    // Refused and failed removals alike are listed in notDeleted and shown.
    if (refused || !platform::RemoveTree(old, &error)) {
      r.notDeleted.push_back(old);
      Say(MsgKind::Error, kCannotDelete, old.string());
    } else {
      r.deleted.push_back(old);
    }
  }
  return r;
}

// ---- The installation folder and the local tables

bool FolderHoldsTables(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = platform::UpperAscii(it->path().filename().string());
    // The length test keeps a file named just ".DB" from counting. Names are upper-cased, so any
    // case matches. An unreadable folder gives false.
    if (name.size() > 3 && name.ends_with(".DB") && it->is_regular_file(ec)) return true;
  }
  return false;
}

std::vector<std::string> CreateLocalTables(const fs::path& localPath, std::string_view market,
                                           const std::vector<fs::path>& extraCdRoots,
                                           const platform::MountSources& mounts) {
  // CD drives come before the extra roots, so a drive's "HDDATA" wins over a catalogue folder's.
  std::vector<fs::path> roots = platform::CdDriveFolders(mounts);
  roots.insert(roots.end(), extraCdRoots.begin(), extraCdRoots.end());
  std::error_code ec;
  fs::create_directories(localPath, ec);
  std::vector<std::string> made;
  if (const auto hd = FirstLocalData(roots)) {
    // The registers of the catalogues come from the first CD: a table the folder lacks, or has
    // without rows, is taken from there.
    db::Database cd("CD", db::Access::ReadOnly);
    db::Database local("LocalDB", db::Access::ReadOnly);
    if (!cd.setPath(*hd)) throw std::runtime_error("Cannot read " + hd->string());
    local.setPath(localPath);
    for (const db::TableDef* def : db::localTableDefs(db::marketFromSetting(market))) {
      // Only tables with rows on the CD are taken, and only into a local table that is missing or
      // empty.
      if (!cd.tableExists(def->name) || cd.table(def->name).count() == 0) continue;
      if (local.tableExists(def->name) && local.table(def->name).count() > 0) continue;
      // The local database is closed while its table file is copied over and opened again, so the
      // next existence check sees the new file.
      local.close();
      db::copyTableFile(*hd, def->name, localPath);
      local.setPath(localPath);
      made.push_back(def->name);
    }
    // The bulletin folder is copied only when the local folder has none yet.
    if (const auto bulletins = platform::FindNoCase(*hd, "bulletin"); bulletins && !fs::exists(localPath / "bulletin"))
      platform::CopyTree(*bulletins, localPath / "bulletin");
  }
  // Every remaining local table of the market is created by the bootstrap, and its names are
  // added.
  for (std::string& name : db::bootstrapLocalDatabase(localPath, db::marketFromSetting(market)))
    made.push_back(std::move(name));
  return made;
}

bool InitInstallation(TAppEnv& env, const fs::path& installPath, const std::string& market, std::string& error,
                      const platform::MountSources& mounts) {
  // Normalised, so the stored InstallPath has no "..", and a trailing separator is dropped when it
  // is not the root.
  const fs::path dir = Normal(installPath);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    error = TranslatedText(kContext, kCannotCreate, dir.string());
    return false;
  }
  const auto write = [&](std::string_view section, std::string_view key, const std::string& value) {
    if (platform::WriteProfileString(env.File(), section, key, value)) return true;
    error = TranslatedText(kContext, kCannotWrite, env.File().string());
    return false;
  };
  env.InstallPath = dir.string();
  // InstallPath is written first; each later write stops at its first failure, with the message in
  // error.
  if (!write("ExecEnv", "InstallPath", env.InstallPath)) return false;
  if (!market.empty()) {
    env.SIMUKE = market;
    if (!write("Locale", "SIMUKE", market)) return false;
  }
  if (env.SavePath.empty()) {
    env.SavePath = (dir / "Save").string();
    if (!env.SaveKey("SavePath")) return write("ExecEnv", "SavePath", env.SavePath);
  }
  if (env.LocalPath.empty()) {
    env.LocalPath = (dir / "Local").string();
    if (!env.SaveKey("LocalPath")) return write("ExecEnv", "LocalPath", env.LocalPath);
  }
  // Only the CD drives are searched for the lists here.
  TakeLists(env.InstallPath, platform::CdDriveFolders(mounts));
  // Tables are created only in a local folder off the network that holds none yet.
  if (!LocalDataOnNetwork(env.LocalPath, mounts) && !FolderHoldsTables(env.LocalPath)) {
    try {
      CreateLocalTables(env.LocalPath, env.SIMUKE, {}, mounts);
    } catch (const std::exception& e) {
      error = TranslatedText(kContext, kCannotCreateTables, env.LocalPath) + " " + e.what();
      return false;
    }
  }
  return true;
}

// ---- Moving the local folder

TMoveResult CopyOrRenameFolder(const fs::path& from, const fs::path& to) {
  TMoveResult r;
  std::error_code ec;
  // symlink_status makes even a dangling link at the target count as existing, so it is refused
  // below.
  const bool existed = fs::exists(fs::symlink_status(to, ec));
  if (existed && !(fs::is_directory(to, ec) && fs::is_empty(to, ec))) {
    r.error = to.string() + ": not an empty folder";
    return r;
  }
  // The parent must exist for the rename to succeed.
  fs::create_directories(to.parent_path(), ec);
  // One rename within a file system (an empty target folder is replaced).
  fs::rename(from, to, ec);
  if (!ec) {
    r.ok = r.renamed = true;
    return r;
  }
  // Only a cross-device move or a target the rename could not replace falls through to copying;
  // any other error ends the move.
  if (ec != std::errc::cross_device_link && ec != std::errc::directory_not_empty && ec != std::errc::file_exists) {
    r.error = "rename " + from.string() + " -> " + to.string() + ": " + ec.message();
    return r;
  }
  // Across file systems: the whole tree, then checked file by file.
  platform::TreeCopyOptions o;
  const platform::TreeCopyResult copied = platform::CopyTree(from, to, o);
  std::string error;
  if (copied.ok) {
    std::string e1, e2;
    // Only relative names and sizes are compared, not contents.
    const auto a = TreeFiles(from, e1), b = TreeFiles(to, e2);
    if (!e1.empty() || !e2.empty())
      error = e1.empty() ? e2 : e1;
    else if (a != b)
      error = "the copy in " + to.string() + " differs from " + from.string();
  } else {
    error = copied.error;
  }
  if (!error.empty()) {
    r.error = error;
    // A target that existed before is emptied rather than removed, so it returns to its earlier
    // empty state.
    if (existed)
      platform::EmptyFolder(to);
    else
      platform::RemoveTree(to);
    return r;
  }
  // Flushed before success is reported, since the caller then deletes the original.
  platform::SyncFolder(to);
  r.ok = true;
  return r;
}

bool RemoveMovedFolder(const fs::path& from, std::string* error) { return platform::RemoveTree(from, error); }

}  // namespace tarvo
