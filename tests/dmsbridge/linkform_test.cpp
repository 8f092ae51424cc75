// The link window offscreen: the start-up checks and their messages, a press of each type (the
// keystrokes through the file sink, the clipboard, a program started per record), a window name
// that matches nothing, a press without an X11 display, a later start of the program handed to
// the open window, and the one-instance guard between two claimants.
#include "dmsbridge/linkform.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dmsbridge/singleinstance.h"
#include "dmsbridge/tdatadmslink.h"
#include "linkinstall.h"
#include "support/app.h"
#include "support/names.h"
#include "support/prompts.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Builds one format item from its section kind, instruction code and optional literal; the kinds
// used here are H for header, B for body, T for trailer and P for program parameter.
TDmsItem Item(const char* kind, const char* code, const char* data = "") {
  return TDmsItem{.Kind = kind, .Code = code, .Data = data};
}

// Body: part number, Tab, quantity, Return.
const std::vector<TDmsItem> kPartsItems = {Item("H", "90", "ORDER"), Item("H", "71"), Item("B", "20"),
                                           Item("B", "70"),          Item("B", "23"), Item("B", "71"),
                                           Item("T", "60", "12")};

// Body lines for n parts, each a part number and a quantity joined by a Tab, so 3 gives "P1\t1",
// "P2\t2" and "P3\t3", and the counter then opens at "  0 /   3".
std::vector<std::string> PartLines(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("P" + std::to_string(i) + "\t" + std::to_string(i));
  return out;
}

// Both look widgets up by object name. Counter reads the label directly, so every form under test
// must have a child named "Counter".
QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }
QString Counter(QWidget& w) { return w.findChild<QLabel*>("Counter")->text(); }

class LinkForm : public ::testing::Test {
protected:
  // Widgets need a Qt application object, so it must exist before any test builds a TDMSLinkForm.
  void SetUp() override { test::EnsureApp(); }
  // A keyboard format "PARTS" over the window "PARTS ENTRY" with its three link files.
  int KeyboardFormat(int parts, std::optional<int> lines, const std::string& window = "PARTS ENTRY") {
    // Type "1" is the keyboard type here. Each call adds another format and rewrites all three
    // link files; the header and trailer files get one empty record and the body file one line per
    // part. The returned number is what Open takes as its argument.
    const int no = inst_.AddFormat("PARTS", "1", lines, window, kPartsItems);
    inst_.WriteLinkFile("BRGLINK0.TXT", {""});
    inst_.WriteLinkFile("BRGLINK1.TXT", PartLines(parts));
    inst_.WriteLinkFile("BRGLINK2.TXT", {""});
    return no;
  }

  // Each test gets a fresh installation, so formats are numbered from 1. prompts_ collects the
  // messages the form raises, read back through shown and Texts().
  test::LinkInstallation inst_;
  test::ScopedScript prompts_;
  test::ScratchDir scratch_{"dmsbridge"};
};

// One start-up scenario: the arguments handed to Open, an optional link file deleted before
// opening, and the single message expected.
struct StartCase {
  const char* name;
  std::vector<std::string> args;
  const char* removeFile;  // a link file the viewer did not write
  const char* message;     // nullptr: the window opens
};

// Format 1 is keyboard and format 2 is type "0". Bad argument counts, a non-number, an unknown
// number and a format of a refused type all give the same message. A missing header or body file
// gives its own message. Only "Opens" gets a window.
const StartCase kStartCases[] = {
    {"NoArgument", {}, nullptr, "Invalid startup parameter"},
    {"TwoArguments", {"1", "1"}, nullptr, "Invalid startup parameter"},
    {"NotANumber", {"one"}, nullptr, "Invalid startup parameter"},
    {"NoSuchFormat", {"9"}, nullptr, "Invalid startup parameter"},
    {"FileInterfaceFormat", {"2"}, nullptr, "Invalid startup parameter"},
    {"HeaderFileMissing", {"1"}, "BRGLINK0.TXT", "Linkage file does not exist"},
    {"BodyFileMissing", {"1"}, "BRGLINK1.TXT", "Linkage file does not exist"},
    {"Opens", {"1"}, nullptr, nullptr},
};

class LinkStart : public LinkForm, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LinkStart, Messages) {
  const StartCase& c = GetParam();
  // The case table's "1", "2" and "9" rely on these two formats getting exactly the numbers 1 and
  // 2.
  ASSERT_EQ(KeyboardFormat(3, 10), 1);
  ASSERT_EQ(inst_.AddFormat("FILES", "0", std::nullopt, "out.txt", {Item("B", "20")}), 2);
  // The link files live in the save folder, which is where WriteLinkFile put them.
  if (c.removeFile) fs::remove(inst_.Save() / c.removeFile);
  TDMSLinkForm form;
  // Open succeeds exactly when the case expects no message.
  EXPECT_EQ(form.Open(c.args), c.message == nullptr);
  if (c.message) {
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{c.message});
  } else {
    EXPECT_TRUE(prompts_->shown.empty());
    EXPECT_EQ(form.windowTitle(), "PARTS");
    // Both numbers are right-aligned to width 3: none of the 3 body records has been sent yet.
    EXPECT_EQ(Counter(form), "  0 /   3");
    EXPECT_EQ(Button(form, "MainBtn")->text(), "Batch Copy");
    EXPECT_TRUE(Button(form, "MainBtn")->isEnabled());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkStart, ::testing::ValuesIn(kStartCases), test::CaseName);

// 25 parts at 10 lines per send take three presses of 10, 10 and 5. The title in
// TARVO_DMSBRIDGE_WINDOW starts with the format's window name "PARTS ENTRY" in another letter
// case, and the log shows the form accepted it as the target.
TEST_F(LinkForm, KeyboardPressesGoToTheEventFileInBatches) {
  const fs::path events = scratch_ / "events.txt";
  test::ScopedEnv file("TARVO_DMSBRIDGE_EVENTS", events.string());
  test::ScopedEnv title("TARVO_DMSBRIDGE_WINDOW", "Parts Entry - Branch 1");
  KeyboardFormat(25, 10);
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({"1"}));
  QPushButton* main = Button(form, "MainBtn");
  // The counter after each of the three presses; the last batch holds only the remaining 5.
  const char* counters[] = {" 10 /  25", " 20 /  25", " 25 /  25"};
  for (const char* counter : counters) {
    main->click();
    EXPECT_EQ(Counter(form), counter);
  }
  // After the last batch the caption stays "Continue" but the button can no longer be pressed.
  EXPECT_EQ(main->text(), "Continue");
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(prompts_->shown.empty());
  const std::string log = test::ReadFile(events);
  // The header once at the start, the function key of the trailer at the very end.
  EXPECT_EQ(log.rfind("window\tParts Entry - Branch 1\ntext\tORDER\nkey\tReturn\ntext\tP1\nkey\tTab\n", 0), 0u);
  // The first and last occurrence coincide only if "ORDER" appears once, so later batches carry no
  // header.
  EXPECT_EQ(log.find("ORDER"), log.rfind("ORDER"));
  // The trailer item T 60 with data "12" comes out as the F12 key, right after the last part's
  // Return.
  EXPECT_NE(log.find("text\tP25\nkey\tTab\ntext\t25\nkey\tReturn\nkey\tF12\n"), std::string::npos);
  // "key\tF12\n" is exactly 8 characters, so nothing follows the trailer.
  EXPECT_EQ(log.substr(log.size() - 8), "key\tF12\n");
}

// The title "xterm" starts with neither window name, and an empty name matches no window at all.
TEST_F(LinkForm, AWindowNameThatMatchesNothingSendsNothing) {
  test::ScopedEnv file("TARVO_DMSBRIDGE_EVENTS", (scratch_ / "events.txt").string());
  test::ScopedEnv title("TARVO_DMSBRIDGE_WINDOW", "xterm");
  // Each pass adds a new format and reopens the form, so prompts from the earlier pass are cleared
  // first.
  for (const std::string window : {"PARTS ENTRY", ""}) {
    SCOPED_TRACE(window);
    prompts_->shown.clear();
    const int no = KeyboardFormat(3, 10, window);
    TDMSLinkForm form;
    ASSERT_TRUE(form.Open({std::to_string(no)}));
    Button(form, "MainBtn")->click();
    // A press that finds no target sends nothing: the counter and caption stay as they were.
    EXPECT_EQ(Counter(form), "  0 /   3");
    EXPECT_EQ(Button(form, "MainBtn")->text(), "Batch Copy");
    ASSERT_EQ(prompts_->shown.size(), 1u);
    // An empty window name and a name with no match produce different messages.
    if (window.empty())
      EXPECT_NE(prompts_->shown[0].text.find("names no window"), std::string::npos);
    else
      EXPECT_EQ(prompts_->shown[0].text, "PARTS ENTRY Window does not exist");
  }
  // The events file may be missing or empty, but it must not hold any events.
  EXPECT_FALSE(fs::exists(scratch_ / "events.txt") && !test::ReadFile(scratch_ / "events.txt").empty());
}

// With the events file unset, DISPLAY removed and a Wayland display present, the press cannot
// send. The one message names both conditions.
TEST_F(LinkForm, WithoutAnX11DisplayNothingCountsAsSent) {
  test::ScopedEnv file("TARVO_DMSBRIDGE_EVENTS", std::nullopt);
  test::ScopedEnv display("DISPLAY", std::nullopt);
  test::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
  KeyboardFormat(3, 10);
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({"1"}));
  Button(form, "MainBtn")->click();
  EXPECT_EQ(Counter(form), "  0 /   3");
  ASSERT_EQ(prompts_->shown.size(), 1u);
  EXPECT_NE(prompts_->shown[0].text.find("no X11 display"), std::string::npos);
  EXPECT_NE(prompts_->shown[0].text.find("Wayland"), std::string::npos);
}

TEST_F(LinkForm, ClipboardPressPutsTheBatchOnTheClipboard) {
  // Type "2" is clipboard with no window name. Its header and trailer files hold no records at
  // all, unlike the keyboard tests' single empty record.
  inst_.AddFormat("CLIP", "2", std::nullopt, "", {Item("B", "20"), Item("B", "70"), Item("B", "23"), Item("B", "71")});
  inst_.WriteLinkFile("BRGLINK0.TXT", {});
  inst_.WriteLinkFile("BRGLINK1.TXT", {"P1\t2", "P2\t5"});
  inst_.WriteLinkFile("BRGLINK2.TXT", {});
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({"1"}));
  // The "Hint" label is shown for this clipboard format.
  EXPECT_FALSE(form.findChild<QLabel*>("Hint")->isHidden());
  Button(form, "MainBtn")->click();
  // With no lines-per-send limit, one press puts both records on the clipboard: fields split by
  // Tab and each record closed by a lone CR.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "P1\t2\rP2\t5\r");
  EXPECT_EQ(Counter(form), "  2 /   2");
  EXPECT_FALSE(Button(form, "MainBtn")->isEnabled());
}

// Type "3" starts a program once for each record of BRGLINK3.TXT, passing the first and second
// fields (items 20 and 23) as its arguments.
TEST_F(LinkForm, ProgramStartOncePerRecordWithSeparateArguments) {
  // Each start writes its arguments, bracketed, into a file of its own.
  const fs::path out = scratch_ / "starts";
  // The script writes to a temporary name and then renames it, so the polling loop never reads a
  // half-written file. $$ gives each start its own file name.
  fs::create_directories(out);
  const fs::path program = scratch_ / "dmsimport";
  test::WriteFile(program, "#!/bin/sh\nf='" + out.string() +
                               "/start.'$$\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$f.tmp\"\n"
                               "mv \"$f.tmp\" \"$f\"\n");
  // The script must be executable for the form to start it.
  fs::permissions(program, fs::perms::owner_all);
  inst_.AddFormat("KICK", "3", std::nullopt, program.string(), {Item("P", "20"), Item("P", "23")});
  // The second record holds shell characters; the expected output shows them arriving unchanged as
  // a single argument.
  inst_.WriteLinkFile("BRGLINK3.TXT", {"P1\t2", "OIL FILTER; rm -rf x\t5"});
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({"1"}));
  QPushButton* main = Button(form, "MainBtn");
  EXPECT_EQ(main->text(), "Link");
  // Each press sends one record and the button stays enabled until the last record is sent.
  main->click();
  EXPECT_EQ(Counter(form), "  1 /   2");
  EXPECT_TRUE(main->isEnabled());
  main->click();
  EXPECT_EQ(Counter(form), "  2 /   2");
  EXPECT_FALSE(main->isEnabled());
  std::vector<std::string> starts;
  // The counter has already advanced, but the started programs may finish later, so the test polls
  // every 20 ms for up to 5 s until both output files exist.
  for (int i = 0; i < 250; ++i) {
    starts.clear();
    for (const fs::directory_entry& e : fs::directory_iterator(out))
      if (e.path().extension() != ".tmp") starts.push_back(test::ReadFile(e.path()));
    if (starts.size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::sort(starts.begin(), starts.end());  // the two starts may finish in either order
  EXPECT_EQ(starts, (std::vector<std::string>{"[OIL FILTER; rm -rf x][5]", "[P1][2]"}));
  EXPECT_TRUE(prompts_->shown.empty());
}

// A program path that cannot be started raises "Startup error". The record is not counted and the
// button stays enabled, so it can be pressed again.
TEST_F(LinkForm, AProgramThatDoesNotStartLeavesItsRecord) {
  inst_.AddFormat("KICK", "3", std::nullopt, (scratch_ / "missing").string(), {Item("P", "20")});
  inst_.WriteLinkFile("BRGLINK3.TXT", {"P1"});
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({"1"}));
  Button(form, "MainBtn")->click();
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Startup error"});
  EXPECT_EQ(Counter(form), "  0 /   1");
  EXPECT_TRUE(Button(form, "MainBtn")->isEnabled());
}

// This test uses a second installation created with SleepTime 1. Its window name "PARTS" is a
// prefix of the title in TARVO_DMSBRIDGE_WINDOW.
TEST_F(LinkForm, ALaterStartReloadsTheFilesButNotDuringASend) {
  test::ScopedEnv file("TARVO_DMSBRIDGE_EVENTS", (scratch_ / "events.txt").string());
  test::ScopedEnv title("TARVO_DMSBRIDGE_WINDOW", "PARTS ENTRY");
  test::LinkInstallation slow(1);  // SleepTime 1: the function key's wait
  const int no = slow.AddFormat("PARTS", "1", 10, "PARTS", kPartsItems);
  slow.WriteLinkFile("BRGLINK0.TXT", {""});
  slow.WriteLinkFile("BRGLINK1.TXT", PartLines(25));
  slow.WriteLinkFile("BRGLINK2.TXT", {""});
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({std::to_string(no)}));
  Button(form, "MainBtn")->click();
  Button(form, "MainBtn")->click();
  Button(form, "MainBtn")->click();  // the last batch: its trailer's F12 waits a second
  EXPECT_EQ(Counter(form), " 25 /  25");

  // While the window waits it paints and answers, but refuses a new list.
  slow.WriteLinkFile("BRGLINK1.TXT", PartLines(3));
  // Format OTHER has no lines-per-send limit, so a single press of busy sends the header, the 3
  // parts and the trailer, including the trailer's wait.
  const int second = slow.AddFormat("OTHER", "1", std::nullopt, "PARTS", kPartsItems);
  TDMSLinkForm busy;
  ASSERT_TRUE(busy.Open({std::to_string(second)}));  // all at once: the trailer's wait in the first press
  QString during;
  // The timer fires 300 ms into busy's press, during the trailer's one-second wait. TakeOver only
  // runs then if the form processes events while it waits; it answers "BUSY", and busy keeps its
  // title and its list.
  QTimer::singleShot(300, &busy, [&] { during = busy.TakeOver(QString::number(no)); });
  Button(busy, "MainBtn")->click();
  EXPECT_EQ(during, "BUSY");
  EXPECT_EQ(busy.windowTitle(), "OTHER");
  EXPECT_EQ(Counter(busy), "  3 /   3");

  // After the send: the new list of the later start, from the beginning.
  EXPECT_EQ(form.TakeOver(QString::number(second)), "OK");
  EXPECT_EQ(form.windowTitle(), "OTHER");
  EXPECT_EQ(Counter(form), "  0 /   3");
  EXPECT_EQ(Button(form, "MainBtn")->text(), "Batch Copy");
  EXPECT_TRUE(Button(form, "MainBtn")->isEnabled());

  // A number of no format: the message here, the list before stays.
  EXPECT_EQ(form.TakeOver("77"), "ERR");
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"Invalid startup parameter"});
  EXPECT_EQ(form.windowTitle(), "OTHER");
}

TEST_F(LinkForm, OneInstanceHandsALaterStartsMessageToTheFirst) {
  // Including the process id keeps concurrent test runs from claiming the same instance name.
  const QString name = QStringLiteral("tarvo-dmsbridge-test-%1").arg(QCoreApplication::applicationPid());
  TSingleInstance first(name);
  QString answer;
  ASSERT_EQ(first.Claim("1", &answer), TSingleInstance::Claimed::First) << answer.toStdString();
  // Whatever the handler returns becomes the answer the later claimant receives.
  first.SetHandler([](const QString& message) { return "OK " + message; });

  // Written by the worker thread and polled from the main thread, so it is atomic. Failed serves
  // as "not yet decided".
  std::atomic<TSingleInstance::Claimed> claimed = TSingleInstance::Claimed::Failed;
  // The second claimant runs on another thread while the main thread keeps its event loop running,
  // so that the first instance can receive the message and reply.
  std::thread later([&] {
    TSingleInstance second(name);
    claimed = second.Claim("7", &answer);
  });
  QEventLoop loop;
  QTimer poll;
  // The loop ends as soon as the claim has a result, or after at most 8 s.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (claimed != TSingleInstance::Claimed::Failed) loop.quit();
  });
  poll.start(10);
  QTimer::singleShot(8000, &loop, &QEventLoop::quit);
  loop.exec();
  // Joining before the checks makes the thread's write to answer visible here.
  later.join();
  EXPECT_EQ(claimed, TSingleInstance::Claimed::HandedOver);
  EXPECT_EQ(answer, "OK 7");
}

}  // namespace
}  // namespace tarvo
