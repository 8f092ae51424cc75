// Helpers of the shared-library tests: a temporary Windows directory, files, a recording prompter
// and the widget application.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace tarvo::test {

inline QApplication* EnsureApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char arg0[] = "common_test";
  static char* argv[] = {arg0, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// A temporary folder that is also the Windows directory while it lives.
class TempWinDir {
public:
  TempWinDir() { setenv("TARVO_WINDIR", path().c_str(), 1); }
  ~TempWinDir() { unsetenv("TARVO_WINDIR"); }
  std::filesystem::path path() const { return dir_.path().toStdString(); }
  std::filesystem::path Ini() const { return path() / "TRVEPC.INI"; }

private:
  QTemporaryDir dir_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shown {
  MsgKind kind;
  std::string caption;
  std::string text;
};

// Records every message and answers with the default button.
class RecordingPrompter : public Prompter {
public:
  explicit RecordingPrompter(std::vector<Shown>* sink) : sink_(sink) {}
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text,
                 MsgButtons buttons) override {
    sink_->push_back({kind, caption, text});
    switch (buttons) {
      case MsgButtons::YesNo:
      case MsgButtons::YesNoCancel: return MsgResult::Yes;
      case MsgButtons::AbortRetry: return MsgResult::Abort;
      default: return MsgResult::Ok;
    }
  }

private:
  std::vector<Shown>* sink_;
};

// Installs a recording prompter for the lifetime of the object.
class RecordMessages {
public:
  RecordMessages() { InstallPrompter(std::make_unique<RecordingPrompter>(&shown)); }
  ~RecordMessages() {
    static std::vector<Shown> discarded;
    InstallPrompter(std::make_unique<RecordingPrompter>(&discarded));
  }
  std::vector<Shown> shown;
};

}  // namespace tarvo::test
