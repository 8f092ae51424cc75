/*
 * A modal dialog that lists the candidate vehicles for one vehicle key, one row per vehicle with
 * country, car name and model year, and returns the row the user picks. The caller sets the key
 * with SetVin, fills the grid with ShowVehicles, runs the dialog, then reads SelectedIndex. OK
 * stays disabled until the grid reports a selected row. RetranslateUi rebuilds the caption,
 * prompt, column headers and button texts after a key or language change.
 */
#include "viewer/startup/tformselvehicle.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {
using VehicleRow = std::array<std::string, 3>;  // country, car name, model year
}  // namespace

TFormSelVehicle::TFormSelVehicle(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormSelVehicle"));
  prompt_ = new QLabel(this);
  rows_ = new TGridModel(this);
  // Column widths in pixels: country 320, car name 250, model year 100; the last column also
  // stretches with the dialog.
  rows_->SetColumns({{.width = 320}, {.width = 250}, {.width = 100}});
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("VehicleList"));
  list_->SetGridModel(rows_);
  list_->horizontalHeader()->setStretchLastSection(true);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  // OK is the default button so that Enter in the list accepts, but it starts disabled because no
  // row is selected yet.
  okBtn_->setDefault(true);
  okBtn_->setEnabled(false);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  connect(okBtn_, &QPushButton::clicked, this, [this] {
    // The click is checked again, and selected_ is written only on accept, so a cancelled dialog
    // keeps the -1 set by ShowVehicles.
    if (list_->SelectedRow() < 0) return;
    selected_ = list_->SelectedRow();
    accept();
  });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // Enter in the list goes to the default button "&OK"; a double click does nothing.
  connect(list_, &TGridView::SelectedRowChanged, this, [this](int row) { okBtn_->setEnabled(row >= 0); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(720, 280);
  // Runs last because it writes texts into the prompt, the model headers and both buttons, which
  // must all exist by now.
  RetranslateUi();
}

void TFormSelVehicle::SetVin(const std::string& key) {
  key_ = key;
  // The caption embeds the key, so the texts are rebuilt.
  RetranslateUi();
}

void TFormSelVehicle::ShowVehicles(const std::vector<TVeclRec>& vehicles, const std::vector<std::string>& countries) {
  // Cleared so that an index from an earlier OK does not outlive a new list.
  selected_ = -1;
  std::vector<VehicleRow> rows;
  // Countries pair with vehicles by index. With 3 vehicles and 2 countries the third row has an
  // empty country, and extra countries are ignored.
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    rows.push_back({i < countries.size() ? countries[i] : std::string(), vehicles[i].CarName, vehicles[i].ModelYear});
  rows_->SetRows(std::move(rows),
                 [](const VehicleRow& r, int column) { return TGridCell{.text = QString::fromStdString(r[column])}; });
  // Clears the old selection and disables OK directly, so a new list never starts with a stale row
  // chosen.
  list_->clearSelection();
  okBtn_->setEnabled(false);
}

void TFormSelVehicle::RetranslateUi() {
  setWindowTitle(tr("Select Vehicle :VIN %1").arg(QString::fromStdString(key_)));
  prompt_->setText(tr("Please select a vehicle."));
  rows_->SetHeaders({tr("Country"), tr("Model Name"), tr("MY")});
  okBtn_->setText(tr("&OK"));
  cancelBtn_->setText(tr("&Cancel"));
}

}  // namespace tarvo
