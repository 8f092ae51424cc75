// The data of the pictorial index screen: the pages chosen in the page list (each with its
// pictures), the sections and figures of the page on show with their ticks, the callouts of the
// picture on show, and the selection list the illustration screen opens. Headless; the screen
// shows these lists and asks this module what a tick or a click on a callout changes.
//
//   TDataPicIndex pi(top);
//   int page = pi.AddChosenPages();             // pages of the marks 1 of the pictorial-index list
//   pi.ShowPage(page);                          // its sections, ticked from the selection list
//   pi.LoadIndexCallouts(pi.Pages()[page].Pictures[1].File);
//   if (const TPicIdxCallout* c = pi.CalloutAt({120, 80})) pi.ClickCallout(*c);
//   router.OpenVisit(false);                    // reads pi.Selection()
//   pi.MarkOpened();
//
// Callout labels are the first four characters of section numbers: a callout stands for every
// section of its group, and is hatched while any of them is ticked.
//
// Errors: table reads throw db::DbError; the screen shows it.
#pragma once

#include "viewer/browse/imagetextrecords.h"

#include <QPoint>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace db {
class Record;
}

class TDataTop;

// One page of the page selector.
struct TPicIdxListItem {
  struct Picture {
    std::string Number;  // XC26EIBN: "00" the overview, then "01", "02", ...
    std::string File;    // XC26ILFL
  };
  bool Applicable = false;
  std::string PageNo;             // PCGPCONO
  std::string Name;               // the page's name, trimmed
  std::vector<Picture> Pictures;  // sorted by number
};

// One line of the section list: a figure of a section, or a section without figures.
struct TPicIdxRow {
  std::string Section;  // XC26PSNO
  std::string Illust;   // PCGIDINO; empty for a section without figures
  std::string Names;    // section name, trimmed, two blanks, figure name
  int Data = 0;         // 1 when section and figure apply
  bool Ticked = false;
};

// One callout of the picture on show, in picture pixels (corners inclusive).
struct TPicIdxCallout {
  std::string Label;  // XC26ECHR: four characters of section numbers
  TCalloutRec Rect;
};

class TDataPicIndex {
public:
  explicit TDataPicIndex(TDataTop& top);

  // ---- pages -----------------------------------------------------------------------------------
  const std::vector<TPicIdxListItem>& Pages() const { return pages_; }
  // Each page with mark 1 in the pictorial-index list gets a page item (when it has none yet,
  // with its pictures from BTCEPII) and mark 2. The index of the first such page, or -1.
  int AddChosenPages();

  // Everything emptied: pages, rows, callouts, the selection list; the pages' lines of the
  // pictorial-index list lose their mark 2, so that they can be chosen again.
  void ClearIndex();
  // The selection list emptied (a new pictorial index from the top screen).
  void ClearSelection() { selection_.clear(); }

  // ---- sections of the page on show --------------------------------------------------------------
  // The rows of a page (FillPageSections over the page item), then every row that is in the
  // selection list ticked. Nothing for an index out of range.
  void ShowPage(int page);
  // The sections and figures of a page: for each BTCESNM section of the page in order, its
  // figures (consecutive BTCEILB rows of one figure number), or the section itself when it has
  // none. A line is listed when it is in the selection list, when narrowing is off, or when it
  // applies. It applies when the page, the section (its first BTCESES row that applies) and the
  // figure (one of its rows) apply; with an empty model list the first row applies.
  std::vector<TPicIdxRow> FillPageSections(bool pageApplies, const std::string& page) const;
  const std::vector<TPicIdxRow>& Rows() const { return rows_; }
  int ShownPage() const { return shownPage_; }

  // ---- ticks -----------------------------------------------------------------------------------
  // The tick of a row changes (the user's tick, or a whole group's): a ticked row enters the
  // selection list, an unticked one leaves it. An opened entry refuses to be unticked: false, the
  // row stays ticked. Then, unless `withinGroup`, the callout of the row's group takes the tick
  // state when no other row of that group is ticked.
  bool SetTicked(int row, bool on, bool withinGroup = false);
  // Every row whose section starts with `label` set to `on` in list order; unticking stops at the
  // first row whose entry has been opened. The rows set (empty: none).
  std::vector<int> TickGroup(const std::string& label, bool on);
  // The first callout labelled with the section's first four characters takes `on`.
  void HighlightGroup(const std::string& section, bool on);

  // ---- the selection list ----------------------------------------------------------------------
  std::vector<TPicIdxSelection>& Selection() { return selection_; }
  const std::vector<TPicIdxSelection>& Selection() const { return selection_; }
  // After OK opened them: no entry can be unticked any more.
  void MarkOpened();

  // ---- callouts ---------------------------------------------------------------------------------
  // The callouts of a picture file: every BTCECHR row of the file, sorted by label (duplicates
  // kept), none highlighted. Then the groups of the ticked rows are highlighted.
  void LoadIndexCallouts(const std::string& file);
  const std::vector<TPicIdxCallout>& Callouts() const { return callouts_; }
  void ClearCallouts() { callouts_.clear(); }
  // The first callout (by label) whose rectangle holds the picture pixel, bounds included.
  const TPicIdxCallout* CalloutAt(QPoint picturePixel) const;
  // The first callout with exactly that label, or null.
  const TPicIdxCallout* CalloutOf(const std::string& label) const;
  // A click on a callout: its group ticked (or unticked when it is highlighted); when any row was
  // set, every callout with the label takes the new state. The rows set.
  std::vector<int> ClickCallout(const std::string& label);
  // A double click: a callout not highlighted ticks its group as a click does.
  std::vector<int> DoubleClickCallout(const std::string& label);

  // ---- pictures ---------------------------------------------------------------------------------
  // The picture folder: the CD's folder with "image" appended.
  std::filesystem::path PictureFolder() const;
  // <folder>/<first three characters>/<file>.TIF, names matched without case; nullopt when the
  // name is not a single plain name (platform::IsPlainName) or the file is missing.
  std::optional<std::filesystem::path> PicturePath(const std::string& file) const;

  // ---- switches ---------------------------------------------------------------------------------
  bool HasVehicle() const;  // the vehicle's model list is not empty
  bool Narrowing() const;   // the narrowing flag of the vehicle
  void SetNarrowing(bool on);

private:
  bool RowApplies(const db::Record& r) const;
  const TPicIdxSelection* EntryOf(const std::string& section, const std::string& illust) const;
  bool InSelection(const std::string& section, const std::string& illust) const {
    return EntryOf(section, illust) != nullptr;
  }
  void SetLabelHighlighted(const std::string& label, bool on);

  TDataTop& top_;
  std::vector<TPicIdxListItem> pages_;
  std::vector<TPicIdxRow> rows_;
  int shownPage_ = -1;
  std::vector<TPicIdxCallout> callouts_;
  std::vector<TPicIdxSelection> selection_;
};

// The splitter of the pictorial index screen: the section list's share of the list and picture
// heights together, in percent (-1: none stored, the designed layout stays).
namespace picidx {
inline constexpr int kButtonPanel = 34;  // height of the button panel below the list
// The list height for a ratio: round(total × ratio / 100).
int ListHeight(int ratio, int total);
// The list shows only above 20 pixels.
inline bool ListShown(int height) { return height > 20; }
// The ratio of a list height: round(height × 100 / total); -1 when total is not positive.
int RatioOf(int height, int total);
}  // namespace picidx

}  // namespace tarvo
