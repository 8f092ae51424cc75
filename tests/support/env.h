// The environment of the test process, changed for a scope and restored afterwards.
#pragma once

#include "support/scratch.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvo::test {

// Sets (or, with nullopt, removes) an environment variable for the lifetime of the object; the
// earlier value, or its absence, comes back at the end.
class ScopedEnv {
public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// A scratch folder that is also the Windows directory (TARVO_WINDIR, where the settings files
// live) while the object lives.
class TempWinDir {
public:
  TempWinDir();
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return dir_ / p; }
  // The viewer's settings file in it.
  std::filesystem::path Ini() const { return dir_ / "TRVEPC.INI"; }

private:
  ScratchDir dir_;
  ScopedEnv env_;
};

}  // namespace tarvo::test
