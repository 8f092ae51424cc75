// The format editor's main window "DMS Setup".
#pragma once

#include <QWidget>

#include "common/retranslate.h"

class QPushButton;

namespace tarvo {

class TFormEditType : public Retranslating<QWidget> {
  Q_OBJECT

public:
  TFormEditType();

protected:
  void RetranslateUi() override;

private:
  QPushButton* exitBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
