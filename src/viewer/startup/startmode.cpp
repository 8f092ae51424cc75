/*
 * Turns the program arguments into a start mode: the first argument must parse as an integer and
 * the argument count must suit that mode; TStartCommand keeps the last command line that passed.
 */
#include "viewer/startup/startmode.h"

#include "common/appenv.h"

namespace tarvo {

namespace {

// Allowed argument counts (the mode included) per mode.
bool CountAllowed(int mode, std::size_t count, bool vinFieldMode) {
  switch (mode) {
    case 1:
    case 2:
      // Example: mode 1 takes the mode alone or the mode, model code and serial (3); in VIN-field
      // mode, the mode and one identifier (2).
      return vinFieldMode ? (count == 1 || count == 2) : (count == 1 || count == 3);
    case 3:
      return count == 1;
    case 4:
      return vinFieldMode ? count == 3 : count == 4;
    case 11:
      return count == 6 || count == 8;
    case 12:
      return count == 4 || count == 6;
    default:
      return false;
  }
}

}  // namespace

int EvaluateStartMode(const std::vector<std::string>& args, bool vinFieldMode, std::string& modeString) {
  if (args.empty()) {
    modeString.clear();
    return 0;
  }
  const auto parsed = ParseInt32(args[0]);
  if (!parsed) return -1;
  const int mode = *parsed;
  if (!CountAllowed(mode, args.size(), vinFieldMode)) return -1;
  modeString = args[0];
  return mode;
}

int TStartCommand::Evaluate(const std::vector<std::string>& args, bool vinFieldMode) {
  const int mode = EvaluateStartMode(args, vinFieldMode, modeString_);
  // An invalid command line leaves both the kept mode string and the arguments as they were.
  if (mode >= 0) args_ = args;
  return mode;
}

std::string TStartCommand::DCodeSectionPrefix() const {
  return modeString_ == "11" && args_.size() > 4 ? args_[4] : std::string();
}

}  // namespace tarvo
