// The parts list screen: the lines of the parts list data in a grid (tick box with D-code, name
// and part number, order quantity, price flags, the supersession button, the marks button, unit
// price, line price, notes), the header with job, date, VIN and remark, the totals line with the
// taxes (or, in Japan, the price-date note), and the buttons that clear, delete, add and tick
// lines and leave the screen. The clerk types order quantities and unit prices into the grid.
//
// The screen is one of the viewer's browsing screens: other screens show it through the router
// (TScreenRouter::ShowPartsList), which calls Refresh() and then shows it maximised.
#pragma once

#include "common/retranslate.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QPrinter;
class QPushButton;

namespace tarvo {

class TDataPartsList;
class TDataTop;
class TFormSSHistory;
class TGridModel;
class TGridView;
class TPartsListRows;
class TScreenRouter;
struct THandoverRequest;

class TFormPartsList : public Retranslating<QWidget> {
  Q_OBJECT
public:
  // The screen hears of every change of the parts list through the data's observer (until it
  // goes).
  TFormPartsList(TDataTop& top, TDataPartsList& data, TScreenRouter& router, QWidget* parent = nullptr);
  ~TFormPartsList() override;

  // Before the screen is shown: on the navigation stack (once), the supersession type names
  // (loaded once), the lines' supersession types read again with the local supersession data,
  // every line in the grid unticked, the menu-pricing taxes outside Japan or the price-date note
  // in Japan, the totals.
  void Refresh();
  // Each time the screen becomes active: caption "Parts List " and the vehicle, the header.
  void Activate();
  // The totals line: "Tax1 : ...  Tax2 : ...  Total : ...", or in Japan the price-date note and
  // the total.
  void ShowTotals();
  // Job number, date, VIN and remark of the header.
  void ShowHeader();

  // The buttons.
  void ClearLines();     // "Clear": asks, then empties the list
  void DeleteChecked();  // "Delete": the ticked lines go ("Please select part" when none is)
  bool AddParts();       // "Add": the typed-in part dialog; true when a line was added
  void SelectAll();      // "Select all"
  void CloseList();      // "&Close": asks, drops the lines not kept, back to the screen before
  void GoTop();          // "&Top": keeps every line, back to the top screen
  // The cell buttons of a row: the supersession history (modal) and the parts information.
  void OpenSSHistory(int position);
  void OpenPartsInfo(int position);
  // The bulletin windows, closing after a search from the parts information window, bring back
  // the supersession history window that stepped aside for them (when it still exists): shown
  // modally again and freed once it ends with Yes or No. False when there is none.
  bool ReopenSSHistory();

  // The print button: in the home market the save-job dialog first (when the viewer has jobs),
  // then the estimate (TRepEstimate) with the print dialog, the preview and the copies chosen;
  // in the other markets the estimate with the customer's fields (TRepEstimate2) the same way.
  void PrintEstimate();

  // "Link" by the linkage kind of the settings (Renkei): "HIT" hands over at once (shown only in
  // the start modes "1" to "3" of a dealer program), "UOE" and
  // "MBS" ("JOIN") open their menu above the button, "WEB" and "EXT" the web pages; "SGL"
  // disables it; other kinds hide it. The second button: "Menu Pricing" (VantraTP.CSV) outside
  // the home market, "Parts Jobber Software" (the package comment, then BUPKG.FIL) in it.
  void Link();
  void Link2();
  // "DMS" (linkage kind "DMS", shown when the viewer offers the transfer): the enabled transfer
  // formats of the parts-list family; "Please select part" without a ticked line; one format is
  // run at once, several open the menu above the button.
  void TransferDms();
  // The ticked lines transferred by format `no` (TDataDmsTransfer): the button is disabled while
  // it runs, the viewer's windows take no input while the link program runs; a write error shows
  // its text, a program that cannot be started "Startup error".
  void TransferByFormat(int no);
  // One hand-over of the list (TDataHandover): a file error shows its text, a program that does
  // not start "Startup error" (the list and the viewer stay); when done the viewer ends, or the
  // list is left through "Top" and the top screen cleared, as the kind says.
  void HandOver(const THandoverRequest& request);

  bool IsTicked(int position) const;
  // The supersession history window while it exists (it is kept after a Cancel).
  TFormSSHistory* SSHistory() const;

  TGridModel* Grid() const { return model_; }

protected:
  // The print dialog on the printer; false when cancelled: the system's print dialog.
  virtual bool RunPrintDialog(QPrinter& printer);
  // The package comment dialog (TFormBuhinPKG); false when cancelled.
  virtual bool AskPackageComment(std::string& comment);

  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void LineChanged(int change, int position);
  void LeaveScreen();
  void BuildHandoverControls();
  void RetranslateHandover();

  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  TGridView* wPartsList = nullptr;
  QLabel* wPriceTTL = nullptr;
  QLabel* JobIdText = nullptr;
  QLabel* DateText = nullptr;
  QLabel* VinText = nullptr;
  QLabel* RemarkText = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* DelBtn = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* AllSelBtn = nullptr;
  QPushButton* SaveJobBtn = nullptr;  // jobs: hidden until they come
  QPushButton* PrintBtn = nullptr;    // estimates: shown when the viewer offers them
  QPushButton* RenkeiBtn = nullptr;   // hand-over by the linkage kind
  QPushButton* Renkei2Btn = nullptr;  // menu pricing / parts jobber
  QMenu* RenkeiMenu = nullptr;        // the requests of "UOE" and "MBS", the formats of "DMS"
  QPushButton* HelpBtn = nullptr;
  QPushButton* TopBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  TDataTop& top_;
  TDataPartsList& data_;
  TScreenRouter& router_;
  std::unique_ptr<TPartsListRows> rows_;
  TGridModel* model_ = nullptr;
  QPointer<TFormSSHistory> history_;
  bool typeNamesLoaded_ = false;
  std::string note_;  // the price-date note (Japan)
  QLabel* jobIdLabel_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QLabel* vinLabel_ = nullptr;
  QLabel* remarkLabel_ = nullptr;
};

}  // namespace tarvo
