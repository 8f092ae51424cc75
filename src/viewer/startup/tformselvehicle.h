// The choice among several vehicles that share one identifier in different catalogues or
// destinations.
#pragma once

#include "common/retranslate.h"
#include "viewer/core/vehiclecodes.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tarvo {

class TGridModel;
class TGridView;

class TFormSelVehicle : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormSelVehicle(QWidget* parent = nullptr);

  // Sets the caption "Select Vehicle :VIN %s" with the vehicle key.
  void SetVin(const std::string& key);
  // One row per vehicle in list order: country name (by destination, from "BTCEDST.DAT"), car
  // name, model year.
  void ShowVehicles(const std::vector<TVeclRec>& vehicles, const std::vector<std::string>& countries);
  // The chosen row after OK, else -1.
  int SelectedIndex() const { return selected_; }

  TGridView* VehicleList() const { return list_; }
  QPushButton* OkButton() const { return okBtn_; }

protected:
  void RetranslateUi() override;

private:
  std::string key_;
  QLabel* prompt_;
  TGridModel* rows_;
  TGridView* list_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  int selected_ = -1;
};

}  // namespace tarvo
