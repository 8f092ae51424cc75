/*
 * Tests the message layer. PromptLogLine turns one message into a tab-separated log line, and
 * AutomatedPrompter either answers from a list of button names or passes the message to the
 * prompter it wraps, logging it either way. PromptAutomationFromEnvironment builds those settings
 * from TARVO_PROMPT_LOG and TARVO_PROMPT_ANSWERS. ShowMessage uses whatever InstallPrompter set,
 * and is tested in child processes so the environment is first read there.
 */
#include "platform/prompter.h"
#include "platform/prompter_automation.h"

#include "support/env.h"
#include "support/files.h"
#include "support/names.h"
#include "support/prompts.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace tarvo;
using namespace tarvo::platform;
using tarvo::test::ReadFile;
using tarvo::test::ScopedEnv;
using tarvo::test::ScratchDir;
using tarvo::test::ScriptedPrompter;

namespace {

struct LogCase {
  MsgKind kind;
  std::string caption;
  std::string text;
  MsgButtons buttons;
  std::string line;
};

// Tab, CR and LF in caption or text become \t, \r and \n, and a backslash is doubled, so a message
// stays on one line and reads back unambiguously. Other bytes pass through unchanged, and an empty
// caption leaves two tabs in a row.
TEST(PromptLog, LineFormat) {
  const LogCase cases[] = {
      {MsgKind::Info, "Data setup", "Import successfully completed", MsgButtons::Ok,
       "info\tData setup\tImport successfully completed\tOK"},
      {MsgKind::Warning, "", "Old CD inserted.\rOverwrite?", MsgButtons::OkCancel,
       "warning\t\tOld CD inserted.\\rOverwrite?\tOK/Cancel"},
      {MsgKind::Error, "E", "Cannot copy D:\\A1\\X.DB file", MsgButtons::AbortRetry,
       "error\tE\tCannot copy D:\\\\A1\\\\X.DB file\tAbort/Retry"},
      {MsgKind::Question, "Q\tx", "a\r\nb\tc", MsgButtons::YesNoCancel, "question\tQ\\tx\ta\\r\\nb\\tc\tYes/No/Cancel"},
      {MsgKind::Question, "Q", "\xe5\x90\x8d", MsgButtons::YesNo, "question\tQ\t\xe5\x90\x8d\tYes/No"},
  };
  for (const LogCase& c : cases) EXPECT_EQ(PromptLogLine(c.kind, c.caption, c.text, c.buttons), c.line);
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> answers;
  std::vector<MsgButtons> messages;
  std::vector<MsgResult> expected;
};

class PromptAnswers : public ::testing::TestWithParam<AnswerCase> {};

// The settings are an empty log file name, answering on, and the case's list. The wrapped
// ScriptedPrompter must record nothing shown.
TEST_P(PromptAnswers, AnswersInOrderWithoutShowing) {
  const AnswerCase& c = GetParam();
  ScriptedPrompter box;
  AutomatedPrompter p({"", true, c.answers}, &box);
  std::vector<MsgResult> got;
  for (MsgButtons b : c.messages) got.push_back(p.Show(MsgKind::Question, "C", "T", b));
  EXPECT_EQ(got, c.expected);
  EXPECT_TRUE(box.script().shown.empty()) << "no box may be shown while answering";
}

using B = MsgButtons;
using R = MsgResult;
// Each Show takes the next answer. When the list is used up, or the name is not a button of this
// set, the set's first button is returned: Yes, Ok or Abort. An unknown or empty name still uses
// its turn, so 'Cancel' reaches the third message. Names match without case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptAnswers,
    ::testing::Values(AnswerCase{"InOrder",
                                 {"Yes", "No", "Cancel"},
                                 {B::YesNo, B::YesNo, B::YesNoCancel},
                                 {R::Yes, R::No, R::Cancel}},
                      AnswerCase{"DefaultWhenUsedUp",
                                 {"No"},
                                 {B::YesNo, B::YesNo, B::OkCancel, B::AbortRetry},
                                 {R::No, R::Yes, R::Ok, R::Abort}},
                      AnswerCase{"EmptyList", {}, {B::Ok, B::AbortRetry}, {R::Ok, R::Abort}},
                      AnswerCase{"NotOneOfTheButtons", {"Retry", "Yes"}, {B::OkCancel, B::YesNo}, {R::Ok, R::Yes}},
                      AnswerCase{"UnknownNameConsumesItsTurn",
                                 {"Maybe", "", "Cancel"},
                                 {B::OkCancel, B::OkCancel, B::OkCancel},
                                 {R::Ok, R::Ok, R::Cancel}},
                      AnswerCase{"NamesWithoutCase",
                                 {"retry", "CANCEL", "ok"},
                                 {B::AbortRetry, B::YesNoCancel, B::Ok},
                                 {R::Retry, R::Cancel, R::Ok}}),
    tarvo::test::CaseName);

// Both prompters append to one log. The answering one shows nothing, while the other passes the
// message to a ScriptedPrompter scripted to reply No and still logs it, giving two lines in call
// order.
TEST(PromptAutomation, LogsAnsweredAndShownMessages) {
  ScratchDir dir;
  std::string log = (dir / "prompts.log").string();
  {
    ScriptedPrompter box;
    AutomatedPrompter answering({log, true, {"Retry"}}, &box);
    EXPECT_EQ(answering.Show(MsgKind::Error, "Setup", "Cannot copy X file", B::AbortRetry), R::Retry);
    EXPECT_TRUE(box.script().shown.empty());
  }
  {
    ScriptedPrompter box({R::No});
    AutomatedPrompter showing({log, false, {}}, &box);
    EXPECT_EQ(showing.Show(MsgKind::Question, "Viewer", "Save?", B::YesNo), R::No);
    ASSERT_EQ(box.script().shown.size(), 1u);
    EXPECT_EQ(box.script().shown[0].caption, "Viewer");
    EXPECT_EQ(box.script().shown[0].text, "Save?");
  }
  EXPECT_EQ(ReadFile(log),
            "error\tSetup\tCannot copy X file\tAbort/Retry\n"
            "question\tViewer\tSave?\tYes/No\n");
}

struct EnvCase {
  const char* name;
  std::optional<std::string> log, answers;
  bool answering;
  std::vector<std::string> list;
};

class PromptEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(PromptEnvironment, Parsed) {
  const EnvCase& c = GetParam();
  ScopedEnv l("TARVO_PROMPT_LOG", c.log), a("TARVO_PROMPT_ANSWERS", c.answers);
  PromptAutomation p = PromptAutomationFromEnvironment();
  EXPECT_EQ(p.logFile, c.log.value_or(""));
  EXPECT_EQ(p.answering, c.answering);
  EXPECT_EQ(p.answers, c.list);
}

// An unset TARVO_PROMPT_ANSWERS turns answering off, while any set value, even an empty one, turns
// it on. The list is split at commas with blanks trimmed and empty entries kept, so ' Yes, No
// ,,Cancel' gives four entries with an empty third.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptEnvironment,
    ::testing::Values(EnvCase{"Unset", std::nullopt, std::nullopt, false, {}},
                      EnvCase{"SetButEmpty", "/tmp/x.log", "", true, {}},
                      EnvCase{"List", std::nullopt, " Yes, No ,,Cancel", true, {"Yes", "No", "", "Cancel"}}),
    tarvo::test::CaseName);

TEST(ShowMessage, UsesTheInstalledPrompter) {
  // Runs in a fresh process so that the environment is read for the first time there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::unsetenv("TARVO_PROMPT_LOG");
        ::unsetenv("TARVO_PROMPT_ANSWERS");
        InstallPrompter(std::make_unique<ScriptedPrompter>(std::vector<MsgResult>{R::Retry}));
        MsgResult r = ShowMessage(MsgKind::Error, "C", "T", B::AbortRetry);
        InstallPrompter(nullptr);  // back to the default: no application, so stderr + first button
        MsgResult d = ShowMessage(MsgKind::Warning, "C", "Please insert A1 CD", B::OkCancel);
        std::_Exit(r == R::Retry && d == R::Ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Please insert A1 CD");
}

// The child logs to the shared file, answers No, and installs a prompter that exits with 3 if
// asked to show anything. Answers are read only once, so the change to Yes has no effect: the list
// is used up after the first message, and the next two get the first button, Yes.
TEST(ShowMessage, HonoursTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The fresh process runs this body again: it must use the log file of its parent.
  std::optional<ScratchDir> dir;
  std::string log;
  // In the re-run child the variable is already set, so both processes use the parent's log path.
  if (const char* inherited = std::getenv("TARVO_TEST_PROMPT_LOG")) {
    log = inherited;
  } else {
    dir.emplace();
    log = (*dir / "p.log").string();
  }
  ScopedEnv pass("TARVO_TEST_PROMPT_LOG", log);
  EXPECT_EXIT(
      {
        ::setenv("TARVO_PROMPT_LOG", log.c_str(), 1);
        ::setenv("TARVO_PROMPT_ANSWERS", "No", 1);
        // A prompter that shows anything would fail the test.
        struct Never : Prompter {
          MsgResult Show(MsgKind, const std::string&, const std::string&, MsgButtons) override { std::_Exit(3); }
        };
        InstallPrompter(std::make_unique<Never>());
        bool ok = ShowMessage(MsgKind::Question, "Q", "Save?", B::YesNo) == R::No;
        ::setenv("TARVO_PROMPT_ANSWERS", "Yes", 1);  // read once: later changes do not count
        ok = ok && ShowMessage(MsgKind::Question, "Q", "Again?", B::YesNo) == R::Yes;
        ok = ok && ShowMessage(MsgKind::Question, "Q", "Third?", B::YesNo) == R::Yes;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(log), "question\tQ\tSave?\tYes/No\nquestion\tQ\tAgain?\tYes/No\nquestion\tQ\tThird?\tYes/No\n");
}

}  // namespace
