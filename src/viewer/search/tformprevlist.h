// The history of recently identified vehicles and the bookmark list: from here a vehicle or a
// figure is opened again. Created for each showing (as a maximised MDI child) and freed when it
// closes; the grid's hidden columns (width 0) carry the values "&Open" and "Delete" need.
//
// History mode: "&Open" clears the top screen, restores the row's vehicle (home market: the
// identifier and model/category; elsewhere the identifier with the steering side of its
// catalogue, then its licence plate or customer), shows it on the top screen and runs the top
// screen. A failed restore leaves the list open. When the parts list holds lines, the vehicle
// is restored first and the top screen (with the parts list) is cleared only once that worked,
// so a failed reopen never throws the clerk's lines away.
//
// Bookmark mode: "&Open" keeps the open catalogue (or restores the bookmark's), then finds the
// figure with a section search on the bookmark's section and figure: with the illustration
// screen in use (navigation stack not empty) its entry is found or added there and shown;
// otherwise the search goes to the search hit list and opens like a top-screen search (one hit:
// the illustration screen, more: the hit list). No hit that applies: "No corresponding section
// exists" and the list stays open. "Delete" asks, deletes the bookmark and renumbers the rows.
//
// Other screens (the top screen, the illustration screen's list, the parts list) are reached
// through the router.
#pragma once

#include "common/retranslate.h"
#include "viewer/core/hitrecords.h"
#include "viewer/search/prevlistrows.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QPushButton;

namespace tarvo {

class TDataTop;
class TGridModel;
class TGridView;
class TScreenRouter;
struct TVehicleInput;

class TFormPrevList : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormPrevList(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);

  // History mode: caption "History", the history columns of the market, "Delete" hidden.
  void SetUpHistory();
  // Bookmark mode: caption "Bookmark", the bookmark columns, "Delete" shown.
  void SetUpBookmarks();
  // Fills the grid from the history (the newest 99) or the bookmark list (of the open catalogue
  // when one is open; of the figures that apply when the vehicle is identified), one row per
  // record, and runs EnableButtons; the number of rows written. A grid without records shows one
  // empty row.
  int FillHistory();
  int FillBookmarks();
  // "&Open" and "Delete" enabled when rows > 0; the focus on "&Open" when enabled, else "&Close".
  void EnableButtons(int rows);

  // The buttons' actions on the selected row.
  void Open();
  void Delete();
  // "&Close": the illustration screen when the navigation stack is not empty, else the top
  // screen; then the window closes.
  void CloseList();

  TPrevListMode Mode() const { return mode_; }
  TGridView* PrevList() const { return grid_; }
  QPushButton* OpenButton() const { return openBtn_; }
  QPushButton* CloseButton() const { return closeBtn_; }
  QPushButton* DeleteButton() const { return deleteBtn_; }

protected:
  void RetranslateUi() override;
  // Enter that no control took acts as the default button "&Open".
  void keyPressEvent(QKeyEvent* event) override;

private:
  void SetUp(TPrevListMode mode);
  void ShowRows();
  QString Text(int row, int column) const;
  bool OpenHistory(int row);
  bool OpenBookmark(int row);
  bool ReopenHistoryVehicle(int row, TVehicleInput& in);
  void Finish();

  TDataTop& top_;
  TScreenRouter& router_;
  TPrevListMode mode_ = TPrevListMode::History;
  TPrevListLayout layout_;
  std::vector<QStringList> rows_;
  TGridModel* model_;
  TGridView* grid_;
  QPushButton* deleteBtn_;
  QPushButton* openBtn_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
