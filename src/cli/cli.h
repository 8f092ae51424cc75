// The command-line front end `tarvo`: one table describes every command (its usage, help and
// options); the overview, each command's --help and the reading of its arguments come from it.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include <QJsonObject>

namespace tarvo {

class TAppEnv;

namespace cli {

// An option a command takes besides the vehicle options, --json and --help: "--section" with
// the name of its value ("S"), or a switch (no value).
struct Option {
  const char* name;
  const char* value = nullptr;
};

// Which vehicle options a command takes and what it needs of them.
enum class Vehicles {
  None,                // none (a command that needs the database opens it without a vehicle)
  Vehicle,             // a vehicle, required
  VehicleOrCatalogue,  // a vehicle or --catalogue with --cd, required
  Optional,            // a vehicle, or --catalogue with --cd, or neither
};

class Call;

struct Command {
  const char* name;     // "settings"; "job list" for a command of the group "job"
  const char* usage;    // "settings [--json]"; "vehicle options" stands for the vehicle options
  const char* summary;  // one line for the overview
  const char* help;     // what --help says below the usage ("{settings file}": the file's path)
  std::span<const Option> options = {};
  Vehicles vehicles = Vehicles::None;
  bool json = true;               // takes --json
  const char* operand = nullptr;  // the name of its operands ("PARTNO"), if it takes any
  int minOperands = 0;
  int maxOperands = 0;  // -1: any number
  // Returns the process exit code; an exception it lets through is its message and kFailed.
  int (*run)(Call& call) = nullptr;
};

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::span<const Command> Commands();

// args: the arguments after the program name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The settings as the viewer loads them: every key of the settings description under its
// member's name, DataPaths as [identifier, folder] pairs, VinFieldMode as a Boolean, numbers as
// numbers, the password masked.
QJsonObject SettingsToJson(const TAppEnv& env);
// The same as "Name=value" lines in load order (DataPaths as DataPaths[n]=identifier,folder).
std::string SettingsToText(const TAppEnv& env);

}  // namespace cli
}  // namespace tarvo
