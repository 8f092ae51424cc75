/*
 * Keeps sections and their keys in vectors, in the order each name first appears. Every way of
 * adding a key, whether the constructor or the merging Set, ends in the single-key Set, which
 * finds the section and key by exact comparison and appends whatever is missing. Text renders the
 * pairs in that order, and Write passes the result to WriteFile.
 */
#include "support/settingsfile.h"

#include "support/files.h"

#include <algorithm>

namespace tarvo::test {

SettingsFile::SettingsFile(std::initializer_list<Section> sections) {
  // A key given twice keeps its first position and takes the later value.
  for (const Section& s : sections)
    for (const auto& [key, value] : s.keys) Set(s.name, key, value);
}

SettingsFile& SettingsFile::Set(std::string_view section, std::string_view key, std::string value) {
  auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& e) { return e.name == section; });
  // The new section has no keys yet, so the lookup below always appends to it.
  if (s == sections_.end()) s = sections_.insert(sections_.end(), Section{std::string(section), {}});
  auto k = std::find_if(s->keys.begin(), s->keys.end(), [&](const auto& e) { return e.first == key; });
  if (k == s->keys.end())
    s->keys.emplace_back(std::string(key), std::move(value));
  else
    k->second = std::move(value);
  return *this;
}

SettingsFile& SettingsFile::Set(const SettingsFile& overrides) {
  for (const Section& s : overrides.sections_)
    for (const auto& [key, value] : s.keys) Set(s.name, key, value);
  return *this;
}

std::string SettingsFile::Get(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_)
    if (s.name == section)
      for (const auto& [k, value] : s.keys)
        if (k == key) return value;
  // A missing section, a missing key and an empty value all return the same empty string.
  return {};
}

std::string SettingsFile::Text(std::string_view eol) const {
  std::string text;
  for (const Section& s : sections_) {
    // Sections are written with no blank line between them. For example, {"A",{{"k","1"}}} with
    // eol "\r\n" gives "[A]\r\nk=1\r\n".
    text += "[" + s.name + "]";
    text += eol;
    for (const auto& [key, value] : s.keys) {
      text += key + "=" + value;
      text += eol;
    }
  }
  return text;
}

void SettingsFile::Write(const std::filesystem::path& file, std::string_view eol) const { WriteFile(file, Text(eol)); }

}  // namespace tarvo::test
