/*
 * TResolver turns a vehicle key, a model category, a plate prefix or a customer name into a
 * catalogue or into entries of the shared hit lists, reading through the TConnections it is given.
 * The VIN path narrows in stages: the local VDS register, then the VDS table of the CD it names,
 * then the vehicles of each candidate catalogue, and last the chooser. It returns as soon as one
 * candidate remains. The category path reads one record of the local category register and opens
 * its CD. The plate and customer look-ups set the kind of THitLists and clear its list first, so
 * each call replaces the earlier hits.
 */
#include "viewer/startup/resolver.h"

#include "common/messages.h"
#include "db/names.h"
#include "platform/files.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/hitlists.h"
#include "viewer/core/namevaluefile.h"

#include <algorithm>

namespace tarvo {

namespace fs = std::filesystem;
namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;
using db::Range;
using db::Record;
using db::Select;

namespace {

// Passed as the translation context with every message here; it is the same string as the context
// given to each QT_TRANSLATE_NOOP below.
constexpr const char* kContext = "TDataTop";

// Shared by FindByCustomerName, FindCustomersOfVin and GetCustomer, so every customer hit takes
// the same eight BTCECST fields in the same order.
TCustomerHitRec CustomerOf(const Record& r) {
  return {r.text(fld::XC26CTNO), r.text(fld::XC26LTNM), r.text(fld::XC26FTNM), r.text(fld::VIN),
          r.text(fld::XC26POST), r.text(fld::XC26ADDR), r.text(fld::XC26TEL1), r.text(fld::XC26TEL2)};
}

}  // namespace

TResolver::TResolver(const TAppEnv& env, TConnections& connections, THitLists& hits)
    : env_(env), connections_(connections), hits_(hits) {}

std::string TResolver::FindCatalogueByVin(const std::string& key, const std::string& catalogueFilter,
                                          const std::string& steeringSide) {
  // The VDS selects register records; the serial is compared as text against each record's
  // XC26AFRA..XC26ATOA bounds, so character order decides: "0500" lies within "0301".."0600".
  const std::string vds = VdsOfKey(key);
  const std::string serial = RangeSerialOfKey(key);
  const db::Database& local = connections_.LocalDB();

  // 1. The local VDS register names the CD.
  std::optional<Record> covering;
  {
    const db::Table vct = local.table(tbl::BTCEVCT);
    const std::string& vctIndex = connections_.VctIndex();
    std::vector<Record> walk;
    // With a steering side, the primary key (side, VDS) yields the records of the VDS directly.
    if (!steeringSide.empty()) {
      walk = vct.read(Select::on(idx::PK, Range::equal({steeringSide, vds})));
    } else {
      // Locate the first record of the VDS in the order of the market's index, then read on
      // while the VDS is equal.
      const db::IndexDef* index = db::tableDef(tbl::BTCEVCT, connections_.Market()).index(vctIndex);
      // A range on the market's index can select the VDS only when the index begins with the VDS
      // field; otherwise the VDS is filtered while the index order is kept.
      const bool leadsWithVds = index && !index->fields.empty() && index->fields.front().name == fld::VDS;
      if (leadsWithVds) {
        walk = vct.read(Select::on(vctIndex, Range::equal({vds})));
      } else {
        Select s = Select::on(vctIndex);
        s.filter = db::Filter{std::string(fld::VDS) + " = ?", {vds}};
        walk = vct.read(s);
        // records of one VDS follow each other only within one value of the leading field
        if (!walk.empty() && index && !index->fields.empty()) {
          // Keeps only the records up to the first change of the leading field: with leading
          // values A, A, B the B record is dropped.
          const std::string lead = index->fields.front().name;
          const std::string first = walk.front().text(lead);
          walk.erase(std::find_if(walk.begin(), walk.end(), [&](const Record& r) { return r.text(lead) != first; }),
                     walk.end());
        }
      }
    }
    // Stops at the first record whose range starts after the serial and takes the first whose end
    // reaches it. Serial "0500" against "0001".."0300" and "0301".."0600": the first record's end
    // is too low, the second covers.
    for (const Record& r : walk) {
      if (r.text(fld::XC26AFRA) > serial) break;
      if (r.text(fld::XC26ATOA) >= serial) {
        covering = r;
        break;
      }
    }
  }
  // Without a covering record no CD is opened.
  if (!covering) return {};

  // The CD's VDS table is read through RootDB, so the CD must open first; a failed open ends the
  // look-up with an empty result.
  const std::string cd = MakeCdId(covering->text(fld::XC26RLKB), covering->text(fld::XC26GHKB),
                                  covering->text(fld::XC26ECDV), env_.RLType == "B");
  if (!connections_.OpenCD(cd)) return {};

  // 2. The CD's VDS table names the catalogues.
  std::vector<std::string> catalogues;
  Select s = Select::on(idx::VDS, Range::equal({vds}));
  if (!catalogueFilter.empty()) s.filter = db::Filter{std::string(fld::XC26GPCG) + " = ?", {catalogueFilter}};
  // Every VDS record of the CD is checked, so each record whose inclusive range holds the serial
  // adds its catalogue; one catalogue can be added more than once.
  connections_.RootDB().table(tbl::BTCEVCC).forEach(s, [&](const Record& r) {
    if (r.text(fld::XC26AFRA) <= serial && serial <= r.text(fld::XC26ATOA)) catalogues.push_back(r.text(fld::XC26GPCG));
    return true;
  });
  if (catalogues.empty()) return {};
  // A single catalogue is returned without reading any vehicles.
  if (catalogues.size() == 1) return catalogues.front();

  // 3. Several catalogues: the vehicles with this key decide.
  db::Database& catalog = connections_.CatalogDB();
  std::vector<TVeclRec> vehicles;
  std::string previous;
  bool first = true;
  for (const std::string& cat : catalogues) {
    // Skips a catalogue equal to the one just before it, so adjacent repeats are read once.
    if (!first && cat == previous) continue;
    first = false;
    previous = cat;
    // A catalogue that cannot be bound, or whose CatalogDB has no BTCENVI table, adds no vehicles.
    if (!connections_.BindCatalogue(cat)) continue;
    if (!catalog.tableExists(tbl::BTCENVI)) continue;
    catalog.table(tbl::BTCENVI).forEach(Select::on(idx::PK, Range::equal({key})), [&](const Record& r) {
      // Each record with this key becomes one vehicle with its destination code; car name and
      // model year are filled only when the chooser is needed.
      vehicles.push_back({cat, r.text(fld::XC26EDST), "", ""});
      return true;
    });
  }
  // CatalogDB is closed on every path past the loop, including the returns below.
  catalog.close();
  if (vehicles.empty()) return {};
  if (vehicles.size() == 1) return vehicles.front().CatalogNo;

  for (TVeclRec& v : vehicles) {
    // Name and model year come from the local BTCECAT in Language1; when that record is missing,
    // both stay empty.
    if (auto r = local.table(tbl::BTCECAT).findKey(connections_.CatIndex(), {v.CatalogNo, env_.Language1})) {
      v.CarName = r->text(fld::XC26CRNM);
      v.ModelYear = r->text(fld::XC26CYYF);
    }
  }
  std::string error;
  const auto names = LoadDestinationNames(&error);
  // When the destination file cannot be read, the error is shown and the result is empty, even
  // though vehicles were found.
  if (!names) {
    ShowMessage(MsgKind::Error, "", error, MsgButtons::Ok);
    return {};
  }
  std::vector<std::string> countries;
  for (const TVeclRec& v : vehicles) {
    // Codes are trimmed to match the trimmed keys of LoadDestinationNames; an unknown code gives
    // an empty country, so countries stays parallel to vehicles.
    const auto it = names->find(Trim(v.Destination));
    countries.push_back(it == names->end() ? std::string() : it->second);
  }
  if (!chooser_) return {};
  const int chosen = chooser_->ChooseVehicle(key, vehicles, countries);
  // Any index outside the vehicle list, negative included, gives an empty result.
  if (chosen < 0 || chosen >= static_cast<int>(vehicles.size())) return {};
  return vehicles[chosen].CatalogNo;
}

std::string TResolver::FindCatalogueByCategory(const std::string& category, const std::string& side) {
  // The first record for the category in the market's KctIndex order; when a side is given, only
  // records whose XC26RLKB equals it count.
  Select s = Select::on(connections_.KctIndex(), Range::equal({category}));
  if (!side.empty()) s.filter = db::Filter{std::string(fld::XC26RLKB) + " = ?", {side}};
  const auto r = connections_.LocalDB().table(tbl::BTCEKCT).first(s);
  if (!r) {
    InformTranslated(kContext, QT_TRANSLATE_NOOP("TDataTop", "Failed to obtain catalog for model/category : %s"),
                     category);
    return {};
  }
  // "######" in the catalogue field gets the several-catalogs message instead of a catalogue.
  if (r->text(fld::XC26GPCG) == "######") {
    InformTranslated(
        kContext, QT_TRANSLATE_NOOP("TDataTop",
                                    "Several catalogs exist for the specified model category. Please use VIN search."));
    return {};
  }
  const std::string cd =
      MakeCdId(r->text(fld::XC26RLKB), r->text(fld::XC26GHKB), r->text(fld::XC26ECDV), env_.RLType == "B");
  // The catalogue is returned only after its CD has opened.
  if (!connections_.OpenCD(cd)) return {};
  return r->text(fld::XC26GPCG);
}

int TResolver::FindByLicencePlate(const std::string& prefix) {
  hits_.SetKind(HitKind::LicensePlate);
  std::vector<TLicenseHitRec>& plates = hits_.LicenseHits();
  plates.clear();
  const db::Database& local = connections_.LocalDB();
  if (!local.tableExists(tbl::BTCENLI)) return 0;
  // Reads from the first key at or above the prefix; the callback returns false at the first plate
  // not starting with it, which ends the walk. Prefix "AB" reads "AB12" and "AB9", then stops at
  // "AC1"; an empty prefix reads every plate.
  local.table(tbl::BTCENLI).forEach(Select::on(idx::PK, Range::atLeast({prefix})), [&](const Record& r) {
    const std::string plate = r.text(fld::XC26LCNO);
    if (plate.compare(0, prefix.size(), prefix) != 0) return false;
    plates.push_back({plate, r.text(fld::VIN)});
    return true;
  });
  return static_cast<int>(plates.size());
}

int TResolver::FindByCustomerName(const std::string& prefix) {
  hits_.SetKind(HitKind::Customer);
  std::vector<TCustomerHitRec>& customers = hits_.CustomerHits();
  customers.clear();
  const db::Database& local = connections_.LocalDB();
  if (!local.tableExists(tbl::BTCECST)) return 0;
  const std::string lastName = fld::XC26LTNM;
  // The ESCAPE clause makes backslash the escape character of the pattern that db::likePrefix
  // builds from the prefix; rows come back ordered by last name.
  const auto rows = local.query(std::string("select * from ") + tbl::BTCECST + "\nwhere " + lastName +
                                    " like ? ESCAPE '\\'\norder by " + lastName,
                                {db::likePrefix(prefix)});
  for (const Record& r : rows) customers.push_back(CustomerOf(r));
  return static_cast<int>(customers.size());
}

std::optional<TLicenseHitRec> TResolver::FindLicencePlatesOfVin(const std::string& key) {
  hits_.SetKind(HitKind::LicensePlate);
  std::vector<TLicenseHitRec>& plates = hits_.LicenseHits();
  plates.clear();
  const db::Database& local = connections_.LocalDB();
  if (!local.tableExists(tbl::BTCENLI)) return std::nullopt;
  const auto rows = local.table(tbl::BTCENLI).read(Select::on(idx::VINEDST, Range::equal({key})));
  // A single record is returned and the plate list stays empty; zero or several records go into
  // the list and nothing is returned.
  if (rows.size() == 1) return TLicenseHitRec{rows[0].text(fld::XC26LCNO), rows[0].text(fld::VIN)};
  for (const Record& r : rows) plates.push_back({r.text(fld::XC26LCNO), r.text(fld::VIN)});
  return std::nullopt;
}

std::optional<TCustomerHitRec> TResolver::FindCustomersOfVin(const std::string& key) {
  hits_.SetKind(HitKind::Customer);
  std::vector<TCustomerHitRec>& customers = hits_.CustomerHits();
  customers.clear();
  const db::Database& local = connections_.LocalDB();
  if (!local.tableExists(tbl::BTCECST)) return std::nullopt;
  const auto rows = local.table(tbl::BTCECST).read(Select::on(idx::VINEDST, Range::equal({key})));
  // As with plates: one record is returned directly, otherwise the customer list holds the zero or
  // several found.
  if (rows.size() == 1) return CustomerOf(rows[0]);
  for (const Record& r : rows) customers.push_back(CustomerOf(r));
  return std::nullopt;
}

// Unlike the other customer look-ups, this one leaves the hit lists and their kind untouched.
std::optional<TCustomerHitRec> TResolver::GetCustomer(const std::string& number) const {
  const db::Database& local = connections_.LocalDB();
  if (!local.tableExists(tbl::BTCECST)) return std::nullopt;
  if (auto r = local.table(tbl::BTCECST).findKey(idx::PK, {number})) return CustomerOf(*r);
  return std::nullopt;
}

std::optional<std::map<std::string, std::string>> TResolver::LoadDestinationNames(std::string* error) const {
  // The file is found regardless of the case of its name; when it is not found, the exact name
  // under InstallPath is tried, so the error message still names a path.
  const auto file = platform::FindNoCase(env_.InstallPath, "BTCEDST.DAT");
  const fs::path path = file.value_or(fs::path(env_.InstallPath) / "BTCEDST.DAT");
  const auto pairs = ReadNameValueFile(path);
  if (!pairs) {
    if (error)
      *error = TranslatedText(kContext, QT_TRANSLATE_NOOP("TDataTop", "Cannot open file \"%s\""), path.string());
    return std::nullopt;
  }
  std::map<std::string, std::string> names;
  // Codes are trimmed; when two codes trim to the same text, emplace keeps the first.
  for (const auto& [code, name] : *pairs) names.emplace(Trim(code), name);
  return names;
}

}  // namespace tarvo
