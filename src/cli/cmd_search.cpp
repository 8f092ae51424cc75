// tarvo search: the top screen's search for a vehicle or a catalogue (by section, part name,
// D-code or part number), or without either by part number over every catalogue.
#include "cli/cli.h"
#include "cli/texttable.h"
#include "cli/vehicleoptions.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "viewer/core/halfwidth.h"
#include "viewer/startup/searchmessages.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: tarvo search [--vin ID | --model M --serial S | --category C | --plate P | --customer NAME |\n"
    "                     --catalogue NO --cd ID] [--side L|R] [--choose N]\n"
    "                    (--section TEXT [--figure N] | --part-name WORDS | --dcode TEXT | --part-number TEXT)\n"
    "                    [--all] [--json]\n"
    "Searches the vehicle's catalogue as the top screen does: the first of section, part name, D-code\n"
    "and part number that is not empty (--section \"\" lists every section). --all also lists the\n"
    "hits that do not apply to the vehicle (marked \"-\"). Without a vehicle or catalogue,\n"
    "--part-number searches every catalogue and lists the catalogues. --json prints an array of\n"
    "objects. No hit: the top screen's message on standard error, exit code 1.\n";

void PrintHits(const std::vector<THitListRec>& hits, bool all, bool json, std::ostream& out) {
  if (json) {
    QJsonArray a;
    for (const THitListRec& h : hits) {
      if (!all && !h.Applicable) continue;
      a.append(QJsonObject{{"applicable", h.Applicable},
                           {"file", Q(h.File)},
                           {"section", Q(h.Section)},
                           {"sectionName", Q(h.SectionName)},
                           {"figure", Q(h.Figure)},
                           {"figureName", Q(h.FigureName)},
                           {"dcode", Q(h.DCode)},
                           {"partName", Q(h.PartName)},
                           {"partNumber", Q(h.PartNumber)}});
    }
    out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
    return;
  }
  // With --all a first column marks the hits that do not apply.
  std::vector<std::string> captions{"Section", "Section name", "Figure",      "Figure name",
                                    "D-code",  "Part name",    "Part number", "File"};
  if (all) captions.insert(captions.begin(), "");
  TextTable t(captions);
  for (const THitListRec& h : hits) {
    if (!all && !h.Applicable) continue;
    std::vector<std::string> cells{h.Section, h.SectionName, h.Figure,     h.FigureName,
                                   h.DCode,   h.PartName,    h.PartNumber, h.File};
    if (all) cells.insert(cells.begin(), h.Applicable ? "" : "-");
    t.Add(std::move(cells));
  }
  t.Print(out);
}

void PrintCatalogueHits(const TDataTop& top, const std::string& searched, bool json, std::ostream& out) {
  const std::vector<TModelHitRec>& hits = top.HitLists().ModelHits();
  if (json) {
    QJsonArray a;
    for (const TModelHitRec& h : hits)
      a.append(QJsonObject{{"catalogue", Q(h.CatalogNo)},
                           {"cd", Q(h.CdId)},
                           {"language", Q(h.Language)},
                           {"carName", Q(h.CarName)},
                           {"modelYear", Q(h.ModelYear)},
                           {"productionPeriod", Q(h.ProdPeriod)},
                           {"vin", Q(h.Vin)}});
    out << QJsonDocument(a).toJson(QJsonDocument::Indented).toStdString();
    return;
  }
  out << "CDs searched: " << searched << '\n';
  TextTable t({"Catalogue", "CD", "Language", "Car name", "Model year", "Production", "VIN"});
  for (const TModelHitRec& h : hits)
    t.Add({h.CatalogNo, h.CdId, h.Language, h.CarName, h.ModelYear, h.ProdPeriod, top.Display().VinText(h.Vin)});
  t.Print(out);
}

void Fail(const char* message, std::ostream& err) { err << TranslatedText(searchmsg::kContext, message) << '\n'; }

}  // namespace

int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VehicleOptions options;
  std::string section, figure, partName, dcode, partNumber;
  bool sectionGiven = false, all = false, json = false;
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
    } else if (a == "--json")
      json = true;
    else if (a == "--all")
      all = true;
    else if (a == "--section")
      ok = sectionGiven = value(section);
    else if (a == "--figure")
      ok = value(figure);
    else if (a == "--part-name")
      ok = value(partName);
    else if (a == "--dcode")
      ok = value(dcode);
    else if (a == "--part-number")
      ok = value(partNumber);
    else
      ok = options.Take(args, i).value_or(false);
    if (!ok) {
      err << "tarvo search: bad or incomplete option '" << a << "'\n" << kUsageText;
      return kUsage;
    }
  }

  TDataTop top(std::make_unique<TAppEnv>(AppProgram::Viewer));
  VehicleSession session(top, "search", options.choose, json, out, err);
  if (const int rc = OpenVehicle(top, session, options, true, true, "search", err); rc != kOk) {
    if (rc == kUsage && !session.ChoicesListed()) err << kUsageText;
    return rc;
  }
  // The first field that is not empty, in the top screen's order.
  const auto trimmed = [](const std::string& s) { return std::string(Trim(s)); };
  enum class Kind { None, Section, PartName, DCode, PartNumber } kind = Kind::None;
  if (!trimmed(section).empty())
    kind = Kind::Section;
  else if (!trimmed(partName).empty())
    kind = Kind::PartName;
  else if (!trimmed(dcode).empty())
    kind = Kind::DCode;
  else if (!trimmed(partNumber).empty())
    kind = Kind::PartNumber;
  else if (sectionGiven)
    kind = Kind::Section;  // every section

  const bool open = !top.Vehicle().Job().CatalogNo.empty();
  try {
    if (!open && kind != Kind::PartNumber) {
      err << TranslatedText("TDataTop", QT_TRANSLATE_NOOP(
                                            "TDataTop", "Please input the specific vehicle identification information"))
          << '\n';
      return kFailed;
    }
    switch (kind) {
      case Kind::None:
        Fail(searchmsg::kNoCondition, err);
        return kFailed;
      case Kind::Section:
        top.Searches().SearchSections(trimmed(section), trimmed(figure));
        break;
      case Kind::PartName:
        top.Searches().SearchPartName(top.Connections().HomeMarket() ? FullToHalfWidth(trimmed(partName))
                                                                     : trimmed(partName));
        break;
      case Kind::DCode:
        top.Searches().SearchDCode(trimmed(dcode));
        break;
      case Kind::PartNumber:
        if (open) {
          top.Searches().SearchPartNumber(trimmed(partNumber));
          break;
        } else {
          const std::string number = trimmed(partNumber);
          if (number.size() < searchmsg::kMinAllCataloguesNumber) {
            Fail(searchmsg::kPartNumberTooShort, err);
            return kFailed;
          }
          std::string searched;
          if (top.Searches().SearchAllCatalogues(number, &searched) == 0) {
            Fail(searchmsg::kNoPartNumberAnywhere, err);
            return kFailed;
          }
          PrintCatalogueHits(top, searched, json, out);
          return kOk;
        }
    }
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kFailed;
  }

  const std::vector<THitListRec>& hits = top.Searches().Lists().Hits;
  if (top.Searches().CountApplicable() == 0) {
    if (all && !hits.empty()) PrintHits(hits, true, json, out);
    Fail(kind == Kind::Section    ? searchmsg::kNoSection
         : kind == Kind::PartName ? searchmsg::kNoPartName
         : kind == Kind::DCode    ? searchmsg::kNoDCode
                                  : searchmsg::kNoPartNumber,
         err);
    return kFailed;
  }
  PrintHits(hits, all, json, out);
  return kOk;
}

}  // namespace tarvo::cli
