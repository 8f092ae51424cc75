// "Bulletin Hit List": the bulletins a search found, with tick boxes. The number and title boxes
// narrow the list; OK hands the ticked PDF documents to the desktop's opener and asks for the page
// viewer over the others; Back returns to the screen the search came from.
//
// A child window of the main window, maximised, freed when it closes. Each list item carries its
// own bulletin, so narrowing and OK never depend on the data module's list staying in step with
// the items: OK rebuilds the data module's entries from the ticked items.
#pragma once

#include "common/retranslate.h"
#include "viewer/bulletins/tdatabulletin.h"

#include <QPoint>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class TScreenRouter;

class TFormBulletinHit : public Retranslating<QWidget> {
  Q_OBJECT
public:
  // One item per entry of data.Bulletins(), in their order.
  TFormBulletinHit(TDataBulletin& data, TScreenRouter& router, QWidget* parent = nullptr);

  // "Search": keeps the items whose number equals the number box or whose title contains the
  // title box (both trimmed, case counts); nothing when both are empty.
  void Narrow();
  // "&OK": "Please select bulletin" without a ticked item; else the ticked PDFs go to the
  // opener ("Startup error" for each that fails), the other ticked ones become the entries, and
  // ViewRequested() asks for the viewer; with none left the return screen shows and the list
  // closes.
  void Ok();
  // "Ba&ck": the return screen, and the list closes.
  void Back();

signals:
  void ViewRequested();

protected:
  void RetranslateUi() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* wNumber = nullptr;
  QLineEdit* wTitle = nullptr;
  QPushButton* SrchBtn = nullptr;
  QTreeWidget* wList = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void UpdateOk();
  bool OnCheckBox(QTreeWidgetItem* item) const;
  std::vector<TBulletinEntry> Ticked() const;

  TDataBulletin& data_;
  TScreenRouter& router_;
  std::vector<TBulletinEntry> hits_;  // the bulletin of each list item, in list order
  QPoint pressedAt_;                  // where the list was last pressed (viewport)
  QLabel* numberLabel_ = nullptr;
  QLabel* titleLabel_ = nullptr;
};

}  // namespace tarvo
