// "Enter multiple D-Codes": up to 100 D-codes or D-code beginnings in 5 columns of 20 boxes,
// searched at once; the results go to the D-code selection screen.
//
// One per viewer run, a maximised MDI child. Open() starts a search session: it creates the
// search data module, which lives until Close() (the selection screen reads its result list).
// Other screens are reached through the router.
#pragma once

#include "common/retranslate.h"
#include "viewer/search/dcodeheader.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tarvo {

class TDataDCode;
class TDataTop;
class TScreenRouter;

class TFormDCodeEntry : public Retranslating<QWidget> {
  Q_OBJECT
public:
  static constexpr int kBoxes = 100;

  TFormDCodeEntry(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);
  ~TFormDCodeEntry() override;

  // ---- operations ----------------------------------------------------------------------------
  // A new session: the search data module (when there is none), every box emptied, Activate.
  void Open();
  // The header from the current vehicle, the focus in box 1.
  void Activate();
  // Empties the illustration screen's list, the boxes and the search data, and hides the window.
  void Close();

  // ---- what the controls do ------------------------------------------------------------------
  void Search();
  void Back();
  void Clear();

  // Box k (1 ... 100), and the texts of all boxes in order.
  QLineEdit* Box(int k) const { return boxes_[static_cast<std::size_t>(k - 1)]; }
  std::vector<std::string> Entries() const;
  TDataDCode* SearchData() const { return search_.get(); }

protected:
  void RetranslateUi() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildBoxes();

  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QLineEdit* wVDS = nullptr;
  QLineEdit* wVIS3 = nullptr;
  QLineEdit* wCategory = nullptr;
  QLineEdit* wCarName = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* BackBtn = nullptr;
  QPushButton* ClearBtn = nullptr;

  TDataTop& top_;
  TScreenRouter& router_;
  std::unique_ptr<TDataDCode> search_;
  TDCodeHeader header_;
  std::vector<QLineEdit*> boxes_;
};

}  // namespace tarvo
