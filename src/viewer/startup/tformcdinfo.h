#pragma once
// "CD information": the imported CDs with their dates, opened from the top screen's submenu.

#include "viewer/startup/cdinfo.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace tarvo {

class TFormCDinfo : public QDialog {
  Q_OBJECT
public:
  TFormCDinfo(const std::vector<CdInfoRow>& rows, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }

protected:
  void changeEvent(QEvent* e) override;

private:
  void Retranslate();

  QTableWidget* grid_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
