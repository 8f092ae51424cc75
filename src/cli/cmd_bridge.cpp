// tarvo bridge plan N: what the link program (dmsbridge) would send for format N over the link
// files, press by press: the keystrokes and waits, the clipboard text or the program's arguments,
// and the counter and main button after each press. Nothing is typed, copied or started.
#include "cli/call.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>
#include <string>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/languagechoice.h"
#include "common/messages.h"
#include "dmsbridge/tdatadmslink.h"
#include "platform/codepage.h"
#include "platform/qtext.h"
#include "platform/text.h"

namespace tarvo::cli {

namespace {

// The same display name serves the text header and the JSON "type". A value outside the three
// cases gives an empty string.
const char* TypeName(TLinkType t) {
  switch (t) {
    case TLinkType::Keyboard:
      return "Keyboard Interface";
    case TLinkType::Clipboard:
      return "Clipboard Interface";
    case TLinkType::ProgramStart:
      return "Program Kick with Parameter";
  }
  return "";
}

// Text and Key both carry e.Text, but under "text" and "key"; Ctrl carries it as "letter"; Wait
// carries only its seconds.
QJsonObject EventJson(const TLinkEvent& e) {
  switch (e.What) {
    case TLinkEvent::Kind::Text:
      return {{"kind", "text"}, {"text", Q(e.Text)}};
    case TLinkEvent::Kind::Key:
      return {{"kind", "key"}, {"key", Q(e.Text)}};
    case TLinkEvent::Kind::Ctrl:
      return {{"kind", "ctrl"}, {"letter", Q(e.Text)}};
    case TLinkEvent::Kind::Wait:
      return {{"kind", "wait"}, {"seconds", e.Seconds}};
  }
  return {};
}

// The kind labels are padded to six characters so the values line up. Only typed text goes through
// EscapeControls, so control characters in it are visible.
std::string EventText(const TLinkEvent& e) {
  switch (e.What) {
    case TLinkEvent::Kind::Text:
      return "text  " + platform::EscapeControls(e.Text);
    case TLinkEvent::Kind::Key:
      return "key   " + e.Text;
    case TLinkEvent::Kind::Ctrl:
      return "ctrl  " + e.Text;
    case TLinkEvent::Kind::Wait:
      return "wait  " + std::to_string(e.Seconds) + " s";
  }
  return {};
}

}  // namespace

int RunBridgePlan(Call& call) {
  const std::optional<std::int32_t> n = ParseInt32(call.operands[0]);
  // Linkage numbers run from 1 to 32767: "0", "40000" or "abc" are usage errors.
  if (!n || *n < 1 || *n > 32767) return call.Usage("\"" + call.operands[0] + "\" is not a linkage number");
  TAppEnv env(AppProgram::DmsBridge);
  TAppLocale locale;
  // The language is chosen only when InstallPath is set; otherwise the locale stays as
  // constructed.
  if (!env.InstallPath.empty()) ChooseLanguage(locale, env);
  // --dir replaces the save path from the settings for this run only.
  const std::string save = call.Has("--dir") ? call.Value("--dir") : env.SavePath;
  TDataDMSLink link(env.LocalPath, save, env.SleepTime, platform::SystemCodePage(env.SIMUKE));
  if (!link.Open(*n)) {
    call.err << call.Prefix() << link.LastError() << '\n';
    return kFailed;
  }
  TLinkPlanner& p = link.Planner();
  const TLinkDefinition& def = p.Definition();

  QJsonArray presses;
  std::ostream& out = call.out;
  // The text output gets a header first and then prints each press as it comes. JSON collects
  // every press and prints one object at the end.
  if (!call.json) {
    out << "Linkage " << *n << ": " << def.Name << " (" << TypeName(def.Type) << "), ";
    if (def.Type == TLinkType::ProgramStart)
      out << "program \"" << def.Program << "\", " << p.Total() << " parameter records\n";
    else
      out << (def.Type == TLinkType::Keyboard
                  ? "window \"" + def.Window + "\"" + (def.ClassName.empty() ? "" : " of class " + def.ClassName) + ", "
                  : std::string())
          << p.Total() << " records, "
          << (def.LinesPerSend ? std::to_string(*def.LinesPerSend) + " per send" : std::string("all at once")) << '\n';
    out << "Counter " << p.CounterText() << ", button " << p.ButtonCaption() << (p.ButtonEnabled() ? "" : " (disabled)")
        << '\n';
  }
  int number = 0;
  // Next yields presses until the plan is exhausted. The caption is read before Done because Done
  // advances the counter and button, so `button` is the one pressed and the values read after Done
  // are the state that follows.
  while (std::optional<TLinkPress> press = p.Next()) {
    ++number;
    const std::string button = p.ButtonCaption();
    p.Done(*press);
    if (call.json) {
      QJsonObject o{{"button", Q(button)},
                    {"first", press->First + 1},
                    {"count", press->Count},
                    {"header", press->Header},
                    {"trailer", press->Trailer},
                    {"counter", Q(p.CounterText())},
                    {"buttonAfter", p.ButtonCaption()},
                    {"enabledAfter", p.ButtonEnabled()}};
      // What a press carries depends on the link type: key events for Keyboard, one clipboard text
      // for Clipboard, otherwise the program with its arguments.
      if (def.Type == TLinkType::Keyboard) {
        QJsonArray events;
        for (const TLinkEvent& e : press->Events) events.append(EventJson(e));
        o.insert("events", events);
      } else if (def.Type == TLinkType::Clipboard) {
        o.insert("clipboard", Q(press->Clipboard));
      } else {
        QJsonArray args;
        for (const std::string& a : press->Arguments) args.append(Q(a));
        o.insert("program", Q(def.Program));
        o.insert("arguments", args);
      }
      presses.append(o);
      continue;
    }
    out << "\nPress " << number << " (" << button << "): ";
    // Count 0 prints "no records", and Count 1 prints a single number without a range. Header and
    // trailer flags are added either way.
    if (press->Count > 0)
      out << (def.Type == TLinkType::ProgramStart ? "parameter record " : "records ") << press->First + 1
          << (press->Count > 1 ? "-" + std::to_string(press->First + press->Count) : std::string());
    else
      out << "no records";
    out << (press->Header ? ", header first" : "") << (press->Trailer ? ", trailer last" : "") << '\n';
    if (def.Type == TLinkType::Keyboard)
      for (const TLinkEvent& e : press->Events) out << "  " << EventText(e) << '\n';
    else if (def.Type == TLinkType::Clipboard)
      out << "  clipboard  " << platform::EscapeControls(press->Clipboard) << '\n';
    else {
      out << "  start  " << def.Program;
      // Each argument is bracketed and escaped so empty arguments and embedded spaces or control
      // characters stay visible.
      for (const std::string& a : press->Arguments) out << " [" << platform::EscapeControls(a) << "]";
      out << '\n';
    }
    out << "  then   " << p.CounterText() << ", button " << p.ButtonCaption()
        << (p.ButtonEnabled() ? "" : " (disabled)") << '\n';
  }
  // window, className and program are always included, whatever the link type, so the JSON shape
  // is the same for every linkage.
  if (call.json) {
    return call.PrintJson(QJsonObject{{"no", *n},
                                      {"name", Q(def.Name)},
                                      {"type", TypeName(def.Type)},
                                      {"window", Q(def.Window)},
                                      {"className", Q(def.ClassName)},
                                      {"program", Q(def.Program)},
                                      {"total", p.Total()},
                                      {"presses", presses}});
  }
  return kOk;
}

}  // namespace tarvo::cli
