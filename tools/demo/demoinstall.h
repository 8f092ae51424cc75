#pragma once
// A demo installation: synthetic catalogue CDs, installed the way a CD import installs them, with
// a settings file, the local database and a few dealer records, so that every program can be
// tried on it. It is a stand-in for the real set-up and import; keep it small.
//
// Layout below the demo folder DIR:
//   windows/TRVEPC.INI            the settings file (run the programs with TARVO_WINDIR=DIR/windows)
//   cd/A1, cd/A2, cd/H1 ...       the "CDs" as mkcd writes them
//   EPC/                          InstallPath: BTCEALA.DAT, BTCEDST.DAT, BIN/ (the programs)
//   EPC/Data/<CD id>/             the imported CD folders (DataPath1 ...)
//   EPC/Local/                    LocalPath: the local database
//   EPC/Save/                     SavePath

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::demo {

struct DemoOptions {
  std::filesystem::path dir;
  std::string market = "EUR";  // SIMUKE; "TJB" for the home market
  std::uint64_t seed = 1;
  bool bothSides = false;
  // An installed program folder (one holding partview) to copy into InstallPath/BIN, unless it
  // is that folder already (empty: leave BIN as it is).
  std::filesystem::path programFolder;
};

struct DemoResult {
  std::filesystem::path windowsDir, installPath, localPath, settingsFile;
  std::vector<std::string> cds;           // CD identifiers installed, in DataPath order
  std::vector<std::string> messages;      // what was done, for the user
};

using DemoProgress = std::function<void(const std::string&)>;

// True when DIR already holds a demo installation (its settings file exists).
bool DemoExists(const std::filesystem::path& dir);

// Creates the installation. Throws std::runtime_error with a clear message on failure; a
// failed set-up leaves no half-written settings file behind.
DemoResult CreateDemo(const DemoOptions& options, const DemoProgress& progress = {});

}  // namespace tarvo::demo
