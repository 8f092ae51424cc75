// The maintenance tool's menu window: the buttons of the mode, market and rights, stacked as the
// menu layout says; buttons whose screens do not exist yet stay hidden.
#pragma once

#include <QWidget>

#include <array>

#include "common/retranslate.h"
#include "maint/tdatamodule1.h"

class QPushButton;

namespace tarvo {

class TFormMenu : public Retranslating<QWidget> {
  Q_OBJECT

public:
  explicit TFormMenu(maint::TDataModule1& common);

  // The rights file was missing: the caller says "Not authorized to access database." once the
  // menu is shown.
  bool NotAuthorized() const { return notAuthorized_; }

protected:
  void RetranslateUi() override;

private:
  void StartLayoutProgram();

  maint::TDataModule1& common_;
  std::array<QPushButton*, maint::kMenuButtonCount> buttons_{};
  bool notAuthorized_ = false;
};

}  // namespace tarvo
