// The bulletin page viewer: one found document at a time (the first page of a multi-page file)
// on the one image view, with previous and next over the entries, print and close.
//
// A child window of the main window, maximised, freed when it closes. The documents are found in
// the bulletin folder as it is when each page is shown (TDataBulletin::DocumentPath).
#pragma once

#include "common/retranslate.h"

#include <QWidget>

class QPrinter;
class QPushButton;
class QToolButton;

namespace tarvo {

class TDataBulletin;
class TDataTop;
class TImageView;
class TScreenRouter;

class TFormBulletinView : public Retranslating<QWidget> {
  Q_OBJECT
public:
  TFormBulletinView(const TDataTop& top, TDataBulletin& data, TScreenRouter& router, QWidget* parent = nullptr);

  // The first entry shown; false with the reason when its document cannot be shown (the
  // creator closes the viewer and says why).
  bool Open(QString* error);
  // step -1, 0 or +1 from the shown entry; any other step does nothing. The buttons follow the
  // position; a document that cannot be read says why and leaves the page empty.
  void ShowPage(int step);
  int PageIndex() const { return pageIndex_; }
  // "Print": the print dialog, then the shown page once per copy, each fitted to its page with
  // its proportions and centred.
  void Print();
  // "Close": the return screen, and the viewer closes.
  void CloseView();

protected:
  void RetranslateUi() override;
  // The print dialog (tests replace it); true when the user confirmed it.
  virtual bool RunPrintDialog(QPrinter& printer);

private:
  TImageView* ImgView = nullptr;
  QToolButton* PrevBtn = nullptr;
  QToolButton* NextBtn = nullptr;
  QToolButton* PrintBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  bool Load(QString* error);

  const TDataTop& top_;
  TDataBulletin& data_;
  TScreenRouter& router_;
  int pageIndex_ = 0;
};

}  // namespace tarvo
