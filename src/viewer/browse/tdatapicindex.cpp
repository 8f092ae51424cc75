/*
 * Backs the pictorial index: turns the chosen lines of the start-up search's picture list into
 * pages, lists each page's sections and figures for the vehicle, keeps the ticked selection, and
 * maps callout rectangles on the index picture to section groups. AddChosenPages fills `pages_`;
 * ShowPage fills `rows_` through FillPageSections and sets ticks from `selection_`;
 * LoadIndexCallouts reads `callouts_` and highlights the groups of ticked rows. Ticks pass through
 * SetTicked and TickGroup, which keep selection, row ticks and highlights in step. After
 * MarkOpened an entry cannot be unticked. ClearIndex returns opened lines to not chosen and
 * empties everything.
 */
#include "viewer/browse/tdatapicindex.h"

#include "db/names.h"
#include "db/table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

namespace {

std::string Trimmed(const std::string& s) { return std::string(platform::Trim(s)); }

// Inclusive on all four edges, so a point on the border is inside.
bool Holds(const TCalloutRec& r, QPoint p) {
  return p.x() >= r.StartX && p.x() <= r.EndX && p.y() >= r.StartY && p.y() <= r.EndY;
}

}  // namespace

TDataPicIndex::TDataPicIndex(TDataTop& top) : top_(top) {}

bool TDataPicIndex::HasVehicle() const { return !top_.Vehicle().ModelCodes().empty(); }
bool TDataPicIndex::Narrowing() const { return top_.Vehicle().Job().Identified; }
// This writes the shared job's Identified flag, which the illustration module also reads as its
// narrowing switch.
void TDataPicIndex::SetNarrowing(bool on) { top_.Vehicle().Job().Identified = on; }

// Unlike the illustration module's version, this has no vehicle check; callers test HasVehicle
// first.
bool TDataPicIndex::RowApplies(const Record& r) const {
  const std::string& date = top_.Vehicle().Job().LineOffDate;
  if (!date.empty() && !(r.text(fld::XC26ECSD) <= date && date < r.text(fld::XC26ECED))) return false;
  return top_.Vehicle().IsApplicable(r.text(fld::XC26SYCD), r.text(fld::XC26TKT1),
                                     static_cast<int>(r.integer(fld::XC26SKSU)),
                                     static_cast<int>(r.integer(fld::XC26SLSU)));
}

// ---- pages ------------------------------------------------------------------------------------

int TDataPicIndex::AddChosenPages() {
  // Returns the index of the first chosen page, whether already listed or new; -1 when no line is
  // chosen.
  int result = -1;
  const std::string index = top_.Connections().HomeMarket() ? idx::PCGPCONO : idx::PK;
  for (TPicListRec& r : top_.Searches().Lists().PicList) {
    if (r.Level != kPicEntry || r.Selected != kHitChosen) continue;
    // A page already listed is reused and its pictures are not read again.
    auto it =
        std::find_if(pages_.begin(), pages_.end(), [&](const TPicIdxListItem& p) { return p.PageNo == r.Number; });
    if (it == pages_.end()) {
      TPicIdxListItem page;
      page.Applicable = r.Applicable;
      page.PageNo = r.Number;
      page.Name = Trimmed(r.Name);
      top_.Connections()
          .CatalogDB()
          .table(tbl::BTCEPII)
          .forEach(Select::on(index, Range::equal({r.Number})), [&](const Record& p) {
            page.Pictures.push_back({p.text(fld::XC26EIBN), p.text(fld::XC26ILFL)});
            return true;
          });
      // Pictures are ordered by number; the stable sort keeps table order for equal numbers.
      std::stable_sort(page.Pictures.begin(), page.Pictures.end(),
                       [](const auto& a, const auto& b) { return a.Number < b.Number; });
      pages_.push_back(std::move(page));
      // Re-pointed after push_back, which may invalidate the old iterator.
      it = pages_.end() - 1;
    }
    if (result < 0) result = static_cast<int>(it - pages_.begin());
    // Opened lines are skipped by later calls until ClearIndex returns them to not chosen.
    r.Selected = kHitOpened;
  }
  return result;
}

void TDataPicIndex::ClearIndex() {
  // The pages leave the selector: their lines may be chosen again.
  for (TPicListRec& r : top_.Searches().Lists().PicList)
    if (r.Selected == kHitOpened) r.Selected = kHitNotChosen;
  pages_.clear();
  rows_.clear();
  shownPage_ = -1;
  callouts_.clear();
  selection_.clear();
}

// ---- sections -----------------------------------------------------------------------------------

std::vector<TPicIdxRow> TDataPicIndex::FillPageSections(bool pageApplies, const std::string& page) const {
  std::vector<TPicIdxRow> rows;
  const std::string& language = top_.Vehicle().Job().Language;
  const bool vehicle = HasVehicle();
  const bool narrowing = Narrowing();
  const db::Table sections = top_.Connections().CatalogDB().table(tbl::BTCESES);
  const db::Table figures = top_.Connections().CatalogDB().table(tbl::BTCEILB);
  const std::string nameIndex = top_.Connections().HomeMarket() ? idx::PICINDEX : idx::PK;
  top_.Connections()
      .CatalogDB()
      .table(tbl::BTCESNM)
      .forEach(Select::on(nameIndex, Range::equal({language, page})), [&](const Record& s) {
        // Each section-name row of the language and page becomes one section, with its figures or
        // a single section-level row.
        const std::string section = s.text(fld::XC26PSNO);
        const std::string name = Trimmed(s.text(fld::XC26ESEN));
        bool sectionApplies = false;
        if (pageApplies) {
          sections.forEach(Select::on(idx::PK, Range::equal({section})), [&](const Record& r) {
            sectionApplies = !vehicle || RowApplies(r);
            // Returning false stops the scan, so the section applies as soon as any of its rows
            // applies.
            return !sectionApplies;
          });
        }
        // Figure rows come grouped by number; consecutive rows with the same number form one
        // figure, which applies if any of them applies.
        bool anyFigure = false;
        std::optional<TPicIdxRow> figure;  // the figure being gathered
        bool figureApplies = false;
        const auto flush = [&] {
          if (!figure) return;
          const bool chosen = InSelection(section, figure->Illust);
          const bool applies = sectionApplies && figureApplies;
          // A figure is listed when it is ticked, narrowing is off, or it applies. With narrowing
          // on, an unticked figure that does not apply is left out; Data records 1 or 0.
          if (chosen || !narrowing || applies) {
            figure->Data = applies ? 1 : 0;
            rows.push_back(std::move(*figure));
          }
          figure.reset();
        };
        figures.forEach(Select::on(idx::SECTION, Range::equal({language, section})), [&](const Record& f) {
          anyFigure = true;
          const std::string number = f.text(fld::PCGIDINO);
          if (!figure || figure->Illust != number) {
            flush();
            figure = TPicIdxRow{section, number, name + "  " + f.text(fld::XC26IDNM), 0, false};
            figureApplies = !vehicle || RowApplies(f);
          } else if (vehicle && !figureApplies) {
            figureApplies = RowApplies(f);
          }
          return true;
        });
        flush();
        // A section without figures gets a section-level row with an empty illustration number,
        // under the same rule as figures.
        if (!anyFigure && (InSelection(section, {}) || !narrowing || sectionApplies))
          rows.push_back({section, {}, name + "  ", sectionApplies ? 1 : 0, false});
        return true;
      });
  return rows;
}

void TDataPicIndex::ShowPage(int page) {
  // An out-of-range page index is ignored and the shown rows stay as they were.
  if (page < 0 || page >= static_cast<int>(pages_.size())) return;
  const TPicIdxListItem& item = pages_[static_cast<std::size_t>(page)];
  rows_ = FillPageSections(item.Applicable, item.PageNo);
  shownPage_ = page;
  for (TPicIdxRow& r : rows_) r.Ticked = InSelection(r.Section, r.Illust);
}

// ---- ticks ------------------------------------------------------------------------------------

const TPicIdxSelection* TDataPicIndex::EntryOf(const std::string& section, const std::string& illust) const {
  for (const TPicIdxSelection& e : selection_)
    if (e.SectionNo == section && e.IllustNo == illust) return &e;
  return nullptr;
}

// Returns false for a bad row, or when unticking an entry already handled (the row stays ticked).
// Ticking a row already selected adds no second entry.
bool TDataPicIndex::SetTicked(int row, bool on, bool withinGroup) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  TPicIdxRow& r = rows_[static_cast<std::size_t>(row)];
  const auto entry = std::find_if(selection_.begin(), selection_.end(), [&](const TPicIdxSelection& e) {
    return e.SectionNo == r.Section && e.IllustNo == r.Illust;
  });
  if (on && entry == selection_.end()) {
    selection_.push_back({r.Section, r.Illust, r.Data, false, r.Names});
  } else if (!on && entry != selection_.end()) {
    if (entry->Handled) {
      r.Ticked = true;
      return false;
    }
    selection_.erase(entry);
  }
  r.Ticked = on;
  // Group calls skip the highlight; the callout click sets it for the whole label.
  if (withinGroup) return true;
  // The group is the first four characters of the section. The highlight changes only when no
  // other ticked row of the group remains, so unticking one of two ticked rows of "0110" leaves
  // its callout highlighted.
  const std::string group = r.Section.substr(0, 4);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (i != row && rows_[static_cast<std::size_t>(i)].Ticked &&
        rows_[static_cast<std::size_t>(i)].Section.starts_with(group))
      return true;
  HighlightGroup(r.Section, on);
  return true;
}

std::vector<int> TDataPicIndex::TickGroup(const std::string& label, bool on) {
  std::vector<int> set;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const TPicIdxRow& r = rows_[static_cast<std::size_t>(i)];
    if (!r.Section.starts_with(label)) continue;
    if (!on) {
      const TPicIdxSelection* e = EntryOf(r.Section, r.Illust);
      // Unticking stops at the first handled entry: earlier rows are already unticked, later ones
      // stay ticked and are not returned.
      if (e && e->Handled) break;
    }
    // The returned indices are the rows visited, including ones whose tick did not change.
    SetTicked(i, on, true);
    set.push_back(i);
  }
  return set;
}

// Only the first callout with the label is changed, unlike SetLabelHighlighted, which changes
// every one.
void TDataPicIndex::HighlightGroup(const std::string& section, bool on) {
  const std::string label = section.substr(0, 4);
  for (TPicIdxCallout& c : callouts_)
    if (c.Label == label) {
      c.Rect.Highlighted = on;
      return;
    }
}

void TDataPicIndex::MarkOpened() {
  for (TPicIdxSelection& e : selection_) e.Handled = true;
}

// ---- callouts ---------------------------------------------------------------------------------

void TDataPicIndex::LoadIndexCallouts(const std::string& file) {
  callouts_.clear();
  top_.Connections()
      .RootDB()
      .table(tbl::BTCECHR)
      .forEach(Select::on(top_.Connections().ChrIndex(), Range::equal({file})), [&](const Record& r) {
        TPicIdxCallout c;
        c.Label = r.text(fld::XC26ECHR);
        c.Rect.StartX = static_cast<int>(r.integer(fld::XC26ECXS));
        c.Rect.StartY = static_cast<int>(r.integer(fld::XC26ECYS));
        c.Rect.EndX = static_cast<int>(r.integer(fld::XC26ECXE));
        c.Rect.EndY = static_cast<int>(r.integer(fld::XC26ECYE));
        callouts_.push_back(std::move(c));
        return true;
      });
  // Callouts are ordered by label, so a point inside overlapping rectangles resolves to the lowest
  // label in CalloutAt.
  std::stable_sort(callouts_.begin(), callouts_.end(), [](const auto& a, const auto& b) { return a.Label < b.Label; });
  for (const TPicIdxRow& r : rows_)
    if (r.Ticked) HighlightGroup(r.Section, true);
}

const TPicIdxCallout* TDataPicIndex::CalloutAt(QPoint picturePixel) const {
  for (const TPicIdxCallout& c : callouts_)
    if (Holds(c.Rect, picturePixel)) return &c;
  return nullptr;
}

const TPicIdxCallout* TDataPicIndex::CalloutOf(const std::string& label) const {
  for (const TPicIdxCallout& c : callouts_)
    if (c.Label == label) return &c;
  return nullptr;
}

void TDataPicIndex::SetLabelHighlighted(const std::string& label, bool on) {
  for (TPicIdxCallout& c : callouts_)
    if (c.Label == label) c.Rect.Highlighted = on;
}

std::vector<int> TDataPicIndex::ClickCallout(const std::string& label) {
  const TPicIdxCallout* c = CalloutOf(label);
  if (!c) return {};
  // A click toggles: it ticks the group when the label is not highlighted and unticks it
  // otherwise.
  const bool on = !c->Rect.Highlighted;
  std::vector<int> set = TickGroup(label, on);
  // The highlight changes only when some row of the group is listed.
  if (!set.empty()) SetLabelHighlighted(label, on);
  return set;
}

std::vector<int> TDataPicIndex::DoubleClickCallout(const std::string& label) {
  const TPicIdxCallout* c = CalloutOf(label);
  // A double click only ticks; on a highlighted label it does nothing.
  if (!c || c->Rect.Highlighted) return {};
  std::vector<int> set = TickGroup(label, true);
  if (!set.empty()) SetLabelHighlighted(label, true);
  return set;
}

// ---- pictures ---------------------------------------------------------------------------------

std::filesystem::path TDataPicIndex::PictureFolder() const {
  // Without a CD folder, the pictures are looked up beside the root database.
  const std::filesystem::path cd = top_.Connections().CdFolder().empty()
                                       ? top_.Connections().RootDB().folder()
                                       : std::filesystem::path(top_.Connections().CdFolder());
  return cd / "image";
}

std::optional<std::filesystem::path> TDataPicIndex::PicturePath(const std::string& file) const {
  // Names that are not plain are refused. The file is looked up case-insensitively as image/<first
  // three characters>/<name>.TIF, e.g. "ABC123" as image/ABC/ABC123.TIF.
  if (!platform::IsPlainName(file)) return std::nullopt;
  return platform::FindNoCase(PictureFolder(), std::filesystem::path(file.substr(0, 3)) / (file + ".TIF"));
}

// ---- layout ratio -------------------------------------------------------------------------------

namespace picidx {

// Rounds ratio percent of total: ratio 30 of 500 gives 150.
int ListHeight(int ratio, int total) {
  return static_cast<int>(std::lround(total * static_cast<double>(ratio) / 100.0));
}

// The inverse of ListHeight: 150 of 500 gives 30; a non-positive total gives -1 instead of
// dividing by zero.
int RatioOf(int height, int total) {
  if (total <= 0) return -1;
  return static_cast<int>(std::lround(height * 100.0 / total));
}

}  // namespace picidx

}  // namespace tarvo
