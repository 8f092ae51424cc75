// The DMS link window: a small window on top of all others.
#pragma once

#include <QWidget>

#include <memory>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/retranslate.h"

class QLabel;
class QPushButton;

namespace tarvo {

class TDMSLinkForm : public Retranslating<QWidget> {
  Q_OBJECT

public:
  TDMSLinkForm();
  ~TDMSLinkForm() override;

protected:
  void RetranslateUi() override;

private:
  std::unique_ptr<TAppEnv> env_;
  TAppLocale locale_;
  QLabel* remainingLabel_;
  QLabel* counter_;
  QPushButton* mainBtn_;
  QPushButton* exitBtn_;
};

}  // namespace tarvo
