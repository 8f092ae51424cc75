/*
 * Answers look-ups on the catalogue register BTCECAT through the local database and the market's
 * catalogue index of TConnections. Find picks one record by catalogue and language, walking a
 * fallback chain of languages. DisplayName and SteeringSide build on Find, and DisplayName reuses
 * the language Find settled on to join the car names. CarNames and CataloguesOfCarName feed the
 * selection dialog: the names first, then one row per catalogue of the chosen name. Only
 * references are held, so the environment and connections must outlive the register.
 */
#include "viewer/startup/catalogues.h"

#include "db/names.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/connections.h"

#include <algorithm>
#include <map>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;
using db::Range;
using db::Record;
using db::Select;

TCatalogueRegister::TCatalogueRegister(const TAppEnv& env, const TConnections& connections)
    : env_(env), connections_(connections) {}

std::optional<Record> TCatalogueRegister::Find(const std::string& catalogNo, const std::string& language,
                                               std::string* usedLanguage) const {
  std::vector<std::string> languages;
  if (!language.empty())
    languages = {language};
  else {
    // An explicit language is tried alone, with no fallback; empty configured languages are
    // skipped.
    for (const std::string& l : {env_.Language1, env_.Language2, std::string("1")})
      if (!l.empty()) languages.push_back(l);
  }
  const db::Table cat = connections_.LocalDB().table(tbl::BTCECAT);
  for (const std::string& l : languages) {
    // The key is looked up as (catalogue, language) on the index TConnections chose for the
    // market.
    if (auto r = cat.findKey(connections_.CatIndex(), {catalogNo, l})) {
      // *usedLanguage is written only on success; on a miss it keeps its old value.
      if (usedLanguage) *usedLanguage = l;
      return r;
    }
  }
  return std::nullopt;
}

std::string TCatalogueRegister::JoinCarNames(const std::string& catalogNo, const std::string& language) const {
  std::string names;
  connections_.LocalDB()
      .table(tbl::BTCECAT)
      .forEach(Select::on(connections_.CatIndex(), Range::equal({catalogNo, language})), [&](const Record& r) {
        // Names "A" and "B" give "A/B"; no matching record gives an empty text.
        if (!names.empty()) names += "/";
        names += r.text(fld::XC26CRNM);
        return true;
      });
  return names;
}

std::string TCatalogueRegister::DisplayName(const std::string& catalogNo) const {
  std::string lang;
  // The car names are joined in the language Find used, so they match the model year of the same
  // record.
  const auto r = Find(catalogNo, "", &lang);
  if (!r) return {};
  return FormatDisplayName(JoinCarNames(catalogNo, lang), r->text(fld::XC26CYYF), catalogNo);
}

std::string TCatalogueRegister::SteeringSide(const std::string& catalogNo) const {
  const auto r = Find(catalogNo, "", nullptr);
  // Empty when no record exists in any fallback language.
  return r ? r->text(fld::XC26RLKB) : std::string();
}

std::vector<std::string> TCatalogueRegister::CarNames(const std::string& side) const {
  std::vector<std::string> names;
  const db::Database& local = connections_.LocalDB();
  // A closed database or a missing register gives no names.
  if (!local.isOpen() || !local.tableExists(tbl::BTCECAT)) return names;
  const std::string lang1 = env_.Language1;
  std::string sql;
  std::vector<db::Value> params;
  // The statement takes its names from the registry's constants.
  const std::string cat = tbl::BTCECAT, name = fld::XC26CRNM, lang = fld::XC26ALAA, rl = fld::XC26RLKB,
                    no = fld::XC26GPCG;
  if (!side.empty()) {
    // UNION drops repeated rows, and the outer GROUP BY and ORDER BY give each name once, sorted.
    sql = "SELECT " + name + " FROM (SELECT A." + name + " FROM " + cat + " A WHERE A." + lang + " = ? AND A." + rl +
          " = ? UNION SELECT A." + name + " FROM " + cat + " A WHERE A." + lang + " = '1' AND A." + rl +
          " = ? AND NOT EXISTS (SELECT B." + no + ", B." + name + " FROM " + cat + " B WHERE B." + lang +
          " = ? AND A." + rl + " = ? AND B." + no + " = A." + no + ")) GROUP BY " + name + " ORDER BY " + name;
    // The values follow the placeholders in order: Language1, side, side, Language1, side.
    params = {lang1, side, side, lang1, side};
  } else {
    sql = "SELECT " + name + " FROM (SELECT A." + name + " FROM " + cat + " A WHERE A." + lang +
          " = ? UNION SELECT A." + name + " FROM " + cat + " A WHERE A." + lang + " = '1' AND NOT EXISTS (SELECT B." +
          no + ", B." + name + " FROM " + cat + " B WHERE B." + lang + " = ? AND B." + no + " = A." + no +
          ")) GROUP BY " + name + " ORDER BY " + name;
    params = {lang1, lang1};
  }
  // Only the names of tables and fields are spliced into the text; every value is bound as a
  // parameter.
  for (const Record& r : local.query(sql, params)) names.push_back(r.text(fld::XC26CRNM));
  return names;
}

std::vector<TCatalogRow> TCatalogueRegister::CataloguesOfCarName(
    const std::string& carName, const std::string& side,
    const std::function<std::string(const std::string&)>& yearMonth) const {
  std::vector<TCatalogRow> rows;
  const db::Database& local = connections_.LocalDB();
  if (!local.isOpen() || !local.tableExists(tbl::BTCECAT)) return rows;
  Select s = Select::on(connections_.CatIndex());
  const std::string name = fld::XC26CRNM;
  // The side is added to the filter only when one is given.
  s.filter = side.empty() ? db::Filter{name + " = ?", {carName}}
                          : db::Filter{name + " = ? AND " + fld::XC26RLKB + " = ?", {carName, side}};
  const bool both = env_.RLType == "B";
  const bool home = connections_.HomeMarket();
  const auto fill = [&](TCatalogRow& row, const Record& r) {
    const std::string period = yearMonth(r.text(fld::XC26CYMF));
    const std::string year = r.text(fld::XC26CYYF);
    // In the home market the production period is the first column; elsewhere the model year is.
    row.Col1 = home ? period : year;
    row.Col2 = home ? year : period;
    row.Vin = r.text(fld::VIN);
    row.CatalogNo = r.text(fld::XC26GPCG);
    row.CdId = MakeCdId(r.text(fld::XC26RLKB), r.text(fld::XC26GHKB), r.text(fld::XC26ECDV), both);
    row.Language = r.text(fld::XC26ALAA);
    row.Side = r.text(fld::XC26RLKB);
    row.Kind = r.text(fld::XC26GHKB);
    row.Number = r.text(fld::XC26ECDV);
  };
  // Maps each catalogue number to its row index, so each catalogue gets one row in the order first
  // seen.
  std::map<std::string, std::size_t> byCatalogue;
  local.table(tbl::BTCECAT).forEach(s, [&](const Record& r) {
    const std::string cat = r.text(fld::XC26GPCG);
    const auto it = byCatalogue.find(cat);
    if (it == byCatalogue.end()) {
      byCatalogue.emplace(cat, rows.size());
      rows.emplace_back();
      fill(rows.back(), r);
    } else {
      TCatalogRow& row = rows[it->second];
      const std::string lang = r.text(fld::XC26ALAA);
      // A later record replaces the row only while the row is not in Language1. A row first filled
      // from "1" is taken over by a Language2 record, then by a Language1 record, and after that
      // it stays fixed.
      if (row.Language != env_.Language1 && (lang == env_.Language1 || lang == env_.Language2)) fill(row, r);
    }
    return true;
  });
  // Descending and case-blind through UpperAscii; stable_sort keeps rows with equal columns in
  // index order.
  std::stable_sort(rows.begin(), rows.end(), [](const TCatalogRow& a, const TCatalogRow& b) {
    const std::string a1 = UpperAscii(a.Col1), b1 = UpperAscii(b.Col1);
    if (a1 != b1) return a1 > b1;
    return UpperAscii(a.Col2) > UpperAscii(b.Col2);
  });
  return rows;
}

}  // namespace tarvo
