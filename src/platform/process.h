// Starting outside programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::platform {

struct ProcessResult {
  bool started = false;  // false: the program could not be started (see error)
  bool crashed = false;  // ended by a signal; exitCode is then meaningless
  int exitCode = -1;     // the exit status (0..255) when started and not crashed
  std::string error;     // why it could not be started or how it ended abnormally
};

// Starts the program and returns at once; it keeps running after this process ends.
// workDir empty = the current folder. false (with a reason in *error) when it cannot start.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir = {}, std::string* error = nullptr);

// Starts the program and waits for its end. While waiting, pending events of the
// application (if a QCoreApplication exists) keep being processed, so windows repaint and
// timers run; without an application object it simply blocks. The child's standard output
// and error go to ours; its standard input is empty.
ProcessResult RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir = {});

// The shell's "open" action for a document or web address (xdg-open). false when the opener
// cannot be started.
bool OpenDocument(const std::string& fileOrUrl, std::string* error = nullptr);

}  // namespace tarvo::platform
