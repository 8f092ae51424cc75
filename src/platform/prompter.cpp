/*
 * Every message goes through one process-wide AutomatedPrompter that ShowMessage creates lazily
 * under a recursive mutex. It logs each message as a tab-separated line, then either answers from
 * the scripted list or passes the message to CurrentPrompter. CurrentPrompter looks up the
 * installed prompter on each call, so InstallPrompter may run before or after the first message;
 * with none installed it falls back to StderrPrompter. The title from SetApplicationTitle lives in
 * the same global and becomes the caption of any message that gives none. The helper functions map
 * kinds and buttons to the names used in the log and in the answer list.
 */
#include "platform/prompter.h"

#include "platform/prompter_automation.h"
#include "platform/text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace tarvo::platform {
namespace {

// Appends one line with a single write, so lines of several processes do not interleave.
void AppendLine(const std::string& file, const std::string& line) {
  // O_APPEND puts each write at the current end even when several processes share the log, and the
  // umask narrows mode 0666. If the open fails, this only warns on stderr, and the message itself
  // still proceeds.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "tarvo: cannot write the prompt log %s\n", file.c_str());
    return;
  }
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    // A write interrupted by a signal is retried and a short write continues with the rest; any
    // other error or a zero result stops quietly and can leave a partial line.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

// This is the state shared by ShowMessage, SetApplicationTitle, InstallPrompter and
// DefaultCaption, each of which locks mutex before touching it.
struct GlobalPrompter {
  std::recursive_mutex mutex;  // recursive: a message may be raised while a box is open
  std::unique_ptr<Prompter> installed;
  std::optional<AutomatedPrompter> automated;  // created on first use (environment read once)
  std::unique_ptr<Prompter> forward;           // forwards to installed/fallback
  std::string title;                           // the application title, once set
};

GlobalPrompter& Global() {
  // A function-local static is built on first use, and that first construction is thread-safe; it
  // lives until the process exits.
  static GlobalPrompter g;
  return g;
}

// The prompter the automation wraps: the installed one (programs with windows install the
// message-box prompter at start), else standard error.
class CurrentPrompter : public Prompter {
public:
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override {
    GlobalPrompter& g = Global();
    // installed is read at call time rather than captured, so a prompter installed after the first
    // message still takes effect; ShowMessage holds the lock during this call.
    if (g.installed) return g.installed->Show(kind, caption, text, buttons);
    return StderrPrompter().Show(kind, caption, text, buttons);
  }
};

}  // namespace

PromptAutomation PromptAutomationFromEnvironment() {
  PromptAutomation a;
  if (const char* log = std::getenv("TARVO_PROMPT_LOG")) a.logFile = log;
  // The list splits on commas and each piece is trimmed: "Yes, no,,Retry" gives "Yes", "no", ""
  // and "Retry", and "Yes," gives only "Yes" because the loop ends once rest is empty.
  if (const char* answers = std::getenv("TARVO_PROMPT_ANSWERS")) {
    a.answering = true;
    std::string_view rest = answers;
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      a.answers.emplace_back(Trim(rest.substr(0, comma)));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  return a;
}

std::string_view KindName(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info:
      return "info";
    case MsgKind::Warning:
      return "warning";
    case MsgKind::Error:
      return "error";
    case MsgKind::Question:
      return "question";
  }
  return "info";
}

std::string_view ButtonName(MsgResult button) {
  switch (button) {
    case MsgResult::Ok:
      return "OK";
    case MsgResult::Cancel:
      return "Cancel";
    case MsgResult::Yes:
      return "Yes";
    case MsgResult::No:
      return "No";
    case MsgResult::Abort:
      return "Abort";
    case MsgResult::Retry:
      return "Retry";
  }
  return "OK";
}

// Comparison is against ButtonName's spelling, ignoring case and blanks, so " ok " gives Ok while
// "Okay" gives nullopt.
std::optional<MsgResult> ParseButtonName(std::string_view name) {
  name = Trim(name);
  for (MsgResult r :
       {MsgResult::Ok, MsgResult::Cancel, MsgResult::Yes, MsgResult::No, MsgResult::Abort, MsgResult::Retry}) {
    std::string_view n = ButtonName(r);
    if (EqualNoCase(n, name)) return r;
  }
  return std::nullopt;
}

std::vector<MsgResult> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return {MsgResult::Ok};
    case MsgButtons::OkCancel:
      return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo:
      return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel:
      return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::AbortRetry:
      return {MsgResult::Abort, MsgResult::Retry};
  }
  return {MsgResult::Ok};
}

// For example, Warning, "Save", "Disk full" and OkCancel give "warning\tSave\tDisk
// full\tOK/Cancel".
std::string PromptLogLine(MsgKind kind, std::string_view caption, std::string_view text, MsgButtons buttons) {
  std::string line(KindName(kind));
  line += '\t';
  line += EscapeControls(caption);
  line += '\t';
  line += EscapeControls(text);
  line += '\t';
  bool first = true;
  for (MsgResult b : ButtonsOf(buttons)) {
    if (!first) line += '/';
    line += ButtonName(b);
    first = false;
  }
  return line;
}

AutomatedPrompter::AutomatedPrompter(PromptAutomation automation, Prompter* inner)
    : automation_(std::move(automation)), inner_(inner) {}

MsgResult AutomatedPrompter::Show(MsgKind kind, const std::string& caption, const std::string& text,
                                  MsgButtons buttons) {
  if (!automation_.logFile.empty()) {
    // The log records the caption as displayed, but the inner prompter still receives the original
    // empty caption and picks its own.
    std::string shown = caption.empty() ? DefaultCaption() : caption;
    AppendLine(automation_.logFile, PromptLogLine(kind, shown, text, buttons) + "\n");
  }
  if (!automation_.answering) {
    if (inner_) return inner_->Show(kind, caption, text, buttons);
    return ButtonsOf(buttons).front();
  }
  std::vector<MsgResult> allowed = ButtonsOf(buttons);
  // next_ advances on every answered message, even when the answer is rejected, so answers stay in
  // message order. With "Retry,Yes" and a YesNo question, Retry does not fit and Yes (the default)
  // is returned; the next message then gets "Yes".
  if (next_ < automation_.answers.size()) {
    std::optional<MsgResult> a = ParseButtonName(automation_.answers[next_++]);
    if (a && std::find(allowed.begin(), allowed.end(), *a) != allowed.end()) return *a;
  }
  return allowed.front();
}

MsgResult StderrPrompter::Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) {
  // The default button is returned without waiting for any input.
  MsgResult answer = ButtonsOf(buttons).front();
  std::string shown = caption.empty() ? DefaultCaption() : caption;
  std::fprintf(stderr, "[%s] %s: %s (%s)\n", std::string(KindName(kind)).c_str(), shown.c_str(), text.c_str(),
               std::string(ButtonName(answer)).c_str());
  return answer;
}

std::string DefaultCaption() {
  {
    GlobalPrompter& g = Global();
    std::lock_guard lock(g.mutex);
    if (!g.title.empty()) return g.title;
  }
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::applicationName().toStdString();
}

}  // namespace tarvo::platform

namespace tarvo {

MsgResult ShowMessage(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) {
  platform::GlobalPrompter& g = platform::Global();
  std::lock_guard lock(g.mutex);
  // The environment is read only on the first message. forward is owned by g, so the raw pointer
  // held by automated stays valid.
  if (!g.automated) {
    g.forward = std::make_unique<platform::CurrentPrompter>();
    g.automated.emplace(platform::PromptAutomationFromEnvironment(), g.forward.get());
  }
  return g.automated->Show(kind, caption, text, buttons);
}

void SetApplicationTitle(const std::string& title) {
  platform::GlobalPrompter& g = platform::Global();
  std::lock_guard lock(g.mutex);
  g.title = title;
}

void InstallPrompter(std::unique_ptr<Prompter> p) {
  platform::GlobalPrompter& g = platform::Global();
  std::lock_guard lock(g.mutex);
  // The previous prompter is destroyed here; taking the lock means it cannot be destroyed while
  // another thread's ShowMessage is using it.
  g.installed = std::move(p);
}

}  // namespace tarvo
