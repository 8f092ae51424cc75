// The link window types a parts list into a real X11 window: an X server of its own (Xvfb on a
// free display), a small text window of ours on it, and the keystrokes through XTest. Skipped,
// with the reason, where no X server can be started.
#include "dmsbridge/linkform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "linkfmt/editkbclipform.h"
#include "linkfmt/linkfmtrouter.h"
#include "linkfmt/tformwindowlist.h"
#include "linkinstall.h"
#include "platform/x11input.h"
#include "support/app.h"
#include "support/prompts.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

TDmsItem Item(const char* kind, const char* code, const char* data = "") {
  return TDmsItem{.Kind = kind, .Code = code, .Data = data};
}

// An X server of the test's own, ended with the test. Its display number is taken from the
// process id, and the next one is tried when that display is taken: servers that pick a free
// number themselves (-displayfd alone) can pick the same one when tests start them at once.
class XServer {
public:
  bool Start(std::string* why) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      *why = "Xvfb is not installed";
      return false;
    }
    const int first = 100 + static_cast<int>(QCoreApplication::applicationPid() % 400);
    for (int number = first; number < first + 20; ++number) {
      proc_.setProgram(xvfb);
      proc_.setArguments({":" + QString::number(number), "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                          "tcp", "-noreset"});
      proc_.setProcessChannelMode(QProcess::SeparateChannels);
      proc_.start();
      if (!proc_.waitForStarted(5000)) {
        *why = "Xvfb does not start: " + proc_.errorString().toStdString();
        return false;
      }
      QByteArray out;
      for (int i = 0; i < 100 && !out.contains('\n') && proc_.state() == QProcess::Running; ++i) {
        proc_.waitForReadyRead(100);
        out += proc_.readAllStandardOutput();
      }
      if (out.contains('\n') && proc_.state() == QProcess::Running) {
        display_ = ":" + out.trimmed().toStdString();
        return true;
      }
      *why = "Xvfb gives no display: " + proc_.readAllStandardError().toStdString();
      proc_.kill();
      proc_.waitForFinished(3000);
    }
    return false;
  }
  ~XServer() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.terminate();
      proc_.waitForFinished(3000);
    }
  }
  const std::string& Display() const { return display_; }

private:
  QProcess proc_;
  std::string display_;
};

template <class F>
bool WaitFor(F done, int ms) {
  for (int i = 0; i < ms / 20; ++i) {
    if (done()) return true;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// The X server and our text window "Parts Entry - Branch 1" on it, for every test of the suite.
class LinkXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    test::EnsureApp();
    x_ = new XServer;
    if (!x_->Start(&why_)) return;
    scratch_ = new test::ScratchDir("dmsbridge-x11");
    window_ = new QProcess;
    StartWindow();
  }
  // Our text window on the test's X server; built beside the test program.
  static void StartWindow() {
    const fs::path typeWindow = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "tarvo_typewindow";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(x_->Display()));
    window_->setProcessEnvironment(env);
    window_->start(QString::fromStdString(typeWindow.string()),
                   {"--title", "Parts Entry - Branch 1", "--out", QString::fromStdString(Typed().string())});
    if (!window_->waitForStarted(5000)) windowError_ = "the text window does not start: " + typeWindow.string();
  }
  static void TearDownTestSuite() {
    if (window_) {
      window_->terminate();
      window_->waitForFinished(3000);
    }
    delete window_;
    delete scratch_;
    delete x_;
  }
  void SetUp() override {
    if (!why_.empty()) GTEST_SKIP() << "no X server for the typing test: " << why_;
    ASSERT_TRUE(windowError_.empty()) << windowError_;
    display_.emplace("DISPLAY", x_->Display());
    const auto shown = [] {
      std::string e;
      for (const std::string& t : platform::ListWindowTitles(50, &e))
        if (t == "Parts Entry - Branch 1") return true;
      return false;
    };
    // A window that could not reach the server just after it started (seen on a loaded machine)
    // is started again, at most twice.
    std::string errors;
    for (int attempt = 0; attempt < 3 && !shown(); ++attempt) {
      if (WaitFor([&] { return shown() || window_->state() == QProcess::NotRunning; }, 20000) && shown()) break;
      errors += window_->readAllStandardError().toStdString();
      if (window_->state() != QProcess::NotRunning) break;
      QThread::msleep(500);
      StartWindow();
    }
    ASSERT_TRUE(shown()) << "the text window did not appear on " << x_->Display() << ": " << errors
                         << window_->readAllStandardError().toStdString();
  }
  static fs::path Typed() { return *scratch_ / "typed.txt"; }

  static inline XServer* x_ = nullptr;
  static inline std::string why_;          // why there is no X server: the tests are skipped
  static inline std::string windowError_;  // why our window does not start: the tests fail
  static inline test::ScratchDir* scratch_ = nullptr;
  static inline QProcess* window_ = nullptr;
  std::optional<test::ScopedEnv> display_;
};

TEST_F(LinkXvfb, TypesThePartsListIntoAnX11Window) {
  test::ScopedEnv events("TARVO_DMSBRIDGE_EVENTS", std::nullopt);
  test::ScopedEnv utf8("TARVO_CODEPAGE", "65001");
  const fs::path out = Typed();

  // A parts list with shifted characters, a character of no key on the keyboard and a control
  // key of the format between the values; two batches.
  test::LinkInstallation inst;
  const int no =
      inst.AddFormat("PARTS", "1", 2, "PARTS ENTRY",
                     {Item("H", "90", "Order #4711"), Item("H", "71"), Item("B", "20"), Item("B", "70"),
                      Item("B", "22"), Item("B", "70"), Item("B", "23"), Item("B", "71"), Item("T", "90", "END/ok")});
  inst.WriteLinkFile("BRGLINK0.TXT", {""});
  inst.WriteLinkFile("BRGLINK1.TXT", {"90915-YZZD4\tOIL FILTER\t2", "04465-33450\tPad, Brake (Front)\t1",
                                      "08880-83323\t\xC3\x96l 5W-30 \xE2\x82\xAC\t4"});
  inst.WriteLinkFile("BRGLINK2.TXT", {""});
  test::ScopedScript prompts;
  TDMSLinkForm form;
  ASSERT_TRUE(form.Open({std::to_string(no)}));
  form.show();
  auto* main = form.findChild<QPushButton*>("MainBtn");
  main->click();
  main->click();
  EXPECT_TRUE(prompts->shown.empty()) << prompts->shown[0].text;
  EXPECT_EQ(form.findChild<QLabel*>("Counter")->text(), "  3 /   3");

  const std::string expected =
      "Order #4711\n90915-YZZD4\tOIL FILTER\t2\n04465-33450\tPad, Brake (Front)\t1\n"
      "08880-83323\t\xC3\x96l 5W-30 \xE2\x82\xAC\t4\nEND/ok";
  WaitFor([&] { return test::ReadFile(out) == expected; }, 10000);
  EXPECT_EQ(test::ReadFile(out), expected);
}

TEST_F(LinkXvfb, TheWindowListOfTheFormatEditorShowsTheDesktopsWindows) {
  TFormWindowList list;
  ASSERT_TRUE(list.Load());
  auto* titles = list.findChild<QListWidget*>("WindowList");
  ASSERT_TRUE(titles);
  EXPECT_FALSE(titles->findItems("Parts Entry - Branch 1", Qt::MatchExactly).isEmpty());
  auto* ok = list.findChild<QPushButton*>("OKBtn");
  EXPECT_FALSE(ok->isEnabled());
  titles->setCurrentItem(titles->findItems("Parts Entry - Branch 1", Qt::MatchExactly)[0]);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(list.Chosen(), "Parts Entry - Branch 1");
}

// The keyboard dialog's "..." asks the router for the window list and puts the chosen title.
class PickingRouter : public TLinkFmtRouter {
public:
  explicit PickingRouter(bool offers) : offers_(offers) {}
  bool OffersWindowList() const override { return offers_; }
  std::optional<std::string> ChooseWindow() override { return "PARTS ENTRY - Branch 1"; }

private:
  bool offers_;
};

TEST(KeyboardDialogWindowList, TheChosenTitleBecomesTheWindowName) {
  test::EnsureApp();
  test::LinkInstallation inst;
  const int keyboard = inst.AddFormat("KB", "1", std::nullopt, "OLD", {Item("B", "20")});
  const int clipboard = inst.AddFormat("CLIP", "2", std::nullopt, "", {Item("B", "20")});
  TDataDMS dms(inst.Local());
  PickingRouter router(true);
  TFormEditKBClip dialog(dms, router);
  ASSERT_TRUE(dialog.Load(keyboard, "1"));
  auto* pick = dialog.findChild<QPushButton*>("WindowListBtn");
  ASSERT_TRUE(pick);
  EXPECT_FALSE(pick->isHidden());
  pick->click();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("WindowName")->text(), "PARTS ENTRY - Branch 1");
  ASSERT_TRUE(dialog.Load(clipboard, "2"));
  EXPECT_FALSE(pick->isEnabled());

  PickingRouter without(false);
  TFormEditKBClip plain(dms, without);
  EXPECT_TRUE(plain.findChild<QPushButton*>("WindowListBtn")->isHidden());
}

}  // namespace
}  // namespace tarvo
