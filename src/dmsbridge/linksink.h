// Where the link program's keystrokes go: a small sink interface with two backends, the X11
// desktop (platform/x11input.h) and a file of events for tests and scripts, chosen by the
// environment:
//
//   TARVO_DMSBRIDGE_EVENTS=<file>   the keystrokes are appended to the file, one event a line:
//                                   "window\t<title>", "text\t<characters>", "key\t<name>",
//                                   "ctrl\t<letter>", "wait\t<seconds>" (in the characters TAB, CR,
//                                   LF and backslash are written \t, \r, \n, \\); the desktop it
//                                   stands for has one window, titled by TARVO_DMSBRIDGE_WINDOW
//                                   (default "DMS"), of class "dms".
//
// Otherwise the keystrokes go to the X11 display that DISPLAY names.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dmsbridge/linkplan.h"

namespace tarvo {

struct TLinkWindow {
  unsigned long Id = 0;
  std::string Title;
  std::string Instance;  // the window's class: instance and class name
  std::string Class;
  long Pid = 0;  // 0: not known
};

class TKeySink {
public:
  virtual ~TKeySink() = default;
  // The titled top-level windows, top first; false with the reason when there is no desktop.
  virtual bool Windows(std::vector<TLinkWindow>& out, std::string* error) = 0;
  // The window to the front with the keyboard focus.
  virtual bool Activate(const TLinkWindow& window, std::string* error) = 0;
  virtual void Text(const std::string& utf8) = 0;
  virtual void Key(const std::string& name) = 0;  // "Tab", "Return", "F1".."F12"
  virtual void Ctrl(char letter) = 0;
  // Marks a wait (the waiting itself is the caller's).
  virtual void Waiting(int seconds) { (void)seconds; }
  // Sends what is queued; false with the reason when it could not be delivered.
  virtual bool Flush(std::string* error) = 0;
};

// The sink the environment chooses; null with the reason when there is no X11 display (a Wayland
// session without XWayland) or the event file cannot be opened.
std::unique_ptr<TKeySink> MakeKeySink(std::string* error);
// The X11 desktop's sink (null with the reason without a display).
std::unique_ptr<TKeySink> MakeX11KeySink(std::string* error);
// The file sink on `file` with one window of that title.
std::unique_ptr<TKeySink> MakeFileKeySink(const std::string& file, const std::string& windowTitle, std::string* error);

// Whether a window of that title is the target of a format whose window name is `name` (trimmed):
// the title's beginning equals the name (its first 50 characters) without regard to case. An empty
// name matches no window.
bool WindowMatches(std::string_view title, std::string_view name);
// The first of the windows (top first) that matches the name and, when a class name is given, has
// it as its instance or class name, exactly; windows of process `ownPid` are left out.
std::optional<TLinkWindow> FindTarget(const std::vector<TLinkWindow>& windows, std::string_view name,
                                      std::string_view className, long ownPid);

enum class TSendResult {
  Sent,       // every event went out
  NoDesktop,  // no X11 display: nothing sent (detail says why)
  NoWindow,   // no window of the format's name: nothing sent
  Failed,     // the window could not be activated or the events not delivered (detail)
};

// Carries a keyboard press out: the target window searched anew and activated, then its events
// in order; each wait goes through `wait` (which keeps the caller's window painting).
TSendResult SendKeys(const TLinkDefinition& definition, const TLinkPress& press, TKeySink& sink,
                     const std::function<void(int seconds)>& wait, long ownPid, std::string* detail);

// Starts the program of a program-start format with the arguments, each one argument of its own
// (never a shell command line). A bare name is looked for on the program search path as it is,
// then in lower case without ".EXE"; a path with a drive letter counts as no program. False with
// the reason when it cannot be started.
bool StartLinkProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error);

}  // namespace tarvo
