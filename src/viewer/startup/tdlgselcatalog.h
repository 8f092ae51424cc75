// "Model Name Selection": the user picks a catalogue by car name instead of entering a vehicle.
#pragma once

#include "common/retranslate.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/tdatatop.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tarvo {

class TGridModel;
class TGridView;

class TDlgSelCatalog : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TDlgSelCatalog(const TDataTop& top, QWidget* parent = nullptr);

  // Fills the car names for a steering side (empty = every side) and remembers the side.
  void LoadCarNames(const std::string& side);
  // Lists the catalogues of a car name (what clicking the name does).
  void ShowCatalogues(const std::string& carName);

  // The register record of the confirmed row.
  const std::string& CatalogNo() const { return result_.CatalogNo; }
  const std::string& Language() const { return result_.Language; }
  const std::string& Side() const { return result_.Side; }
  const std::string& Kind() const { return result_.Kind; }
  const std::string& Number() const { return result_.Number; }

  TGridView* ListCarName() const { return carNames_; }  // one row per car name
  TGridView* ListCatalog() const { return catalogs_; }  // one row per catalogue row

  QPushButton* OkButton() const { return okBtn_; }

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* e) override;

private:
  void Confirm();

  const TDataTop& top_;
  std::string side_;
  std::vector<std::string> names_;
  std::vector<TCatalogRow> rows_;
  TCatalogRow result_;
  QLabel* carNamesLabel_;
  QLabel* catalogsLabel_;
  TGridModel* carNameRows_;
  TGridModel* catalogRows_;
  TGridView* carNames_;
  TGridView* catalogs_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
