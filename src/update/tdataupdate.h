// The updater's work without a window: which job its arguments ask for, the CD-mode job (the
// local tables brought in line with the first CD's templates and merged with its rows, the
// language and country lists, the new programs staged in the installation's work folder) and the
// restart-mode job (the staged programs installed, the caller started again).
//
//   TAppEnv env(AppProgram::Update);
//   TDataUpdate update(env, {.status = [&](const std::string& s) { label->setText(Q(s)); }});
//   switch (DecideUpdateMode(args)) {
//     case UpdateMode::Cd: exitCode = update.RunCd(args[0], firstInstall).ok ? 0 : 1; ...
//     case UpdateMode::Restart: update.RunRestart(args[0]); ...
//   }
//
// Messages and questions (a copy that fails: Abort/Retry) go through the prompter; the status
// line through the hook.
#pragma once

#include "common/appenv.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

enum class UpdateMode {
  NoArguments,  // "Incorrect parameter number"; nothing else happens
  Restart,      // the first argument is the program to restart
  Cd,           // the first argument is the CD root; a second "-1" marks a first installation
};

// The job the arguments ask for: none, restart mode when the first argument is an existing
// executable file or ends in ".EXE" in any case (a Windows-style program path), else CD mode
// (a folder, or a path that is not there: the job then fails on the missing CD).
UpdateMode DecideUpdateMode(const std::vector<std::string>& args);
// Whether the arguments of CD mode mark a first installation (the second is "-1").
bool IsFirstInstall(const std::vector<std::string>& args);

struct TUpdateHooks {
  std::function<void(const std::string&)> status;  // the status line, as it changes
};

// What became of one local table.
struct TUpdateTable {
  std::string table;
  std::string action;                    // unchanged, rebuilt, indexes, installed, copied, merged
  std::vector<std::string> differences;  // of the local layout from the CD's template
  std::int64_t carried = 0;              // rebuilt: rows carried into the new layout
  std::int64_t changed = 0;              // merged: local rows changed ("L" to "A")
  std::int64_t removed = 0;              // merged: local rows removed by the rule
  std::int64_t replaced = 0;             // merged: local rows a CD row with the same key replaced
  std::int64_t appended = 0;             // merged: CD rows appended
};

struct TUpdateStep {
  std::string name;  // vinField, localDatabase, programs
  bool ok = false;
  bool skipped = false;  // not run (client installation, first installation)
  std::string detail;
};

struct TUpdateResult {
  bool ok = false;
  std::string message;  // the failure, as shown
  std::vector<TUpdateStep> steps;
  std::vector<TUpdateTable> tables;
  std::vector<std::string> staged;  // files put into the work folder (relative to it)
  bool vinFieldWritten = false;
  std::string vinField;  // the CD's list
};

struct TRestartResult {
  bool ok = false;      // every staged file installed (or nothing was staged)
  bool waited = false;  // the caller still ran at first
  bool callerEnded = true;
  std::vector<std::string> installed;  // relative to the program folder
  bool started = false;
  std::string message;
};

class TDataUpdate {
public:
  // The work folder's mark that a CD-mode run staged every program: restart mode installs only
  // a folder that carries it.
  static constexpr const char* kStagedMark = ".tarvo-staged";
  // How long restart mode waits for its caller to end.
  static constexpr std::chrono::seconds kCallerWait{60};

  TDataUpdate(TAppEnv& env, TUpdateHooks hooks = {});

  // The CD-mode job on the CD at cdRoot. The first step that fails ends it (ok false), after its
  // message was shown. dryRun changes nothing and reports what the job would do.
  TUpdateResult RunCd(const std::filesystem::path& cdRoot, bool firstInstall, bool dryRun = false);

  // The restart-mode job: waits (at most callerWait) until the program's single instance has
  // ended, installs the staged files into the program folder one by one (a temporary copy with
  // the source's permissions, synced, renamed over the old file), removes the work folder when
  // every file is in, and starts the program unless start is false ("Startup error" when it
  // cannot). A copy that fails ends the installation with the staged files kept for the next run.
  TRestartResult RunRestart(const std::filesystem::path& program, bool start = true,
                            std::chrono::milliseconds callerWait = kCallerWait);
  // Starts the program (shown normally); "Startup error" when it cannot.
  bool StartCaller(const std::filesystem::path& program);

  std::filesystem::path ProgramFolder() const;
  std::filesystem::path WorkFolder() const;

private:
  class CdJob;
  void Status(const std::string& text) const;

  TAppEnv& env_;
  TUpdateHooks hooks_;
};

}  // namespace tarvo
