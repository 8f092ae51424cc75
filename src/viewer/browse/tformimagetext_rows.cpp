// The parts grid side of the illustration screen: ticking part lines and the selection list
// behind the ticks (committed, restored after each build, handed to the parts list), and the
// D-code groups that expand and collapse.
#include "viewer/browse/tformimagetext.h"

#include "common/grid/gridview.h"
#include "common/grid/gridvisiblerows.h"
#include "viewer/browse/imagetextgrid.h"
#include "viewer/browse/imagetextpicture.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext_internal.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/tdatapartslist.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tarvo {

using imagetext_form::Guarded;
using imagetext_form::Inform;

// ---------------------------------------------------------------------------------------------
// Selections

std::string TFormImageText::GroupDcode(int row) const {
  // The D-code of a row is the key of its group's header row; a row without a header gives an
  // empty D-code.
  const int header = data_.GroupHeaderOf(row);
  return header < 0 ? std::string() : data_.Rows()[static_cast<std::size_t>(header)].Key;
}

// A selection belongs to a row when the shown entry's section and illustration, the group's
// D-code, the quantity key and the quantity all agree. Before any entry is shown (lastIndex_ -1),
// nothing matches.
bool TFormImageText::MatchesSelection(const TPartsRec& s, int row) const {
  if (lastIndex_ < 0) return false;
  const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  if (s.SecNo != entry.SectionNo || s.IllustNo != entry.IllustNo || s.Dcode != GroupDcode(row) ||
      s.QtyKey != r.QtyKey || s.Qty != r.Qty)
    return false;
  // A kind-2 line is matched by its listed number, kept in CatPartsNo, because CommitSelections
  // and RestoreSelections may rewrite PartsNo to the row's current key. Other lines need an empty
  // CatPartsNo and the same number.
  if (r.Kind == TPartsRowKind::SuperPart) return s.CatPartsNo == r.ListedNo;
  return s.CatPartsNo.empty() && s.PartsNo == r.Key;
}

// Linear search; the index of the first matching record, or -1.
int TFormImageText::FindSelection(int row) const {
  for (std::size_t i = 0; i < selections_.size(); ++i)
    if (MatchesSelection(selections_[i], row)) return static_cast<int>(i);
  return -1;
}

// Returns false only for a row out of range or one that is not a part line. Ticking reuses a
// selection that already matches, so a kept order quantity survives a re-tick; unticking drops the
// record and blanks column 3.
bool TFormImageText::SetTick(int row, bool ticked, bool openEditor) {
  auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(row)].IsPartLine())
    return false;
  TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  r.Selected = ticked;
  const int found = FindSelection(row);
  const std::string dcode = GroupDcode(row);
  if (ticked) {
    int s = found;
    if (s < 0) {
      TPartsRec rec;
      if (lastIndex_ >= 0) {
        const TImgTxtListItem& entry = data_.Entries()[static_cast<std::size_t>(lastIndex_)];
        rec.SecNo = entry.SectionNo;
        rec.IllustNo = entry.IllustNo;
      }
      rec.Dcode = dcode;
      rec.PartsNo = r.Key;
      rec.CatPartsNo = r.Kind == TPartsRowKind::SuperPart ? r.ListedNo : std::string();
      rec.QtyKey = r.QtyKey;
      rec.Qty = r.Qty;
      // The proposed order quantity is 1 in the home market, else the line's own quantity: a line
      // with quantity 4 proposes "4" abroad and "1" at home.
      rec.Num = data_.HomeMarket() ? std::int16_t(1) : r.Qty;
      const int header = data_.GroupHeaderOf(row);
      // The part name is the group header's text column, since part lines sit under their D-code
      // header.
      if (header >= 0) rec.PartsName = rows[static_cast<std::size_t>(header)].Cells[ColText];
      rec.PartsKind = r.PartKind;
      rec.SSType = r.SSTypeFollowed;
      rec.RowText = r.SSTypeRead;
      rec.Price = r.ListPrice;
      rec.ACSF = r.ACSF;
      rec.ACHF = r.ACHF;
      rec.PartsBltn = r.PartsBulletin;
      rec.SvcBltn = r.ServiceBulletin;
      rec.MemoFlag = r.Memo;
      rec.NoSS = r.StopFlag;
      rec.QtyRate = r.Ratio;
      selections_.push_back(std::move(rec));
      s = static_cast<int>(selections_.size()) - 1;
    }
    // Column 3 shows the record's Num, which for a re-ticked line is the quantity kept from before
    // rather than a fresh proposal.
    source_->SetOrderQty(row, QString::number(selections_[static_cast<std::size_t>(s)].Num));
  } else {
    if (found >= 0) selections_.erase(selections_.begin() + found);
    source_->SetOrderQty(row, QString());
  }

  // Callout highlights: the line's own number (the listed number of a kind-2 line) and the
  // D-code. A line without a callout of its own shares the D-code's with the other such lines
  // of its group, so that one stays while another of them is ticked.
  const auto numberOf = [](const TPartsRowRec& line) {
    return line.Kind == TPartsRowKind::SuperPart ? line.ListedNo : line.Key;
  };
  const std::string number = numberOf(r);
  if (ticked) {
    SectImg->HighlightKey(number, true);
    SectImg->HighlightKey(dcode, true);
  } else {
    bool shared = false;
    // A line with its own callout always clears both highlights; only a callout-less line searches
    // its group for another ticked callout-less line before clearing.
    if (!SectImg->HasPartCallout(number)) {
      const int header = data_.GroupHeaderOf(row);
      for (int i = header + 1; i < GroupEnd(header) && !shared; ++i) {
        const TPartsRowRec& other = rows[static_cast<std::size_t>(i)];
        shared = i != row && other.IsPartLine() && other.Selected && !SectImg->HasPartCallout(numberOf(other));
      }
    }
    if (!shared) {
      SectImg->HighlightKey(number, false);
      SectImg->HighlightKey(dcode, false);
    }
  }
  Refresh(row);
  EnableListButton();
  // The editor opens only for a visible row and never while RestoreSelections runs, where
  // restoring_ is set.
  if (ticked && openEditor && !restoring_ && IsRowVisible(row)) OpenQtyEditor(row);
  return true;
}

// The click or key that ticked the line is still being handled and may move the focus (and with
// it the editor's selection) afterwards; the editor takes both again once it is over.
void TFormImageText::OpenQtyEditor(int row) {
  // The row is selected and its order-quantity cell put into edit mode before the editor is
  // focused.
  Grid->SelectRow(row);
  Grid->EditCell(row, ColOrderQty);
  // The QPointer guards the delayed call against a delegate destroyed before the timer fires; a
  // closed editor (null) is skipped.
  const auto focus = [delegate = QPointer<TImageTextQtyDelegate>(qtyDelegate_)] {
    QLineEdit* editor = delegate ? delegate->Editor() : nullptr;
    if (!editor) return;
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
  };
  focus();
  // A zero-delay timer runs the same focus step again after the current event has been handled.
  QTimer::singleShot(0, this, focus);
}

// The editor is closed first so that a quantity still being typed reaches the grid source before
// it is read. Nothing selected, no rows or no entry shown commits nothing and succeeds.
bool TFormImageText::CommitSelections() {
  CloseQtyEditor();
  auto& rows = data_.Rows();
  if (selections_.empty() || rows.empty() || lastIndex_ < 0) return true;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine() || !r.Selected) continue;
    const QString quantity = source_->OrderQty(i).trimmed();
    // The first ticked line without a quantity stops the commit with its cell reopened. Lines
    // above it have already been written, lines below it have not.
    if (quantity.isEmpty()) {
      Inform(tr("Quantity not yet entered"));
      Grid->setFocus();
      Grid->SelectRow(i);
      Grid->EditCell(i, ColOrderQty);
      return false;
    }
    const int s = FindSelection(i);
    if (s < 0) continue;
    TPartsRec& sel = selections_[static_cast<std::size_t>(s)];
    // QString::toInt yields 0 for text that is not a number.
    sel.Num = static_cast<std::int16_t>(quantity.toInt());
    // A kind-2 line's number can have changed, so the record takes the row's current key. It is
    // still found through its listed number.
    if (r.Kind == TPartsRowKind::SuperPart) sel.PartsNo = r.Key;
    const int header = data_.GroupHeaderOf(i);
    if (header >= 0) sel.PartsName = rows[static_cast<std::size_t>(header)].Cells[ColText];
    sel.PartsKind = r.PartKind;
    sel.SSType = r.SSTypeFollowed;
    sel.RowText = r.SSTypeRead;
    sel.Price = r.ListPrice;
    sel.ACSF = r.ACSF;
    sel.ACHF = r.ACHF;
    sel.PartsBltn = r.PartsBulletin;
    sel.SvcBltn = r.ServiceBulletin;
    sel.MemoFlag = r.Memo;
    sel.NoSS = r.StopFlag;
    sel.QtyRate = r.Ratio;
  }
  return true;
}

// Ticks the lines of earlier selections again, then opens their groups (which highlights the
// ticked lines' callouts).
void TFormImageText::RestoreSelections() {
  auto& rows = data_.Rows();
  std::vector<int> groups;
  // restoring_ stays set across the expansions below; SetTick reads it to keep the quantity editor
  // closed.
  restoring_ = true;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine()) continue;
    const int s = FindSelection(i);
    if (s < 0) continue;
    const TPartsRec& sel = selections_[static_cast<std::size_t>(s)];
    r.Selected = true;
    // The record's kept values go back onto the rebuilt row, so the quantity and the supersession
    // state chosen earlier show again.
    source_->SetOrderQty(i, QString::number(sel.Num));
    r.PartKind = sel.PartsKind;
    r.SSTypeFollowed = sel.SSType;
    r.SSTypeRead = sel.RowText;
    r.PartsBulletin = sel.PartsBltn;
    r.ServiceBulletin = sel.SvcBltn;
    r.Memo = sel.MemoFlag;
    r.StopFlag = sel.NoSS;
    r.Ratio = sel.QtyRate;
    // A kind-2 row shows the number the record holds, replacing the one the build put there.
    if (r.Kind == TPartsRowKind::SuperPart) {
      r.Key = sel.PartsNo;
      r.Cells[ColText] = PartNumberDisplay(sel.PartsNo);
    }
    const int header = data_.GroupHeaderOf(i);
    // Consecutive lines of one group add their header only once.
    if (header >= 0 && (groups.empty() || groups.back() != header)) groups.push_back(header);
  }
  // Expand skips groups that are already expanded.
  for (int header : groups) Expand(header, false);
  restoring_ = false;
  // One repaint of every row after all groups have been opened.
  if (!groups.empty()) model_->RowsChanged(0, static_cast<int>(rows.size()) - 1);
}

void TFormImageText::HandOverSelections() {
  // The illustration number is not compared, so the same part under one section, D-code and
  // quantity key from two figures lands on one parts-list line.
  std::vector<TPartsRec>& lines = partsList_.Lines();
  for (const TPartsRec& sel : selections_) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const TPartsRec& l) {
      return l.SecNo == sel.SecNo && l.Dcode == sel.Dcode && l.QtyKey == sel.QtyKey && l.Qty == sel.Qty &&
             (l.PartsNo == sel.PartsNo || l.CatPartsNo == sel.PartsNo);
    });
    TPartsRec* line = nullptr;
    if (it == lines.end()) {
      TPartsRec rec;
      rec.SecNo = sel.SecNo;
      rec.Dcode = sel.Dcode;
      rec.QtyKey = sel.QtyKey;
      rec.Qty = sel.Qty;
      rec.PartsNo = sel.PartsNo;
      // A new line carries only the keys; the rest is copied below. The line is reached through
      // the index AppendLine returns.
      line = &lines[static_cast<std::size_t>(partsList_.AppendLine(std::move(rec)))];
    } else {
      line = &*it;
    }
    // A line found only through its listed number keeps its own values. Otherwise every field is
    // overwritten, so handing over twice leaves quantity 3 at 3 rather than adding to 6.
    if (line->PartsNo != sel.PartsNo) continue;
    line->PartsName = sel.PartsName;
    line->Num = sel.Num;
    line->Price = sel.Price;
    line->ACSF = sel.ACSF;
    line->ACHF = sel.ACHF;
    line->PartsKind = sel.PartsKind;
    line->SSType = sel.SSType;
    line->RowText = sel.RowText;
    line->CatPartsNo = sel.CatPartsNo;
    line->PartsBltn = sel.PartsBltn;
    line->SvcBltn = sel.SvcBltn;
    line->MemoFlag = sel.MemoFlag;
    line->NoSS = sel.NoSS;
    line->QtyRate = sel.QtyRate;
  }
}

// The first header whose key is the D-code is used, then the first part line in its group with the
// quantity key, the quantity and the number (listed number for kind 2).
bool TFormImageText::PreselectPart(const std::string& dcode, const std::string& number, const std::string& qtyKey,
                                   int qty, bool ticked, int orderQty) {
  const auto& rows = data_.Rows();
  int header = -1;
  for (int i = 0; i < static_cast<int>(rows.size()) && header < 0; ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header &&
        rows[static_cast<std::size_t>(i)].Key == dcode)
      header = i;
  if (header < 0) return false;
  for (int i = header + 1; i < GroupEnd(header); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if (!r.IsPartLine() || r.QtyKey != qtyKey || r.Qty != qty) continue;
    const bool same = r.Kind == TPartsRowKind::SuperPart ? r.ListedNo == number : r.Key == number;
    if (!same) continue;
    // The tick is set without opening the editor. The given order quantity then replaces the
    // proposed one in the cell, while the record's Num keeps SetTick's value until
    // CommitSelections reads the cell.
    SetTick(i, ticked, false);
    if (ticked) source_->SetOrderQty(i, QString::number(orderQty));
    Refresh(i);
    Grid->setFocus();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Groups

int TFormImageText::GroupEnd(int header) const {
  const auto& rows = data_.Rows();
  int end = header + 1;
  while (end < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(end)].Kind != TPartsRowKind::Header)
    ++end;
  return end;
}

// A header quantity of 1 marks a one-part group; its first part line is returned, or -1 when it
// has none.
int TFormImageText::SinglePart(int header) const {
  const auto& rows = data_.Rows();
  if (header < 0 || rows[static_cast<std::size_t>(header)].Qty != 1) return -1;
  for (int i = header + 1; i < GroupEnd(header); ++i)
    if (rows[static_cast<std::size_t>(i)].IsPartLine()) return i;
  return -1;
}

// A header's Selected flag means expanded; any other row, or a row out of range, is never
// expanded.
bool TFormImageText::IsExpanded(int headerRow) const {
  const auto& rows = data_.Rows();
  return headerRow >= 0 && headerRow < static_cast<int>(rows.size()) &&
         rows[static_cast<std::size_t>(headerRow)].Kind == TPartsRowKind::Header &&
         rows[static_cast<std::size_t>(headerRow)].Selected;
}

bool TFormImageText::IsRowVisible(int row) const { return model_->IsVisible(row); }

QString TFormImageText::OrderQty(int row) const { return source_->OrderQty(row); }

// The lines of a group as it unfolds: details on first showing, callouts of ticked lines.
void TFormImageText::Unfolding(int header) {
  auto& rows = data_.Rows();
  TPartsRowRec& h = rows[static_cast<std::size_t>(header)];
  const std::string dcode = h.Key;
  Guarded([&] {
    for (int i = header + 1; i < GroupEnd(header); ++i) {
      TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
      if (r.IsPartLine()) {
        if (!r.DetailsLoaded) data_.LoadPartDetails(i, dcode);
        if (r.Selected) HighlightTicked(i);
      } else if (r.Kind == TPartsRowKind::Note && !r.DetailsLoaded) {
        data_.LoadNoteLine(i);
      }
    }
  });
  h.DetailsLoaded = true;
  h.Selected = true;
}

// The D-code callout is preferred; the line's own number (listed number for kind 2) is highlighted
// only when HighlightKey returns false for the D-code.
void TFormImageText::HighlightTicked(int row) {
  const TPartsRowRec& r = data_.Rows()[static_cast<std::size_t>(row)];
  if (!SectImg->HighlightKey(GroupDcode(row), true))
    SectImg->HighlightKey(r.Kind == TPartsRowKind::SuperPart ? r.ListedNo : r.Key, true);
}

// Already expanded groups and -1 are ignored. A group folded in the model is unfolded there;
// otherwise Unfolding runs directly.
void TFormImageText::Expand(int header, bool scroll) {
  if (header < 0 || IsExpanded(header)) return;
  if (model_->IsFolded(header))
    model_->SetFolded(header, false);
  else
    Unfolding(header);
  const int end = GroupEnd(header);
  model_->RowsChanged(header, end - 1);
  if (scroll) {
    // The group's last row, then its header, scrolled into view.
    const auto* shown = qobject_cast<const TGridVisibleRows*>(Grid->model());
    // Scrolling needs the grid's visible-rows filter to map model rows to view rows; without it
    // the step ends.
    if (!shown) return;
    // Scrolling to the last visible row and then to the header leaves the header in view even when
    // the group is taller than the viewport.
    for (int r = end - 1; r > header; --r)
      if (IsRowVisible(r)) {
        Grid->scrollTo(shown->FilterIndex(r, 0));
        break;
      }
    Grid->scrollTo(shown->FilterIndex(header, 0));
  }
}

void TFormImageText::ExpandWithAutoTick(int header) {
  if (IsExpanded(header)) return;
  const auto& rows = data_.Rows();
  // The memo tables are opened only for a group whose details are not yet loaded, and closed only
  // when this call opened them.
  const bool opened = !rows[static_cast<std::size_t>(header)].DetailsLoaded && data_.OpenMemoTables(CurrentSection());
  Expand(header, true);
  const int part = SinglePart(header);
  // A one-part group ticks its part on opening, without the quantity editor.
  if (part >= 0 && !rows[static_cast<std::size_t>(part)].Selected) SetTick(part, true, false);
  if (opened) data_.CloseMemoTables();
}

// Hides the group's lines that are not ticked; a group whose lines are all ticked stays open.
void TFormImageText::Collapse(int header) {
  if (!IsExpanded(header)) return;
  bool hides = false;
  // KeptWhenFolded decides per row; if no row would be hidden, the group stays open and keeps its
  // expanded flag.
  for (int i = header + 1; i < GroupEnd(header) && !hides; ++i) hides = !source_->KeptWhenFolded(i);
  if (!hides) return;
  model_->SetFolded(header, true);
  data_.Rows()[static_cast<std::size_t>(header)].Selected = false;
}

void TFormImageText::ToggleRow(int row) {
  auto& rows = data_.Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const TPartsRowRec& r = rows[static_cast<std::size_t>(row)];
  if (r.Kind == TPartsRowKind::Header) {
    const int part = SinglePart(row);
    if (!r.Selected) {
      bool opened = false;
      // An error while opening the memo tables is shown, and the group still expands.
      Guarded([&] { opened = !r.DetailsLoaded && data_.OpenMemoTables(CurrentSection()); });
      Expand(row, true);
      // Pending events other than user input are handled before the single part is ticked and its
      // editor opened.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (part >= 0) SetTick(part, !rows[static_cast<std::size_t>(part)].Selected);
      if (opened) data_.CloseMemoTables();
    } else if (part >= 0) {
      // In an expanded one-part group a header click flips the part's tick, and the group folds
      // only when that leaves it unticked.
      SetTick(part, !rows[static_cast<std::size_t>(part)].Selected);
      if (!rows[static_cast<std::size_t>(part)].Selected) Collapse(row);
    } else {
      Collapse(row);
    }
    return;
  }
  if (!r.IsPartLine()) return;
  // A hidden part line first toggles its header, which in a one-part group (header quantity 1)
  // already ticks it, so the click ends there. In larger groups the line is ticked as well.
  if (!IsRowVisible(row)) {
    const int header = data_.GroupHeaderOf(row);
    ToggleRow(header);
    if (header < 0 || rows[static_cast<std::size_t>(header)].Qty < 2) return;
  }
  SetTick(row, !rows[static_cast<std::size_t>(row)].Selected);
}

void TFormImageText::ExpandAllGroups() {
  bool opened = false;
  // The memo tables are opened once for all groups rather than per group.
  Guarded([&] { opened = data_.OpenMemoTables(CurrentSection()); });
  model_->SetAllFolded(false);
  // Groups the model already showed unfolded (none normally) get their details as well.
  const auto& rows = data_.Rows();
  // Headers still unexpanded after the model unfolds everything run Unfolding here.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header && !rows[static_cast<std::size_t>(i)].Selected)
      Unfolding(i);
  if (!rows.empty()) model_->RowsChanged(0, static_cast<int>(rows.size()) - 1);
  if (opened) data_.CloseMemoTables();
  allExpanded_ = true;
}

void TFormImageText::CollapseAllGroups() {
  const auto& rows = data_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<std::size_t>(i)].Kind == TPartsRowKind::Header) Collapse(i);
  allExpanded_ = false;
}

void TFormImageText::TogglePartNumbers() {
  if (allExpanded_)
    CollapseAllGroups();
  else
    ExpandAllGroups();
}

std::string TFormImageText::CurrentSection() const {
  // An index outside the entry list also gives the empty section.
  if (lastIndex_ < 0 || lastIndex_ >= static_cast<int>(data_.Entries().size())) return {};
  return data_.Entries()[static_cast<std::size_t>(lastIndex_)].SectionNo;
}

int TFormImageText::FindGroupHeader(int row, std::string* text) const {
  const int header = data_.GroupHeaderOf(row);
  // The text comes from the header's D-code column; with no header it is empty.
  if (text) *text = header < 0 ? std::string() : data_.Rows()[static_cast<std::size_t>(header)].Cells[ColDcode];
  return header;
}

void TFormImageText::Refresh(int row) { model_->RowsChanged(row, row); }

// The model draws the marks and the colours from the row's data, so a repaint of the row is all
// either needs.
void TFormImageText::DrawInfoMarks(int row) { Refresh(row); }

void TFormImageText::ColourPartRow(int row) { Refresh(row); }

// Note lines are skipped. A header's key is its D-code, so a D-code finds its header row; an empty
// listed number never matches.
int TFormImageText::FindRowByKey(const std::string& key) const {
  const auto& rows = data_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TPartsRowRec& r = rows[static_cast<std::size_t>(i)];
    if ((r.Kind == TPartsRowKind::Header || r.IsPartLine()) &&
        (r.Key == key || (!r.ListedNo.empty() && r.ListedNo == key)))
      return i;
  }
  return -1;
}

// The delegate's Finish closes any open editor; CommitSelections relies on this to get typed text
// into the source.
void TFormImageText::CloseQtyEditor() { qtyDelegate_->Finish(); }

}  // namespace tarvo
