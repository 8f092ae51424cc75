// "Add parts": the clerk types in a part that was not picked on a figure. Part number (upper
// case, hyphens allowed and removed), name, order quantity, price, and in the home market the
// price category and direct shipment class. "Add" checks the input, adds the line to the parts
// list (AddManualLine) and closes with OK; a wrong input is named in a message and the dialog
// stays.
#pragma once

#include "common/retranslate.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TDataPartsList;

class TFormPartsAdd : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // `homeMarket`: the price category and direct shipment class are asked for.
  TFormPartsAdd(TDataPartsList& data, bool homeMarket, QWidget* parent = nullptr);

  // "Add": true when the line was added (the dialog then closes with OK).
  bool AddPart();
  // The position of the line added by the last successful "Add"; -1 before.
  int AddedPosition() const { return added_; }

  // The captions of the quantity and price fields (the messages name them).
  QLabel* NumLabel() const { return numLabel_; }
  QLabel* PriceLabel() const { return priceLabel_; }

protected:
  void RetranslateUi() override;

private:
  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QLineEdit* wPartsNo = nullptr;
  QLineEdit* wPartsName = nullptr;
  QLineEdit* wNum = nullptr;
  QLineEdit* wPrice = nullptr;
  QLineEdit* wACSF = nullptr;
  QLineEdit* wACHF = nullptr;
  QGroupBox* wGuide = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  TDataPartsList& data_;
  bool home_;
  int added_ = -1;
  QLabel* partsNoLabel_ = nullptr;
  QLabel* partsNameLabel_ = nullptr;
  QLabel* numLabel_ = nullptr;
  QLabel* priceLabel_ = nullptr;
  QLabel* acsfLabel_ = nullptr;
  QLabel* achfLabel_ = nullptr;
  QLabel* guideText_ = nullptr;
};

}  // namespace tarvo
