// The illustration and text screen: the picture of one figure (or section page) on the left,
// its parts grid on the right, the list of the figures gathered for this visit on top. The
// clerk expands D-code groups, ticks the parts to order, types order quantities and hands the
// ticked parts to the parts list. Everything the grid shows comes from TDataImageText.
//
// One per viewer run, created at start and shown as a maximised MDI child. A visit starts with
// PrepareVisit (OpenVisit does it) and ends with Back or Top; "Parts List" leaves it open.
//
// The selection list (Selections()) holds one record per ticked part line of any figure
// visited. It outlives visits: it is dropped only by unticking, by ClearEntries and with the
// form; Back keeps it, "Parts List" and Top copy it into the parts list data and keep it.
//
// Grid rows: model row r is TDataImageText::Rows()[r]; the operations below that take a row
// use these numbers.
//
// Windows that other screens own are reached through the router; the Info marks are plain text
// unless the router offers the parts information window.
#pragma once

#include "common/retranslate.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/core/partsrec.h"

#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QSplitter;
class QToolButton;

namespace tarvo {

class TDataImageText;
class TDataPartsList;
class TDataTop;
class TGridView;
class TImageTextGrid;
class TImageTextGridModel;
class TImageTextPicture;
class TImageTextQtyDelegate;
class TScreenRouter;

// What the parts information window is given for a part line.
struct TPartsInfoRequest {
  std::string Section;    // the section of the shown entry
  std::string GroupText;  // column 0 of the group's header (the D-code display form)
  bool Memo = false;
  bool ServiceBulletin = false;
  bool PartsBulletin = false;
  bool SupersessionMemo = false;  // last type read "C", "CG" or "G" and no stop flag
  int Quantity = 0;               // the shown quantity (quantity and ratio)
  std::string QtyKey;
  std::string ShownText;  // column 1 (the number's display form)
  std::string Number;     // the line's number
  QPoint At;              // where the window opens: next to the form's top-left corner
};

// What the D-code selection screen takes back for each part line on Back.
struct TDCodeTakeBack {
  std::string Number;        // the listed number, or the number when there is none
  std::string SecondNumber;  // the number, when a listed number exists; else empty
  bool Ticked = false;
  int OrderQty = -1;  // -1 when not ticked
  int Qty = 0;
  std::string QtyKey;
};

class TFormImageText : public Retranslating<QWidget> {
  Q_OBJECT
public:
  enum class Mode {
    Normal,          // from the pictorial index, a hit list, a single hit, a bookmark
    DCodeSelection,  // while the multiple D-code selection screen exists
    Linkage,         // started for the dealer-system linkage
  };

  TFormImageText(TDataTop& top, TDataImageText& data, TDataPartsList& partsList, TScreenRouter& router,
                 QWidget* parent = nullptr);
  ~TFormImageText() override;

  // ---- mode --------------------------------------------------------------------------------
  void SetMode(Mode mode) { mode_ = mode; }
  Mode CurrentMode() const { return mode_; }

  // ---- operations ----------------------------------------------------------------------------
  // Caption, catalogue tables, controls of the mode; in normal mode this screen goes onto the
  // navigation stack.
  void PrepareVisit();
  // PrepareVisit, then the entries of the chosen hits of the search hit list (fromHits) or of
  // the pictorial index's selection, and the first one shown.
  void OpenVisit(bool fromHits);
  // Shows the entry at the position of the illustration list.
  void ShowEntry(int index);
  int FindEntry(const std::string& section, const std::string& illust) const;
  // Empties the illustration list, the selections and the grid.
  void ClearEntries();
  // Ticks (or unticks) the first part line of the D-code's group with the number (kind 1) or
  // listed number (kind 2), quantity key and quantity, with the order quantity, and focuses the
  // grid. False when there is no such line.
  bool PreselectPart(const std::string& dcode, const std::string& number, const std::string& qtyKey, int qty,
                     bool ticked, int orderQty);
  void ExpandAllGroups();
  void CollapseAllGroups();
  // Section number of the shown entry (empty before the first).
  std::string CurrentSection() const;
  // The D-code header a row belongs to (the row itself for a header), -1 when none; its
  // column-0 text into *text.
  int FindGroupHeader(int row, std::string* text = nullptr) const;
  // Redraws the Info marks of a row, and the colours of a part line.
  void DrawInfoMarks(int row);
  void ColourPartRow(int row);
  // The font of "M": bold with a current memo on the whole section, else struck out.
  void SetSectionMemoMark(bool current);
  // The two title lines of the printed picture page.
  QString VehicleTitleLine() const;
  QString SectionTitleLine() const;

  // The selection list.
  std::vector<TPartsRec>& Selections() { return selections_; }
  const std::vector<TPartsRec>& Selections() const { return selections_; }

  // ---- what the controls do (public so that other screens can press them) ----------------------
  // Writes the selections of the entry shown last; false (with "Quantity not yet entered" and
  // the focus on the cell) when a ticked line has no order quantity.
  bool CommitSelections();
  // Copies the selections into the parts list data (the selections stay).
  void HandOverSelections();
  void Prev();
  void Next();
  void Back();
  void Top();
  void PartsList();
  // "Match On" with the box's new state.
  void MatchOn(bool checked);
  // "&Part #": every group expanded, or (a second time) collapsed again.
  void TogglePartNumbers();
  // "100%": the fitted view again.
  void Original();
  void AllSectionsIndex();
  void AddBookmark();
  void PrintImageOnly();
  // "Text Only" (withPicture false) and "Image/Text": the print dialog, every row's details, the
  // printed parts text with the preview, once per copy (the picture page first with "Image/Text").
  void PrintText(bool withPicture);
  void CopyPicture();
  void AIC();
  void Help();
  // A click on the price header (outside the home market): list prices <-> net prices.
  void TogglePriceKind();
  // Toggles a row as a click does: a header expands or collapses its group (ticking a single
  // part), a part line is ticked or unticked (its group expanded first when it is hidden).
  void ToggleRow(int row);
  // The tick of a part line and everything that follows from it (selection, order quantity,
  // callout highlights, "Parts List").
  bool SetTick(int row, bool ticked, bool openEditor = true);
  // The buttons of a row: "..." of a note line, Info, "*".
  void CellButton(int row, int column);
  // The callouts of the picture.
  void PartCalloutClicked(const QString& name);
  void SectionCalloutClicked(const QString& section);
  // Runs on every activation: "Parts List" enabled when there is something to list.
  void Activate();

  // ---- state ------------------------------------------------------------------------------------
  int LastIndex() const { return lastIndex_; }
  bool SingleEntryMode() const;
  bool AllGroupsExpanded() const { return allExpanded_; }
  bool NetPrices() const;
  std::filesystem::path PictureFolder() const;
  // Whether the group of a header row is expanded; whether a row shows.
  bool IsExpanded(int headerRow) const;
  bool IsRowVisible(int row) const;
  // The order quantity shown in column 3 of a row.
  QString OrderQty(int row) const;
  // The first grid row whose key or listed number is `key`; -1 when none.
  int FindRowByKey(const std::string& key) const;
  // The order-quantity editor: written back and closed.
  void CloseQtyEditor();

  TImageTextGridModel* GridModel() const { return model_; }
  TImageTextQtyDelegate* QtyDelegate() const { return qtyDelegate_; }

protected:
  // "*": the supersession history window in its figure layout for a part line (index into
  // TDataImageText::Rows()), modal and freed afterwards: its list comes from
  // FillSupersessionList(row) and its transfer calls ApplySupersessionChoice(row, item). The
  // screen redraws the row afterwards.
  virtual void ShowTransferHistory(int row);
  // The print dialog on the printer; false when cancelled: the system's print dialog.
  virtual bool RunPrintDialog(QPrinter& printer);

  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  // A change of entry (the list's selection): commit, build, picture, restore.
  void SelectEntry(int index);
  void FillList();  // the drop-down list follows the data module's entries
  void RebuildGrid();
  void RestoreSelections();
  void MarkPendingHits(TImgTxtListItem& entry);
  void EnableListButton();
  void UpdateCaption();
  // Expanding and collapsing (the header's Selected flag is "expanded").
  void Expand(int header, bool scroll);
  void ExpandWithAutoTick(int header);
  void Collapse(int header);
  void Unfolding(int header);
  int GroupEnd(int header) const;    // the row after the group's last row
  int SinglePart(int header) const;  // the part line of a one-part group, else -1
  void HighlightTicked(int row);
  // The order-quantity editor on a ticked line, with the keyboard and the proposed quantity
  // selected: the clerk's digits replace it and Enter commits it.
  void OpenQtyEditor(int row);
  void ClearCallouts();
  void StepHits(int direction);
  void ShowCurrentKeys(int row);
  void HoverCallout(QPoint viewportPoint);
  void Refresh(int row);
  std::string GroupDcode(int row) const;
  bool MatchesSelection(const TPartsRec& s, int row) const;
  int FindSelection(int row) const;
  void ShowInfo(int row);
  void ShowSupersession(int row);
  void ShowNote(int row);

  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QComboBox* SelectCmb = nullptr;
  QPushButton* EllipsisBtn = nullptr;
  QPushButton* AddRefBtn = nullptr;
  QToolButton* PrevBtn = nullptr;
  QToolButton* NextBtn = nullptr;
  QToolButton* HelpBtn = nullptr;
  QToolButton* PrintBtn = nullptr;
  QPushButton* AICBtn = nullptr;
  QPushButton* OriginalBtn = nullptr;
  QPushButton* PNoBtn = nullptr;
  QPushButton* BookmarkBtn = nullptr;
  QPushButton* PartBltnBtn = nullptr;
  QPushButton* ServiceBltnBtn = nullptr;
  QPushButton* MemoBtn = nullptr;
  QLabel* VehicleTitle = nullptr;
  QCheckBox* wMatchOn = nullptr;
  QPushButton* ListBtn = nullptr;
  QPushButton* TopBtn = nullptr;
  QPushButton* BackBtn = nullptr;
  TImageTextPicture* SectImg = nullptr;
  QSplitter* Splitter1 = nullptr;
  TGridView* Grid = nullptr;
  QMenu* MenuPrint = nullptr;
  QMenu* MenuAddRef = nullptr;
  QMenu* MenuBookmark = nullptr;
  QAction* ImageTextItem = nullptr;
  QAction* ImageOnlyItem = nullptr;
  QAction* TextOnlyItem = nullptr;
  QAction* CopyItem = nullptr;
  QAction* PicIdxItem = nullptr;
  QAction* AllIdxItem = nullptr;
  QAction* BookmarkSrchItem = nullptr;
  QAction* BookmarkAddItem = nullptr;

  TDataTop& top_;
  TDataImageText& data_;
  TDataPartsList& partsList_;
  TScreenRouter& router_;
  Mode mode_ = Mode::Normal;

  std::unique_ptr<TImageTextGrid> source_;
  TImageTextGridModel* model_ = nullptr;
  TImageTextQtyDelegate* qtyDelegate_ = nullptr;

  std::vector<TPartsRec> selections_;
  int lastIndex_ = -1;
  bool pictureLoaded_ = false;
  bool allExpanded_ = false;
  bool restoring_ = false;
};

}  // namespace tarvo
