// Creation, the switches, the tables of a visit, and the small facts (special colour, data
// month). The module's other operations live in one file per concept beside this one.
#include "db/names.h"
#include "viewer/browse/tdataimagetext.h"

#include "common/appenv.h"
#include "platform/files.h"
#include "platform/text.h"
#include "viewer/browse/imagetext_internal.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

TDataImageText::TDataImageText(TDataTop& top)
    : top_(top), connections_(top.Connections()), clock_([] { return QDateTime::currentDateTime(); }) {
  const TAppEnv& env = Env();
  home_ = env.SIMUKE == db::kHomeMarket;
  // The local supersession data: "Y", and the source is there.
  const bool external = env.External != "0";
  // External means any value other than "0" here, while the two switches below need exactly "1".
  // With External "2", supersession is on but read from the local table, which then may not exist.
  supersessionOn_ =
      env.Hiseibi == "Y" && (external || (!env.LocalPath.empty() && db::findTableFile(env.LocalPath, tbl::BTCEHIS)));
  externalPrice_ = env.External == "1" && env.Price == "1";
  externalSupersession_ = env.External == "1" && env.SuperSession == "1";
  memoRights_ = FullMemoRights();
  // The year-month is fixed when the object is created.
  yearMonth_ = Now("yyyyMM");
}

TDataImageText::~TDataImageText() = default;

void TDataImageText::SetClock(std::function<QDateTime()> clock) {
  clock_ = std::move(clock);
  // Recomputed at once so a test clock affects the memo year-month without waiting for the next
  // build.
  yearMonth_ = Now("yyyyMM");
}

std::string TDataImageText::Now(const char* format) const {
  // `format` is a Qt date format such as "yyyyMM".
  return clock_().toString(QString::fromLatin1(format)).toStdString();
}

// ---------------------------------------------------------------------------------------------
// The start-up data module, read in this one place.

const TAppEnv& TDataImageText::Env() const { return top_.Env(); }
const TJobRec& TDataImageText::Job() const { return top_.Vehicle().Job(); }
bool TDataImageText::HasVehicle() const { return !top_.Vehicle().ModelCodes().empty(); }
bool TDataImageText::Narrowing() const { return top_.Vehicle().Job().Identified; }
const std::vector<CodeSet>& TDataImageText::OptionSets() const { return top_.Vehicle().OptionSets(); }
bool TDataImageText::ApplicabilityTest(const std::string& base, const std::string& table, int variations,
                                       int options) const {
  return top_.Vehicle().IsApplicable(base, table, variations, options);
}
db::Database& TDataImageText::CatalogDB() const { return connections_.CatalogDB(); }
db::Database& TDataImageText::RootDB() const { return connections_.RootDB(); }
db::Database& TDataImageText::LocalDB() const { return connections_.LocalDB(); }
TExtDB& TDataImageText::ExtDB() const { return connections_.ExtDB(); }
std::string TDataImageText::ChrIndex() const { return connections_.ChrIndex(); }
bool TDataImageText::FullMemoRights() const { return top_.HasFullMemoRights(); }

// With no vehicle, every row applies.
bool TDataImageText::RowApplies(const db::Record& r) const {
  if (!HasVehicle()) return true;
  const std::string& date = Job().LineOffDate;
  // Plain string comparison, so the dates must share one fixed-width format. A row applies when
  // start <= line-off date < end; an empty line-off date skips the window.
  if (!date.empty() && !(r.text(fld::XC26ECSD) <= date && date < r.text(fld::XC26ECED))) return false;
  return ApplicabilityTest(r.text(fld::XC26SYCD), r.text(fld::XC26TKT1), static_cast<int>(r.integer(fld::XC26SKSU)),
                           static_cast<int>(r.integer(fld::XC26SLSU)));
}

// ---------------------------------------------------------------------------------------------
// Tables of a visit

const TDataImageText::Tables& TDataImageText::T() const {
  // Throws when no visit is open, rather than returning an empty set of tables.
  if (!tables_) throw db::DbError("The catalogue tables of the illustration screen are not open");
  return *tables_;
}

TDataImageText::Tables& TDataImageText::T() {
  if (!tables_) throw db::DbError("The catalogue tables of the illustration screen are not open");
  return *tables_;
}

namespace {

// Lets optional tables stay empty instead of throwing when the database is closed or the table is
// missing.
std::optional<db::Table> IfExists(const db::Database& d, const char* table) {
  if (!d.isOpen() || !d.tableExists(table)) return std::nullopt;
  return d.table(table);
}

std::size_t WidthOf(const db::Table& t, const char* field) {
  const db::TableDef def = t.structure();
  const db::FieldDef* f = def.field(field);
  // Returns 0 when the table has no such field.
  return f ? static_cast<std::size_t>(f->width) : 0;
}

}  // namespace

// Required tables are opened with table() and throw if missing; optional ones go through IfExists
// and stay empty.
void TDataImageText::OpenCatalogTables() {
  const TAppEnv& env = Env();
  Tables t;
  t.country = env.Country;
  t.language = Job().Language;
  t.catalogue = Job().CatalogNo;
  t.partsTextIndex = home_ ? idx::SECTION : idx::PK;
  t.calloutIndex = home_ ? ChrIndex() : idx::PK;
  // An empty callout index name falls back to the primary key.
  if (t.calloutIndex.empty()) t.calloutIndex = idx::PK;
  t.notes = CatalogDB().table(tbl::BTCEKIJ);
  t.partNames = RootDB().table(tbl::BTCEPNM);
  t.colours = CatalogDB().table(tbl::BTCECLR);
  t.callouts = RootDB().table(tbl::BTCECHR);
  t.partsText = CatalogDB().table(tbl::BTCENTX);
  t.localConversions = !home_;
  t.conversions = IfExists(home_ ? RootDB() : LocalDB(), tbl::BTCEPCR);
  if (!externalPrice_) {
    // Prices come from the local folder outside the home market, or whenever supersession is on;
    // otherwise from the root. They are not opened at all with external prices.
    t.prices = IfExists(!home_ || supersessionOn_ ? LocalDB() : RootDB(), tbl::BTCEPPC);
    if (t.prices) t.pricePartWidth = WidthOf(*t.prices, fld::XC26PN12);
  }
  if (supersessionOn_) {
    // With external supersession the table stays empty, so SupersessionStep never reads it during
    // the visit.
    if (!externalSupersession_) t.supersession = IfExists(LocalDB(), tbl::BTCEHIS);
    t.supersessionTypes = IfExists(LocalDB(), tbl::BTCEU04);
  }
  t.relations = IfExists(home_ ? RootDB() : LocalDB(), tbl::BTCEBRT);
  if (t.relations) t.relationPartWidth = WidthOf(*t.relations, fld::XC26APRT);
  // Replacing the tables ends the previous visit. The per-visit caches are cleared so no names,
  // types, relations or memo width carry over from another catalogue.
  tables_ = std::make_unique<Tables>(std::move(t));
  partNames_.clear();
  ssTypes_.clear();
  relationsRead_ = false;
  memoPartWidth_.reset();
}

void TDataImageText::CloseCatalogTables() {
  tables_.reset();
  relationsRead_ = false;
  // Close also empties the relation set, while open only marks it unread.
  relations_.clear();
  partNames_.clear();
  ssTypes_.clear();
}

// ---------------------------------------------------------------------------------------------
// Small facts

bool TDataImageText::IsSpecialColourVehicle() {
  const std::string colour = browse::Trimmed(Job().ExtColour);
  // An empty colour returns false without reading the table.
  if (colour.empty()) return false;
  const std::optional<db::Table> special = IfExists(RootDB(), tbl::BTCESCR);
  return special && special->findKey(idx::PK, {Job().CatalogNo, colour}).has_value();
}

}  // namespace tarvo
