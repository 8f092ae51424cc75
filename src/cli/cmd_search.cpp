// tarvo search: the top screen's search for a vehicle or a catalogue (by section, part name,
// D-code or part number), or without either by part number over every catalogue.
#include "cli/call.h"
#include "cli/texttable.h"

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
#include <QJsonObject>

#include <memory>
#include <ostream>

namespace tarvo::cli {

namespace {

// Prints the hits as a JSON array or as a table. Without all, any hit whose Applicable is false is
// dropped from both forms. With all, every hit is kept: JSON carries an "applicable" field, and
// the table gets a leading marker column.
void PrintHits(const std::vector<THitListRec>& hits, bool all, const Call& call) {
  if (call.json) {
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
    call.PrintJson(a);
    return;
  }
  // With --all a first column marks the hits that do not apply.
  std::vector<std::string> captions{"Section", "Section name", "Figure",      "Figure name",
                                    "D-code",  "Part name",    "Part number", "File"};
  // The empty caption matches the marker cell that each row gets at its front below, so the
  // headers stay over their columns.
  if (all) captions.insert(captions.begin(), "");
  TextTable t(captions);
  for (const THitListRec& h : hits) {
    if (!all && !h.Applicable) continue;
    std::vector<std::string> cells{h.Section, h.SectionName, h.Figure,     h.FigureName,
                                   h.DCode,   h.PartName,    h.PartNumber, h.File};
    if (all) cells.insert(cells.begin(), h.Applicable ? "" : "-");
    t.Add(std::move(cells));
  }
  t.Print(call.out);
}

// Prints the model hits of a search across every catalogue. The text form first lists the CDs
// searched and shows each VIN through the display formatter. JSON gives the raw Vin and the CD
// list is left out.
void PrintCatalogueHits(const TDataTop& top, const std::string& searched, const Call& call) {
  const std::vector<TModelHitRec>& hits = top.HitLists().ModelHits();
  if (call.json) {
    QJsonArray a;
    for (const TModelHitRec& h : hits)
      a.append(QJsonObject{{"catalogue", Q(h.CatalogNo)},
                           {"cd", Q(h.CdId)},
                           {"language", Q(h.Language)},
                           {"carName", Q(h.CarName)},
                           {"modelYear", Q(h.ModelYear)},
                           {"productionPeriod", Q(h.ProdPeriod)},
                           {"vin", Q(h.Vin)}});
    call.PrintJson(a);
    return;
  }
  call.out << "CDs searched: " << searched << '\n';
  TextTable t({"Catalogue", "CD", "Language", "Car name", "Model year", "Production", "VIN"});
  for (const TModelHitRec& h : hits)
    t.Add({h.CatalogNo, h.CdId, h.Language, h.CarName, h.ModelYear, h.ProdPeriod, top.Display().VinText(h.Vin)});
  t.Print(call.out);
}

// The message is passed through TranslatedText under the search-message context before it is
// written to err.
void Fail(const char* message, std::ostream& err) { err << TranslatedText(searchmsg::kContext, message) << '\n'; }

}  // namespace

// Picks one search kind from the options, checks that a catalogue is open when the kind needs one,
// and runs the search. It returns kOk only when something was found.
int RunSearch(Call& call) {
  const std::string section = call.Value("--section"), figure = call.Value("--figure"),
                    partName = call.Value("--part-name"), dcode = call.Value("--dcode"),
                    partNumber = call.Value("--part-number");
  const bool sectionGiven = call.Has("--section"), all = call.Has("--all");
  std::ostream& err = call.err;

  TopSession session(call);
  if (const int rc = session.Open(); rc != kOk) return rc;
  TDataTop& top = session.top;
  // The first field that is not empty, in the top screen's order.
  const auto trimmed = [](const std::string& s) { return std::string(Trim(s)); };
  // Precedence example: with --part-name "bolt" and --dcode "D1", the part name wins and the
  // D-code is ignored. A --section given with only blanks still selects Section, which searches
  // every section. The figure value is used only with Section.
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

  // A catalogue counts as open when the job's catalogue number is not empty. Without one, only the
  // part-number search can run, and it then covers every catalogue.
  const bool open = !top.Vehicle().Job().CatalogNo.empty();
  if (!open && kind != Kind::PartNumber) {
    err << TranslatedText("TDataTop",
                          QT_TRANSLATE_NOOP("TDataTop", "Please input the specific vehicle identification information"))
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
      // On the home market the part name is converted from full-width to half-width characters
      // before the search.
      top.Searches().SearchPartName(top.Connections().HomeMarket() ? FullToHalfWidth(trimmed(partName))
                                                                   : trimmed(partName));
      break;
    case Kind::DCode:
      top.Searches().SearchDCode(trimmed(dcode));
      break;
    case Kind::PartNumber:
      // With a catalogue open, the part-number search stays inside it and goes on to the shared
      // hit-list check below.
      if (open) {
        top.Searches().SearchPartNumber(trimmed(partNumber));
        break;
      } else {
        const std::string number = trimmed(partNumber);
        // A number shorter than kMinAllCataloguesNumber is refused before any catalogue is opened
        // for searching.
        if (number.size() < searchmsg::kMinAllCataloguesNumber) {
          Fail(searchmsg::kPartNumberTooShort, err);
          return kFailed;
        }
        std::string searched;
        // SearchAllCatalogues fills searched with the CDs it looked at. Zero hits is a failure.
        // The results come from HitLists' model hits, not from the Hits list.
        if (top.Searches().SearchAllCatalogues(number, &searched) == 0) {
          Fail(searchmsg::kNoPartNumberAnywhere, err);
          return kFailed;
        }
        PrintCatalogueHits(top, searched, call);
        return kOk;
      }
  }

  const std::vector<THitListRec>& hits = top.Searches().Lists().Hits;
  // Success needs at least one applicable hit. With --all, hits that exist but do not apply are
  // still printed before the kind's "not found" message, and the exit is still kFailed.
  if (top.Searches().CountApplicable() == 0) {
    if (all && !hits.empty()) PrintHits(hits, true, call);
    Fail(kind == Kind::Section    ? searchmsg::kNoSection
         : kind == Kind::PartName ? searchmsg::kNoPartName
         : kind == Kind::DCode    ? searchmsg::kNoDCode
                                  : searchmsg::kNoPartNumber,
         err);
    return kFailed;
  }
  PrintHits(hits, all, call);
  return kOk;
}

}  // namespace tarvo::cli
