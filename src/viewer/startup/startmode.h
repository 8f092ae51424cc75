// Evaluation of the viewer's command line into a start mode.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// Start modes of the viewer.
//   0   normal start (no arguments)
//   1,2 started by a dealer system with a vehicle
//   3   started by a dealer system without a vehicle
//   4   linkage-receive start (only the linkage screen)
//   11  open a catalogue directly and run a D-code search in a section
//   12  open a catalogue directly
// `args` are the program arguments without the program name. In VIN-field mode the vehicle is one
// identifier instead of model code + serial, which changes the allowed counts of modes 1, 2 and 4.
// Returns 0 for no arguments (and clears `modeString`), -1 for an invalid command line
// (`modeString` untouched), otherwise the mode (and `modeString` = the first argument as given).
int EvaluateStartMode(const std::vector<std::string>& args, bool vinFieldMode, std::string& modeString);

// The command line the viewer runs with: the last valid one given to Evaluate.
class TStartCommand {
public:
  // EvaluateStartMode; a valid command line (mode 0 or more) is kept with its arguments.
  int Evaluate(const std::vector<std::string>& args, bool vinFieldMode);
  // The mode as given on the command line ("" without arguments).
  const std::string& ModeString() const { return modeString_; }
  // The program arguments without the program name.
  const std::vector<std::string>& Args() const { return args_; }
  // Start mode 11 names a section (the fifth argument): the D-code search keeps to the sections
  // that start with it. Empty in every other mode.
  std::string DCodeSectionPrefix() const;

private:
  std::string modeString_;
  std::vector<std::string> args_;
};

}  // namespace tarvo
