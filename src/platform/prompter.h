// The one way a message or question reaches the user.
//
// Environment (read once per process):
//   TARVO_PROMPT_LOG=<file>      append "<kind>\t<caption>\t<text>\t<buttons>" per message;
//                                inside fields, backslash, TAB, CR and LF are written as
//                                \\, \t, \r and \n.
//   TARVO_PROMPT_ANSWERS=<list>  answer messages in order from a comma-separated list of button
//                                names (OK, Cancel, Yes, No, Abort, Retry) without showing
//                                anything; the default (first) button once the list is used up
//                                or when an answer does not fit the message's buttons.
#pragma once

#include <memory>
#include <string>

namespace tarvo {

enum class MsgKind { Info, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetry };
enum class MsgResult { Ok, Cancel, Yes, No, Abort, Retry };

class Prompter {
public:
  virtual ~Prompter() = default;
  virtual MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) = 0;
};

// The process-wide prompter. It honours TARVO_PROMPT_LOG and TARVO_PROMPT_ANSWERS around whatever
// prompter is installed (default when none is installed: a Qt message box if a QApplication
// exists, else stderr + default button).
MsgResult ShowMessage(MsgKind kind, const std::string& caption, const std::string& text,
                      MsgButtons buttons = MsgButtons::Ok);
// Replaces the installed prompter (tests install a scripted one).
void InstallPrompter(std::unique_ptr<Prompter> p);
// The caption of messages that give none: the application title, in the interface language once
// the program has chosen it. Until it is set: the program's name.
void SetApplicationTitle(const std::string& title);

}  // namespace tarvo
