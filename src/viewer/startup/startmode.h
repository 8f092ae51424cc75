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

}  // namespace tarvo
