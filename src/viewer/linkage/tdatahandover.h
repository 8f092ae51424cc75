// The parts list's hand-over to the dealer's other systems ("Link" and the second button of the
// parts list; `tarvo handover`): which files a kind writes, where, and which program it starts.
//
//   TDataHandover h(env, vehicle, lines);
//   THandoverResult r = h.Run({.Kind = THandoverKind::Uoe, .Item = 0});
//   if (r.Status == THandoverStatus::StartFailed) ... "Startup error"
//
// Every file of one hand-over is built in memory first and moved into place by rename, all of
// them or none; the receiving program is started only when every file was written. A failed start
// leaves the files written and asks nobody to end the viewer or to clear the list.
#pragma once

#include "viewer/core/partsrec.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/linkage/handoverfiles.h"

#include <QDateTime>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TAppEnv;

// The ways of the hand-over: the linkage kinds of the settings ("HIT", "UOE", "MBS", "WEB",
// "EXT") and the second button ("Menu Pricing" outside the home market: the CSV file; "Parts
// Jobber Software" in it: the package file).
enum class THandoverKind { Hit, Uoe, Mbs, Web, Ext, Csv, Bupkg };

// The kind of a name: "hit", "uoe", "mbs", "web", "ext", "csv", "bupkg" in any case.
std::optional<THandoverKind> HandoverKindOf(std::string_view name);
std::string HandoverKindName(THandoverKind kind);

// The code page of the linkage answers for the dealer's home-market program: TARVO_CODEPAGE when
// set, else "CP932" in every market.
std::string LinkageCodePage();

// What one hand-over is asked to do.
struct THandoverRequest {
  THandoverKind Kind = THandoverKind::Hit;
  int Item = 0;           // UOE: 0..2 (TUoeRequest); MBS: 0..3 (request codes "1".."4")
  std::string Comment;    // the package comment (kind Bupkg)
  std::string StartMode;  // kind Hit: the start-up mode ("1", "2", "3"; others do nothing)
  QDateTime Now;          // the time of the files; invalid: the current time
  bool Start = true;      // start the receiving program (open the page) after writing
};

enum class THandoverStatus {
  Nothing,      // a folder it needs is not set (or the mode does nothing): no effect, no message
  Done,         // the files were written and the program (if any) started
  Failed,       // a file could not be built or written (Error says why): nothing written
  StartFailed,  // the files were written, the program could not be started: "Startup error"
};

struct THandoverResult {
  THandoverStatus Status = THandoverStatus::Nothing;
  std::string Error;                         // Failed: the message; StartFailed: the system's reason
  std::vector<std::filesystem::path> Files;  // the files written
  std::string Program;                       // the program started (or the page opened); its path when found
  bool EndsViewer = false;                   // Done: the viewer ends through the top screen's exit
  bool ClearsTop = false;                    // Done: leave the parts list and clear the top screen
};

class TDataHandover {
public:
  TDataHandover(const TAppEnv& env, TJobRec vehicle, std::vector<TPartsRec> lines);

  // One folder standing for every folder of the settings, of "TARVOINI.INI" and for TEMP.
  void SetOutputFolder(std::filesystem::path folder) { out_ = std::move(folder); }

  THandoverResult Run(const THandoverRequest& request) const;

  // The addresses of the web ordering service of kind Web or Ext from the settings; nullopt when
  // its root address is not set.
  std::optional<TWebAddresses> WebAddresses(THandoverKind kind) const;

private:
  std::filesystem::path Folder(const std::string& configured) const;
  std::filesystem::path IniFolder(std::string_view section, std::string_view key) const;
  std::filesystem::path Temp() const;

  const TAppEnv& env_;
  TJobRec vehicle_;
  std::vector<TPartsRec> lines_;
  std::filesystem::path out_;
};

// A program named by its Windows file name ("QK49RC70.EXE"): in `folder` (or, when it is empty,
// in each folder of the program search path), by that name without regard to case, then by the
// lower-case name without ".EXE". nullopt when it is nowhere.
std::optional<std::filesystem::path> FindWindowsProgram(const std::filesystem::path& folder, std::string_view name);

}  // namespace tarvo
