// Look-ups in the local register of installed catalogues (BTCECAT of LocalDB): a catalogue's
// record in a language, its car names and display name, and the lists of the catalogue
// selection dialog. Reads only; the connections are bound by TConnections.
#pragma once

#include "common/appenv.h"
#include "db/table.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TConnections;

// One row of the catalogue selection dialog's catalogue list.
struct TCatalogRow {
  std::string Col1, Col2;  // home market: production period (year-month form), model year;
                           // other markets: model year, production period
  std::string Vin;         // sample identifier
  std::string CatalogNo;
  std::string CdId;
  // the register record behind the row (the dialog's result)
  std::string Language, Side, Kind, Number;
};

class TCatalogueRegister {
public:
  TCatalogueRegister(const TAppEnv& env, const TConnections& connections);

  // The record of (catalogue, language) on the market's index. With no language: Language1,
  // then Language2, then "1"; the language found goes to *usedLanguage.
  std::optional<db::Record> Find(const std::string& catalogNo, const std::string& language,
                                 std::string* usedLanguage) const;
  // Every car name of the catalogue in that language, in index order, joined by "/".
  std::string JoinCarNames(const std::string& catalogNo, const std::string& language) const;
  // "%s %s- %s" of car names, model year and catalogue number, in the first language found as
  // for Find; empty when the catalogue is unknown.
  std::string DisplayName(const std::string& catalogNo) const;
  // XC26RLKB of the catalogue (languages as for Find); empty when unknown.
  std::string SteeringSide(const std::string& catalogNo) const;

  // Car names of the catalogue selection dialog for a side (empty = all sides): the names in
  // Language1, and those of catalogues without a Language1 record in language "1".
  std::vector<std::string> CarNames(const std::string& side) const;
  // Catalogue rows of one car name, one per catalogue (the Language1 or Language2 record
  // preferred), sorted descending by the first, then the second column. `yearMonth` gives the
  // display form of a production period.
  std::vector<TCatalogRow> CataloguesOfCarName(const std::string& carName, const std::string& side,
                                               const std::function<std::string(const std::string&)>& yearMonth) const;

private:
  const TAppEnv& env_;
  const TConnections& connections_;
};

}  // namespace tarvo
