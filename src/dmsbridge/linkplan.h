// The link program's send planner: a keyboard, clipboard or program-start format and the records
// of the link files in, one plan per press of the main button out. Headless and without state of
// the desktop: the window and the tarvo command carry a plan out (linksink.h), the tests look at it.
//
//   TLinkPlanner planner(definition, records);
//   while (planner.ButtonEnabled()) {
//     std::optional<TLinkPress> press = planner.Next();    // what the next press sends
//     ... send it ...; when it went out:
//     planner.Done(*press);                               // its records count as sent
//   }
//
// Keyboard and clipboard: the header records once before the first batch, up to lines-per-send
// body records per press, the trailer records after the last batch (then the button is
// disabled). Program start: one parameter record per press, one start each.
//
// The columns of a record: each data item (codes 1-9, 20-29, 50-59, and 160-191, 208-239 of the
// menu-pricing family) takes the record's next TAB-separated value; control and literal items take
// none, as the viewer writes the link files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linkfmt/tdatadms.h"

namespace tarvo {

enum class TLinkType { Keyboard, Clipboard, ProgramStart };

// One step of a keyboard press.
struct TLinkEvent {
  enum class Kind { Text, Key, Ctrl, Wait };
  Kind What = Kind::Text;
  std::string Text;  // Text: the characters (UTF-8); Key: "Tab", "Return", "F1".."F12"; Ctrl: the letter
  int Seconds = 0;   // Wait
  bool operator==(const TLinkEvent&) const = default;
};

// What one press sends.
struct TLinkPress {
  std::vector<TLinkEvent> Events;      // keyboard
  std::string Clipboard;               // clipboard: the text (UTF-8), CR at each Return
  std::vector<std::string> Arguments;  // program start: the arguments after the program, one each
  int First = 0;                       // the first body (or parameter) record it sends, from 0
  int Count = 0;                       // how many
  bool Header = false;                 // the header records go with it
  bool Trailer = false;                // the trailer records go with it
};

// What the planner needs of a format.
struct TLinkDefinition {
  TLinkType Type = TLinkType::Keyboard;
  bool MenuPricing = false;  // codes in hexadecimal
  std::string Name;          // XC26ERNM: the window's caption
  std::optional<int> LinesPerSend;
  std::string Window;     // keyboard: the title (beginning) of the target window
  std::string ClassName;  // keyboard: the class the target window must have; empty: any
  std::string Program;    // program start: the program
  int SleepSeconds = 0;   // the wait after a function key (SleepTime)
  std::string CodePage;   // of the link files, and of instruction 91's byte
  std::vector<TDmsItem> Header, Body, Trailer, Parameter;
};

// The records of the four link files, each a list of TAB-separated values (UTF-8).
using TLinkRecord = std::vector<std::string>;
struct TLinkRecords {
  std::vector<TLinkRecord> Header, Body, Trailer, Parameter;
};

// The type of a format's type code; nullopt for File Interface ("0", "A") and unknown codes.
std::optional<TLinkType> LinkTypeOf(const std::string& type);

// The instruction code of an item as a number (decimal, or hexadecimal in the menu pricing);
// -1 when it is not a number.
int LinkCode(const TDmsItem& item, bool menuPricing);
// Whether the code takes a column of the record.
bool IsDataCode(int code);

class TLinkPlanner {
public:
  TLinkPlanner(TLinkDefinition definition, TLinkRecords records);

  const TLinkDefinition& Definition() const { return def_; }
  const TLinkRecords& Records() const { return records_; }
  int Total() const;
  int Sent() const { return sent_; }
  // "%3d / %3d": records sent, total.
  std::string CounterText() const;
  // The main button's caption (its source text): "Link" for program start, "Batch Copy", and
  // "Continue" once a batch went and records remain.
  const char* ButtonCaption() const;
  // Keyboard and clipboard: until the trailer went. Program start: while parameter records remain
  // and the format names a program.
  bool ButtonEnabled() const;
  // The next press; nullopt when the button is disabled.
  std::optional<TLinkPress> Next() const;
  // The press went out: its records count as sent.
  void Done(const TLinkPress& press);

private:
  void AddRecord(const std::vector<TDmsItem>& items, const TLinkRecord& record, TLinkPress& press) const;

  TLinkDefinition def_;
  TLinkRecords records_;
  int sent_ = 0;
  bool continued_ = false;
  bool finished_ = false;
};

// The link files "BRGLINK0.TXT" (H), "BRGLINK1.TXT" (B), "BRGLINK2.TXT" (T), "BRGLINK3.TXT" (P).
std::string LinkFileName(char kind);
// Splits the bytes of a link file into records: lines ending in CR LF or LF (the last may lack
// it), values separated by TAB, converted from the code page to UTF-8. False with the reason in
// *error when a byte is not of the code page.
bool ParseLinkFile(const std::string& bytes, const std::string& codePage, std::vector<TLinkRecord>& out,
                   std::string* error);

}  // namespace tarvo
