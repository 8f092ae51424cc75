#pragma once
// "CD information": the imported CDs with their dates, opened from the top screen's submenu.

#include "viewer/startup/cdinfo.h"

#include <QDialog>

#include "common/retranslate.h"

class QTableWidget;
class QPushButton;

namespace tarvo {

class TFormCDinfo : public Retranslating<QDialog> {
  Q_OBJECT
public:
  TFormCDinfo(const std::vector<CdInfoRow>& rows, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }

protected:
  void RetranslateUi() override;

private:
  QTableWidget* grid_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
