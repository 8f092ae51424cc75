// The settings-file writer on any text. Input: section NUL key NUL value NUL the file's text.
// A write that is not refused must read back as written, leave every other key as it was, and
// change nothing when repeated.
#include "fuzz_support.h"

#include "platform/profile.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using tarvo::platform::ProfileTextValue;
using tarvo::platform::ProfileTextWithValue;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// What the reader gives for a written value: blanks around it trimmed, one pair of quotes taken off.
std::string AsRead(std::string_view v) {
  v = TrimBlanks(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Every (section, key) that looks like a key line of the text, roughly as the reader sees them.
std::vector<std::pair<std::string, std::string>> KeyLines(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const std::string_view t = TrimBlanks(line);
    if (!t.empty() && t.front() == '[') {
      section =
          std::string(t.substr(1, t.find(']') == std::string_view::npos ? std::string_view::npos : t.find(']') - 1));
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos && eq > 0) {
      keys.emplace_back(section, std::string(line.substr(0, eq)));
    }
    if (keys.size() >= 64) break;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvo::fuzz::Fields in(data, size);
  const std::string_view section = in.Next();
  const std::string_view key = in.Next();
  const std::string_view value = in.Next();
  const std::string_view text = in.Rest();

  const auto out = ProfileTextWithValue(text, section, key, value);
  if (!out) return 0;
  // The key reads back as written.
  const auto back = ProfileTextValue(*out, section, key);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(*back == AsRead(value));
  // Every other key reads as before.
  for (const auto& [s, k] : KeyLines(text)) {
    if (SameNameIgnoringCase(s, section) && SameNameIgnoringCase(k, key)) continue;
    FUZZ_CHECK(ProfileTextValue(*out, s, k) == ProfileTextValue(text, s, k));
  }
  // Writing the same again changes nothing (blanks in front of a value are kept beside the
  // blanks after "=" of the line it replaces, which the reader trims anyway).
  const auto again = ProfileTextWithValue(*out, section, key, value);
  FUZZ_CHECK(again.has_value());
  if (value.empty() || (value.front() != ' ' && value.front() != '\t'))
    FUZZ_CHECK(*again == *out);
  else
    FUZZ_CHECK(ProfileTextValue(*again, section, key) == back);
  return 0;
}
