// One run of a command: its arguments read by the command's description, the output streams,
// and the viewer's top data module opened on what the vehicle options name.
//
// The arguments are read by our own small loop over the description rather than by
// QCommandLineParser: they are bytes that reach the look-ups unchanged (the UTF-8 check of the
// vehicle options needs them as given), an argument that starts with a single "-" is an operand
// ("-" for standard input), and the messages name the option as it was typed.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/vehicleoptions.h"
#include "viewer/startup/tdatatop.h"

class QJsonValue;

namespace tarvo::cli {

class Call {
public:
  Call(const Command& command, std::ostream& out, std::ostream& err) : command(command), out(out), err(err) {}

  // Reads the arguments after the command's name. nullopt: the command runs; else the exit code
  // (kOk after --help, kUsage after wrong usage, said on err with the usage).
  std::optional<int> Read(const std::vector<std::string>& args);

  // Whether the option was given; its value ("" for a switch or when not given).
  bool Has(std::string_view option) const { return values_.contains(std::string(option)); }
  std::string Value(std::string_view option) const;
  // Every value of an option given several times, in order (Value: the last).
  std::vector<std::string> Values(std::string_view option) const;

  // "tarvo NAME: what" and the command's usage on err; kUsage.
  int Usage(const std::string& what) const;
  // Usage for an option whose value is wrong.
  int BadOption(std::string_view option) const;
  // "tarvo NAME: " for messages.
  std::string Prefix() const;
  // The value as indented JSON on out; kOk.
  int PrintJson(const QJsonValue& value) const;

  const Command& command;
  std::ostream& out;
  std::ostream& err;
  bool json = false;
  VehicleOptions vehicle;
  std::vector<std::string> operands;

private:
  std::map<std::string, std::string> values_;
  std::map<std::string, std::vector<std::string>> repeated_;
};

// The viewer's top data module on the viewer's settings, with the command's prompter and
// chooser for as long as it lives.
class TopSession {
public:
  explicit TopSession(const Call& call);
  // Opens what the vehicle options name as the command's description allows (OpenVehicle); on
  // wrong usage the usage follows the message. kOk, kFailed or kUsage.
  int Open();

  TDataTop top;

private:
  const Call& call_;
  VehicleSession session_;
};

// For as long as it lives, the messages of the data modules go to err, one a line; a question gets
// its first button, or with declineQuestions the answer that goes no further (Cancel, No, Abort),
// so that a missing CD or a failed copy ends the command instead of asking again. The default
// prompter comes back at the end.
class ScopedErrPrompter {
public:
  ScopedErrPrompter(std::ostream& err, bool declineQuestions);
  ~ScopedErrPrompter();
  ScopedErrPrompter(const ScopedErrPrompter&) = delete;
  ScopedErrPrompter& operator=(const ScopedErrPrompter&) = delete;
};

// `tarvo --help`, and the help of a command (all commands of a group when `name` is the group's).
void PrintOverview(std::ostream& out);
void PrintHelp(std::string_view name, std::ostream& out);

}  // namespace tarvo::cli
