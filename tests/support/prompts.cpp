/*
 * ScriptedPrompter appends each message to a shared PromptScript and runs beforeAnswer. It then
 * returns the next queued answer or, once the queue is empty, the fallback Unanswer picks from the
 * buttons and the otherwise setting. InstallScript installs a prompter on a new script and returns
 * that script. ScopedScript does the same, and its destructor installs a fresh default script in
 * its place.
 */
#include "support/prompts.h"

namespace tarvo::test {
namespace {

// Example: YesNo gives No under Decline and Yes otherwise; Ok always gives Ok and AbortRetry
// always gives Abort.
MsgResult Unanswer(MsgButtons buttons, Unanswered otherwise) {
  const bool decline = otherwise == Unanswered::Decline;
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgResult::Ok;
    case MsgButtons::OkCancel:
      return decline ? MsgResult::Cancel : MsgResult::Ok;
    case MsgButtons::YesNo:
      return decline ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::YesNoCancel:
      return decline ? MsgResult::Cancel : MsgResult::Yes;
    case MsgButtons::AbortRetry:
      return MsgResult::Abort;
  }
  // Reached only for a value outside the listed buttons.
  return MsgResult::Ok;
}

}  // namespace

std::vector<std::string> PromptScript::Texts() const {
  std::vector<std::string> texts;
  for (const Shown& s : shown) texts.push_back(s.text);
  return texts;
}

ScriptedPrompter::ScriptedPrompter(std::shared_ptr<PromptScript> script) : script_(std::move(script)) {}

ScriptedPrompter::ScriptedPrompter(std::vector<MsgResult> answers) : script_(std::make_shared<PromptScript>()) {
  script_->answers.assign(answers.begin(), answers.end());
}

MsgResult ScriptedPrompter::Show(MsgKind kind, const std::string& caption, const std::string& text,
                                 MsgButtons buttons) {
  PromptScript& s = *script_;
  s.shown.push_back({kind, caption, text, buttons});
  // Called after the message is recorded, so the hook can also inspect shown or push answers that
  // the next lines then pop.
  if (s.beforeAnswer) s.beforeAnswer(s.shown.back());
  if (s.answers.empty()) return Unanswer(buttons, s.otherwise);
  const MsgResult answer = s.answers.front();
  s.answers.pop_front();
  return answer;
}

std::shared_ptr<PromptScript> InstallScript(Unanswered otherwise) {
  auto script = std::make_shared<PromptScript>();
  script->otherwise = otherwise;
  InstallPrompter(std::make_unique<ScriptedPrompter>(script));
  return script;
}

ScopedScript::ScopedScript(Unanswered otherwise) : script_(InstallScript(otherwise)) {}

// The returned script is dropped, but the installed prompter keeps it alive.
ScopedScript::~ScopedScript() { InstallScript(); }

}  // namespace tarvo::test
