// The text of a settings file ("TRVEPC.INI" and the like), built from sections and keys, for
// tests that give a program or the session its settings.
//
//   test::SettingsFile ini{{"ExecEnv", {{"LocalPath", local}}}, {"Locale", {{"SIMUKE", "TJB"}}}};
//   ini.Set("Option", "Hiseibi", "Y");   // a key added, or its value replaced
//   ini.Write(dir / "TRVEPC.INI");       // "[ExecEnv]\nLocalPath=...\n[Locale]\nSIMUKE=TJB\n[Option]\n..."
//
// Sections and keys keep the order in which they were first given; names are compared to the
// letter. A test of how odd files are read (blanks, case, broken lines) writes its text itself.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::test {

class SettingsFile {
public:
  using Keys = std::vector<std::pair<std::string, std::string>>;
  struct Section {
    std::string name;
    Keys keys;
  };

  SettingsFile() = default;
  // The sections with their keys, as if each key were Set in turn.
  SettingsFile(std::initializer_list<Section> sections);

  // Gives the key the value: it replaces the value of a key of the name in the section, else it
  // adds the key at the end of the section (a new section at the end of the file).
  SettingsFile& Set(std::string_view section, std::string_view key, std::string value);
  // Every key of `overrides`, Set in its order.
  SettingsFile& Set(const SettingsFile& overrides);

  // The value of the key; empty when it is not there.
  std::string Get(std::string_view section, std::string_view key) const;
  const std::vector<Section>& Sections() const { return sections_; }

  // "[Section]" and "Key=Value" lines, each ending in `eol`.
  std::string Text(std::string_view eol = "\n") const;
  // Text(eol) as the whole file, creating the folders above it; fails the running test when the
  // file cannot be written.
  void Write(const std::filesystem::path& file, std::string_view eol = "\n") const;

private:
  std::vector<Section> sections_;
};

}  // namespace tarvo::test
