// The vehicle options of the commands that work on a vehicle, as `tarvo vehicle` takes them:
//   --vin ID | --model M --serial S | --category C | --plate P | --customer NAME
//   [--side L|R] [--choose N]
// and, for commands that also work on a catalogue without a vehicle, --catalogue NO --cd ID.
// They are resolved the way the viewer's top screen resolves its fields; where the viewer would
// ask the clerk to choose, the choices are listed (as JSON with --json) unless --choose names one.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace tarvo {
class TDataTop;
}

namespace tarvo::cli {

inline constexpr const char* kVehicleOptionsUsage =
    "(--vin ID | --model M --serial S | --category C | --plate P | --customer NAME) [--side L|R] [--choose N]";

struct VehicleOptions {
  std::string vin, model, serial, category, plate, customer, side;
  std::string catalogue, cd;  // a catalogue without a vehicle
  int choose = 0;

  // Sets the option (one of VehicleOptionList()) to value; false when the value is bad.
  bool Set(std::string_view option, const std::string& value);
  // How many of the vehicle inputs are given (a model with its serial counts once).
  int VehicleInputs() const;
  bool CatalogueGiven() const { return !catalogue.empty() || !cd.empty(); }
  // Whether any of the options is given.
  bool AnyGiven() const { return VehicleInputs() > 0 || CatalogueGiven() || !side.empty() || choose > 0; }
};

// The options above; with `catalogue` also --catalogue and --cd.
std::span<const Option> VehicleOptionList(bool catalogue);

class CliChooser;

// The command's prompter and chooser while it works on the vehicle: messages go to err, the
// safe answer is given to questions, choices are listed on out. Restores the default prompter
// when it goes.
class VehicleSession {
public:
  VehicleSession(TDataTop& top, const char* command, int choose, bool json, std::ostream& out, std::ostream& err);
  ~VehicleSession();
  VehicleSession(const VehicleSession&) = delete;
  VehicleSession& operator=(const VehicleSession&) = delete;
  // The choices were listed (the command then ends with the usage exit code).
  bool ChoicesListed() const;

private:
  std::unique_ptr<CliChooser> chooser_;
};

// Checks the options and opens what they name in `top` (database prepared first): the vehicle, or
// with `catalogueAllowed` the catalogue on its CD, or nothing when `noneAllowed` and nothing is
// given. `command` names the command in messages. kOk, kFailed (with the message on err), or
// kUsage (wrong options, or the choices were listed).
int OpenVehicle(TDataTop& top, VehicleSession& session, const VehicleOptions& o, bool catalogueAllowed,
                bool noneAllowed, const char* command, std::ostream& err);

}  // namespace tarvo::cli
