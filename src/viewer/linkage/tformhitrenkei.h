// The linkage screen of start mode "4": per request of the dealer program the parts found for the
// vehicle, ticked by the clerk, replaced by a supersession choice ("振替"), looked up on the
// illustration screen ("ｲﾗｽﾄ"), and answered with "OK" (the answer file, then the dealer program is
// started again and the viewer ends) or left with "Cancel" (no answer).
//
//   auto* screen = new TFormHitRenkei(top, data, router);
//   screen->Open();          // the vehicle of the command line, then the request file in TEMP
//
// The illustration column shows its button on the first row of each request; the rows below it
// stay blank (the grid has no merged cells).
#pragma once

#include "common/retranslate.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace tarvo {

class TDataHitRenkei;
class TDataTop;
class TGridModel;
class TGridView;
class TScreenRouter;
struct TPartsRec;

class TFormHitRenkei : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormHitRenkei(TDataTop& top, TDataHitRenkei& data, TScreenRouter& router, QWidget* parent = nullptr);
  ~TFormHitRenkei() override;

  // The vehicle of the command line (VIN from the second and third arguments); when it is found,
  // the caption and the requests (ShowRequests); otherwise "The specified VIN does not exist."
  // and the screen stays empty.
  void Open();
  // Reads and resolves the request file for the current vehicle and fills the grid; "The linkage
  // file could not be read." when it cannot be read.
  void ShowRequests();
  // The grid built anew from the result rows; emptied.
  void FillGrid();
  void ClearGrid();
  // A part taken on the illustration screen in linkage mode.
  void TakeIllustrationSelection(const TPartsRec& selection);

  // OK's work without closing anything: the answer file. False (after the message) when it could
  // not be written.
  bool WriteAnswer();

signals:
  // OK wrote the answer and started the dealer program, or Cancel: the viewer ends.
  void Finished();

protected:
  void RetranslateUi() override;

private:
  class Rows;
  void CellButton(int row, int column);
  void ShowChoices(int row);
  void ShowIllustration(int row);
  void Ok();
  void Cancel();

  TDataTop& top_;
  TDataHitRenkei& data_;
  TScreenRouter& router_;
  bool vehicleFound_ = false;
  bool finishing_ = false;
  std::unique_ptr<Rows> rows_;
  QLabel* VinLabel;
  QLabel* wVin;
  TGridModel* model_;
  TGridView* Grid;
  QPushButton* AICBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

}  // namespace tarvo
