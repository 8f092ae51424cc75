#include "dmsbridge/linkplan.h"

#include <QtGlobal>

#include <charconv>
#include <cstdio>

#include "platform/codepage.h"

namespace tarvo {

namespace {

int Hex2(const std::string& digits) {
  int c = 0;
  if (digits.size() != 2) return -1;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + 2, c, 16);
  if (ec != std::errc() || p != digits.data() + 2) return -1;
  return c;
}

// The character of instruction 91: the byte of its two hexadecimal digits in the code page; empty
// when the digits are not valid or the byte is no character of its own there (a lead byte).
std::string HexCharacter(const std::string& digits, const std::string& codePage) {
  const int c = Hex2(digits);
  if (c <= 0) return {};
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const platform::ConvertResult r = platform::TryToUtf8(std::string(1, static_cast<char>(c)), codePage);
  return r.ok ? r.text : std::string();
}

void AddText(std::vector<TLinkEvent>& events, const std::string& text) {
  if (text.empty()) return;
  if (!events.empty() && events.back().What == TLinkEvent::Kind::Text)
    events.back().Text += text;
  else
    events.push_back({TLinkEvent::Kind::Text, text, 0});
}

}  // namespace

std::optional<TLinkType> LinkTypeOf(const std::string& type) {
  if (type == "1" || type == "B") return TLinkType::Keyboard;
  if (type == "2" || type == "C") return TLinkType::Clipboard;
  if (type == "3" || type == "D") return TLinkType::ProgramStart;
  return std::nullopt;
}

int LinkCode(const TDmsItem& item, bool menuPricing) {
  int code = 0;
  const std::string& c = item.Code;
  const auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), code, menuPricing ? 16 : 10);
  if (c.empty() || ec != std::errc() || p != c.data() + c.size()) return -1;
  return code;
}

bool IsDataCode(int code) {
  return (code >= 1 && code <= 9) || (code >= 20 && code <= 29) || (code >= 50 && code <= 59) ||
         (code >= 160 && code <= 191) || (code >= 208 && code <= 239);
}

std::string LinkFileName(char kind) {
  switch (kind) {
    case 'H':
      return "BRGLINK0.TXT";
    case 'B':
      return "BRGLINK1.TXT";
    case 'T':
      return "BRGLINK2.TXT";
    case 'P':
      return "BRGLINK3.TXT";
    default:
      return {};
  }
}

bool ParseLinkFile(const std::string& bytes, const std::string& codePage, std::vector<TLinkRecord>& out,
                   std::string* error) {
  out.clear();
  const platform::ConvertResult text = platform::TryToUtf8(bytes, codePage);
  if (!text.ok) {
    if (error) *error = text.error;
    return false;
  }
  const std::string& s = text.text;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t end = s.find('\n', pos);
    std::string line = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? s.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TLinkRecord record;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      record.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    out.push_back(std::move(record));
  }
  return true;
}

TLinkPlanner::TLinkPlanner(TLinkDefinition definition, TLinkRecords records)
    : def_(std::move(definition)), records_(std::move(records)) {}

int TLinkPlanner::Total() const {
  return static_cast<int>(def_.Type == TLinkType::ProgramStart ? records_.Parameter.size() : records_.Body.size());
}

std::string TLinkPlanner::CounterText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3d / %3d", sent_, Total());
  return buf;
}

const char* TLinkPlanner::ButtonCaption() const {
  if (def_.Type == TLinkType::ProgramStart) return QT_TRANSLATE_NOOP("TDataDMSLink", "Link");
  return continued_ ? QT_TRANSLATE_NOOP("TDataDMSLink", "Continue") : QT_TRANSLATE_NOOP("TDataDMSLink", "Batch Copy");
}

bool TLinkPlanner::ButtonEnabled() const {
  if (def_.Type == TLinkType::ProgramStart) return !def_.Program.empty() && sent_ < Total();
  return !finished_;
}

void TLinkPlanner::AddRecord(const std::vector<TDmsItem>& items, const TLinkRecord& record, TLinkPress& press) const {
  std::size_t column = 0;
  auto next = [&]() -> std::string { return column < record.size() ? record[column++] : (++column, std::string()); };
  for (const TDmsItem& item : items) {
    const int code = LinkCode(item, def_.MenuPricing);
    const bool data = IsDataCode(code);
    std::string text;
    if (data)
      text = next();
    else if (code == 90)
      text = item.Data;
    else if (code == 91)
      text = HexCharacter(item.Data, def_.CodePage);

    switch (def_.Type) {
      case TLinkType::Keyboard:
        if (data || code == 90 || code == 91) {
          AddText(press.Events, text);
        } else if (code == 60) {
          int n = 0;
          const auto [p, ec] = std::from_chars(item.Data.data(), item.Data.data() + item.Data.size(), n);
          if (ec != std::errc() || p != item.Data.data() + item.Data.size() || n < 1 || n > 12) break;
          press.Events.push_back({TLinkEvent::Kind::Key, "F" + std::to_string(n), 0});
          if (def_.SleepSeconds > 0) press.Events.push_back({TLinkEvent::Kind::Wait, {}, def_.SleepSeconds});
        } else if (code == 61) {
          if (item.Data.empty()) break;
          char letter = item.Data[0];
          if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
          if (letter < 'A' || letter > 'Z') break;
          press.Events.push_back({TLinkEvent::Kind::Ctrl, std::string(1, letter), 0});
        } else if (code == 70) {
          press.Events.push_back({TLinkEvent::Kind::Key, "Tab", 0});
        } else if (code == 71) {
          press.Events.push_back({TLinkEvent::Kind::Key, "Return", 0});
        }
        break;
      case TLinkType::Clipboard:
        if (data || code == 90 || code == 91)
          press.Clipboard += text;
        else if (code == 70)
          press.Clipboard += '\t';
        else if (code == 71)
          press.Clipboard += '\r';
        break;
      case TLinkType::ProgramStart:
        // Each value is one argument of its own, blanks and all; control items add none.
        if (data || code == 90 || code == 91) press.Arguments.push_back(text);
        break;
    }
  }
}

std::optional<TLinkPress> TLinkPlanner::Next() const {
  if (!ButtonEnabled()) return std::nullopt;
  TLinkPress press;
  press.First = sent_;
  if (def_.Type == TLinkType::ProgramStart) {
    press.Count = 1;
    AddRecord(def_.Parameter, records_.Parameter[static_cast<std::size_t>(sent_)], press);
    return press;
  }
  const int total = Total();
  const int lines = def_.LinesPerSend && *def_.LinesPerSend > 0 ? *def_.LinesPerSend : total;
  press.Header = sent_ == 0;
  press.Count = std::min(lines, total - sent_);
  press.Trailer = sent_ + press.Count >= total;
  if (press.Header)
    for (const TLinkRecord& r : records_.Header) AddRecord(def_.Header, r, press);
  for (int i = 0; i < press.Count; ++i) AddRecord(def_.Body, records_.Body[static_cast<std::size_t>(sent_ + i)], press);
  if (press.Trailer)
    for (const TLinkRecord& r : records_.Trailer) AddRecord(def_.Trailer, r, press);
  return press;
}

void TLinkPlanner::Done(const TLinkPress& press) {
  sent_ = press.First + press.Count;
  if (def_.Type == TLinkType::ProgramStart) return;
  if (press.Trailer)
    finished_ = true;
  else
    continued_ = true;
}

}  // namespace tarvo
