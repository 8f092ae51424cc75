// Creation, the tables of a search, the walk over the part lines of each entered code, the final
// order, and the look-ups the selection screen asks for afterwards (bulletin relations, memos).
#include "viewer/search/tdatadcode.h"

#include "common/appenv.h"
#include "db/names.h"
#include "platform/text.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/search/dcode_internal.h"
#include "viewer/search/dcodemessages.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/searchcontext.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

namespace {

// Returns nullopt instead of a table when the database is closed or lacks the table, so the
// optional tables BTCEPCR and BTCEBRT may be missing.
std::optional<db::Table> IfExists(const db::Database& d, const char* table) {
  if (!d.isOpen() || !d.tableExists(table)) return std::nullopt;
  return d.table(table);
}

// One parts-text row as the walk reads it.
struct NtxRow {
  std::string section, dcode, partNo, qtyKey;
  int qty = 0;
  std::string colourFlag, base, partKind;
  // from and to bound the row's period and are compared as text with the line-off date in
  // RowApplies; table, variations and options go on to IsApplicable.
  std::string from, to, table;
  int variations = 0, options = 0;
};

}  // namespace

// home_ is fixed at creation from SIMUKE. It later chooses between the root and local databases
// for BTCEPCR and BTCEBRT, and whether the character index of the connection is used.
TDataDCode::TDataDCode(TDataTop& top)
    : top_(top),
      connections_(top.Connections()),
      rules_(std::make_unique<TDataImageText>(top)),
      home_(top.Env().SIMUKE == db::kHomeMarket) {}

TDataDCode::~TDataDCode() = default;

void TDataDCode::SetClock(std::function<QDateTime()> clock) { rules_->SetClock(std::move(clock)); }
const std::string& TDataDCode::CurrentYearMonth() const { return rules_->CurrentYearMonth(); }

const char* TDataDCode::EntryProblem(const std::vector<std::string>& boxes) {
  // The count is checked before emptiness, so too many boxes are reported even when all of them
  // are empty.
  if (boxes.size() > dcodemsg::kMaxCodes) return dcodemsg::kTooMany;
  const bool any =
      std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) { return !platform::Trim(b).empty(); });
  return any ? nullptr : dcodemsg::kNoEntry;
}

void TDataDCode::ClearResults() { results_.clear(); }

// ---------------------------------------------------------------------------------------------
// The search

void TDataDCode::Prepare() {
  results_.clear();
  const TAppEnv& env = top_.Env();
  // Supersession needs all three: Hiseibi "Y", a non-empty local path, and the BTCEHIS table file
  // found there.
  supersessionOn_ = env.Hiseibi == "Y" && !env.LocalPath.empty() && db::findTableFile(env.LocalPath, tbl::BTCEHIS);
  db::Database& catalog = connections_.CatalogDB();
  db::Database& root = connections_.RootDB();
  // Tables is rebuilt for each search. The connection's character index is used only in the home
  // market and only when it is set, otherwise the primary key; the trailing empty braces
  // value-initialise the members that the search fills later.
  tables_.reset(new Tables{top_.Vehicle().Job().Language,
                           env.Country,
                           home_ && !connections_.ChrIndex().empty() ? connections_.ChrIndex() : std::string(idx::PK),
                           catalog.table(tbl::BTCENTX),
                           catalog.table(tbl::BTCESES),
                           catalog.table(tbl::BTCEILB),
                           catalog.table(tbl::BTCESNM),
                           catalog.table(tbl::BTCECLR),
                           root.table(tbl::BTCECHR),
                           root.table(tbl::BTCEPNM),
                           IfExists(home_ ? root : connections_.LocalDB(), tbl::BTCEPCR),
                           !home_,
                           {},
                           {},
                           {},
                           {},
                           {},
                           {}});
}

void TDataDCode::RunDCodeSearch(const std::vector<std::string>& boxes) {
  // Checked again here for callers that skip EntryProblem; both use dcodemsg::kMaxCodes.
  if (boxes.size() > dcodemsg::kMaxCodes) throw std::length_error("More than 100 D-codes");
  entries_.clear();
  // entries_ keeps one slot per box, empty ones included, so position - 1 indexes it.
  for (const std::string& b : boxes) entries_.emplace_back(platform::Trim(b));
  Prepare();
  // The illustration data's tables give the supersession chain its table for the whole search.
  rules_->OpenCatalogTables();
  // close releases the catalogue tables and the search tables on both the normal and the throwing
  // path.
  const auto close = [&] {
    rules_->CloseCatalogTables();
    tables_.reset();
  };
  try {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].empty()) SearchCode(static_cast<int>(i + 1), entries_[i]);
  } catch (...) {
    close();
    throw;
  }
  close();
  // stable_sort keeps the walk's emitted order among lines whose keys are equal.
  std::stable_sort(results_.begin(), results_.end(), [](const TSrchListRec& a, const TSrchListRec& b) {
    return std::tie(a.Position, a.Dcode, a.SectionNo, a.IllustNo, a.FullNumber, a.Marker) <
           std::tie(b.Position, b.Dcode, b.SectionNo, b.IllustNo, b.FullNumber, b.Marker);
  });
}

bool TDataDCode::RowApplies(const std::string& from, const std::string& to, const std::string& base,
                            const std::string& table, int variations, int options) const {
  // Without model codes no vehicle is known, and every row applies.
  if (top_.Vehicle().ModelCodes().empty()) return true;
  const std::string& date = top_.Vehicle().Job().LineOffDate;
  // An empty line-off date skips the period test; otherwise the date must satisfy from <= date <
  // to as strings, so the from value is included and the to value is not.
  if (!date.empty() && !(from <= date && date < to)) return false;
  return top_.Vehicle().IsApplicable(std::string(platform::Trim(base)), table, variations, options);
}

// The part lines of one code, sorted by D-code, section, part number, quantity key and quantity,
// grouped into part lines; each group applies when one of its rows does.
void TDataDCode::SearchCode(int position, const std::string& code) {
  const Tables& t = *tables_;
  const std::size_t before = results_.size();
  std::vector<NtxRow> rows;
  std::optional<TColumns> c;
  db::Select select =
      db::Select::on(idx::XC20DCOD, code.size() >= 6 ? db::Range::equal({code}) : db::Range::startsWith({}, code));
  t.partsText.forEach(select, [&](const db::Record& r) {
    // Column positions are resolved once, from the first record, and reused for every later one.
    if (!c)
      c.emplace(r, std::initializer_list<std::string_view>{fld::XC26PSNO, fld::XC20DCOD, fld::XC26APRT, fld::XC26QTYK,
                                                           fld::XC26QTY2, fld::CPRID, fld::XC26SYCD, fld::XC26HPNK,
                                                           fld::XC26ECSD, fld::XC26ECED, fld::XC26TKT1, fld::XC26SKSU,
                                                           fld::XC26SLSU});
    rows.push_back({c->Text(r, 0), c->Text(r, 1), c->Text(r, 2), c->Text(r, 3), c->Int(r, 4), c->Text(r, 5),
                    c->Text(r, 6), c->Text(r, 7), c->Text(r, 8), c->Text(r, 9), c->Text(r, 10), c->Int(r, 11),
                    c->Int(r, 12)});
    return true;
  });
  // The index gives D-code, section and part number; rows of one part number are mostly in
  // quantity order already.
  const auto before5 = [](const NtxRow& a, const NtxRow& b) {
    return std::tie(a.dcode, a.section, a.partNo, a.qtyKey, a.qty) <
           std::tie(b.dcode, b.section, b.partNo, b.qtyKey, b.qty);
  };
  // The sort runs only when the index order does not already hold; being stable, it keeps the
  // index order among equal keys.
  if (!std::is_sorted(rows.begin(), rows.end(), before5)) std::stable_sort(rows.begin(), rows.end(), before5);

  const bool narrowing = top_.Vehicle().Job().Identified;
  const bool vehicle = !top_.Vehicle().ModelCodes().empty();
  const std::vector<CodeSet>& optionSets = top_.Vehicle().OptionSets();
  const Section* section = nullptr;
  std::optional<Group> group;
  const auto emitGroup = [&] {
    // With narrowing, a group is emitted only when its section applies and one of its rows
    // applied; without narrowing every group is emitted.
    if (group && (!narrowing || (section->applies && group->g))) EmitGroup(position, *group, *section);
  };
  for (const NtxRow& r : rows) {
    const bool continues = group && r.section == group->section && r.dcode == group->dcode &&
                           r.partNo == group->partNo && r.qtyKey == group->qtyKey && r.qty == group->qty;
    if (!continues) {
      emitGroup();
      // group still holds the previous group here, so the section is looked up again only when it
      // changes.
      if (!section || r.section != group->section) section = &SectionData(r.section);
      group = Group{r.section, r.dcode, r.partNo, r.qtyKey, r.qty, false, {}, {}, {}};
    }
    // Once a row applies, g stays set and later rows are skipped, so the part kind, colour flag
    // and base come from the first row that applied, or else from the last row read. They stay
    // empty when narrowing skips a section that does not apply.
    if ((narrowing && !section->applies) || group->g) continue;
    group->partKind = r.partKind;
    group->colourFlag = r.colourFlag;
    group->base = r.base;
    // Without a vehicle, the first row of the group makes it apply.
    if (!vehicle) {
      group->g = true;
      continue;
    }
    // A base code of its own must be the base code of one of the vehicle's option sets.
    const std::string_view base = platform::Trim(r.base);
    // An empty base needs no option set. Otherwise, e.g. " X1 " trimmed to "X1" must equal the
    // trimmed first code of some non-empty option set; if not, the row leaves g unchanged.
    const bool baseHeld = base.empty() || std::any_of(optionSets.begin(), optionSets.end(), [&](const CodeSet& s) {
                            return !s.empty() && platform::Trim(s.front()) == base;
                          });
    if (baseHeld) group->g = RowApplies(r.from, r.to, r.base, r.table, r.variations, r.options);
  }
  emitGroup();
  // Nothing emitted for this code, whether nothing matched or narrowing dropped every group, gives
  // one not-found line at its position.
  if (results_.size() == before) {
    TSrchListRec nf;
    nf.Position = position;
    nf.NotFound = true;
    nf.Dcode = code;
    results_.push_back(std::move(nf));
  }
}

const std::string& TDataDCode::PartName(const std::string& dcode) {
  Tables& t = *tables_;
  // Names are cached per D-code for the current search, empty names included, so each code costs
  // at most one key look-up.
  if (const auto it = t.names.find(dcode); it != t.names.end()) return it->second;
  const auto r = t.partNames.findKey(idx::PK, {t.language, dcode});
  return t.names.emplace(dcode, r ? r->text(fld::XC26PRNM) : std::string()).first->second;
}

// ---------------------------------------------------------------------------------------------
// Look-ups of the selection screen

bool TDataDCode::HasBulletinRelation(const std::string& section, const std::string& partNo) {
  // The open is tried once; when the table is absent, relations_ stays null and every later call
  // returns false without trying again.
  if (!relationsOpened_) {
    relationsOpened_ = true;
    if (auto t = IfExists(home_ ? connections_.RootDB() : connections_.LocalDB(), tbl::BTCEBRT))
      relations_ = std::make_unique<db::Table>(std::move(*t));
  }
  if (!relations_) return false;
  const TJobRec& job = top_.Vehicle().Job();
  // Key order: country, language, section, catalogue number, part number.
  return relations_->findKey(idx::SECTION, {top_.Env().Country, job.Language, section, job.CatalogNo, partNo})
      .has_value();
}

bool TDataDCode::HasPositionMemo(const std::string& section, const std::string& dcode, int shownQty,
                                 const std::string& qtyKey, const std::string& partNo) {
  // The arguments are passed in a different order: part number before quantity key, and the shown
  // quantity last.
  return rules_->HasCurrentMemo(section, dcode, partNo, qtyKey, shownQty);
}

bool TDataDCode::HasNumberMemo(const std::string& partNo, const std::string& lastTypeRead, bool stop) {
  // Only the key, the last type read and the stop flag are filled; HasPartMemo sees a fresh
  // TPartsRowRec otherwise.
  TPartsRowRec row;
  row.Key = partNo;
  row.SSTypeRead = lastTypeRead;
  row.StopFlag = stop;
  return rules_->HasPartMemo(row);
}

}  // namespace tarvo
