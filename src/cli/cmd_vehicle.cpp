// tarvo vehicle: identifies a vehicle the way the viewer's top screen does and prints its
// catalogue and vehicle codes.
#include "cli/cli.h"

#include "common/appenv.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "viewer/startup/tdatatop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo vehicle (--vin ID | --model M --serial S | --category C | --plate P |\n"
    "                      --customer NAME) [--side L|R] [--choose N] [--json]\n"
    "When several vehicles, plates or customers fit, the choices are listed (with --json as one\n"
    "object with \"choice\", \"typed\" and \"choices\") and the exit code is 2; run again with --choose N.\n";

// Messages go to standard error; questions get their safe answer (Cancel / No), so a CD that is
// not there ends the look-up instead of asking again.
class CliPrompter : public Prompter {
public:
  CliPrompter(std::ostream& err, const bool& choicesListed) : err_(err), choicesListed_(choicesListed) {}
  MsgResult Show(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override {
    // Once the choices are listed, the failure that follows the declined choice is no news.
    if (!choicesListed_) err_ << text << '\n';
    switch (buttons) {
      case MsgButtons::Ok: return MsgResult::Ok;
      case MsgButtons::OkCancel: return MsgResult::Cancel;
      case MsgButtons::YesNo: return MsgResult::No;
      case MsgButtons::YesNoCancel: return MsgResult::Cancel;
      case MsgButtons::AbortRetry: return MsgResult::Abort;
    }
    return MsgResult::Ok;
  }

private:
  std::ostream& err_;
  const bool& choicesListed_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Takes the --choose answer, or lists the choices and declines. With --json the list is one
// object: {"choice": "vehicle"|"licencePlate"|"customer", "typed": ..., "choices": [...]}, each
// choice numbered as --choose takes it.
class CliChooser : public TChooser {
public:
  CliChooser(int choose, bool json, std::ostream& out, std::ostream& err)
      : choose_(choose), json_(json), out_(out), err_(err) {}
  bool asked = false;

  int ChooseVehicle(const std::string& key, const std::vector<TVeclRec>& v,
                    const std::vector<std::string>& countries) override {
    if (Chosen(v.size())) return choose_ - 1;
    asked = true;
    if (json_) {
      QJsonArray list;
      for (std::size_t i = 0; i < v.size(); ++i)
        list.append(QJsonObject{{"number", static_cast<int>(i + 1)}, {"catalogue", Q(v[i].CatalogNo)},
                                {"destination", Q(v[i].Destination)}, {"country", Q(countries[i])},
                                {"carName", Q(v[i].CarName)}, {"modelYear", Q(v[i].ModelYear)}});
      return PrintJson("vehicle", key, list);
    }
    out_ << "Several vehicles for VIN " << key << ":\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      out_ << "  " << i + 1 << ". " << v[i].CatalogNo << "  " << v[i].Destination << ' '
           << countries[i] << "  " << v[i].CarName << "  " << v[i].ModelYear << '\n';
    return -1;
  }
  int ChooseLicensePlate(const std::string& typed, const std::vector<TLicenseHitRec>& h) override {
    if (Chosen(h.size())) return choose_ - 1;
    asked = true;
    if (json_) {
      QJsonArray list;
      for (std::size_t i = 0; i < h.size(); ++i)
        list.append(QJsonObject{{"number", static_cast<int>(i + 1)}, {"licencePlate", Q(h[i].LicensePlate)},
                                {"vin", Q(h[i].Vin)}});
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
        list.append(QJsonObject{{"number", static_cast<int>(i + 1)}, {"customer", Q(h[i].CustomerNo)},
                                {"lastName", Q(h[i].LastName)}, {"firstName", Q(h[i].FirstName)},
                                {"vin", Q(h[i].Vin)}, {"postCode", Q(h[i].PostCode)},
                                {"address", Q(h[i].Address)}, {"tel1", Q(h[i].Tel1)}, {"tel2", Q(h[i].Tel2)}});
      return PrintJson("customer", typed, list);
    }
    out_ << "Several customers' names start with " << typed << ":\n";
    for (std::size_t i = 0; i < h.size(); ++i)
      out_ << "  " << i + 1 << ". " << h[i].LastName << ' ' << h[i].FirstName << "  " << h[i].Vin
           << "  " << h[i].PostCode << "  " << h[i].Address << "  " << h[i].Tel1 << '\n';
    return -1;
  }

private:
  // Whether --choose picks one of the `count` choices; a number beyond them is said on standard
  // error, and the choices are then listed as without --choose.
  bool Chosen(std::size_t count) {
    if (choose_ <= 0) return false;
    if (static_cast<std::size_t>(choose_) <= count) return true;
    err_ << "tarvo vehicle: --choose " << choose_ << " is not one of the choices, which are 1 to " << count << '\n';
    return false;
  }

  int PrintJson(const char* kind, const std::string& typed, const QJsonArray& choices) {
    const QJsonObject o{{"choice", kind}, {"typed", Q(typed)}, {"choices", choices}};
    out_ << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
    return -1;
  }

  int choose_;
  bool json_;
  std::ostream& out_;
  std::ostream& err_;
};

QJsonArray List(const std::vector<std::string>& v) {
  QJsonArray a;
  for (const auto& s : v) a.append(Q(s));
  return a;
}

QJsonArray Sets(const std::vector<CodeSet>& sets) {
  QJsonArray a;
  for (const auto& s : sets) a.append(List(s));
  return a;
}

std::string Join(const std::vector<std::string>& v, const char* sep) {
  std::string r;
  for (const auto& s : v) r += (r.empty() ? "" : sep) + s;
  return r;
}

}  // namespace

int RunVehicle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string vin, model, serial, category, plate, customer, side;
  int choose = 0;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--json") json = true;
    else if (a == "--vin") ok = value(vin);
    else if (a == "--model") ok = value(model);
    else if (a == "--serial") ok = value(serial);
    else if (a == "--category") ok = value(category);
    else if (a == "--plate") ok = value(plate);
    else if (a == "--customer") ok = value(customer);
    else if (a == "--side") ok = value(side) && (side == "L" || side == "R" || side == "l" || side == "r");
    else if (a == "--choose") {
      std::string n;
      ok = value(n) && ParseInt32(n).has_value() && *ParseInt32(n) > 0;
      if (ok) choose = *ParseInt32(n);
    } else ok = false;
    if (!ok) {
      err << "tarvo vehicle: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }
  // The clerk's text goes into keys and look-ups, which hold UTF-8 only.
  for (const auto& [option, text] : {std::pair{"--vin", &vin}, {"--model", &model}, {"--serial", &serial},
                                     {"--category", &category}, {"--plate", &plate}, {"--customer", &customer}}) {
    if (platform::FirstInvalidUtf8(*text)) {
      err << "tarvo vehicle: the text of " << option << " is not valid UTF-8\n";
      return kUsage;
    }
  }
  const int inputs = !vin.empty() + (!model.empty() || !serial.empty()) + !category.empty() +
                     !plate.empty() + !customer.empty();
  if (inputs != 1 || (!model.empty() != !serial.empty())) {
    err << "tarvo vehicle: give exactly one of --vin, --model with --serial, --category, --plate, --customer\n"
        << kUsageText;
    return kUsage;
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  const TAppEnv& env = top.Env();
  const bool home = top.HomeMarket();
  if ((!category.empty() && !home) || ((!plate.empty() || !customer.empty()) && home)) {
    err << "tarvo vehicle: " << (home ? "--plate and --customer apply outside market TJB only"
                                      : "--category applies in market TJB only")
        << " (SIMUKE is " << env.SIMUKE << ")\n";
    return kUsage;
  }
  if (!side.empty() && env.RLType != "B") {
    // The top screen offers the steering side only where both sides are installed; elsewhere
    // the registers have no side to choose.
    err << "tarvo vehicle: --side applies only to an installation of both steering sides (RLType B); "
           "this one has one side (RLType " << env.RLType << ")\n";
    return kUsage;
  }
  if (env.VinFieldMode && !model.empty()) {
    err << "tarvo vehicle: this installation enters the vehicle as one identifier; use --vin\n";
    return kUsage;
  }

  CliChooser chooser(choose, json, out, err);
  InstallPrompter(std::make_unique<CliPrompter>(err, chooser.asked));
  // The prompter refers to this call's streams and chooser: back to the default when done.
  struct Restore {
    ~Restore() { InstallPrompter(nullptr); }
  } restore;
  top.SetChooser(&chooser);

  TVehicleInput in;
  in.SteeringSide = UpperAscii(side);
  if (!vin.empty()) {
    if (env.VinFieldMode) {
      in.Vds = vin;
    } else if (const auto dash = vin.rfind('-'); dash != std::string::npos) {
      in.Vds = vin.substr(0, dash);
      in.Serial = vin.substr(dash + 1);
    } else if (vin.size() == 17) {
      in.Vds = ModelPartOfKey(vin);
      in.Serial = SerialOfKey(vin);
    } else {
      err << "tarvo vehicle: --vin takes MODEL-SERIAL or the 17-character key here\n";
      return kUsage;
    }
    in.Vds = UpperAscii(in.Vds);
    in.Serial = UpperAscii(in.Serial);
    in.VdsModified = in.SerialModified = true;
  } else if (!model.empty()) {
    in.Vds = UpperAscii(model);
    in.Serial = UpperAscii(serial);
    in.VdsModified = in.SerialModified = true;
  } else if (!category.empty() || !plate.empty()) {
    in.Category = UpperAscii(category.empty() ? plate : category);
    in.CategoryModified = true;
  } else {
    in.Customer = customer;
    in.CustomerModified = true;
  }

  bool ok = false;
  try {
    top.PrepareDatabase();
    ok = top.ResolveVehicle(in, true);
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  if (!ok) return chooser.asked ? kUsage : kFailed;

  const TJobRec& j = top.Job();
  if (json) {
    QJsonObject o;
    o.insert("catalogue", Q(j.CatalogNo));
    o.insert("language", Q(j.Language));
    o.insert("displayName", Q(j.DisplayName));
    o.insert("carNames", Q(j.CarNames));
    o.insert("modelYear", Q(j.ModelYear));
    o.insert("productionPeriod", Q(j.ProdPeriod));
    o.insert("steeringSide", Q(j.SteeringSide));
    o.insert("cd", Q(top.CdId()));
    o.insert("cdVersion", Q(j.CdVersion));
    o.insert("identified", j.Identified);
    o.insert("vin", Q(j.Vin));
    o.insert("category", Q(j.Category));
    o.insert("exteriorColour", Q(j.ExtColour));
    o.insert("interiorColour", Q(j.IntColour));
    o.insert("lineOffDate", Q(j.LineOffDate));
    o.insert("modelCodes", List(top.ModelCodes()));
    o.insert("mscCodes", List(top.MscCodes()));
    o.insert("modelVariationSets", Sets(top.ModelVariationSets()));
    o.insert("optionSets", Sets(top.OptionSets()));
    out << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
    return kOk;
  }
  out << "Catalogue:        " << j.DisplayName << '\n'
      << "Catalogue No:     " << j.CatalogNo << " (language " << j.Language << ", CD " << top.CdId()
      << " version " << j.CdVersion << ", steering side " << j.SteeringSide << ")\n"
      << "Model year:       " << j.ModelYear << "  production " << j.ProdPeriod << '\n'
      << "VIN:              " << top.VinText(j.Vin) << '\n'
      << "Model/category:   " << CategoryDisplay(j.Category) << '\n';
  if (!j.LicensePlate.empty()) out << "Licence plate:    " << j.LicensePlate << '\n';
  if (!j.CustomerNo.empty())
    out << "Customer:         " << j.CustomerNo << ' ' << j.LastName << ' ' << j.FirstName << '\n';
  out << "Colours:          exterior " << j.ExtColour << ", interior " << j.IntColour << '\n'
      << "Line-off date:    " << j.LineOffDate << '\n'
      << "Model/MSC:        ";
  for (std::size_t i = 0; i < top.ModelCodes().size(); ++i)
    out << (i ? ", " : "") << top.ModelCodes()[i] << '/' << (i < top.MscCodes().size() ? top.MscCodes()[i] : "");
  out << '\n';
  for (const auto& s : top.ModelVariationSets()) out << "Model variations: " << Join(s, " ") << '\n';
  for (const auto& s : top.OptionSets()) out << "Options:          " << Join(s, " ") << '\n';
  return kOk;
}

}  // namespace tarvo::cli
