// Creation, the switches, the lines and the supersession types. The tree, the marks, the transfer
// and the taxes live in files of their own beside this one.
#include "viewer/partslist/tdatapartslist.h"

#include "common/appenv.h"
#include "common/messages.h"
#include "db/names.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/namevaluefile.h"
#include "viewer/partslist/historysource.h"
#include "viewer/partslist/pricesource.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QDate>

#include <algorithm>
#include <cstdint>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

// Reads the clock once, here, as six digits "yyyyMM" (year, then month); a list kept open past a
// month's end still compares memos with the month it was made in until SetCurYearMonth changes it.
// top_ is held by reference, so the start-up data module must outlive this object.
TDataPartsList::TDataPartsList(TDataTop& top)
    : top_(top), curYearMonth_(QDate::currentDate().toString(QStringLiteral("yyyyMM")).toStdString()) {}

TDataPartsList::~TDataPartsList() = default;

// Every switch goes through here to the start-up module's settings on each call, so a changed
// setting takes effect at the next call without rebuilding this object.
const TAppEnv& TDataPartsList::Env() const { return top_.Env(); }

// With no observer set, the events are simply dropped; the list itself changes the same way either
// way.
void TDataPartsList::Notify(TLineChange change, int position) const {
  if (observer_) observer_(change, position);
}

// ---------------------------------------------------------------------------------------------
// Switches

bool TDataPartsList::HomeMarket() const { return Env().SIMUKE == db::kHomeMarket; }

// The checks run in order: without Hiseibi "Y" nothing else matters. An External other than "0"
// turns the data on without looking for any file. Only with External "0" must LocalPath be
// non-empty and hold the BTCEHIS table file; for example, Hiseibi "Y", External "0" and an empty
// LocalPath give false.
bool TDataPartsList::SupersessionDataOn() const {
  const TAppEnv& env = Env();
  if (env.Hiseibi != "Y") return false;
  if (env.External != "0") return true;
  return !env.LocalPath.empty() && db::findTableFile(env.LocalPath, tbl::BTCEHIS).has_value();
}

bool TDataPartsList::Japan() const { return Env().Country == "JP"; }

// ---------------------------------------------------------------------------------------------
// Lines

void TDataPartsList::ClearLines() {
  // The tree is dropped with the lines because it belongs to a line position. One Reset at -1
  // tells the screen to reload everything instead of one remove pair per line.
  lines_.clear();
  tree_ = {};
  Notify(TLineChange::Reset, -1);
}

void TDataPartsList::KeepAllLines() {
  // Sends no event, since Kept is not shown as a change of any line.
  for (TPartsRec& l : lines_) l.Kept = true;
}

void TDataPartsList::InsertLine(int position, TPartsRec line) {
  // Out-of-range positions are pulled to the ends, so -3 inserts at the front and Count()+5
  // appends. BeforeInsert and Inserted both carry the clamped position, so the screen's model sees
  // one consistent row.
  position = std::clamp(position, 0, Count());
  Notify(TLineChange::BeforeInsert, position);
  lines_.insert(lines_.begin() + position, std::move(line));
  Notify(TLineChange::Inserted, position);
}

int TDataPartsList::AppendLine(TPartsRec line) {
  const int position = Count();
  InsertLine(position, std::move(line));
  return position;
}

void TDataPartsList::RemoveLine(int position) {
  // A bad position changes nothing and sends no event, so the observer never sees a BeforeRemove
  // without its Removed.
  if (position < 0 || position >= Count()) return;
  Notify(TLineChange::BeforeRemove, position);
  lines_.erase(lines_.begin() + position);
  tree_ = {};  // its line moved or went
  Notify(TLineChange::Removed, position);
}

void TDataPartsList::DropUnkeptLines() {
  // Walking from the last line down keeps the positions still to visit valid after each erase.
  // Each dropped line sends its own BeforeRemove and Removed pair and clears the tree.
  for (int p = Count() - 1; p >= 0; --p)
    if (!lines_[static_cast<std::size_t>(p)].Kept) RemoveLine(p);
}

std::string TDataPartsList::PartsKindOf(const std::string& partNo) {
  // Length is tested before the first character, so a 13-character number starting with '9' is
  // "L". An empty number falls through to "H".
  if (partNo.size() > 12) return "L";
  if (!partNo.empty() && partNo.front() == '9') return "1";
  return "H";
}

int TDataPartsList::AddManualLine(const std::string& partNo, const std::string& name, const std::string& achf,
                                  const std::string& acsf, Money price, int quantity) {
  TPartsRec l;
  l.PartsNo = partNo;
  l.PartsName = name;
  l.Price = price;
  l.Num = static_cast<std::int16_t>(quantity);
  l.ACSF = acsf;
  l.ACHF = achf;
  l.PartsKind = PartsKindOf(partNo);
  l.Kept = false;
  l.Qty = 0;
  return AppendLine(std::move(l));
}

int TDataPartsList::ScaledQuantity(int q, int f) { return ShownQuantity(q, f); }

// ---------------------------------------------------------------------------------------------
// Supersession types

bool TDataPartsList::IsActiveType(const std::string& type, bool noSS) {
  // noSS overrides the type. The type must match exactly, so "CGX" or "c" is not active.
  return !noSS && (type == "C" || type == "CG" || type == "G");
}

std::string TDataPartsList::LoadSSTypeNames() {
  // The names are cleared first, so with a closed database or no BTCEU04 table every later
  // SSTypeName returns empty, not the names of an earlier load.
  ssTypeNames_.clear();
  std::string text;
  const db::Database& local = top_.Connections().LocalDB();
  if (!local.isOpen() || !local.tableExists(tbl::BTCEU04)) return text;
  local.table(tbl::BTCEU04)
      .forEach(db::Select::on(idx::PK, db::Range::equal({top_.Vehicle().Job().Language})), [&](const db::Record& r) {
        const std::string code = r.text(fld::PRTCMBID);
        const std::string name = r.text(fld::XC26EUGN);
        ssTypeNames_.emplace(code, name);
        text += code + "=" + name + "\r\n";
        return true;
      });
  return text;
}

std::string TDataPartsList::SSTypeName(const std::string& code) const {
  // find, not operator[], so an unknown code adds no entry and the method can stay const.
  const auto it = ssTypeNames_.find(code);
  return it == ssTypeNames_.end() ? std::string() : it->second;
}

void TDataPartsList::RefreshSSTypes() {
  // One history source serves every line. Lines without history keep their SSType and NoSS. A
  // single Reset follows, even when no line changed.
  const THistorySource history(top_);
  for (TPartsRec& l : lines_) {
    const std::optional<TSSStep> first = history.FirstOf(l.PartsNo);
    if (!first) continue;
    l.SSType = first->Type;
    l.NoSS = first->Stop == "1";
  }
  Notify(TLineChange::Reset, -1);
}

// ---------------------------------------------------------------------------------------------
// Prices

std::optional<TPriceRow> TDataPartsList::FindPrice(const std::string& partNo) {
  // A new price source is made on each call, so it always follows the current supersession switch.
  return TPriceSource(top_, SupersessionDataOn()).Find(partNo);
}

std::vector<int> TDataPartsList::PriceLines(const std::vector<int>& positions) {
  // The source is built once, so every position is priced from the same choice even if a setting
  // changes during the loop. A position out of range makes at() throw std::out_of_range; lines
  // before it are already refilled and announced.
  const TPriceSource source(top_, SupersessionDataOn());
  std::vector<int> missing;
  for (const int p : positions) {
    TPartsRec& l = lines_.at(static_cast<std::size_t>(p));
    const std::optional<TPriceRow> row = source.Find(l.PartsNo);
    if (!row) missing.push_back(p);
    // A part with no row loses its old price and flags. They are not kept: the price becomes a
    // zero Money and the flags become empty.
    l.Price = row ? row->Price : Money();
    l.ACSF = row ? row->ACSF : std::string();
    l.ACHF = row ? row->ACHF : std::string();
    Notify(TLineChange::Refilled, p);
  }
  return missing;
}

void TDataPartsList::PriceAllLines() {
  // Prices positions 0 to Count()-1. The list of unpriced positions that PriceLines returns is
  // dropped here.
  std::vector<int> all(lines_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  PriceLines(all);
}

std::string TDataPartsList::PriceDateNote() const {
  if (!Japan()) return {};
  // The month file is read from LocalPath when the supersession data is on, otherwise from the CD
  // folder. An empty folder path gives no note.
  const std::filesystem::path folder = SupersessionDataOn() ? std::filesystem::path(Env().LocalPath)
                                                            : std::filesystem::path(top_.Connections().CdFolder());
  if (folder.empty()) return {};
  const std::string month = GetDataMonth(folder);
  // At least six characters are needed: characters 0–3 are the year and 4–5 the month.
  if (month.size() < 6) return {};
  std::string note = TranslatedText(
      "TDataPartsList", QT_TRANSLATE_NOOP("TDataPartsList", "(%s/%s Current Price. Consumption tax not included.)"),
      month.substr(0, 4));
  // The year goes in as TranslatedText's argument. The month then replaces the first "%s" still
  // left in the translated text.
  if (const auto at = note.find("%s"); at != std::string::npos) note.replace(at, 2, month.substr(4, 2));
  return note;
}

}  // namespace tarvo
