// The X11 desktop: its top-level windows by title, bringing one to the front, and typing into the
// window that has the keyboard focus through the XTest extension, as if the keys were pressed.
//
//   std::string error;
//   auto desk = platform::X11Desktop::Open(&error);   // null: no X11 display (error says why)
//   for (const platform::X11Window& w : desk->Windows()) ...   // top of the stack first
//   desk->Activate(w.Id, &error);
//   desk->TypeText(U"P1\t2\r");  desk->TapKey("F5");  desk->TapCtrl('S');
//   desk->Flush(&error);
//
// Characters that the keyboard map has (with or without Shift) are typed on their keys; any other
// character is put on a spare key code (one that the map leaves empty) for as long as the desktop
// object lives, and the spare key codes are emptied again at its end.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

struct X11Window {
  unsigned long Id = 0;
  std::string Title;     // _NET_WM_NAME (UTF-8), else WM_NAME
  std::string Instance;  // WM_CLASS: the instance name
  std::string Class;     // WM_CLASS: the class name
  long Pid = 0;          // _NET_WM_PID; 0 when the window does not say
};

class X11Desktop {
public:
  // Connects to the display that DISPLAY names. Null, with the reason in *error, when there is no
  // X11 display (DISPLAY not set, as in a Wayland session without XWayland, or the display refuses
  // the connection) or the display lacks the XTest extension.
  static std::unique_ptr<X11Desktop> Open(std::string* error);
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // The mapped top-level windows that have a title, the top of the stacking order first: the
  // window manager's client list (_NET_CLIENT_LIST_STACKING, else _NET_CLIENT_LIST), or the root
  // window's children where no window manager keeps one.
  std::vector<X11Window> Windows();

  // Brings the window to the front with the keyboard focus (restored when it was minimised):
  // through the window manager where one runs (_NET_ACTIVE_WINDOW), else directly. Waits up to a
  // second for the focus; false with a reason when the window is gone or does not take it.
  bool Activate(unsigned long id, std::string* error);

  // Typing into the focused window. The events are queued; Flush sends them and waits until the
  // display has taken them. TAB types the Tab key, CR and LF the Return key, BS, ESC and DEL their
  // keys, another control character 1..26 Ctrl with its letter; other control characters are
  // left out.
  void TypeText(std::u32string_view text);
  // A key by its X11 name ("Tab", "Return", "F1" ... "F12"), without modifiers. False for a name
  // the display does not know.
  bool TapKey(std::string_view name);
  // Ctrl held while the letter's key is pressed and released.
  void TapCtrl(char32_t letter);
  bool Flush(std::string* error);

private:
  struct Impl;
  explicit X11Desktop(std::unique_ptr<Impl> d);
  std::unique_ptr<Impl> d_;
};

// The titles of the desktop's titled top-level windows, top first, each cut to `maxChars`
// characters (whole characters), leaving out the windows of this process. Empty with the reason
// in *error when there is no X11 display.
std::vector<std::string> ListWindowTitles(std::size_t maxChars, std::string* error);

// The text cut to at most `maxChars` characters, never inside a UTF-8 sequence.
std::string FirstChars(std::string_view utf8, std::size_t maxChars);

}  // namespace tarvo::platform
