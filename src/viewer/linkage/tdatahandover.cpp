/*
 * Writes the hand-over files of one dealer or web linkage and starts the program that reads them.
 * Run picks by request.Kind the files to build, the folders they go to and how the program is
 * started. Folders come from the dealer INI settings, the app settings or the temp folder, and a
 * set output folder replaces each of them. The files are gathered in TFiles and written together
 * only after every one was built, so a build error writes none. Any failure clears EndsViewer and
 * ClearsTop, and the TStart then opens a document, runs and waits, or starts detached.
 */
#include "viewer/linkage/tdatahandover.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "platform/text.h"
#include "viewer/core/moneytext.h"
#include "viewer/core/recordwriter.h"
#include "viewer/startup/externalprograms.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <utility>

namespace fs = std::filesystem;

namespace tarvo {

namespace {

constexpr const char* kContext = "TDataHandover";

constexpr const char* kPageFile = "TARVOUOE.html";
constexpr const char* kPostPageFile = "TARVOUOE1.html";
// Used when the redirect or post address setting is empty, appended to the root with its trailing
// slashes removed.
constexpr const char* kDefaultRedirectPage = "/epc/html/vantrauoe.jsp";
constexpr const char* kDefaultPostPage = "/epc/servlet/uoeMenu";

std::string Lower(std::string_view s) {
  std::string out(s);
  // Lower-cases byte by byte.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct TFiles {
  // Unlike the DMS file set, a path added twice is kept twice, in the order added.
  std::vector<std::pair<fs::path, std::string>> files;
  void Add(fs::path path, std::string bytes) { files.emplace_back(std::move(path), std::move(bytes)); }
};

// How the receiving program is started after the files were written.
struct TStart {
  // None starts nothing after the files are written.
  enum class How { None, Detached, Wait, Open } how = How::None;
  std::string program;  // Windows file name, or the document to open
  fs::path folder;      // empty: the program search path
};

}  // namespace

std::optional<THandoverKind> HandoverKindOf(std::string_view name) {
  // The match ignores case, so "UOE" gives Uoe; a name matching no listed kind gives nullopt.
  const std::string n = Lower(name);
  for (const THandoverKind k : {THandoverKind::Hit, THandoverKind::Uoe, THandoverKind::Mbs, THandoverKind::Web,
                                THandoverKind::Ext, THandoverKind::Csv, THandoverKind::Bupkg})
    if (HandoverKindName(k) == n) return k;
  return std::nullopt;
}

std::string HandoverKindName(THandoverKind kind) {
  switch (kind) {
    case THandoverKind::Hit:
      return "hit";
    case THandoverKind::Uoe:
      return "uoe";
    case THandoverKind::Mbs:
      return "mbs";
    case THandoverKind::Web:
      return "web";
    case THandoverKind::Ext:
      return "ext";
    case THandoverKind::Csv:
      return "csv";
    case THandoverKind::Bupkg:
      return "bupkg";
  }
  // Reached only for a value outside the listed kinds.
  return {};
}

std::string LinkageCodePage() {
  const std::optional<std::string> v = platform::EnvironmentValue("TARVO_CODEPAGE");
  // An empty TARVO_CODEPAGE counts as unset, giving CP932.
  return v && !v->empty() ? *v : std::string("CP932");
}

std::optional<fs::path> FindWindowsProgram(const fs::path& folder, std::string_view name) {
  std::vector<fs::path> folders;
  if (!folder.empty()) {
    folders.push_back(folder);
  } else if (const std::optional<std::string> path = platform::EnvironmentValue("PATH")) {
    std::size_t from = 0;
    // `<=` lets the entry after the last colon be read: "/a:/b" gives /a and /b, and empty entries
    // between colons are skipped.
    while (from <= path->size()) {
      const std::size_t to = std::min(path->find(':', from), path->size());
      if (to > from) folders.emplace_back(path->substr(from, to - from));
      from = to + 1;
    }
  }
  std::string bare = Lower(name);
  // A trailing ".exe" of any case is dropped for the second try; a name that is exactly ".exe" is
  // kept. "Tool.EXE" tries "Tool.EXE", then "tool".
  if (bare.size() > 4 && bare.ends_with(".exe")) bare.resize(bare.size() - 4);
  // Folders are tried in order, and in each one the given name comes before the shortened one.
  for (const fs::path& f : folders) {
    if (auto p = FindProgram(f, name)) return p;
    if (auto p = FindProgram(f, bare)) return p;
  }
  return std::nullopt;
}

TDataHandover::TDataHandover(const TAppEnv& env, TJobRec vehicle, std::vector<TPartsRec> lines)
    : env_(env), vehicle_(std::move(vehicle)), lines_(std::move(lines)) {}

fs::path TDataHandover::Folder(const std::string& configured) const {
  if (!out_.empty()) return out_;
  // An unset setting gives an empty path, which the callers take as "nothing to do".
  return fs::path(std::string(Trim(configured)));
}

fs::path TDataHandover::IniFolder(std::string_view section, std::string_view key) const {
  if (!out_.empty()) return out_;
  return fs::path(DealerIniFolder(section, key));
}

fs::path TDataHandover::Temp() const { return out_.empty() ? platform::TempDir() : out_; }

std::optional<TWebAddresses> TDataHandover::WebAddresses(THandoverKind kind) const {
  TWebAddresses a;
  // The Ext kind uses EXTUOE_ROOT; every other kind uses WEBUOE_ROOT.
  a.Root = Trim(kind == THandoverKind::Ext ? env_.EXTUOE_ROOT : env_.WEBUOE_ROOT);
  // An empty root gives nullopt, which Run reports as a failure naming the setting.
  if (a.Root.empty()) return std::nullopt;
  while (a.Root.ends_with('/')) a.Root.pop_back();
  a.Redirect = Trim(env_.WEBUOE_URL1);
  if (a.Redirect.empty()) a.Redirect = a.Root + kDefaultRedirectPage;
  a.Post = Trim(env_.WEBUOE_URL2);
  if (a.Post.empty()) a.Post = a.Root + kDefaultPostPage;
  return a;
}

THandoverResult TDataHandover::Run(const THandoverRequest& request) const {
  THandoverResult result;
  const std::string codePage = platform::SystemCodePage(env_.SIMUKE);
  // One time is used for every file of this hand-over.
  const QDateTime now = request.Now.isValid() ? request.Now : QDateTime::currentDateTime();
  TFiles files;
  TStart start;
  try {
    switch (request.Kind) {
      case THandoverKind::Hit: {
        const std::string& mode = request.StartMode;
        // Modes 1 and 3 write the job list and control file, and only mode 3 starts a program; any
        // other mode than 1, 2 and 3 returns with nothing written.
        if (mode == "1" || mode == "3") {
          const fs::path list = IniFolder("TARVO", "HOZOND");
          const fs::path control = IniFolder("管理パス", "CTLDIR");
          if (list.empty() || control.empty()) return result;
          // The control file last: the dealer program takes it as the sign that the list is whole.
          files.Add(list / "JOBLST.MT1", BuildCurrentJobList(vehicle_, lines_, codePage));
          files.Add(control / "JOBCTL.MST", BuildCurrentJobControl(vehicle_, lines_, now, codePage));
          if (mode == "3") start = {TStart::How::Detached, "WX58T040.EXE", {}};
        } else if (mode == "2") {
          // The answer file uses LinkageCodePage rather than the system code page and goes to the
          // temp folder.
          files.Add(Temp() / "QK47RA03.TXT", BuildHitAnswer(lines_, LinkageCodePage()));
          start = {TStart::How::Detached, "QK49RC70.EXE", {}};
        } else {
          return result;
        }
        result.EndsViewer = true;
        break;
      }
      case THandoverKind::Uoe: {
        const fs::path work = IniFolder("TARVO", "WORK1");
        const fs::path programs = IniFolder("TARVO", "APLBIN");
        if (work.empty() || programs.empty()) return result;
        // Out-of-range items are clamped: -1 gives 0 and 5 gives 2.
        const auto item = static_cast<TUoeRequest>(std::clamp(request.Item, 0, 2));
        files.Add(work / "TARVLNK.FIL", BuildUoeRequest(item, lines_, codePage));
        start = {TStart::How::Detached, kDealerProgram_UOE, programs};
        result.EndsViewer = true;
        break;
      }
      case THandoverKind::Mbs: {
        const fs::path save = Folder(env_.SavePath);
        const fs::path install = Folder(env_.InstallPath);
        if (save.empty() || install.empty()) return result;
        // Clamped to 0 to 3, then shifted by one: 0 gives 1 and 9 gives 4.
        const auto item = static_cast<TMbsRequest>(std::clamp(request.Item, 0, 3) + 1);
        files.Add(save / "JT52K710.DAT", BuildMbsRequest(item, lines_, codePage));
        // The same program-folder rule as the DMS link way: the output folder, else InstallPath's
        // BIN found regardless of case.
        const fs::path bin = out_.empty() ? platform::FindNoCase(install, "BIN").value_or(install / "BIN") : out_;
        start = {TStart::How::Wait, "JT52K710.EXE", bin};
        break;
      }
      case THandoverKind::Web:
      case THandoverKind::Ext: {
        const std::optional<TWebAddresses> addresses = WebAddresses(request.Kind);
        if (!addresses) {
          result.Status = THandoverStatus::Failed;
          result.Error = TranslatedText(
              kContext, QT_TRANSLATE_NOOP("TDataHandover", "The address of the web ordering service is not set (%s)."),
              request.Kind == THandoverKind::Ext ? "EXTUOE_ROOT" : "WEBUOE_ROOT");
          return result;
        }
        const fs::path page = Temp() / kPageFile;
        const fs::path post = Temp() / kPostPageFile;
        // The post page is built first, because the redirect page names its path.
        files.Add(post, BuildWebPostPage(*addresses, lines_, codePage));
        files.Add(page, BuildWebRedirectPage(*addresses, post.string(), codePage));
        // The redirect page is opened as a document rather than run.
        start = {TStart::How::Open, page.string(), {}};
        result.ClearsTop = true;
        break;
      }
      case THandoverKind::Csv: {
        const fs::path save = Folder(env_.SavePath);
        if (save.empty()) return result;
        const QString point = QLocale().decimalPoint();
        // Only a locale decimal point of exactly "," gives a comma; every other separator gives
        // '.'.
        const char decimalPoint = point == QStringLiteral(",") ? ',' : '.';
        files.Add(save / "VantraTP.CSV",
                  BuildMenuPricingCsv(vehicle_.CatalogNo, lines_, decimalPoint, MoneyDecimals(), codePage));
        result.EndsViewer = true;
        break;
      }
      case THandoverKind::Bupkg: {
        const fs::path work = IniFolder("TARVO", "WORK1");
        if (work.empty()) return result;
        // The package file starts no program and does not end the viewer.
        files.Add(work / "BUPKG.FIL", BuildPackageFile(vehicle_, request.Comment, lines_, now.date(), codePage));
        break;
      }
    }
  } catch (const TUnwritableCharacter& u) {
    result.Status = THandoverStatus::Failed;
    result.Error = TranslatedText(kContext,
                                  QT_TRANSLATE_NOOP("TDataHandover",
                                                    "The character \"%s\" cannot be written in the code page of "
                                                    "the hand-over files."),
                                  u.character) +
                   " (" + u.codePage + ")";
    // A failed hand-over never ends the viewer or clears the top.
    result.EndsViewer = result.ClearsTop = false;
    return result;
  } catch (const THandoverFieldError& e) {
    result.Status = THandoverStatus::Failed;
    // An empty partsNo means the comment was too long; otherwise that part's quantity did not fit.
    result.Error =
        e.partsNo.empty()
            ? TranslatedText(
                  kContext,
                  QT_TRANSLATE_NOOP("TDataHandover",
                                    "The comment \"%s\" is longer than the hand-over file takes (10 bytes)."),
                  e.value)
            : TranslatedText(kContext,
                             QT_TRANSLATE_NOOP("TDataHandover",
                                               "The quantity of part %s does not fit the hand-over file (0 to 99999)."),
                             e.partsNo);
    result.EndsViewer = result.ClearsTop = false;
    return result;
  } catch (const platform::CodePageError& e) {
    result.Status = THandoverStatus::Failed;
    result.Error = e.what();
    result.EndsViewer = result.ClearsTop = false;
    return result;
  }

  std::vector<std::pair<fs::path, std::string_view>> writes;
  for (const auto& [path, bytes] : files.files) writes.emplace_back(path, bytes);
  std::string error;
  // All files are written in one call, in the order added; a failure returns before any program is
  // started.
  if (!platform::WriteFilesReplacing(writes, &error)) {
    result.Status = THandoverStatus::Failed;
    result.Error = error;
    result.EndsViewer = result.ClearsTop = false;
    return result;
  }
  for (const auto& [path, bytes] : files.files) result.Files.push_back(path);
  result.Status = THandoverStatus::Done;
  // Done with no program when the request asks for files only or the kind starts nothing.
  if (!request.Start || start.how == TStart::How::None) return result;

  const auto failed = [&](std::string why) {
    result.Status = THandoverStatus::StartFailed;
    result.Error = std::move(why);
    result.EndsViewer = result.ClearsTop = false;
    return result;
  };
  if (start.how == TStart::How::Open) {
    result.Program = start.program;
    // On failure, Error holds the system's reason and Program the document's path.
    if (!platform::OpenDocument(start.program, &error)) return failed(error);
    return result;
  }
  // An empty folder searches the PATH folders.
  const std::optional<fs::path> program = FindWindowsProgram(start.folder, start.program);
  if (!program) return failed(start.program);
  result.Program = program->string();
  if (start.how == TStart::How::Wait) {
    // Run with no arguments in its own folder; only whether it started decides the status.
    const platform::ProcessResult r = platform::RunAndWait(*program, {}, program->parent_path());
    if (!r.started) return failed(r.error);
    return result;
  }
  // Started with no arguments in its own folder and not waited for.
  if (!platform::StartDetached(*program, {}, program->parent_path(), &error)) return failed(error);
  return result;
}

}  // namespace tarvo
