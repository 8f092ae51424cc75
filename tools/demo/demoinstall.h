#pragma once
// A demo installation: synthetic catalogue CDs, installed the way a CD import installs them, with
// a settings file, the local database and a few dealer records, so that every program can be
// tried on it. It is a stand-in for the real set-up and import; keep it small.
//
// Layout below the demo folder DIR:
//   .tarvo-demo                   marks the folder as a demo installation of this tool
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
  // Write a demo installation anew, or add one to a folder that holds other things (see below).
  bool force = false;
  // Illustrations as large as real ones (3000 × 2125); small ones (1200 × 850) are quicker to
  // write, for tests of the installer.
  bool fullSizePictures = true;
};

struct DemoResult {
  std::filesystem::path windowsDir, installPath, localPath, settingsFile;
  std::vector<std::string> cds;       // CD identifiers installed, in DataPath order
  std::vector<std::string> messages;  // what was done, for the user
};

using DemoProgress = std::function<void(const std::string&)>;

// True when DIR holds a demo installation that this tool wrote: its mark file DIR/.tarvo-demo
// (or, from before the mark, the settings file of a demo whose InstallPath is DIR/EPC beside
// the CDs' manifest.json).
bool DemoExists(const std::filesystem::path& dir);

// Creates the installation. DIR must be missing or empty, or hold a demo installation (written
// anew only with `force`). A folder with other things in it needs `force`, and even then none
// of the paths the demo writes (windows/TRVEPC.INI, cd, EPC/Data, EPC/Local, EPC/Save and the
// two lists in EPC) may exist: what the demo did not write is never deleted or overwritten.
// The folder name and the market code must not hold control characters (they go into the
// settings file). Throws std::runtime_error with a clear message on failure, before anything
// is written when the folder or the options are refused; a failed set-up leaves no
// half-written settings file behind.
DemoResult CreateDemo(const DemoOptions& options, const DemoProgress& progress = {});

}  // namespace tarvo::demo
