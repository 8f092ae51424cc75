// The command-line front end `tarvo`: a table of subcommands.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include <QJsonObject>

namespace tarvo {

class TAppEnv;

namespace cli {

struct Command {
  const char* name;     // "settings"
  const char* usage;    // "settings [--json]"
  const char* summary;  // one line for the overview
  // args: the arguments after the command name. Returns the process exit code.
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::span<const Command> Commands();

// args: the arguments after the program name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The settings as the viewer loads them: every property under its key name, DataPaths as
// [identifier, folder] pairs, VinFieldMode as a Boolean, numbers as numbers.
QJsonObject SettingsToJson(const TAppEnv& env);
// The same as "Key=value" lines in load order (DataPaths as DataPaths[n]=identifier,folder).
std::string SettingsToText(const TAppEnv& env);

}  // namespace cli
}  // namespace tarvo
