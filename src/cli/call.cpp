/*
 * Reads a command's arguments against its description, prints the help texts, and opens the
 * viewer's data for a run. Run hands each command it finds to Call::Read, which sorts the words
 * into operands and option values and checks the operand counts. A nullopt result lets the
 * command's run function use Has, Value, Values and vehicle; an exit code ends the run after help
 * or after a usage message on err. TopSession builds the viewer's top data module and its
 * VehicleSession, and Open then picks the vehicle. ScopedErrPrompter installs a prompter that
 * writes messages to err and answers questions by itself.
 */
#include "cli/call.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <ostream>

#include "common/appenv.h"
#include "platform/profile.h"
#include "platform/prompter.h"

namespace tarvo::cli {

namespace {

constexpr int kWidth = 100;

// The options common to commands, as the description switches them on.
constexpr Option kJson[] = {{"--json"}};

const Option* FindOption(std::span<const Option> options, std::string_view name) {
  for (const Option& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

// Any kind but None makes the vehicle options known to Read.
bool TakesVehicle(const Command& c) { return c.vehicles != Vehicles::None; }
// The flag goes to VehicleOptionList, so only these two kinds accept the catalogue options besides
// the vehicle ones.
bool TakesCatalogue(const Command& c) {
  return c.vehicles == Vehicles::VehicleOrCatalogue || c.vehicles == Vehicles::Optional;
}

// The group of a command of a group ("job" of "job list"), else the name.
std::string_view Group(const Command& c) {
  const std::string_view name = c.name;
  return name.substr(0, name.find(' '));
}

// Text broken at blanks so that no line is wider than kWidth; lines after the first start with
// `indent` blanks.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t first) {
  std::string s;
  std::size_t column = first;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // A word moves to a new line only once the line is past the indent, so the words that lead up
    // to it (in usage lines, "tarvo" and the command's name) stay together. Example: column 95
    // plus a blank plus a 6-letter word is 102 > 100, so the word starts a new line.
    if (column > indent && column + 1 + word.size() > kWidth) {
      s += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!s.empty()) {
      s += ' ';
      ++column;
    }
    s += word;
    column += word.size();
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
  }
  return s;
}

void PrintUsageLines(const Command& c, std::ostream& out, const char* lead) {
  // "Usage: " and the 7 blanks PrintHelp passes have the same width, so all usage lines of a group
  // start in one column. Continuation lines align after the name: 13 + 8 + 1 = 22 for "job list".
  const std::string start = std::string(lead) + "tarvo ";
  out << start << Wrapped(c.usage, start.size() + std::string_view(c.name).size() + 1, start.size()) << '\n';
}

void PrintVehicleOptions(std::ostream& out) { out << "Vehicle options: " << kVehicleOptionsUsage << '\n'; }

// The usage after wrong usage.
void PrintShortUsage(const Command& c, std::ostream& err) {
  PrintUsageLines(c, err, "Usage: ");
  if (TakesVehicle(c)) PrintVehicleOptions(err);
}

void PrintCommandHelp(const Command& c, std::ostream& out) {
  // Only the first "{settings file}" is replaced by the settings path. Help texts are printed
  // unwrapped, with their own line breaks.
  std::string help = c.help;
  if (const std::size_t at = help.find("{settings file}"); at != std::string::npos)
    help.replace(at, std::string_view("{settings file}").size(), platform::ProfileFile("TRVEPC.INI").string());
  out << help << '\n';
}

}  // namespace

void PrintOverview(std::ostream& out) {
  out << "Usage: tarvo <command> [options]\n"
         "       tarvo <command> --help\n"
         "       tarvo --help\n"
         "\n"
         "Commands:\n";
  for (const Command& c : Commands()) out << "  " << c.usage << "\n      " << c.summary << "\n";
  out << '\n';
  PrintVehicleOptions(out);
  out << "The Windows directory is $TARVO_WINDIR, else $XDG_CONFIG_HOME/tarvo, else ~/.config/tarvo.\n"
         "Exit codes: 0 success, 1 failure, 2 wrong usage.\n";
}

void PrintHelp(std::string_view name, std::ostream& out) {
  // All usage lines of a group come first under one lead, then the vehicle options once if any of
  // them takes a vehicle, then each matching help text in table order.
  bool vehicle = false;
  const char* lead = "Usage: ";
  for (const Command& c : Commands())
    if (name == c.name || name == Group(c)) {
      PrintUsageLines(c, out, lead);
      lead = "       ";
      vehicle = vehicle || TakesVehicle(c);
    }
  if (vehicle) PrintVehicleOptions(out);
  for (const Command& c : Commands())
    if (name == c.name || name == Group(c)) PrintCommandHelp(c, out);
}

std::optional<int> Call::Read(const std::vector<std::string>& args) {
  // An option is looked up in the command's own list, then as --json when the description allows
  // it, then among the vehicle options the command takes. Anything else is unknown.
  const auto find = [&](std::string_view a) -> const Option* {
    if (const Option* o = FindOption(command.options, a)) return o;
    if (command.json)
      if (const Option* o = FindOption(kJson, a)) return o;
    if (TakesVehicle(command)) return FindOption(VehicleOptionList(TakesCatalogue(command)), a);
    return nullptr;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help is honoured wherever it stands, unless an earlier word was already refused or the word
    // was taken as an option's value.
    if (a == "--help" || a == "-h") {
      PrintHelp(command.name, out);
      return kOk;
    }
    // "-", "-x" and any other word not starting with "--" is an operand.
    if (!a.starts_with("--")) {
      operands.push_back(a);
      continue;
    }
    const Option* o = find(a);
    if (!o) return Usage("unknown option '" + a + "'");
    // A switch is stored with an empty value so that Has sees it. It is not added to repeated_.
    if (!o->value) {
      values_[a];
      continue;
    }
    if (i + 1 >= args.size()) return Usage("the option '" + a + "' needs its value " + o->value);
    // The next word is the value as it stands, even if it starts with "--": "--text --json" makes
    // "--json" the text.
    values_[a] = args[++i];
    // Values gets every value in order; values_ keeps only the last.
    repeated_[a].push_back(values_[a]);
    // A vehicle option's value also goes to VehicleOptions. Its refusal is a usage error that
    // names the option.
    if (TakesVehicle(command) && FindOption(VehicleOptionList(true), a) && !vehicle.Set(a, values_[a]))
      return BadOption(a);
  }
  const std::size_t count = operands.size();
  // A negative maxOperands means no limit. Example: maxOperands 1 with the operands jobs and memos
  // gives "unexpected argument 'memos'".
  if (command.maxOperands >= 0 && count > static_cast<std::size_t>(command.maxOperands))
    return Usage("unexpected argument '" + operands[static_cast<std::size_t>(command.maxOperands)] + "'");
  if (count < static_cast<std::size_t>(command.minOperands)) return Usage(std::string(command.operand) + " is missing");
  json = Has("--json");
  return std::nullopt;
}

std::string Call::Value(std::string_view option) const {
  const auto it = values_.find(std::string(option));
  return it == values_.end() ? std::string() : it->second;
}

namespace {

class ErrPrompter : public Prompter {
public:
  ErrPrompter(std::ostream& err, bool decline) : err_(err), decline_(decline) {}
  MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override {
    err_ << text << '\n';
    switch (buttons) {
      case MsgButtons::Ok:
        return MsgResult::Ok;
      case MsgButtons::OkCancel:
        return decline_ ? MsgResult::Cancel : MsgResult::Ok;
      case MsgButtons::YesNo:
        return decline_ ? MsgResult::No : MsgResult::Yes;
      case MsgButtons::YesNoCancel:
        return decline_ ? MsgResult::Cancel : MsgResult::Yes;
      // Abort is returned with or without declineQuestions.
      case MsgButtons::AbortRetry:
        return MsgResult::Abort;
    }
    return MsgResult::Ok;
  }

private:
  std::ostream& err_;
  bool decline_;
};

}  // namespace

ScopedErrPrompter::ScopedErrPrompter(std::ostream& err, bool declineQuestions) {
  InstallPrompter(std::make_unique<ErrPrompter>(err, declineQuestions));
}

// Installs null when the scope ends, whatever prompter was installed before it.
ScopedErrPrompter::~ScopedErrPrompter() { InstallPrompter(nullptr); }

std::vector<std::string> Call::Values(std::string_view option) const {
  const auto it = repeated_.find(std::string(option));
  return it == repeated_.end() ? std::vector<std::string>() : it->second;
}

std::string Call::Prefix() const { return "tarvo " + std::string(command.name) + ": "; }

int Call::Usage(const std::string& what) const {
  err << Prefix() << what << '\n';
  PrintShortUsage(command, err);
  return kUsage;
}

int Call::BadOption(std::string_view option) const {
  return Usage("bad or incomplete option '" + std::string(option) + "'");
}

int Call::PrintJson(const QJsonValue& value) const {
  // Anything that is not an array goes through toObject, so a value that is neither gives an empty
  // object.
  const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  out << doc.toJson(QJsonDocument::Indented).toStdString();
  return kOk;
}

// session_ is built from top, so top must stay declared before session_ in the class.
TopSession::TopSession(const Call& call)
    : top(std::make_unique<TAppEnv>(AppProgram::Viewer)),
      call_(call),
      session_(top, call.command.name, call.vehicle.choose, call.json, call.out, call.err) {}

int TopSession::Open() {
  const Vehicles v = call_.command.vehicles;
  const int rc = OpenVehicle(top, session_, call_.vehicle, TakesCatalogue(call_.command),
                             v == Vehicles::Optional || v == Vehicles::None, call_.command.name, call_.err);
  // Listed choices also end with kUsage, but the list already says what to do, so no usage is
  // added.
  if (rc == kUsage && !session_.ChoicesListed()) PrintShortUsage(call_.command, call_.err);
  return rc;
}

}  // namespace tarvo::cli
