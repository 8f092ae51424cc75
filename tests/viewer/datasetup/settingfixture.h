// The settings dialog's tests: an installation folder with the two list files (countries and
// languages) and the viewer's settings file beside it, whose keys a test sets before Load().
#pragma once

#include "common/appenv.h"
#include "support/files.h"
#include "support/prompts.h"
#include "support/scratch.h"
#include "support/settingsfile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {

class SettingFixture : public ::testing::Test {
protected:
  void SetUp() override {
    WriteFile(dir_ / "install" / "BTCEDST.DAT", "GB=United Kingdom\r\nJP=Japan\r\nDE=Germany\r\n");
    WriteFile(dir_ / "install" / "BTCEALA.DAT", "1=English;1033\r\n2=Japanese;1041;MS Gothic;128;9\r\n");
    ini_.Set("ExecEnv", "InstallPath", (dir_ / "install").string());
    ini_.Set("ExecEnv", "LocalPath", (dir_ / "local").string());
    ini_.Set("Locale", "SIMUKE", "ABC");
  }
  std::filesystem::path Ini() const { return dir_ / "TRVEPC.INI"; }
  // The settings as the viewer loads them at start, from ini_.
  TAppEnv Load() {
    ini_.Write(Ini());
    return TAppEnv(AppProgram::Viewer, Ini());
  }

  ScratchDir dir_{"datasetup"};
  SettingsFile ini_;
  ScopedScript prompts_;
};

}  // namespace tarvo::test
