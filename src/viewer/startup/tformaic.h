// "AIC": the identified vehicle's basic data and the names of all its model-variation codes.
#pragma once

#include "common/retranslate.h"
#include "viewer/startup/tdataaic.h"

#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TDataTop;

class TFormAIC : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormAIC(const TDataTop& top, QWidget* parent = nullptr);

  // Rebuilds both parts from the current vehicle (every showing does this).
  void Rebuild();

  QTableWidget* BasicInf() const { return basic_; }
  QListWidget* ModelList() const { return models_; }
  TDataAIC& Data() { return data_; }

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void FitColumns();

  TDataAIC data_;
  QGroupBox* basicBox_;
  QGroupBox* detailBox_;
  QTableWidget* basic_;
  QListWidget* models_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
