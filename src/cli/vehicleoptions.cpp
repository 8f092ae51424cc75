/*
 * Turns a command's vehicle options into a vehicle or catalogue opened on a TDataTop.
 * VehicleOptions::Set collects the values. OpenVehicle checks their combination against the
 * installation, builds a TVehicleInput and resolves it. A VehicleSession, which must live across
 * OpenVehicle, installs a prompter and a chooser for the resolver. The chooser's asked flag is
 * shared with the prompter, silencing later messages, and makes OpenVehicle return kUsage instead
 * of kFailed.
 */
#include "cli/vehicleoptions.h"

#include "cli/cli.h"
#include "common/appenv.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/resolver.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

namespace tarvo::cli {

namespace {

// Messages go to standard error; questions get their safe answer (Cancel / No), so a CD that is
// not there ends the look-up instead of asking again.
class CliPrompter : public Prompter {
public:
  // The flag is held by reference, so the prompter sees the chooser's asked flag change while it
  // runs.
  CliPrompter(std::ostream& err, const bool& choicesListed) : err_(err), choicesListed_(choicesListed) {}
  MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override {
    // Once the choices are listed, the failure that follows the declined choice is no news.
    if (!choicesListed_) err_ << text << '\n';
    // Nothing is asked: each button set gets its declining answer, and plain Ok gets Ok.
    switch (buttons) {
      case MsgButtons::Ok:
        return MsgResult::Ok;
      case MsgButtons::OkCancel:
        return MsgResult::Cancel;
      case MsgButtons::YesNo:
        return MsgResult::No;
      case MsgButtons::YesNoCancel:
        return MsgResult::Cancel;
      case MsgButtons::AbortRetry:
        return MsgResult::Abort;
    }
    // This return covers values outside the enumerators the switch names.
    return MsgResult::Ok;
  }

private:
  std::ostream& err_;
  // This refers to the chooser's member, so the prompter must not outlive the chooser;
  // VehicleSession's destructor keeps that order.
  const bool& choicesListed_;
};

// Takes the --choose answer, or lists the choices and declines. With --json the list is one
// object: {"choice": "vehicle"|"licencePlate"|"customer", "typed": ..., "choices": [...]}, each
// choice numbered as --choose takes it.

}  // namespace

class CliChooser : public TChooser {
public:
  CliChooser(std::string command, int choose, bool json, std::ostream& out, std::ostream& err)
      : command_(std::move(command)), choose_(choose), json_(json), out_(out), err_(err) {}
  // Set the first time any list of choices is printed, and never reset.
  bool asked = false;

  // countries is indexed alongside v, so it must have at least as many entries.
  int ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& v,
                    const std::vector<std::string>& countries) override {
    // --choose N picks the index N-1. For example, --choose 2 with three vehicles returns 1.
    if (Chosen(v.size())) return choose_ - 1;
    asked = true;
    if (json_) {
      QJsonArray list;
      for (std::size_t i = 0; i < v.size(); ++i)
        list.append(QJsonObject{{"number", static_cast<int>(i + 1)},
                                {"catalogue", Q(v[i].CatalogNo)},
                                {"destination", Q(v[i].Destination)},
                                {"country", Q(countries[i])},
                                {"carName", Q(v[i].CarName)},
                                {"modelYear", Q(v[i].ModelYear)}});
      return PrintJson("vehicle", key, list);
    }
    out_ << "Several vehicles for VIN " << key << ":\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      out_ << "  " << i + 1 << ". " << v[i].CatalogNo << "  " << v[i].Destination << ' ' << countries[i] << "  "
           << v[i].CarName << "  " << v[i].ModelYear << '\n';
    // -1 declines the choice, and the resolution then fails.
    return -1;
  }
  int ChooseLicensePlate(const std::string& typed, const std::vector<TLicenseHitRec>& h) override {
    if (Chosen(h.size())) return choose_ - 1;
    asked = true;
    if (json_) {
      QJsonArray list;
      for (std::size_t i = 0; i < h.size(); ++i)
        list.append(QJsonObject{
            {"number", static_cast<int>(i + 1)}, {"licencePlate", Q(h[i].LicensePlate)}, {"vin", Q(h[i].Vin)}});
      return PrintJson("licencePlate", typed, list);
    }
    out_ << "Several licence plates start with " << typed << ":\n";
    for (std::size_t i = 0; i < h.size(); ++i)
      out_ << "  " << i + 1 << ". " << h[i].LicensePlate << "  " << h[i].Vin << '\n';
    return -1;
  }
  int ChooseCustomer(const std::string& typed, const std::vector<TCustomerHitRec>& h) override {
    if (Chosen(h.size())) return choose_ - 1;
    asked = true;
    if (json_) {
      QJsonArray list;
      for (std::size_t i = 0; i < h.size(); ++i)
        list.append(QJsonObject{{"number", static_cast<int>(i + 1)},
                                {"customer", Q(h[i].CustomerNo)},
                                {"lastName", Q(h[i].LastName)},
                                {"firstName", Q(h[i].FirstName)},
                                {"vin", Q(h[i].Vin)},
                                {"postCode", Q(h[i].PostCode)},
                                {"address", Q(h[i].Address)},
                                {"tel1", Q(h[i].Tel1)},
                                {"tel2", Q(h[i].Tel2)}});
      return PrintJson("customer", typed, list);
    }
    out_ << "Several customers' names start with " << typed << ":\n";
    for (std::size_t i = 0; i < h.size(); ++i)
      out_ << "  " << i + 1 << ". " << h[i].LastName << ' ' << h[i].FirstName << "  " << h[i].Vin << "  "
           << h[i].PostCode << "  " << h[i].Address << "  " << h[i].Tel1 << '\n';
    return -1;
  }

private:
  // Whether --choose picks one of the `count` choices; a number beyond them is said on standard
  // error, and the choices are then listed as without --choose.
  bool Chosen(std::size_t count) {
    // A value of 0 or less means no --choose; Set stores 0 when the value does not parse.
    if (choose_ <= 0) return false;
    if (static_cast<std::size_t>(choose_) <= count) return true;
    // For example, --choose 5 with three choices prints this message and the list, then declines.
    err_ << "tarvo " << command_ << ": --choose " << choose_ << " is not one of the choices, which are 1 to " << count
         << '\n';
    return false;
  }

  int PrintJson(const char* kind, const std::string& typed, const QJsonArray& choices) {
    const QJsonObject o{{"choice", kind}, {"typed", Q(typed)}, {"choices", choices}};
    // The JSON is written straight to the output stream as one indented document, not through
    // Call's JSON printer.
    out_ << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
    return -1;
  }

  std::string command_;
  int choose_;
  bool json_;
  std::ostream& out_;
  std::ostream& err_;
};

namespace {

// The vehicle options, then the catalogue's two.
constexpr Option kOptions[] = {{"--vin", "ID"},       {"--model", "M"},       {"--serial", "S"}, {"--category", "C"},
                               {"--plate", "P"},      {"--customer", "NAME"}, {"--side", "L|R"}, {"--choose", "N"},
                               {"--catalogue", "NO"}, {"--cd", "ID"}};

}  // namespace

// The last two entries are --catalogue and --cd. Without the catalogue they are cut, leaving eight
// options.
std::span<const Option> VehicleOptionList(bool catalogue) {
  return std::span<const Option>(kOptions).first(std::size(kOptions) - (catalogue ? 0 : 2));
}

// Returns false for an unknown option or an unacceptable value. The value is still stored, so
// --choose x stores 0 and --side X stores "X".
bool VehicleOptions::Set(std::string_view option, const std::string& value) {
  for (auto [name, target] : {std::pair{"--vin", &vin},
                              {"--model", &model},
                              {"--serial", &serial},
                              {"--category", &category},
                              {"--plate", &plate},
                              {"--customer", &customer},
                              {"--catalogue", &catalogue},
                              {"--cd", &cd}})
    if (option == name) {
      *target = value;
      return true;
    }
  if (option == "--side") {
    side = value;
    // Lower-case sides are accepted here; OpenVehicle upper-cases them before use.
    return side == "L" || side == "R" || side == "l" || side == "r";
  }
  if (option == "--choose") {
    const std::optional<std::int32_t> n = ParseInt32(value);
    choose = n.value_or(0);
    return n && *n > 0;
  }
  return false;
}

int VehicleOptions::VehicleInputs() const {
  // Model and serial together count as one input, and the flags add as integers. For example,
  // --vin with --plate gives 2, and --serial alone gives 1.
  return !vin.empty() + (!model.empty() || !serial.empty()) + !category.empty() + !plate.empty() + !customer.empty();
}

// The chooser is built first because the prompter installed next keeps a reference to its asked
// flag.
VehicleSession::VehicleSession(TDataTop& top, const char* command, int choose, bool json, std::ostream& out,
                               std::ostream& err)
    : chooser_(std::make_unique<CliChooser>(command, choose, json, out, err)) {
  // The prompter takes the chooser's asked flag, so it stops echoing messages once a list of
  // choices has been printed.
  InstallPrompter(std::make_unique<CliPrompter>(err, chooser_->asked));
  // The chooser is installed on the top's resolver here, so ResolveVehicle answers through it.
  top.Resolver().SetChooser(chooser_.get());
}

// The prompter is removed in the destructor body, before the chooser member it refers to is
// destroyed.
VehicleSession::~VehicleSession() { InstallPrompter(nullptr); }

bool VehicleSession::ChoicesListed() const { return chooser_->asked; }

// Checks run in a fixed order and the first one that fails returns kUsage: UTF-8, the catalogue
// pair, exactly one input, the market, the side, then the VIN field mode. Only then does it touch
// the database.
int OpenVehicle(TDataTop& top, VehicleSession& session, const VehicleOptions& o, bool catalogueAllowed,
                bool noneAllowed, const char* command, std::ostream& err) {
  const std::string name = std::string("tarvo ") + command + ": ";
  // The clerk's text goes into keys and look-ups, which hold UTF-8 only.
  for (const auto& [option, text] : {std::pair{"--vin", &o.vin},
                                     {"--model", &o.model},
                                     {"--serial", &o.serial},
                                     {"--category", &o.category},
                                     {"--plate", &o.plate},
                                     {"--customer", &o.customer},
                                     {"--catalogue", &o.catalogue},
                                     {"--cd", &o.cd}}) {
    // The first option with invalid UTF-8 ends the command; later options are not checked.
    if (platform::FirstInvalidUtf8(*text)) {
      err << name << "the text of " << option << " is not valid UTF-8\n";
      return kUsage;
    }
  }
  const int inputs = o.VehicleInputs();
  const bool catalogue = catalogueAllowed && o.CatalogueGiven();
  // In catalogue mode, any vehicle option, or a missing --catalogue or --cd, is a usage error.
  if (catalogue && (inputs > 0 || o.catalogue.empty() || o.cd.empty())) {
    err << name << "--catalogue and --cd go together, without vehicle options\n";
    return kUsage;
  }
  // Exactly one input is needed unless noneAllowed and none is given. Model and serial must come
  // together, so --model alone gives inputs 1 but still fails the second test.
  if (!catalogue && !(noneAllowed && inputs == 0) && (inputs != 1 || (!o.model.empty() != !o.serial.empty()))) {
    err << name << "give exactly one of --vin, --model with --serial, --category, --plate, --customer"
        << (catalogueAllowed ? ", or --catalogue with --cd" : "") << "\n";
    return kUsage;
  }
  const TAppEnv& env = top.Env();
  const bool home = top.Connections().HomeMarket();
  // --category works only in the home market, and --plate and --customer only outside it, so at
  // most one of them can get past this check.
  if ((!o.category.empty() && !home) || ((!o.plate.empty() || !o.customer.empty()) && home)) {
    err << name
        << (home ? "--plate and --customer apply outside market TJB only" : "--category applies in market TJB only")
        << " (SIMUKE is " << env.SIMUKE << ")\n";
    return kUsage;
  }
  // A side is accepted only where RLType is "B".
  if (!o.side.empty() && env.RLType != "B") {
    // The top screen offers the steering side only where both sides are installed; elsewhere
    // the registers have no side to choose.
    err << name
        << "--side applies only to an installation of both steering sides (RLType B); this one has one side (RLType "
        << env.RLType << ")\n";
    return kUsage;
  }
  // In VIN field mode the vehicle is entered as one identifier, so --model is refused.
  if (env.VinFieldMode && !o.model.empty()) {
    err << name << "this installation enters the vehicle as one identifier; use --vin\n";
    return kUsage;
  }

  TVehicleInput in;
  in.SteeringSide = UpperAscii(o.side);
  // In VIN field mode the whole text is Vds. Otherwise it is split at the last hyphen, so
  // "AB-CD-123" gives "AB-CD" and "123". A 17-character key is split by the key helpers; anything
  // else is refused.
  if (!o.vin.empty()) {
    if (env.VinFieldMode) {
      in.Vds = o.vin;
    } else if (const auto dash = o.vin.rfind('-'); dash != std::string::npos) {
      in.Vds = o.vin.substr(0, dash);
      in.Serial = o.vin.substr(dash + 1);
    } else if (o.vin.size() == 17) {
      in.Vds = ModelPartOfKey(o.vin);
      in.Serial = SerialOfKey(o.vin);
    } else {
      err << name << "--vin takes MODEL-SERIAL or the 17-character key here\n";
      return kUsage;
    }
    // Upper-casing happens after splitting, whichever form the VIN was given in.
    in.Vds = UpperAscii(in.Vds);
    in.Serial = UpperAscii(in.Serial);
    in.VdsModified = in.SerialModified = true;
  } else if (!o.model.empty()) {
    in.Vds = UpperAscii(o.model);
    in.Serial = UpperAscii(o.serial);
    in.VdsModified = in.SerialModified = true;
  } else if (!o.category.empty() || !o.plate.empty()) {
    // Category and plate share the Category field; the market check lets through only one of them.
    in.Category = UpperAscii(o.category.empty() ? o.plate : o.category);
    in.CategoryModified = true;
  } else {
    in.Customer = o.customer;
    in.CustomerModified = true;
  }

  bool ok = false;
  // Exceptions from preparing or opening the database are reported by their text and give kFailed.
  try {
    top.PrepareDatabase();
    if (catalogue) {
      ok = top.Connections().OpenCD(UpperAscii(o.cd));  // the CD's own message when it fails
      if (ok && !top.OpenCatalogue(o.catalogue, {})) {
        err << name << "catalogue " << o.catalogue << " is not in the catalogue register\n";
        ok = false;
      }
    } else {
      // With no vehicle input, allowed only when noneAllowed, nothing is resolved and the result
      // counts as success.
      ok = inputs == 0 || top.ResolveVehicle(in, true);
    }
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  // A failure after listed choices gives kUsage, telling the caller to repeat the command with
  // --choose. Any other failure gives kFailed.
  if (!ok) return session.ChoicesListed() ? kUsage : kFailed;
  return kOk;
}

}  // namespace tarvo::cli
