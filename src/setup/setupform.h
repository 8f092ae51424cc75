// The set-up program's settings window "Vantra Setup".
#pragma once

#include <QWidget>

#include "common/retranslate.h"

class QLabel;
class QPushButton;

namespace tarvo {

class TFormSetup : public Retranslating<QWidget> {
  Q_OBJECT

public:
  TFormSetup();

protected:
  void RetranslateUi() override;

private:
  QLabel* intro_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
};

}  // namespace tarvo
