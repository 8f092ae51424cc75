/*
 * Imports data CDs into the data folder set for each CD id and records them in the local tables. A
 * CD is recognised by its version file of key=value lines. WaitForCd keeps reading candidate roots
 * and prompting until a matching, valid CD is found. Plan chooses a full copy, an incremental copy
 * or no copy, and refuses target folders that clash with other folders. ImportCd runs the copy,
 * the program update for ids ending "A1", and the registration. Status, Fail and lastError_ share
 * per-run state that ImportSelected resets before it processes the ids in order.
 */
#include "viewer/datasetup/tdatacdimport.h"

#include "common/localdata.h"
#include "common/messages.h"
#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/mounts.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "viewer/datasetup/cdimportmessages.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

namespace tarvo {

namespace fs = std::filesystem;
using namespace cdimportmsg;

namespace {

// The identification file. Every copy writes it last, so its presence in a target folder marks the
// end of an earlier copy.
constexpr const char* kVersionFile = "BTCEVER.DAT";
constexpr const char* kUpdaterName = "binupdate";
// Lies in a folder while a full copy fills it: such a folder (no identification file yet) is the
// CD's own folder, left by an import that was interrupted, and may be emptied again.
constexpr const char* kImportMarker = ".tarvo-import";
// Folder names skipped in any case by tree copies. TRVEPC is read directly from the CD by
// RunProgramUpdate.
const std::vector<std::string> kSkippedFolders = {"HDDATA", "TRVEPC"};

// An empty string is not all digits. This check guards every std::stoi and std::stol call below.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Changes only ASCII letters, so names compare the same under any locale.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

bool SameName(std::string_view a, std::string_view b) { return Upper(std::string(a)) == Upper(std::string(b)); }

// The path made absolute and resolved as far as it exists (for comparing folders).
fs::path Canonical(const fs::path& p) {
  // If absolute or weakly_canonical reports an error, the path is normalised lexically instead.
  // Trailing slashes are removed so "/mnt/cd/" and "/mnt/cd" compare equal, while "/" stays as it
  // is.
  std::error_code ec;
  fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) c = fs::absolute(p).lexically_normal();
  std::string s = c.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Whether inner is outer or lies below it.
bool Within(const fs::path& inner, const fs::path& outer) {
  // A plain string comparison of canonical forms. "/data/cd1" lies within "/data", but "/data10"
  // does not, because the next character must be '/'. The root contains every path.
  const std::string i = inner.string(), o = outer.string();
  if (i == o) return true;
  if (o == "/") return true;
  return i.size() > o.size() && i.compare(0, o.size(), o) == 0 && i[o.size()] == '/';
}

// A folder name of the folder table: blanks written as "_".
std::string FolderName(const std::string& hdsk) {
  // For example, " AB 01 " becomes "AB_01".
  std::string s = Trim(hdsk);
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

std::string Time(const db::Record& r) { return r.value(db::fld::XC26UPTM).toString(); }

struct FolderRow {
  std::string kind;  // XC26HDSF
  std::string key;   // XC26HDSK as stored
  std::string time;  // XC26UPTM
  std::int64_t rowId = 0;
};

// The rows of a folder table of one CD (side, kind, number), optionally of one folder kind.
std::vector<FolderRow> FolderRows(const fs::path& folder, const TCdVersion& cd, const std::string& folderKind = {}) {
  // Returns no rows when the folder cannot be opened or has no BTCEMKD table. COALESCE lets a CD
  // without a side (an empty string) match rows whose side is null or empty. The kind parameter is
  // appended after the three others, in the same order as the clause.
  std::vector<FolderRow> rows;
  db::Database d("MKD", db::Access::ReadOnly);
  if (!d.setPath(folder) || !d.tableExists(db::tbl::BTCEMKD)) return rows;
  db::Select s;
  s.filter = {"COALESCE(XC26RLKB, '') = ? AND XC26GHKB = ? AND XC26ECDV = ?" +
                  std::string(folderKind.empty() ? "" : " AND XC26HDSF = ?"),
              {cd.side, cd.kind, cd.number}};
  if (!folderKind.empty()) s.filter.params.emplace_back(folderKind);
  for (const db::Record& r : d.table(db::tbl::BTCEMKD).read(s))
    rows.push_back({r.text(db::fld::XC26HDSF), r.text(db::fld::XC26HDSK), Time(r), r.rowId()});
  return rows;
}

// Compares kind and key exactly as stored, with case and blanks, and returns the first match.
const FolderRow* FindRow(const std::vector<FolderRow>& rows, const FolderRow& key) {
  for (const FolderRow& r : rows)
    if (r.kind == key.kind && r.key == key.key) return &r;
  return nullptr;
}

}  // namespace

// ---- identification -----------------------------------------------------------------------------

TCdVersionRead ReadCdVersion(const fs::path& folder) {
  // found stays false unless the folder holds a regular version file in some case. Keys are
  // trimmed and upper-cased, a later duplicate overwrites an earlier one, and lines without '='
  // are skipped.
  TCdVersionRead r;
  const auto file = platform::FindNoCase(folder, kVersionFile);
  if (!file || !fs::is_regular_file(*file)) return r;
  r.found = true;
  r.file = *file;
  std::ifstream in(*file, std::ios::binary);
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    values[Upper(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
  }
  // getline normally stops at end of file. Any other stop is taken as a read error.
  if (!in.eof()) r.problem = "cannot be read";
  // An empty side value leaves the default side.
  if (!values["XC26RLKB"].empty()) r.version.side = values["XC26RLKB"];
  r.version.kind = values["XC26GHKB"];
  r.version.number = values["XC26ECDV"];
  r.version.version = values["XC26CVER"];
  r.version.month = values["MKMONTH"];
  const std::string& m = r.version.month;
  // Only the first problem is kept. The order is: kind and number of one character each, then a
  // two-digit version, then a YYYYMM month whose last two digits are 01 to 12. "202312" passes and
  // "202313" fails. AllDigits runs before stoi, so stoi always gets digits.
  if (r.problem.empty() && (r.version.kind.size() != 1 || r.version.number.size() != 1))
    r.problem = "no CD kind or number";
  else if (r.problem.empty() && (r.version.version.size() != 2 || !AllDigits(r.version.version)))
    r.problem = "version \"" + r.version.version + "\" is not two digits";
  else if (r.problem.empty() &&
           (m.size() != 6 || !AllDigits(m) || std::stoi(m.substr(4)) < 1 || std::stoi(m.substr(4)) > 12))
    r.problem = "month \"" + m + "\" is not YYYYMM";
  return r;
}

std::optional<TCdId> ParseCdId(std::string_view id, bool withSide) {
  // The last two characters are the kind and the number. The first character is the side only with
  // sides and three or more characters. "B31" gives side B, kind 3, number 1, and "31" gives no
  // side.
  if (id.size() < 2) return std::nullopt;
  TCdId r;
  r.kind = std::string(1, id[id.size() - 2]);
  r.number = std::string(1, id[id.size() - 1]);
  if (withSide && id.size() >= 3) r.side = std::string(1, id[0]);
  return r;
}

bool CdMatches(const TCdId& id, const TCdVersion& cd, bool withSide) {
  // Comparison ignores case. An id without a side matches a CD of any side.
  if (!SameName(id.kind, cd.kind) || !SameName(id.number, cd.number)) return false;
  return !withSide || id.side.empty() || SameName(id.side, cd.side);
}

int CompareCdVersions(std::string_view a, std::string_view b) {
  // Two digit strings shorter than ten characters compare as numbers, so "9" < "10". Otherwise
  // they compare as strings, where "9" > "10". The result is always -1, 0 or 1.
  if (AllDigits(a) && AllDigits(b) && a.size() < 10 && b.size() < 10) {
    const long x = std::stol(std::string(a)), y = std::stol(std::string(b));
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string SupersessionPassword(std::string_view companyCode) {
  // FNV-1a over a fixed prefix and the trimmed, upper-case code, spelt in four letters.
  std::uint32_t h = 2166136261u;
  // The range covers the terminating null too, because "TARVO-TP:" + std::string gives a
  // std::string and its iteration stops before the null.
  for (char c : "TARVO-TP:" + Upper(Trim(companyCode))) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  std::string out;
  // Each letter is one base-26 digit of the hash, lowest first. A hash of 27 would give "BBAA".
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>('A' + h % 26);
    h /= 26;
  }
  return out;
}

// None and any value outside the enum give "none".
std::string_view CdCopyModeName(CdCopyMode mode) {
  switch (mode) {
    case CdCopyMode::Full:
      return "full";
    case CdCopyMode::Incremental:
      return "incremental";
    case CdCopyMode::None:
      break;
  }
  return "none";
}

std::string_view FolderChangeName(TCdFolderChange::Change change) {
  switch (change) {
    case TCdFolderChange::Change::Remove:
      return "remove";
    case TCdFolderChange::Change::Update:
      return "update";
    case TCdFolderChange::Change::Add:
      return "add";
    case TCdFolderChange::Change::Keep:
      break;
  }
  return "keep";
}

// ---- the module -----------------------------------------------------------------------------------

TDataCdImport::TDataCdImport(const TAppEnv& env, TCdImportHooks hooks) : env_(env), hooks_(std::move(hooks)) {}

// The id has a side only when RLType is exactly "B". The installation is a server only when CS is
// exactly "S". These two checks decide how ids are parsed and whether anything is copied or
// registered.
bool TDataCdImport::withSide() const { return env_.RLType == "B"; }
bool TDataCdImport::server() const { return env_.CS == "S"; }

// Drive folders come from the platform only when the searchDrives hook is set. extraRoots are
// always appended after them.
std::vector<fs::path> TDataCdImport::CandidateRoots() const {
  std::vector<fs::path> roots;
  if (hooks_.searchDrives) roots = platform::CdDriveFolders();
  roots.insert(roots.end(), hooks_.extraRoots.begin(), hooks_.extraRoots.end());
  return roots;
}

// With a side the row must match it. Without a side the first row of that kind and number is
// taken, whatever its side.
std::optional<std::string> TDataCdImport::InstalledVersion(const TCdId& id) const {
  db::Database local("LocalDB", db::Access::ReadOnly);
  if (env_.LocalPath.empty() || !local.setPath(env_.LocalPath) || !local.tableExists(db::tbl::BTCEVER))
    return std::nullopt;
  db::Select s;
  if (!id.side.empty())
    s.filter = {"XC26RLKB = ? AND XC26GHKB = ? AND XC26ECDV = ?", {id.side, id.kind, id.number}};
  else
    s.filter = {"XC26GHKB = ? AND XC26ECDV = ?", {id.kind, id.number}};
  const auto r = local.table(db::tbl::BTCEVER).first(s);
  if (!r) return std::nullopt;
  return r->text(db::fld::XC26CVER);
}

std::vector<TPartsCompany> TDataCdImport::PartsCompanies() const {
  std::vector<TPartsCompany> out;
  db::Database local("LocalDB", db::Access::ReadOnly);
  if (env_.LocalPath.empty() || !local.setPath(env_.LocalPath) || !local.tableExists(db::tbl::BTCEU00)) return out;
  for (const db::Record& r : local.table(db::tbl::BTCEU00).read())
    out.push_back({Trim(r.text(db::fld::XC26TPCD)), Trim(r.text(db::fld::XCMBHNNM))});
  return out;
}

std::string TDataCdImport::StoredCompanyCode() const {
  return platform::GetProfileString(env_.File(), "Option", "TP-Code", "");
}

// Checks one root without waiting. Returns nullopt for an id that cannot be parsed, a missing or
// invalid version file, or a different CD.
std::optional<TFoundCd> TDataCdImport::CdIn(const fs::path& root, const std::string& id) const {
  const auto parsed = ParseCdId(id, withSide());
  if (!parsed) return std::nullopt;
  const TCdVersionRead v = ReadCdVersion(root);
  if (!v.valid() || !CdMatches(*parsed, v.version, withSide())) return std::nullopt;
  return TFoundCd{root, v.version, false};
}

std::optional<TFoundCd> TDataCdImport::WaitForCd(const std::string& id, const std::optional<std::string>& installed) {
  for (;;) {
    std::string badFile;
    for (const fs::path& root : CandidateRoots()) {
      TCdVersionRead v = ReadCdVersion(root);
      // A disc that is still spinning up: a mounted drive is looked at twice more, a second apart.
      const auto mount = hooks_.searchDrives ? platform::MountOf(root) : std::nullopt;
      const bool mountedDrive = mount && !mount->fsType.empty() && Canonical(mount->mountPoint) == Canonical(root);
      for (int tries = 0; !v.found && mountedDrive && tries < 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        v = ReadCdVersion(root);
      }
      if (!v.found) continue;
      const auto parsed = ParseCdId(id, withSide());
      if (!parsed || !CdMatches(*parsed, v.version, withSide())) continue;
      // A matching CD with a bad version file is not accepted. The last such file is reported once
      // the round is over.
      if (!v.valid()) {
        // Refused before anything is copied.
        badFile = v.file.string();
        continue;
      }
      TFoundCd found{root, v.version, false};
      // Accepted at once on a client, when nothing is installed, or when the CD is newer:
      // installed "05" against CD "06" compares -1. A same or older CD asks the matching question.
      // The overwrite hook answers in place of the prompt, and a "no" goes on to the next root.
      if (!server() || !installed || CompareCdVersions(*installed, v.version.version) < 0) return found;
      const char* question = CompareCdVersions(*installed, v.version.version) > 0 ? kOldCd : kSameCd;
      bool yes;
      if (hooks_.overwrite)
        yes = *hooks_.overwrite;
      else
        yes = ShowTranslated(MsgKind::Warning, MsgButtons::YesNo, kContext, question) == MsgResult::Yes;
      if (yes) {
        found.overwrite = true;
        return found;
      }
    }
    if (!badFile.empty()) ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, kBadVersionFile, badFile);
    // The supersession CD "H1" is shown by its translated name. Other ids are shown as they are.
    const std::string name = id == "H1" ? TranslatedText(kContext, kSupersessionCd) : id;
    // Any answer but Ok ends the wait, and the prompt's text is kept as lastError_.
    if (ShowTranslated(MsgKind::Info, MsgButtons::OkCancel, kContext, kInsertCd, name) != MsgResult::Ok) {
      lastError_ = TranslatedText(kContext, kInsertCd, name);
      return std::nullopt;
    }
  }
}

// ---- the plan -------------------------------------------------------------------------------------

std::string TDataCdImport::Refusal(const std::string& id, const fs::path& target, const fs::path& cdRoot) const {
  // The first reason found is returned, and an empty string means accepted. Paths under four
  // characters are refused: "/mnt" passes and "/a" does not. Next come the platform's removability
  // check, the configured folders, and then the mount points.
  if (target.string().size() < 4) return "the folder \"" + target.string() + "\" is too short a path";
  std::string why;
  if (!platform::IsRemovable(target, &why)) return why;
  const fs::path t = Canonical(target);
  // A clash is a folder that equals the target or lies below it. With insideToo, a target below
  // the folder also clashes. For example, target "/srv/cd" with LocalPath "/srv/cd/local" gives
  // "contains LocalPath".
  auto clash = [&](const std::string& folder, const std::string& what, bool insideToo) -> std::string {
    if (folder.empty()) return {};
    const fs::path f = Canonical(folder);
    if (Within(f, t) || (insideToo && Within(t, f)))
      return "the folder " + t.string() +
             (t == f         ? " is "
              : Within(f, t) ? " contains "
                             : " lies inside ") +
             what + " " + f.string();
    return {};
  };
  // InstallPath is checked only one way, so a target below it is allowed except inside its BIN
  // folder.
  for (const auto& [folder, what, inside] : std::vector<std::tuple<std::string, std::string, bool>>{
           {env_.LocalPath, "LocalPath", true},
           {env_.SavePath, "SavePath", true},
           {env_.InstallPath, "InstallPath", false},
           {env_.InstallPath.empty() ? std::string() : (fs::path(env_.InstallPath) / "BIN").string(),
            "the program folder", true},
           {cdRoot.string(), "the CD", true}}) {
    if (std::string c = clash(folder, what, inside); !c.empty()) return c;
  }
  for (const DataPathEntry& e : env_.DataPaths) {
    // The CD's own entry, found by its id in any case, and entries without a folder are skipped.
    if (SameName(e.Id, id) || e.Folder.empty()) continue;
    if (std::string c = clash(e.Folder, "the folder of " + e.Id, true); !c.empty()) return c;
  }
  // Any mount point at or below the target refuses it, including the target itself being a mount
  // point.
  for (const platform::Mount& m : platform::ListMounts()) {
    const fs::path mp = Canonical(m.mountPoint);
    if (Within(mp, t)) return "the folder " + t.string() + " is or contains the mount point " + mp.string();
  }
  return {};
}

TCdPlan TDataCdImport::Plan(const std::string& id, const TFoundCd& cd) const {
  TCdPlan p;
  p.id = id;
  p.cdRoot = cd.root;
  p.cd = cd.version;
  // id, CD, installed version and target are filled in before any return, so a refused plan still
  // shows them.
  if (const auto parsed = ParseCdId(id, withSide())) p.installed = InstalledVersion(*parsed);
  if (const auto folder = env_.DataPathOf(id)) p.target = *folder;
  // A client plan returns before the refusal checks and keeps the default copy mode, so ImportCd
  // copies nothing for it.
  if (!server()) {
    p.why = "client installation";
    return p;
  }
  if (p.target.empty()) {
    p.refusal = "no folder is set for " + id;
    return p;
  }
  p.refusal = Refusal(id, p.target, cd.root);
  if (!p.refusal.empty()) return p;

  // Full copy when the CD is not registered, when the folder has no version file, or when
  // overwrite was confirmed. Otherwise incremental: registered with a version file gives
  // Incremental.
  const bool hasVersionFile = ReadCdVersion(p.target).found;
  if (!p.installed)
    p.mode = CdCopyMode::Full, p.why = "not registered";
  else if (!hasVersionFile)
    p.mode = CdCopyMode::Full, p.why = "the folder has no BTCEVER.DAT";
  else if (cd.overwrite)
    p.mode = CdCopyMode::Full, p.why = "overwrite";
  else
    p.mode = CdCopyMode::Incremental, p.why = "registered";

  // A full copy empties the target. An existing folder with entries but neither a version file nor
  // the marker is refused, so an unrelated folder is never emptied. A listing error leaves the
  // iterator at its end, which counts as empty.
  if (p.mode == CdCopyMode::Full && !hasVersionFile && fs::is_directory(p.target) &&
      !fs::exists(p.target / kImportMarker)) {
    std::error_code ec;
    if (fs::directory_iterator(p.target, ec) != fs::directory_iterator()) {
      p.refusal = "the folder " + p.target.string() + " holds files but no BTCEVER.DAT";
      return p;
    }
  }

  const std::vector<FolderRow> cdRows = FolderRows(cd.root, cd.version);
  // A full copy lists every folder-table row of the CD as Add, whatever its kind.
  if (p.mode == CdCopyMode::Full) {
    for (const FolderRow& r : cdRows) p.folders.push_back({r.kind, FolderName(r.key), TCdFolderChange::Change::Add});
    return p;
  }
  // Only kind "1" (folders in the target) and kind "2" (folders under "image") are planned. A
  // local row missing from the CD is Remove only when its folder exists on disk.
  const std::vector<FolderRow> localRows = FolderRows(env_.LocalPath, cd.version);
  for (const FolderRow& r : localRows) {
    if (r.kind != "1" && r.kind != "2") continue;
    const fs::path parent = r.kind == "1" ? p.target : p.target / "image";
    const fs::path folder = platform::FindNoCase(parent, FolderName(r.key)).value_or(parent / FolderName(r.key));
    if (!FindRow(cdRows, r) && fs::is_directory(folder))
      p.folders.push_back({r.kind, FolderName(r.key), TCdFolderChange::Change::Remove});
  }
  for (const FolderRow& r : cdRows) {
    if (r.kind != "1" && r.kind != "2") continue;
    const FolderRow* l = FindRow(localRows, r);
    // Times compare as strings. A CD row unknown locally is Add, a later CD time is Update, and
    // anything else is Keep.
    const auto change = !l                 ? TCdFolderChange::Change::Add
                        : r.time > l->time ? TCdFolderChange::Change::Update
                                           : TCdFolderChange::Change::Keep;
    p.folders.push_back({r.kind, FolderName(r.key), change});
  }
  return p;
}

bool TDataCdImport::CheckAccess(bool supersession, const std::string& companyCode, const std::string& password) const {
  // A password is needed only for the supersession CD on the Home market. It must be exactly the
  // four letters computed from the non-blank company code, with case counting.
  if (!supersession || db::marketFromSetting(env_.SIMUKE) != db::Market::Home) return true;
  if (!Trim(companyCode).empty() && password.size() == 4 && password == SupersessionPassword(companyCode)) return true;
  ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, kWrongTpPassword);
  return false;
}

// ---- copying --------------------------------------------------------------------------------------

bool TDataCdImport::Status(const std::string& text) {
  // The first call of a run closes connections through the hook, once per ImportSelected, even
  // when the run is already cancelled.
  if (!connectionsClosed_) {
    connectionsClosed_ = true;
    if (hooks_.closeConnections) hooks_.closeConnections();
  }
  if (cancelled_) return false;
  // A progress hook that returns false cancels the run. Once cancelled, every later call returns
  // false until ImportSelected resets the flag.
  if (hooks_.progress && !hooks_.progress(text)) cancelled_ = true;
  return !cancelled_;
}

// Returns false so that callers can write `return Fail(...)`. The translated text is both kept in
// lastError_ and shown.
bool TDataCdImport::Fail(const char* message, const std::string& arg) {
  lastError_ = TranslatedText(kContext, message, arg);
  ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext, message, arg);
  return false;
}

// Retries as long as the user chooses Retry. The system's error text goes only into lastError_,
// not into the prompt.
bool TDataCdImport::CopyOneFile(const fs::path& from, const fs::path& to) {
  if (!Status(from.filename().string() + TranslatedText(kContext, kCopying))) return false;
  for (;;) {
    std::string error;
    if (platform::CopyFileOverwrite(from, to, &error)) return true;
    if (ShowTranslated(MsgKind::Error, MsgButtons::AbortRetry, kContext, kCannotCopy, from.string()) !=
        MsgResult::Retry) {
      lastError_ = TranslatedText(kContext, kCannotCopy, from.string()) + (error.empty() ? "" : ": " + error);
      return false;
    }
  }
}

// Entries are sorted by path so the copy order does not depend on the listing. Symbolic links and
// entries that are neither folders nor regular files are skipped. The skipped folder names apply
// at every depth. The first failure stops the copy, and files already copied stay.
bool TDataCdImport::CopyFolderTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec || !fs::is_directory(to)) return Fail(kCannotCreate, to.string());
  std::vector<fs::directory_entry> entries;
  for (const auto& e : fs::directory_iterator(from, ec)) entries.push_back(e);
  // A listing error stops the copy before any file is written.
  if (ec) return Fail(kCannotCopy, from.string());
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) continue;
    if (e.is_directory()) {
      if (std::any_of(kSkippedFolders.begin(), kSkippedFolders.end(),
                      [&](const std::string& s) { return SameName(s, name); }))
        continue;
      if (!CopyFolderTree(e.path(), to / name)) return false;
    } else if (e.is_regular_file()) {
      if (!CopyOneFile(e.path(), to / name)) return false;
    }
  }
  return true;
}

// Copies the regular files of the CD's root in sorted order, leaving out the version file in any
// case, which is placed last by PlaceVersionFile.
bool TDataCdImport::CopyRootFiles(const fs::path& cdRoot, const fs::path& target) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(cdRoot, ec))
    if (e.is_regular_file() && !SameName(e.path().filename().string(), kVersionFile)) files.push_back(e.path());
  if (ec) return Fail(kCannotCopy, cdRoot.string());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files)
    if (!CopyOneFile(f, target / f.filename())) return false;
  return true;
}

// The whole file is read into memory and written with replacement. Each retry reads it again. The
// stream state is checked after reading, so a read failure is retried like a write failure.
bool TDataCdImport::PlaceVersionFile(const fs::path& cdRoot, const fs::path& target) {
  const auto from = platform::FindNoCase(cdRoot, kVersionFile);
  if (!from) return Fail(kCannotCopy, (cdRoot / kVersionFile).string());
  if (!Status(from->filename().string() + TranslatedText(kContext, kCopying))) return false;
  for (;;) {
    std::ifstream in(*from, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    // Any other spelling of the name goes first, so the folder holds one identification file.
    if (const auto old = platform::FindNoCase(target, kVersionFile); old && old->filename() != kVersionFile)
      platform::RemoveTree(*old);
    if (in && platform::WriteFileReplacing(target / kVersionFile, bytes.str(), &error)) return true;
    if (ShowTranslated(MsgKind::Error, MsgButtons::AbortRetry, kContext, kCannotCopy, from->string()) !=
        MsgResult::Retry) {
      lastError_ = TranslatedText(kContext, kCannotCopy, from->string()) + (error.empty() ? "" : ": " + error);
      return false;
    }
  }
}

// The steps run in this order: marker, removal of the old version file, emptying the folder except
// the marker, root files, subfolders, the new version file, and then removal of the marker. A kill
// at any point leaves either the marker or no version file, so the next Plan chooses a full copy
// and allows emptying the folder.
bool TDataCdImport::FullCopy(const TCdPlan& plan) {
  std::error_code ec;
  fs::create_directories(plan.target, ec);
  if (!fs::is_directory(plan.target)) return Fail(kCannotCreate, plan.target.string());
  // The marker first, then the old identification file: a copy that is interrupted leaves a
  // folder that the next import copies whole again.
  // Made in one step (an empty file has no content to be cut short), so that a kill never leaves
  // a folder with a file of ours but no marker.
  const fs::path marker = plan.target / kImportMarker;
  // Append mode keeps an existing marker instead of truncating it. The regular-file check catches
  // a marker name taken by a folder.
  if (!std::ofstream(marker, std::ios::binary | std::ios::app) || !fs::is_regular_file(marker))
    return Fail(kCannotCreate, plan.target.string());
  if (const auto old = platform::FindNoCase(plan.target, kVersionFile)) {
    if (!platform::RemoveTree(*old)) return Fail(kCannotDelete, plan.target.string());
  }
  if (!Status(plan.target.string() + TranslatedText(kContext, kDeleting))) return false;
  std::vector<fs::path> present;
  for (const auto& e : fs::directory_iterator(plan.target, ec))
    if (e.path().filename() != kImportMarker) present.push_back(e.path());
  if (ec) return Fail(kCannotDelete, plan.target.string());
  for (const fs::path& p : present)
    if (!platform::RemoveTree(p)) return Fail(kCannotDelete, plan.target.string());

  // The tree without the identification file of the root, which comes last.
  std::vector<fs::directory_entry> entries;
  // The root is listed once. Its files are copied first through CopyRootFiles, and this loop then
  // copies only its subfolders.
  for (const auto& e : fs::directory_iterator(plan.cdRoot, ec)) entries.push_back(e);
  if (ec) return Fail(kCannotCopy, plan.cdRoot.string());
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  if (!CopyRootFiles(plan.cdRoot, plan.target)) return false;
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink() || !e.is_directory()) continue;
    if (std::any_of(kSkippedFolders.begin(), kSkippedFolders.end(),
                    [&](const std::string& s) { return SameName(s, name); }))
      continue;
    if (!CopyFolderTree(e.path(), plan.target / name)) return false;
  }
  if (!PlaceVersionFile(plan.cdRoot, plan.target)) return false;
  // The result of removing the marker is ignored. Plan decides from the version file, so a
  // leftover marker beside it changes nothing.
  platform::RemoveTree(marker);
  return true;
}

// Syncs one folder kind under localFolder: the target for kind "1", or target/image for kind "2".
// Each folder is followed by its own committed transaction, so the local folder table matches the
// disk after every folder.
bool TDataCdImport::SyncFolders(const TCdPlan& plan, const fs::path& cdFolder, const fs::path& localFolder,
                                const std::string& folderKind) {
  db::Database local("LocalDB");
  if (!local.setPath(env_.LocalPath)) return Fail(kCannotCreate, env_.LocalPath);
  const std::vector<FolderRow> cdRows = FolderRows(plan.cdRoot, plan.cd, folderKind);
  const std::vector<FolderRow> localRows = FolderRows(env_.LocalPath, plan.cd, folderKind);
  // A key whose folder name is not plain stops the whole sync, reported as a delete error, before
  // anything is done for that row.
  auto plain = [&](const FolderRow& r) {
    const std::string name = FolderName(r.key);
    if (platform::IsPlainName(name)) return true;
    Fail(kCannotDelete, (localFolder / r.key).string());
    return false;
  };

  // Removal pass: folders the CD no longer carries.
  for (const FolderRow& r : localRows) {
    if (!plain(r)) return false;
    // The folder as it is spelt on disk (a full copy keeps the CD's spelling).
    const fs::path folder =
        platform::FindNoCase(localFolder, FolderName(r.key)).value_or(localFolder / FolderName(r.key));
    // A local row is removed only when its folder exists and the CD no longer lists it. Rows whose
    // folder is already gone stay in the table.
    if (!fs::is_directory(folder) || FindRow(cdRows, r)) continue;
    if (!Status(folder.string() + TranslatedText(kContext, kDeleting))) return false;
    if (!platform::RemoveTree(folder)) return Fail(kCannotDelete, folder.string());
    db::Transaction tx(local, {db::tbl::BTCEMKD});
    tx.table(db::tbl::BTCEMKD).remove(r.rowId);
    tx.commit();
  }

  // Copy pass: new folders and folders with a later time. Each is copied beside its old copy and
  // put in its place whole, so a reader finds the old folder or the new one.
  for (const FolderRow& r : cdRows) {
    if (!plain(r)) return false;
    const FolderRow* l = FindRow(localRows, r);
    // Skips rows known locally whose CD time is not later. This uses the same string comparison as
    // Plan.
    if (l && !(r.time > l->time)) continue;
    const std::string name = FolderName(r.key);
    const fs::path folder = platform::FindNoCase(localFolder, name).value_or(localFolder / name);
    // Dot-prefixed work folders sit beside the folder, so "AB_01" uses ".AB_01.import" and
    // ".AB_01.old". Leftovers of an earlier run are removed first.
    const fs::path fresh = localFolder / ("." + name + ".import");
    const fs::path old = localFolder / ("." + name + ".old");
    const auto source = platform::FindNoCase(cdFolder, name);
    if (!source || !fs::is_directory(*source)) return Fail(kCannotCopy, (cdFolder / name).string());
    if (!platform::RemoveTree(fresh) || !platform::RemoveTree(old)) return Fail(kCannotDelete, localFolder.string());
    if (!CopyFolderTree(*source, fresh)) return false;
    std::error_code ec;
    // ec stays clear when there is no old folder, so a new folder is simply renamed into place.
    if (fs::exists(folder)) fs::rename(folder, old, ec);
    if (!ec) fs::rename(fresh, folder, ec);
    if (ec) return Fail(kCannotCreate, folder.string());
    if (!platform::RemoveTree(old)) return Fail(kCannotDelete, old.string());

    db::Transaction tx(local, {db::tbl::BTCEMKD});
    db::Table mkd = tx.table(db::tbl::BTCEMKD);
    // An existing row gets only its new time. A new row takes the CD's side, kind and number and
    // the key as stored.
    if (l)
      mkd.update(l->rowId, {{db::fld::XC26UPTM, db::Value(r.time)}});
    else
      mkd.append({{db::fld::XC26RLKB, plan.cd.side},
                  {db::fld::XC26GHKB, plan.cd.kind},
                  {db::fld::XC26ECDV, plan.cd.number},
                  {db::fld::XC26HDSF, r.kind},
                  {db::fld::XC26HDSK, r.key},
                  {db::fld::XC26UPTM, db::Value(r.time)}});
    tx.commit();
  }
  return true;
}

// The steps run in this order: root files, the "bulletin" tree copied onto the existing one, kind
// "1" folders, then kind "2" under "image". The version file comes last, so an interrupted copy
// keeps the old version file.
bool TDataCdImport::IncrementalCopy(const TCdPlan& plan) {
  if (!CopyRootFiles(plan.cdRoot, plan.target)) return false;
  if (const auto bulletin = platform::FindNoCase(plan.cdRoot, "bulletin"); bulletin && fs::is_directory(*bulletin))
    if (!CopyFolderTree(*bulletin, plan.target / "bulletin")) return false;
  if (!SyncFolders(plan, plan.cdRoot, plan.target, "1")) return false;
  std::error_code ec;
  fs::create_directories(plan.target / "image", ec);
  if (!fs::is_directory(plan.target / "image")) return Fail(kCannotCreate, (plan.target / "image").string());
  const auto image = platform::FindNoCase(plan.cdRoot, "image");
  // The CD's image folder is found in any case. When it is missing, the plain path is used, and
  // SyncFolders fails only if a folder has to be copied from it.
  if (!SyncFolders(plan, image ? *image : plan.cdRoot / "image", plan.target / "image", "2")) return false;
  return PlaceVersionFile(plan.cdRoot, plan.target);
}

// ---- program update and register ------------------------------------------------------------------

bool TDataCdImport::RunProgramUpdate(const fs::path& cdRoot, bool& restartNeeded) {
  const auto programs = platform::FindNoCase(cdRoot, "TRVEPC");
  std::vector<fs::path> files;
  std::error_code ec;
  if (programs)
    for (const auto& e : fs::directory_iterator(*programs, ec))
      if (e.is_regular_file() &&
          platform::WildcardMatch(std::string(kUpdaterName) + ".*", e.path().filename().string()))
        files.push_back(e.path());
  // A CD that carries no updater has no program update.
  if (files.empty()) return true;
  if (env_.InstallPath.empty()) return Fail(kStartupError, {});
  const fs::path bin = fs::path(env_.InstallPath) / "BIN";
  fs::create_directories(bin, ec);
  for (const fs::path& f : files) {
    // The updater itself under its Linux name whatever the CD's spelling.
    const std::string name = SameName(f.filename().string(), kUpdaterName) ? kUpdaterName : f.filename().string();
    if (!CopyOneFile(f, bin / name)) return false;
  }
  // The copy in the program folder runs: the CD may be mounted without the right to run programs.
  const fs::path updater = bin / kUpdaterName;
  if (!fs::is_regular_file(updater)) return Fail(kStartupError, {});
  // Execute permission is added for owner, group and others. A failure is not checked here and
  // only shows in the run's result.
  fs::permissions(updater, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  if (!Status(updater.filename().string())) return false;
  // The updater takes the local tables alone while it restructures them: this program's hold on
  // them is let go for its run and taken again afterwards.
  const bool held = HoldsLocalData(env_.LocalPath);
  if (held) ReleaseLocalData();
  // The updater gets the CD's root and the hook's program argument. The hold on the local data is
  // taken again before its result is examined.
  const platform::ProcessResult r = platform::RunAndWait(updater, {cdRoot.string(), hooks_.programArgument});
  if (held) HoldLocalData(env_.LocalPath);
  if (!r.started) return Fail(kStartupError, {});
  // A crash or a non-zero exit fails with the updater's path and the reason, shown without
  // translation.
  if (r.crashed || r.exitCode != 0) {
    lastError_ = updater.string() + (r.crashed ? ": " + r.error : ": exit code " + std::to_string(r.exitCode));
    ShowMessage(MsgKind::Error, "", lastError_);
    return false;
  }
  // Set only after a successful run and never cleared here, so across ImportSelected it stays true
  // once any CD has needed a restart.
  restartNeeded = true;
  return true;
}

void TDataCdImport::Register(const TCdId& id, const TFoundCd& cd, bool replaceFolderTimes) {
  db::bootstrapLocalDatabase(env_.LocalPath, db::marketFromSetting(env_.SIMUKE));
  db::Database local("LocalDB");
  if (!local.setPath(env_.LocalPath)) throw db::DbError("cannot open " + env_.LocalPath);
  db::Transaction tx(local, {db::tbl::BTCEVER, db::tbl::BTCEMKD});
  db::Table ver = tx.table(db::tbl::BTCEVER);
  // Rows for this kind and number with a null side, plus the row with this side, are removed
  // before the append. This leaves one row per id.
  ver.removeWhere({"XC26RLKB IS NULL AND XC26GHKB = ? AND XC26ECDV = ?", {id.kind, id.number}});
  if (!id.side.empty())
    ver.removeWhere({"XC26RLKB = ? AND XC26GHKB = ? AND XC26ECDV = ?", {id.side, id.kind, id.number}});
  ver.append({{db::fld::XC26RLKB, id.side},
              {db::fld::XC26GHKB, id.kind},
              {db::fld::XC26ECDV, id.number},
              {db::fld::XC26CVER, cd.version.version},
              {db::fld::XC26CDDT, cd.version.month}});
  // After a full copy, this CD's folder-table rows are replaced by the CD's rows, copied field by
  // field. After an incremental copy SyncFolders has already updated them row by row.
  if (replaceFolderTimes) {
    db::Table mkd = tx.table(db::tbl::BTCEMKD);
    mkd.removeWhere({"COALESCE(XC26RLKB, '') = ? AND XC26GHKB = ? AND XC26ECDV = ?",
                     {cd.version.side, cd.version.kind, cd.version.number}});
    db::Database cdRoot("CD", db::Access::ReadOnly);
    if (cdRoot.setPath(cd.root) && cdRoot.tableExists(db::tbl::BTCEMKD)) {
      for (const db::Record& r : cdRoot.table(db::tbl::BTCEMKD).read()) {
        db::FieldValues row;
        for (std::size_t i = 0; i < r.size(); ++i) row.emplace_back(r.name(i), r.at(i));
        mkd.append(row);
      }
    }
  }
  tx.commit();
}

bool TDataCdImport::ImportCd(const std::string& id, const TFoundCd& cd, bool& restartNeeded) {
  // Cleared so that a failure reports only this CD's text. Any exception, including a DbError from
  // Register, becomes lastError_ and is shown.
  lastError_.clear();
  const auto parsed = ParseCdId(id, withSide());
  if (!parsed) {
    lastError_ = "\"" + id + "\" is not a CD identifier";
    ShowMessage(MsgKind::Error, "", lastError_);
    return false;
  }
  try {
    const TCdPlan plan = Plan(id, cd);
    if (!plan.refusal.empty()) {
      lastError_ = id + ": " + plan.refusal;
      ShowMessage(MsgKind::Error, "", lastError_);
      return false;
    }
    bool copied = false;
    if (plan.mode == CdCopyMode::Full)
      copied = FullCopy(plan);
    else if (plan.mode == CdCopyMode::Incremental)
      copied = IncrementalCopy(plan);
    else
      copied = true;
    if (!copied) return false;
    // An id ending "A1", in any case, also runs the program update. It runs after the copy and
    // before registration, so a failed update leaves the CD unregistered.
    if (id.size() >= 2 && SameName(id.substr(id.size() - 2), "A1") && !RunProgramUpdate(cd.root, restartNeeded))
      return false;
    if (server()) Register(*parsed, cd, plan.mode == CdCopyMode::Full);
    // An empty progress text follows success, and the hook's answer is ignored.
    if (hooks_.progress) hooks_.progress({});
    return true;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    ShowMessage(MsgKind::Error, "", lastError_);
    return false;
  }
}

bool TDataCdImport::ImportSupersession(const TFoundCd& cd, const std::string& companyCode) {
  lastError_.clear();
  const fs::path local = env_.LocalPath;
  std::vector<db::StagedTableFile> staged;
  try {
    // The trimmed company code must be a plain name, because it names a folder on the CD.
    if (!platform::IsPlainName(Trim(companyCode))) return Fail(kCannotCopy, (cd.root / companyCode).string());
    if (!Status(std::string(db::tbl::BTCEPPC) + TranslatedText(kContext, kCopying))) return false;
    if (!db::findTableFile(cd.root, db::tbl::BTCEPPC))
      return Fail(kCannotCopy, (cd.root / (std::string(db::tbl::BTCEPPC) + ".DB")).string());
    const auto company = platform::FindNoCase(cd.root, Trim(companyCode));
    if (!company || !db::findTableFile(*company, db::tbl::BTCEHIS))
      return Fail(kCannotCopy, (cd.root / Trim(companyCode) / (std::string(db::tbl::BTCEHIS) + ".DB")).string());
    // Both tables are staged before either is placed, so a failure in the second staging or in
    // placement discards both copies.
    staged = db::stageTableCopies(cd.root, {db::tbl::BTCEPPC}, local);
    for (db::StagedTableFile& s : db::stageTableCopies(*company, {db::tbl::BTCEHIS}, local)) staged.push_back(s);
    db::placeStagedTableFiles(staged);
    // Cleared after placement, so the discard in the catch never touches files that are already in
    // place.
    staged.clear();
    if (!PlaceVersionFile(cd.root, local)) return false;
    // Registers as side "R", kind "H", number "1" without replacing folder times. The company code
    // is stored only after that succeeds.
    Register(TCdId{"R", "H", "1"}, cd, false);
    platform::WriteProfileString(env_.File(), "Option", "TP-Code", Trim(companyCode));
    if (hooks_.progress) hooks_.progress({});
    return true;
  } catch (const std::exception& e) {
    db::discardStagedTableFiles(staged);
    lastError_ = e.what();
    ShowMessage(MsgKind::Error, "", lastError_);
    return false;
  }
}

TCdImportResult TDataCdImport::ImportSelected(const std::vector<std::string>& ids,
                                              const std::string& supersessionCompany) {
  TCdImportResult result;
  // Per-run state is reset here, so Status closes connections again and an earlier cancel no
  // longer applies.
  connectionsClosed_ = false;
  cancelled_ = false;
  // Records the failed id and keeps a cancel that came from the progress hook. The result carries
  // the last error as its message.
  auto failed = [&](const std::string& id) {
    result.failedCd = id;
    result.cancelled = result.cancelled || cancelled_;
    result.message = lastError_;
    return result;
  };
  for (const std::string& id : ids) {
    const auto parsed = ParseCdId(id, withSide());
    // The installed version goes to WaitForCd, which decides from it whether to ask about
    // overwriting.
    const std::optional<std::string> installed = parsed ? InstalledVersion(*parsed) : std::nullopt;
    const auto found = WaitForCd(id, installed);
    if (!found) {
      result.cancelled = true;
      return failed(id);
    }
    // The first failure stops the run. CDs imported before it stay imported and are listed in
    // result.imported.
    if (!ImportCd(id, *found, result.restartNeeded)) return failed(id);
    result.imported.push_back(id);
  }
  // The supersession CD follows the selected ones, only when a company code is given and the
  // market is Home.
  if (!supersessionCompany.empty() && db::marketFromSetting(env_.SIMUKE) == db::Market::Home) {
    const auto found = WaitForCd("H1", InstalledVersion({"R", "H", "1"}));
    if (!found) {
      result.cancelled = true;
      return failed("H1");
    }
    if (!ImportSupersession(*found, supersessionCompany)) return failed("H1");
    result.imported.push_back("H1");
  }
  result.ok = true;
  InformTranslated(kContext, kImportDone);
  return result;
}

}  // namespace tarvo
