#include "platform/x11input.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

namespace tarvo::platform {

namespace {

// Windows vanish between a listing and a look at them: the display's errors are counted, never
// fatal (Xlib's default handler would end the program).
int g_errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

// A window property of 32-bit items (windows, cardinals).
std::vector<unsigned long> LongsProperty(Display* d, Window w, Atom property, Atom type) {
  std::vector<unsigned long> out;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1 << 16, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

std::string Utf8Property(Display* d, Window w, Atom property, Atom type) {
  std::string out;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1 << 16, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 8)
    out.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return out;
}

std::string LegacyTitle(Display* d, Window w) {
  XTextProperty prop{};
  std::string out;
  if (!XGetWMName(d, w, &prop) || !prop.value) return out;
  char** list = nullptr;
  int n = 0;
  if (Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && list && n > 0) out = list[0];
  if (list) XFreeStringList(list);
  XFree(prop.value);
  return out;
}

}  // namespace

std::string FirstChars(std::string_view utf8, std::size_t maxChars) {
  std::size_t i = 0, chars = 0;
  while (i < utf8.size() && chars < maxChars) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(utf8.substr(0, i));
}

struct X11Desktop::Impl {
  Display* d = nullptr;
  Window root = None;
  Atom clientList = None, clientStacking = None, netWmName = None, utf8 = None, netPid = None, activeWindow = None,
       netSupported = None, wmState = None;
  // Where each keysym is on the keyboard: its key code and whether Shift is needed.
  struct Key {
    KeyCode code = 0;
    bool shift = false;
  };
  std::map<KeySym, Key> keys;
  bool keysRead = false;
  std::vector<KeyCode> spares;       // key codes without any keysym, ours to fill
  std::size_t nextSpare = 0;         // the spare filled next
  std::map<KeyCode, KeySym> filled;  // spares filled by us, emptied at the end
  KeyCode shift = 0, control = 0;

  void ReadKeyboard() {
    if (keysRead) return;
    keysRead = true;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return;
    for (int code = minCode; code <= maxCode; ++code) {
      const KeySym* syms = map + (code - minCode) * perCode;
      bool empty = true;
      for (int i = 0; i < perCode; ++i)
        if (syms[i] != NoSymbol) empty = false;
      if (empty) {
        spares.push_back(static_cast<KeyCode>(code));
        continue;
      }
      // Levels 1 and 2 of the first group: plain and with Shift. A letter key lists only its
      // lower case; its upper case is then on the same key with Shift.
      for (int level = 0; level < std::min(perCode, 2); ++level) {
        KeySym s = syms[level];
        if (s == NoSymbol) continue;
        if (level == 0 && perCode >= 2 && syms[1] == NoSymbol) {
          KeySym lower = 0, upper = 0;
          XConvertCase(s, &lower, &upper);
          if (lower != upper) keys.emplace(upper, Key{static_cast<KeyCode>(code), true});
        }
        keys.emplace(s, Key{static_cast<KeyCode>(code), level == 1});
      }
    }
    XFree(map);
    shift = XKeysymToKeycode(d, XK_Shift_L);
    control = XKeysymToKeycode(d, XK_Control_L);
  }

  // The key of a keysym, a spare key code filled with it when the keyboard lacks it.
  std::optional<Key> KeyOf(KeySym sym) {
    ReadKeyboard();
    if (auto it = keys.find(sym); it != keys.end()) return it->second;
    if (spares.empty()) return std::nullopt;
    const KeyCode code = spares[nextSpare];
    nextSpare = (nextSpare + 1) % spares.size();
    if (auto old = filled.find(code); old != filled.end()) {
      // Every spare is in use: the one filled longest ago takes the new character once the
      // windows have taken the keys typed on it so far.
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      keys.erase(old->second);
    }
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(d, code, 2, both, 1);
    XSync(d, False);
    filled[code] = sym;
    keys[sym] = Key{code, false};
    return keys[sym];
  }

  void Tap(const Key& k, bool ctrl = false) {
    if (ctrl && control) XTestFakeKeyEvent(d, control, True, CurrentTime);
    if (k.shift && shift) XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XTestFakeKeyEvent(d, k.code, True, CurrentTime);
    XTestFakeKeyEvent(d, k.code, False, CurrentTime);
    if (k.shift && shift) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    if (ctrl && control) XTestFakeKeyEvent(d, control, False, CurrentTime);
  }

  void TapSym(KeySym sym, bool ctrl = false) {
    if (const std::optional<Key> k = KeyOf(sym)) Tap(*k, ctrl);
  }

  bool HasWindowManager() {
    for (unsigned long a : LongsProperty(d, root, netSupported, XA_ATOM))
      if (a == activeWindow) return true;
    return false;
  }
};

X11Desktop::X11Desktop(std::unique_ptr<Impl> d) : d_(std::move(d)) {}

X11Desktop::~X11Desktop() {
  if (!d_->filled.empty()) {
    // The windows read the keyboard map when they take a key: give them the keys typed first.
    XSync(d_->d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& [code, sym] : d_->filled) {
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(d_->d, code, 2, none, 1);
    }
    XSync(d_->d, False);
  }
  XCloseDisplay(d_->d);
}

std::unique_ptr<X11Desktop> X11Desktop::Open(std::string* error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    if (error) {
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      *error = wayland && *wayland ? "no X11 display: this Wayland session has no X11 server (XWayland) and DISPLAY "
                                     "is not set"
                                   : "no X11 display: DISPLAY is not set";
    }
    return nullptr;
  }
  Display* d = XOpenDisplay(name);
  if (!d) {
    if (error) *error = std::string("the X11 display ") + name + " cannot be opened";
    return nullptr;
  }
  int event = 0, err = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &err, &major, &minor)) {
    XCloseDisplay(d);
    if (error) *error = std::string("the X11 display ") + name + " has no XTest extension";
    return nullptr;
  }
  XSetErrorHandler(&CountError);
  auto impl = std::make_unique<Impl>();
  impl->d = d;
  impl->root = DefaultRootWindow(d);
  impl->clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
  impl->clientStacking = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
  impl->netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  impl->utf8 = XInternAtom(d, "UTF8_STRING", False);
  impl->netPid = XInternAtom(d, "_NET_WM_PID", False);
  impl->activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  impl->netSupported = XInternAtom(d, "_NET_SUPPORTED", False);
  impl->wmState = XInternAtom(d, "WM_STATE", False);
  return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(impl)));
}

std::vector<X11Window> X11Desktop::Windows() {
  Display* d = d_->d;
  std::vector<unsigned long> ids = LongsProperty(d, d_->root, d_->clientStacking, XA_WINDOW);
  bool managed = !ids.empty();
  if (!managed) {
    ids = LongsProperty(d, d_->root, d_->clientList, XA_WINDOW);
    managed = !ids.empty();
  }
  if (!managed) {
    Window rootOut = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, d_->root, &rootOut, &parent, &children, &n) && children) ids.assign(children, children + n);
    if (children) XFree(children);
  }
  // Both lists run from the bottom of the stack (the client list in order of mapping).
  std::vector<X11Window> out;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const Window w = *it;
    XWindowAttributes attr{};
    if (!XGetWindowAttributes(d, w, &attr)) continue;
    if (!managed && (attr.map_state != IsViewable || attr.override_redirect)) continue;
    X11Window x;
    x.Id = w;
    x.Title = Utf8Property(d, w, d_->netWmName, d_->utf8);
    if (x.Title.empty()) x.Title = LegacyTitle(d, w);
    if (x.Title.empty()) continue;
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_name) x.Instance = hint.res_name;
      if (hint.res_class) x.Class = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    const std::vector<unsigned long> pid = LongsProperty(d, w, d_->netPid, XA_CARDINAL);
    if (!pid.empty()) x.Pid = static_cast<long>(pid[0]);
    out.push_back(std::move(x));
  }
  return out;
}

bool X11Desktop::Activate(unsigned long id, std::string* error) {
  Display* d = d_->d;
  const int errorsBefore = g_errors;
  XWindowAttributes attr{};
  if (!XGetWindowAttributes(d, id, &attr)) {
    if (error) *error = "the window is gone";
    return false;
  }
  if (d_->HasWindowManager()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = d_->activeWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // a request of a pager, not of an application
    e.xclient.data.l[1] = CurrentTime;
    XMapRaised(d, id);
    XSendEvent(d, d_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XMapRaised(d, id);
    XSync(d, False);
    XSetInputFocus(d, id, RevertToParent, CurrentTime);
  }
  XSync(d, False);
  for (int i = 0; i < 100; ++i) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // The focus may sit on a child of the window (its frame's client, an input widget).
    for (Window w = focus; w != None && w != d_->root;) {
      if (w == id) return true;
      Window rootOut = None, parent = None;
      Window* children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(d, w, &rootOut, &parent, &children, &n)) break;
      if (children) XFree(children);
      w = parent;
    }
    if (i == 20 && d_->HasWindowManager()) {
      // A window manager that refuses the request from a pager: set the focus ourselves.
      XSetInputFocus(d, id, RevertToParent, CurrentTime);
      XSync(d, False);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (error) *error = g_errors != errorsBefore ? "the window is gone" : "the window does not take the keyboard focus";
  return false;
}

void X11Desktop::TypeText(std::u32string_view text) {
  for (char32_t c : text) {
    KeySym sym = NoSymbol;
    switch (c) {
      case U'\t':
        sym = XK_Tab;
        break;
      case U'\r':
      case U'\n':
        sym = XK_Return;
        break;
      case 0x08:
        sym = XK_BackSpace;
        break;
      case 0x1B:
        sym = XK_Escape;
        break;
      case 0x7F:
        sym = XK_Delete;
        break;
      default:
        if (c >= 1 && c <= 26) {
          TapCtrl(U'a' + (c - 1));
          continue;
        }
        if (c < 0x20 || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) continue;
        sym = c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x01000000 | c);
    }
    d_->TapSym(sym);
  }
}

bool X11Desktop::TapKey(std::string_view name) {
  const KeySym sym = XStringToKeysym(std::string(name).c_str());
  if (sym == NoSymbol) return false;
  d_->TapSym(sym);
  return true;
}

void X11Desktop::TapCtrl(char32_t letter) {
  if (letter >= U'A' && letter <= U'Z') letter += U'a' - U'A';
  d_->TapSym(static_cast<KeySym>(letter), true);
}

bool X11Desktop::Flush(std::string* error) {
  // A lost connection ends in Xlib's I/O error handler; what reaches here was taken.
  XSync(d_->d, False);
  (void)error;
  return true;
}

std::vector<std::string> ListWindowTitles(std::size_t maxChars, std::string* error) {
  std::vector<std::string> out;
  std::unique_ptr<X11Desktop> desk = X11Desktop::Open(error);
  if (!desk) return out;
  const long self = static_cast<long>(getpid());
  for (const X11Window& w : desk->Windows())
    if (w.Pid != self) out.push_back(FirstChars(w.Title, maxChars));
  return out;
}

}  // namespace tarvo::platform
