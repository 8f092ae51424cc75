// A scripted stand-in for the message box: it records every message and answers from a list.
//
//   auto prompts = test::InstallScript();            // for the rest of the process
//   prompts->answers = {MsgResult::Yes};
//   ... code under test ...
//   EXPECT_EQ(prompts->Texts(), std::vector<std::string>{"CD not imported. ..."});
//
// or, for one scope: test::ScopedScript prompts; ... prompts->shown ...
#pragma once

#include "platform/prompter.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

struct Shown {
  MsgKind kind;
  std::string caption;
  std::string text;
  MsgButtons buttons;
};

// What to answer once the list of answers is used up.
enum class Unanswered {
  DefaultButton,  // the first button, as an unattended run answers
  Decline,        // the answer that goes no further: Cancel, No or Abort where offered, else OK
};

struct PromptScript {
  std::vector<Shown> shown;
  std::deque<MsgResult> answers;
  Unanswered otherwise = Unanswered::DefaultButton;
  // Runs before each answer (e.g. to "insert" the CD a message asks for).
  std::function<void(const Shown&)> beforeAnswer;

  // The texts of the messages shown, in order.
  std::vector<std::string> Texts() const;
};

class ScriptedPrompter : public Prompter {
public:
  explicit ScriptedPrompter(std::shared_ptr<PromptScript> script = std::make_shared<PromptScript>());
  // With a script of its own that gives these answers.
  explicit ScriptedPrompter(std::vector<MsgResult> answers);
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;
  PromptScript& script() const { return *script_; }

private:
  std::shared_ptr<PromptScript> script_;
};

// Installs a new script as the process's prompter (until another is installed) and returns it.
std::shared_ptr<PromptScript> InstallScript(Unanswered otherwise = Unanswered::DefaultButton);

// Installs a new script for the lifetime of the object; afterwards messages go to a script that
// nobody reads (never to a real message box).
class ScopedScript {
public:
  explicit ScopedScript(Unanswered otherwise = Unanswered::DefaultButton);
  ~ScopedScript();
  ScopedScript(const ScopedScript&) = delete;
  ScopedScript& operator=(const ScopedScript&) = delete;
  PromptScript* operator->() const { return script_.get(); }
  PromptScript& operator*() const { return *script_; }

private:
  std::shared_ptr<PromptScript> script_;
};

}  // namespace tarvo::test
