// A link program's installation in a scratch folder: the settings file (LocalPath, SavePath,
// SleepTime), the format tables with the formats a test adds, and the link files it writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "linkfmt/tdatadms.h"
#include "support/env.h"
#include "support/files.h"
#include "support/settingsfile.h"

namespace tarvo::test {

class LinkInstallation {
public:
  explicit LinkInstallation(int sleepSeconds = 0) {
    std::filesystem::create_directories(Local());
    std::filesystem::create_directories(Save());
    WriteFile(win_ / "install" / "BTCEALA.DAT", "1=English;1033\r\n");
    SettingsFile ini{{"ExecEnv",
                      {{"InstallPath", (win_ / "install").string()},
                       {"LocalPath", Local().string()},
                       {"SavePath", Save().string()}}},
                     {"Locale", {{"Language1", "1"}, {"SIMUKE", "EUR"}}},
                     {"Option", {{"SleepTime", std::to_string(sleepSeconds)}}}};
    ini.Write(win_.Ini());
  }

  std::filesystem::path Local() const { return win_ / "local"; }
  std::filesystem::path Save() const { return win_ / "save"; }

  // A format of the type with its window (keyboard, clipboard) or program, and its items.
  int AddFormat(const std::string& name, const std::string& type, std::optional<int> linesPerSend,
                const std::string& windowOrProgram, const std::vector<TDmsItem>& items,
                const std::string& className = "") {
    TDataDMS dms(Local());
    const std::optional<int> no = dms.AddFormat(name, type, false);
    EXPECT_TRUE(no) << dms.LastError();
    TDmsFormat f = *dms.Format(*no);
    f.LinesPerSend = linesPerSend;
    if (f.Layout.empty()) f.Layout = "0";
    std::vector<TDmsFile> files;
    if (type == "3" || type == "D")
      files = {{"P", 1, windowOrProgram, ""}};
    else
      files = {{"H", 1, "", ""}, {"T", 1, "", ""}, {"B", 1, windowOrProgram, className}};
    EXPECT_TRUE(dms.SaveSetup(f, files)) << dms.LastError();
    EXPECT_TRUE(dms.SaveItems(*no, items)) << dms.LastError();
    return *no;
  }

  // A link file ("BRGLINK1.TXT") of records, each a line ending in CR LF.
  void WriteLinkFile(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    WriteFile(Save() / name, bytes);
  }

private:
  TempWinDir win_;
};

}  // namespace tarvo::test
