// tarvo vehicle: identifies a vehicle the way the viewer's top screen does and prints its
// catalogue and vehicle codes.
#include "cli/call.h"

#include "common/appenv.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>

namespace tarvo::cli {

namespace {

QJsonArray List(const std::vector<std::string>& v) {
  QJsonArray a;
  for (const auto& s : v) a.append(Q(s));
  return a;
}

// Each code set becomes a nested array, so the result is an array of string arrays.
QJsonArray Sets(const std::vector<CodeSet>& sets) {
  QJsonArray a;
  for (const auto& s : sets) a.append(List(s));
  return a;
}

std::string Join(const std::vector<std::string>& v, const char* sep) {
  std::string r;
  // The separator goes only between items. For example, {"A","B"} with " " gives "A B", and an
  // empty vector gives "".
  for (const auto& s : v) r += (r.empty() ? "" : sep) + s;
  return r;
}

}  // namespace

// Opens the top session, returning its code on failure, then prints the identified job and its
// code lists as JSON or as labelled text.
int RunVehicle(Call& call) {
  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  std::ostream& out = call.out;

  // The job record is read once by reference; every field below comes from it, apart from the CD
  // id and the code lists.
  const TJobRec& j = top.Vehicle().Job();
  // The JSON carries identified, which the text omits. The text adds the licence plate and
  // customer, which the JSON omits.
  if (call.json) {
    QJsonObject o;
    o.insert("catalogue", Q(j.CatalogNo));
    o.insert("language", Q(j.Language));
    o.insert("displayName", Q(j.DisplayName));
    o.insert("carNames", Q(j.CarNames));
    o.insert("modelYear", Q(j.ModelYear));
    o.insert("productionPeriod", Q(j.ProdPeriod));
    o.insert("steeringSide", Q(j.SteeringSide));
    o.insert("cd", Q(top.Connections().CdId()));
    o.insert("cdVersion", Q(j.CdVersion));
    o.insert("identified", j.Identified);
    o.insert("vin", Q(j.Vin));
    o.insert("category", Q(j.Category));
    o.insert("exteriorColour", Q(j.ExtColour));
    o.insert("interiorColour", Q(j.IntColour));
    o.insert("lineOffDate", Q(j.LineOffDate));
    o.insert("modelCodes", List(top.Vehicle().ModelCodes()));
    o.insert("mscCodes", List(top.Vehicle().MscCodes()));
    o.insert("modelVariationSets", Sets(top.Vehicle().ModelVariationSets()));
    o.insert("optionSets", Sets(top.Vehicle().OptionSets()));
    return call.PrintJson(o);
  }
  out << "Catalogue:        " << j.DisplayName << '\n'
      << "Catalogue No:     " << j.CatalogNo << " (language " << j.Language << ", CD " << top.Connections().CdId()
      << " version " << j.CdVersion << ", steering side " << j.SteeringSide << ")\n"
      << "Model year:       " << j.ModelYear << "  production " << j.ProdPeriod << '\n'
      << "VIN:              " << top.Display().VinText(j.Vin) << '\n'
      << "Model/category:   " << CategoryDisplay(j.Category) << '\n';
  // The licence plate and customer lines appear only when their fields are non-empty.
  if (!j.LicensePlate.empty()) out << "Licence plate:    " << j.LicensePlate << '\n';
  if (!j.CustomerNo.empty())
    out << "Customer:         " << j.CustomerNo << ' ' << j.LastName << ' ' << j.FirstName << '\n';
  out << "Colours:          exterior " << j.ExtColour << ", interior " << j.IntColour << '\n'
      << "Line-off date:    " << j.LineOffDate << '\n'
      << "Model/MSC:        ";
  // Model and MSC codes are paired by index, and a model without an MSC leaves the slash bare. For
  // example, models {A, B} with MSCs {x} print "A/x, B/".
  for (std::size_t i = 0; i < top.Vehicle().ModelCodes().size(); ++i)
    out << (i ? ", " : "") << top.Vehicle().ModelCodes()[i] << '/'
        << (i < top.Vehicle().MscCodes().size() ? top.Vehicle().MscCodes()[i] : "");
  out << '\n';
  // Each model-variation set and each option set gets its own line, its codes joined by blanks.
  for (const auto& s : top.Vehicle().ModelVariationSets()) out << "Model variations: " << Join(s, " ") << '\n';
  for (const auto& s : top.Vehicle().OptionSets()) out << "Options:          " << Join(s, " ") << '\n';
  return kOk;
}

}  // namespace tarvo::cli
