/*
 * Turns a keyboard press into keystrokes through one of two sinks, and starts programs for
 * program-start formats. One sink passes windows, text, keys and Ctrl chords to an X11 desktop.
 * The other appends each event as a tab-separated line to a file and reports one fixed window.
 * MakeKeySink picks the file sink when TARVO_DMSBRIDGE_EVENTS is non-empty and the X11 sink
 * otherwise. SendKeys lists the windows, picks the target with FindTarget, activates it, and
 * replays the press's events into the sink, flushing before each wait and at the end.
 */
#include "dmsbridge/linksink.h"

#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/process.h"
#include "platform/text.h"
#include "platform/x11input.h"

namespace tarvo {

namespace {

// Passes each call on to the owned desktop; Waiting keeps the base's no-op, so a wait leaves no
// trace here.
class TX11KeySink : public TKeySink {
public:
  explicit TX11KeySink(std::unique_ptr<platform::X11Desktop> desk) : desk_(std::move(desk)) {}

  bool Windows(std::vector<TLinkWindow>& out, std::string*) override {
    out.clear();
    // Copies each desktop window field by field, keeping the desktop's order, so FindTarget's
    // first match follows that order.
    for (const platform::X11Window& w : desk_->Windows()) out.push_back({w.Id, w.Title, w.Instance, w.Class, w.Pid});
    return true;
  }
  bool Activate(const TLinkWindow& window, std::string* error) override { return desk_->Activate(window.Id, error); }
  void Text(const std::string& utf8) override {
    std::u32string chars;
    // Decodes the UTF-8 into code points, so each character reaches TypeText as one char32_t; for
    // example "é", two UTF-8 bytes, becomes the single code point U+00E9.
    for (const uint c : QString::fromStdString(utf8).toUcs4()) chars += static_cast<char32_t>(c);
    desk_->TypeText(chars);
  }
  void Key(const std::string& name) override { desk_->TapKey(name); }
  void Ctrl(char letter) override { desk_->TapCtrl(static_cast<char32_t>(letter)); }
  bool Flush(std::string* error) override { return desk_->Flush(error); }

private:
  std::unique_ptr<platform::X11Desktop> desk_;
};

// Records events instead of sending them: each call appends one line to the stream, and the window
// list is one fixed window.
class TFileKeySink : public TKeySink {
public:
  TFileKeySink(std::ofstream out, std::string title) : out_(std::move(out)), title_(std::move(title)) {}

  bool Windows(std::vector<TLinkWindow>& out, std::string*) override {
    // The one window has id 1, instance and class "dms" and pid 0, so FindTarget's own-pid check
    // never drops it and a class name of "dms" matches it.
    out = {TLinkWindow{1, title_, "dms", "dms", 0}};
    return true;
  }
  bool Activate(const TLinkWindow& window, std::string*) override {
    Line("window", window.Title);
    return true;
  }
  void Text(const std::string& utf8) override { Line("text", utf8); }
  void Key(const std::string& name) override { Line("key", name); }
  void Ctrl(char letter) override { Line("ctrl", std::string(1, letter)); }
  void Waiting(int seconds) override { Line("wait", std::to_string(seconds)); }
  // A failed write leaves the stream's error state set, so this one check after flushing also
  // catches any earlier line that failed.
  bool Flush(std::string* error) override {
    out_.flush();
    if (out_) return true;
    if (error) *error = "the event file cannot be written";
    return false;
  }

private:
  void Line(const char* what, const std::string& value) {
    // Escaping keeps a value holding a tab or newline from breaking the one-event-a-line form.
    out_ << what << '\t' << platform::EscapeControls(value) << '\n';
  }

  std::ofstream out_;
  std::string title_;
};

}  // namespace

std::unique_ptr<TKeySink> MakeX11KeySink(std::string* error) {
  std::unique_ptr<platform::X11Desktop> desk = platform::X11Desktop::Open(error);
  if (!desk) return nullptr;
  return std::make_unique<TX11KeySink>(std::move(desk));
}

std::unique_ptr<TKeySink> MakeFileKeySink(const std::string& file, const std::string& windowTitle, std::string* error) {
  // Appending instead of truncating lets runs add to one file; binary mode keeps '\n'
  // untranslated.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    if (error) *error = "the event file " + file + " cannot be opened";
    return nullptr;
  }
  return std::make_unique<TFileKeySink>(std::move(out), windowTitle);
}

std::unique_ptr<TKeySink> MakeKeySink(std::string* error) {
  // An unset or empty variable selects X11, so a set events file wins over any display.
  const char* file = std::getenv("TARVO_DMSBRIDGE_EVENTS");
  if (file && *file) {
    const char* title = std::getenv("TARVO_DMSBRIDGE_WINDOW");
    return MakeFileKeySink(file, title && *title ? title : "DMS", error);
  }
  return MakeX11KeySink(error);
}

bool WindowMatches(std::string_view title, std::string_view name) {
  // The name is trimmed and cut to 50 characters; for example, "  Parts Entry  " becomes "Parts
  // Entry" and matches the title "parts entry - shop 2" regardless of case.
  const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().left(50);
  // A blank name would be a prefix of every title, so it matches none.
  if (n.isEmpty()) return false;
  return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())).startsWith(n, Qt::CaseInsensitive);
}

std::optional<TLinkWindow> FindTarget(const std::vector<TLinkWindow>& windows, std::string_view name,
                                      std::string_view className, long ownPid) {
  for (const TLinkWindow& w : windows) {
    // The program's own windows are skipped only when its pid is known (nonzero).
    if (ownPid != 0 && w.Pid == ownPid) continue;
    if (!WindowMatches(w.Title, name)) continue;
    // An empty class name accepts any window; otherwise the instance or class must equal it
    // exactly, case included.
    if (!className.empty() && w.Instance != className && w.Class != className) continue;
    return w;
  }
  return std::nullopt;
}

TSendResult SendKeys(const TLinkDefinition& definition, const TLinkPress& press, TKeySink& sink,
                     const std::function<void(int)>& wait, long ownPid, std::string* detail) {
  std::vector<TLinkWindow> windows;
  // The window list is fetched on every send, so the target is looked up anew each time.
  if (!sink.Windows(windows, detail)) return TSendResult::NoDesktop;
  const std::optional<TLinkWindow> target = FindTarget(windows, definition.Window, definition.ClassName, ownPid);
  if (!target) return TSendResult::NoWindow;
  // When activation fails, nothing has been typed yet.
  if (!sink.Activate(*target, detail)) return TSendResult::Failed;
  for (const TLinkEvent& e : press.Events) {
    switch (e.What) {
      case TLinkEvent::Kind::Text:
        sink.Text(e.Text);
        break;
      case TLinkEvent::Kind::Key:
        sink.Key(e.Text);
        break;
      case TLinkEvent::Kind::Ctrl:
        // An empty Ctrl event sends Ctrl+A; otherwise only the first character counts.
        sink.Ctrl(e.Text.empty() ? 'A' : e.Text[0]);
        break;
      case TLinkEvent::Kind::Wait:
        // The key before the wait is delivered first: the DMS works on it while we wait.
        if (!sink.Flush(detail)) return TSendResult::Failed;
        // This only records the wait (a "wait" line in the file sink); the pause itself comes from
        // the callback, which is skipped when empty.
        sink.Waiting(e.Seconds);
        if (wait) wait(e.Seconds);
        break;
    }
  }
  // The final flush delivers what was queued after the last wait; if it fails, the press is Failed
  // even though earlier batches already went out.
  return sink.Flush(detail) ? TSendResult::Sent : TSendResult::Failed;
}

bool StartLinkProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error) {
  // An empty name, or one with a drive letter such as "C:\DMS\dms.exe", is refused.
  if (program.empty() || (program.size() >= 2 && program[1] == ':')) {
    if (error) *error = "no program";
    return false;
  }
  std::string path = program;
  // Only names without '/' are searched for; anything with a slash is used as given.
  if (program.find('/') == std::string::npos) {
    QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty()) {
      QString lower = QString::fromStdString(program).toLower();
      // The second try is lower case without ".exe": "DMS.EXE" becomes "dms".
      if (lower.endsWith(".exe")) lower.chop(4);
      found = QStandardPaths::findExecutable(lower);
    }
    if (found.isEmpty()) {
      if (error) *error = "cannot start " + program + ": not found on the program search path";
      return false;
    }
    path = found.toStdString();
  }
  // The resolved path is started, so the search above decides which executable runs.
  return platform::StartDetached(path, arguments, {}, error);
}

}  // namespace tarvo
