// The maintenance tool's menu window.
#pragma once

#include <QWidget>

#include "common/retranslate.h"

class QPushButton;

namespace tarvo {

class TFormMenu : public Retranslating<QWidget> {
  Q_OBJECT

public:
  TFormMenu();

protected:
  void RetranslateUi() override;

private:
  QPushButton* helpBtn_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
