// tarvo supersession: the supersession chain of a part number as a part line follows it, and the
// list the supersession history window shows for it.
#include "cli/cli.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"
#include "viewer/startup/tdatatop.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

int PrintSupersessionTree(TDataTop& top, const std::string& number, int quantity, const std::string& section, bool json,
                          std::ostream& out, std::ostream& err);

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo supersession PARTNO [vehicle options | --catalogue NO --cd ID]\n"
    "                          [--tree [--quantity N] [--section S]] [--json]\n"
    "Follows the supersession steps of the part number (local supersession table, or the external\n"
    "database when the settings say so) and prints where the chain ends and the list of the\n"
    "supersession window. The vehicle or catalogue options only choose the language of the names.\n"
    "--tree prints the parts list's supersession tree of a line of the part number instead (order\n"
    "quantity N, default 1; section S for the bulletin marks) and the lines \"S/S\" would leave.\n";


}  // namespace

int RunSupersession(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  std::string number;
  bool json = false, tree = false;
  int quantity = 1;
  std::string section;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kUsageText;
      return kOk;
    } else if (a == "--json")
      json = true;
    else if (a == "--tree")
      tree = true;
    else if (a == "--quantity" && i + 1 < args.size() && ParseInt32(args[i + 1]))
      quantity = *ParseInt32(args[++i]);
    else if (a == "--section" && i + 1 < args.size())
      section = args[++i];
    else if (!a.starts_with("--") && number.empty())
      number = FromDisplay(a);
    else
      ok = options.Take(args, i).value_or(false);
    if (!ok) {
      err << "tarvo supersession: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }
  if (number.empty()) {
    err << "tarvo supersession: the part number is missing\n" << kUsageText;
    return kUsage;
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "supersession", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, true, "supersession", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  if (tree) return PrintSupersessionTree(top, number, quantity, section, json, out, err);
  try {
    TDataImageText it(top);
    const TSupersession chain = it.FollowSupersession(number);
    const std::vector<TSupersessionItem> list = it.SupersessionListOf(number);
    if (json) {
      QJsonArray items;
      for (const TSupersessionItem& s : list)
        items.append(QJsonObject{{"caption", Q(s.Caption)},
                                 {"partNumber", Q(s.Number)},
                                 {"ratio", s.Ratio},
                                 {"type", Q(s.SubItems.empty() ? std::string() : s.SubItems[0])},
                                 {"typeName", Q(s.SubItems.size() < 2 ? std::string() : s.SubItems[1])}});
      const QJsonObject o{{"partNumber", Q(number)},
                          {"supersessionData", it.SupersessionOn()},
                          {"lastNumber", Q(chain.LastNumber)},
                          {"typeFollowed", Q(chain.TypeFollowed)},
                          {"typeRead", Q(chain.TypeRead)},
                          {"ratio", chain.Ratio},
                          {"stop", chain.Stop},
                          {"list", items}};
      out << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
      return kOk;
    }
    out << "Part number:      " << PartNumberDisplay(number) << '\n';
    if (!it.SupersessionOn())
      out << "(the viewer shows no supersession: Hiseibi is not \"Y\" or the supersession data is missing)\n";
    out << "Chain ends at:    " << PartNumberDisplay(chain.LastNumber) << '\n'
        << "Type followed:    " << chain.TypeFollowed << '\n'
        << "Last type read:   " << chain.TypeRead << '\n'
        << "Quantity ratio:   " << chain.Ratio << '\n'
        << "Stop flag:        " << (chain.Stop ? "yes" : "no") << '\n'
        << "\nSupersession list:\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TSupersessionItem& s = list[i];
      out << "  " << i + 1 << ". " << s.Caption << "  ratio " << s.Ratio;
      if (!s.SubItems.empty()) out << "  -> " << s.SubItems[0] << (s.SubItems.size() > 1 ? " " + s.SubItems[1] : "");
      out << '\n';
    }
  } catch (const std::exception& ex) {
    err << ex.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarvo::cli
