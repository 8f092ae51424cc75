// "D-Code selection": the result lines of the multiple D-code search. The clerk ticks lines (a
// position with one line comes ticked), sets order quantities, looks at a run's illustration on
// the illustration screen (which hands its ticks and quantities back through
// TakeBackSelection), and sends the ticked lines to the parts list.
//
// One per viewer run, a maximised MDI child, shown by the entry screen's search (Fill) and
// closed by its "Ba&ck" (Close). It reads the result list of the entry screen's search data
// module and writes supersession choices back into it. Windows of other screens are reached
// through the router.
#pragma once

#include "common/retranslate.h"
#include "viewer/search/dcodeheader.h"
#include "viewer/search/dcodeselrows.h"

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace tarvo {

class TDataDCode;
class TDataPartsList;
class TDataTop;
class TDCodeQtyDelegate;
class TGridModel;
class TGridView;
class TScreenRouter;

// A part line to tick (or untick) on the illustration screen.
struct TDCodePreselect {
  std::string Dcode;
  std::string Number;  // the line's number (listed or part number on the illustration screen)
  std::string QtyKey;
  int Qty = 0;
  bool Ticked = false;
  int OrderQty = 0;  // 0 when none was given
};

// What the illustration screen shows for an "Illust." button: the run's section and
// illustration, only the groups of its D-codes, every group expanded, the lines preselected.
struct TDCodeIllustration {
  std::string Section;
  std::string Illust;               // empty: the section's own picture
  std::vector<std::string> Dcodes;  // the run's D-codes in order, each once
  std::vector<TDCodePreselect> Parts;
};

class TFormDCodeSel : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormDCodeSel(TDataTop& top, TDataPartsList& partsList, TScreenRouter& router, QWidget* parent = nullptr);
  ~TFormDCodeSel() override;

  // ---- operations ----------------------------------------------------------------------------
  // Header and grid from the search's result list (kept by the caller until Close).
  void Fill(TDataDCode& search);
  // Pops the navigation stack, empties the grid, forgets the search and hides the window.
  void Close();
  // One part line of the illustration opened last (see TDCodeSelRows::TakeBack); the row is
  // redrawn. False when no line of the run matched.
  bool TakeBackSelection(const std::string& number, const std::string& secondNumber, bool ticked, int orderQty, int qty,
                         const std::string& qtyKey);

  // ---- what the controls do ------------------------------------------------------------------
  // The "Illust." button of the run of `row`.
  void OpenIllustration(int row);
  // "Parts &List": every ticked line must have an order quantity ("A quantity has not been
  // entered", nothing appended, the editor on the first such line); then each ticked line is
  // appended to the parts list data, priced, and the parts list screen shown.
  void PartsList();
  void AIC();
  void Back();
  // Toggles the tick of a real line as a click does.
  void ToggleRow(int row);
  // Writes the open order-quantity editor back and closes it.
  void CloseQtyEditor();

  // ---- state ---------------------------------------------------------------------------------
  const TDCodeSelRows& Rows() const { return rows_; }
  // The row whose illustration was opened last (the first of its run); -1 before.
  int LastIllustRow() const { return lastRow_; }
  TGridModel* GridModel() const { return model_; }

protected:
  void RetranslateUi() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The section names take the room the grid has beside its other columns (never less than their
  // own width), so that they are not cut while the grid has room.
  void FitSectionNames();
  void FillHeader();
  void RowTicked(int row, bool ticked);
  void Redraw(int row);

  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QLineEdit* wVDS = nullptr;
  QLineEdit* wVIS3 = nullptr;
  QLineEdit* wCategory = nullptr;
  QLineEdit* wCarName = nullptr;
  TGridView* DCodeGrid = nullptr;
  QPushButton* AICBtn = nullptr;
  QPushButton* ListBtn = nullptr;
  QPushButton* BackBtn = nullptr;

  TDataTop& top_;
  TDataPartsList& partsList_;
  TScreenRouter& router_;
  TDataDCode* search_ = nullptr;
  TDCodeSelRows rows_;
  TGridModel* model_ = nullptr;
  TDCodeQtyDelegate* qtyDelegate_ = nullptr;
  int lastRow_ = -1;
  TDCodeHeader header_;
};

}  // namespace tarvo
