// Runs a `tarvo` command in this process, for the tests of the command line. Header only: a test
// that uses it links tarvo_cli (the support library itself does not).
#pragma once

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

// What the command printed and its exit code.
struct CliOutput {
  int code = -1;
  std::string out;
  std::string err;
};

inline CliOutput RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace tarvo::test
