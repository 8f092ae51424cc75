// The viewer's frame: Ctrl+Tab never switches screens, and closing closes the screens last to
// first with the top screen at the very end.
#include "viewer/app/tpartviewmainform.h"

#include "common/programstart.h"
#include "platform/prompter_automation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>
#include <vector>

namespace tarvo {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Made once and never destroyed: a QApplication must not outlive Qt's own statics at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A screen that notes when it is closed.
class Screen : public QLineEdit {
public:
  Screen(std::string name, std::vector<std::string>& closed) : name_(std::move(name)), closed_(closed) {}

protected:
  void closeEvent(QCloseEvent* e) override {
    closed_.push_back(name_);
    QLineEdit::closeEvent(e);
  }

private:
  std::string name_;
  std::vector<std::string>& closed_;
};

TEST(MainForm, CaptionAndMinimumSize) {
  App();
  TPartviewMainForm f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Tarvo Electronic Parts Catalog"));
  EXPECT_EQ(f.minimumSize(), QSize(800, 560));
}

// The application title is the caption of messages only. As Qt's application display name the
// window system would append it to every dialog: "AIC — Tarvo Electronic Parts Catalog".
TEST(MainForm, TitleCaptionsMessagesAndNoOtherWindow) {
  App();
  StartProgram(AppProgram::Viewer, QStringLiteral("Tarvo Electronic Parts Catalog"));
  EXPECT_EQ(platform::DefaultCaption(), "Tarvo Electronic Parts Catalog");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST(MainForm, CtrlTabIsSwallowedEverywhere) {
  App();
  TPartviewMainForm f;
  std::vector<std::string> closed;
  auto* a = new Screen("a", closed);
  f.AddScreen(a);
  f.show();
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    bool swallowed;
  } cases[] = {
      {Qt::Key_Tab, Qt::ControlModifier, true},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true},
      {Qt::Key_Tab, Qt::NoModifier, false},
      {Qt::Key_A, Qt::ControlModifier, false},
  };
  for (const auto& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
    bool seen = false;
    struct Probe : QObject {
      bool* seen;
      explicit Probe(bool* s) : seen(s) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) *seen = true;
        return false;
      }
    } probe(&seen);
    a->installEventFilter(&probe);
    QApplication::sendEvent(a, &press);
    a->removeEventFilter(&probe);
    EXPECT_EQ(!seen, c.swallowed) << c.key;
  }
}

TEST(MainForm, ClosesScreensLastToFirstAndTheTopScreenLast) {
  App();
  std::vector<std::string> closed;
  {
    TPartviewMainForm f;
    auto* top = new Screen("top", closed);
    f.AddScreen(new Screen("parts list", closed));
    f.AddScreen(new Screen("illustration", closed));
    f.AddScreen(top);
    f.SetTopScreen(top);
    f.AddScreen(new Screen("hit list", closed));
    f.show();
    // While a program handed the list is waited for, the disabled window refuses to close.
    f.setEnabled(false);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(closed.empty());
    f.setEnabled(true);
    EXPECT_TRUE(f.close());
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"hit list", "illustration", "parts list", "top"}));
}

}  // namespace
}  // namespace tarvo
