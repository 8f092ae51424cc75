#include "viewer/startup/tformselvehicle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

TFormSelVehicle::TFormSelVehicle(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormSelVehicle"));
  prompt_ = new QLabel(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("VehicleList"));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setColumnCount(3);
  list_->setColumnWidth(0, 320);
  list_->setColumnWidth(1, 250);
  list_->header()->setStretchLastSection(true);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  okBtn_->setEnabled(false);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  connect(okBtn_, &QPushButton::clicked, this, [this] {
    const auto items = list_->selectedItems();
    if (items.isEmpty()) return;
    selected_ = list_->indexOfTopLevelItem(items.front());
    accept();
  });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { okBtn_->setEnabled(!list_->selectedItems().isEmpty()); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(720, 280);
  RetranslateUi();
}

void TFormSelVehicle::SetVin(const std::string& key) {
  key_ = key;
  RetranslateUi();
}

void TFormSelVehicle::ShowVehicles(const std::vector<TVeclRec>& vehicles,
                                   const std::vector<std::string>& countries) {
  list_->clear();
  selected_ = -1;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const std::string country = i < countries.size() ? countries[i] : std::string();
    new QTreeWidgetItem(list_, {QString::fromStdString(country), QString::fromStdString(vehicles[i].CarName),
                                QString::fromStdString(vehicles[i].ModelYear)});
  }
  list_->clearSelection();
  okBtn_->setEnabled(false);
}

void TFormSelVehicle::RetranslateUi() {
  setWindowTitle(tr("Select Vehicle :VIN %1").arg(QString::fromStdString(key_)));
  prompt_->setText(tr("Please select a vehicle."));
  list_->setHeaderLabels({tr("Country"), tr("Model Name"), tr("MY")});
  okBtn_->setText(tr("&OK"));
  cancelBtn_->setText(tr("&Cancel"));
}

}  // namespace tarvo
