#include "cli/cli.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string_view>

#include "common/appenv.h"
#include "platform/profile.h"

namespace tarvo::cli {

int RunVehicle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunFigure(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSupersession(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPrice(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPictorialIndex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunBookmarks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDCodes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunEstimate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunJob(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

namespace {

int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

constexpr Command kCommands[] = {
    {"settings", "settings [--json]",
     "print the settings (TRVEPC.INI in the Windows directory) as the viewer loads them", &RunSettings},
    {"vehicle",
     "vehicle (--vin ID | --model M --serial S | --category C | --plate P | --customer NAME) [--side L|R] [--choose N] "
     "[--json]",
     "identify a vehicle as the viewer does and print its catalogue and vehicle codes", &RunVehicle},
    {"figure",
     "figure (vehicle options | --catalogue NO --cd ID) --section S [--figure N] [--dcode D] [--pdf FILE "
     "[--with-picture]] [--json]",
     "print the illustration list of a section and the parts grid and callouts of a figure, or its printed parts text "
     "as PDF",
     &RunFigure},
    {"supersession",
     "supersession PARTNO [vehicle options | --catalogue NO --cd ID] [--tree [--quantity N] [--section S]] [--json]",
     "print the supersession chain of a part number and the supersession window's list", &RunSupersession},
    {"price", "price [FILE] [vehicle options | --catalogue NO --cd ID] [--json]",
     "price parts-list lines (PARTNO,QTY[,PRICE] or JSON) from the price tables and print the lines, taxes and totals",
     &RunPrice},
    {"estimate",
     "estimate (--job N | --lines FILE [vehicle options | --catalogue NO --cd ID]) --pdf FILE [--copies N] [--json]",
     "write the market's printed estimate of a saved job or of parts-list lines (input of tarvo price) as PDF",
     &RunEstimate},
    {"search",
     "search [vehicle options | --catalogue NO --cd ID] (--section TEXT [--figure N] | --part-name WORDS | --dcode "
     "TEXT | --part-number TEXT) [--all] [--json]",
     "search by section, part name, D-code or part number as the top screen does (part number without a vehicle: every "
     "catalogue)",
     &RunSearch},
    {"pictorial-index", "pictorial-index (vehicle options | --catalogue NO --cd ID) [--json]",
     "print the pictorial-index list of the catalogue with the entries' applicability", &RunPictorialIndex},
    {"bookmarks", "bookmarks [vehicle options | --catalogue NO --cd ID] [--delete N] [--json]",
     "list the bookmarks (of the catalogue, applicable to the vehicle) or delete one", &RunBookmarks},
    {"dcodes", "dcodes (vehicle options | --catalogue NO --cd ID) [--all] [--json] CODE...",
     "search up to 100 D-codes or D-code beginnings at once: part lines, figures, numbers to order", &RunDCodes},
    {"job", "job (list [--number N] [--remark TEXT] | show N) [--json] | job export --dir DIR",
     "list, show or export the saved jobs (JOBLST.MT1 and JOBCTL.MST)", &RunJob},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: tarvo <command> [options]\n"
         "       tarvo --help\n"
         "\n"
         "Commands:\n";
  for (const Command& c : kCommands) out << "  " << c.usage << "\n      " << c.summary << "\n";
  out << "\n"
         "The Windows directory is $TARVO_WINDIR, else $XDG_CONFIG_HOME/tarvo, else "
         "~/.config/tarvo.\n"
         "Exit codes: 0 success, 1 failure, 2 wrong usage.\n";
}

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h" || a == "help"; }

QString Text(const std::string& bytes) { return QString::fromStdString(bytes); }

// A rate as the number its shortest text says (8.1, not 8.100000381469727).
double RateValue(float rate) { return std::strtod(FormatRate(rate).c_str(), nullptr); }

enum class Kind { Text, Int, Rate, Bool, Pairs };

struct Property {
  const char* key;
  Kind kind;
  const std::string* text = nullptr;
  std::int32_t number = 0;
  float rate = 0;
  bool flag = false;
};

// Every property of the settings object in load order.
std::vector<Property> Properties(const TAppEnv& e) {
  auto t = [](const char* k, const std::string& v) { return Property{k, Kind::Text, &v}; };
  auto i = [](const char* k, std::int32_t v) { return Property{k, Kind::Int, nullptr, v}; };
  auto r = [](const char* k, float v) { return Property{k, Kind::Rate, nullptr, 0, v}; };
  return {
      t("CS", e.CS),
      t("InstallPath", e.InstallPath),
      t("SavePath", e.SavePath),
      t("LocalPath", e.LocalPath),
      t("BkupFlg", e.BkupFlg),
      t("BkupDir", e.BkupDir),
      t("BulletinFlg", e.BulletinFlg),
      t("BulletinDir", e.BulletinDir),
      t("ImportPath", e.ImportPath),
      t("RLType", e.RLType),
      t("RLKind", e.RLKind),
      Property{"DataPaths", Kind::Pairs},
      t("Renkei", e.Renkei),
      t("Hiseibi", e.Hiseibi),
      t("Group", e.Group),
      t("ImportAllCD", e.ImportAllCD),
      i("PicIdxRatio", e.PicIdxRatio),
      t("VIN_FIELD", e.VIN_FIELD),
      t("Country", e.Country),
      Property{"VinFieldMode", Kind::Bool, nullptr, 0, 0, e.VinFieldMode},
      t("Tax1Flag", e.Tax1Flag),
      t("Tax2Flag", e.Tax2Flag),
      t("Tax2onTax1", e.Tax2onTax1),
      t("Rounding", e.Rounding),
      i("SignificantFigure", e.SignificantFigure),
      r("Tax1Rate", e.Tax1Rate),
      r("Tax2Rate", e.Tax2Rate),
      i("SleepTime", e.SleepTime),
      i("PaperSize", e.PaperSize),
      t("Language1", e.Language1),
      t("Language2", e.Language2),
      t("SIMUKE", e.SIMUKE),
      t("External", e.External),
      t("BDEAlias", e.BDEAlias),
      t("UserID", e.UserID),
      t("Password", MaskedSecret(e.Password)),
      t("Price", e.Price),
      t("SuperSession", e.SuperSession),
      t("SupersessionPath", e.SupersessionPath),
      t("LocalPartsPath", e.LocalPartsPath),
      t("PricePath", e.PricePath),
      t("BulletinPath", e.BulletinPath),
      t("MemoPath", e.MemoPath),
      t("LicencePlatePath", e.LicencePlatePath),
      t("CustomerNamePath", e.CustomerNamePath),
  };
}

int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (IsHelp(a)) {
      out << "Usage: tarvo settings [--json]\n"
             "Prints the settings of "
          << platform::ProfileFile("TRVEPC.INI").string() << " as the viewer loads them.\n";
      return kOk;
    } else {
      err << "tarvo settings: unknown option '" << a << "'\nUsage: tarvo settings [--json]\n";
      return kUsage;
    }
  }
  const TAppEnv env(AppProgram::Viewer);
  if (json)
    out << QJsonDocument(SettingsToJson(env)).toJson(QJsonDocument::Indented).toStdString();
  else
    out << SettingsToText(env);
  return kOk;
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

QJsonObject SettingsToJson(const TAppEnv& env) {
  QJsonObject o;
  for (const Property& p : Properties(env)) {
    const QString key = QString::fromLatin1(p.key);
    switch (p.kind) {
      case Kind::Text:
        o.insert(key, Text(*p.text));
        break;
      case Kind::Int:
        o.insert(key, p.number);
        break;
      case Kind::Rate:
        o.insert(key, RateValue(p.rate));
        break;
      case Kind::Bool:
        o.insert(key, p.flag);
        break;
      case Kind::Pairs: {
        QJsonArray pairs;
        for (const DataPathEntry& d : env.DataPaths) pairs.append(QJsonArray{Text(d.Id), Text(d.Folder)});
        o.insert(key, pairs);
        break;
      }
    }
  }
  return o;
}

std::string SettingsToText(const TAppEnv& env) {
  std::ostringstream s;
  for (const Property& p : Properties(env)) {
    switch (p.kind) {
      case Kind::Text:
        s << p.key << '=' << *p.text << '\n';
        break;
      case Kind::Int:
        s << p.key << '=' << p.number << '\n';
        break;
      case Kind::Rate:
        s << p.key << '=' << FormatRate(p.rate) << '\n';
        break;
      case Kind::Bool:
        s << p.key << '=' << (p.flag ? "true" : "false") << '\n';
        break;
      case Kind::Pairs:
        for (std::size_t n = 0; n < env.DataPaths.size(); ++n)
          s << p.key << '[' << n + 1 << "]=" << env.DataPaths[n].Id << ',' << env.DataPaths[n].Folder << '\n';
        break;
    }
  }
  return s.str();
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return kUsage;
  }
  if (IsHelp(args[0])) {
    PrintUsage(out);
    return kOk;
  }
  for (const Command& c : kCommands)
    if (args[0] == c.name) return c.run({args.begin() + 1, args.end()}, out, err);
  err << "tarvo: unknown command '" << args[0] << "' (see tarvo --help)\n";
  return kUsage;
}

}  // namespace tarvo::cli
