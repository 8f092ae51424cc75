/*
 * ScopedEnv keeps a variable's earlier value, or its absence, and its destructor puts it back.
 */
#include "support/env.h"

#include <cstdlib>

namespace tarvo::test {
namespace {

void Set(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  Set(name_, value);
}

ScopedEnv::~ScopedEnv() { Set(name_, old_); }

// dir_ is declared before env_, so the folder exists before TARVO_WINDIR names it and outlives the
// restored variable.
TempWinDir::TempWinDir() : dir_("windir"), env_("TARVO_WINDIR", dir_.path().string()) {}

}  // namespace tarvo::test
