// The scripted side of the prompter: logging and automatic answers for automation and tests.
// Programs use prompter.h; this header is for the platform layer and its tests.
#pragma once

#include "platform/prompter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

struct PromptAutomation {
  std::string logFile;               // empty: no log
  bool answering = false;            // true: never show anything, answer from the list
  std::vector<std::string> answers;  // button names in the order of the messages
};

// Reads TARVO_PROMPT_LOG and TARVO_PROMPT_ANSWERS (set but empty still means answering).
PromptAutomation PromptAutomationFromEnvironment();

// "info", "warning", "error", "question".
std::string_view KindName(MsgKind kind);
// "OK", "Cancel", "Yes", "No", "Abort", "Retry".
std::string_view ButtonName(MsgResult button);
// Button name without regard to case and surrounding blanks; nullopt when unknown.
std::optional<MsgResult> ParseButtonName(std::string_view name);
// The buttons of a set, the default (first) one first.
std::vector<MsgResult> ButtonsOf(MsgButtons buttons);
// One log line without its line end: kind, caption, text and "OK/Cancel"-style buttons joined by
// TAB; backslash, TAB, CR and LF inside a field are written as \\, \t, \r and \n.
std::string PromptLogLine(MsgKind kind, std::string_view caption, std::string_view text, MsgButtons buttons);

// Wraps another prompter: writes the log line, then answers from the list (when answering) or
// asks the inner prompter. inner may be null only when answering.
class AutomatedPrompter : public Prompter {
public:
  AutomatedPrompter(PromptAutomation automation, Prompter* inner);
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;

private:
  PromptAutomation automation_;
  Prompter* inner_;
  std::size_t next_ = 0;
};

// The caption shown when a message has none: the application title (SetApplicationTitle), else
// the application's name, if any.
std::string DefaultCaption();
// Writes the message to standard error and returns the default button.
class StderrPrompter : public Prompter {
public:
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;
};
// Whether a QApplication (widgets) exists in this process.
bool HaveWidgetApplication();
// The Qt message box prompter.
std::unique_ptr<Prompter> MakeQtPrompter();

}  // namespace tarvo::platform
