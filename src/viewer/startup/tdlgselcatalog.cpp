/*
 * Builds the car-name dialog. The left grid lists the car names for the side given to
 * LoadCarNames. Selecting a name fills the right grid with that name's catalogue rows from the
 * session. OK, Enter or a double click copies the selected row into result_ and accepts. Each
 * showing requested by the program clears the name selection, the catalogue rows and the result,
 * but keeps the name list, so LoadCarNames is what refreshes the names. A failed look-up is shown
 * as a message and leaves the list it was filling empty.
 */
#include "viewer/startup/tdlgselcatalog.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "platform/prompter.h"
#include "platform/qtext.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace tarvo {

namespace {}  // namespace

TDlgSelCatalog::TDlgSelCatalog(const TDataTop& top, QWidget* parent) : Retranslating<QDialog>(parent), top_(top) {
  setObjectName(QStringLiteral("DlgSelCatalog"));
  carNamesLabel_ = new QLabel(this);
  catalogsLabel_ = new QLabel(this);
  carNameRows_ = new TGridModel(this);
  carNameRows_->SetColumns({{.width = 200}});
  carNames_ = new TGridView(this);
  carNames_->setObjectName(QStringLiteral("ListCarName"));
  carNames_->SetGridModel(carNameRows_);
  carNames_->horizontalHeader()->hide();
  carNames_->horizontalHeader()->setStretchLastSection(true);
  carNames_->setMinimumWidth(220);
  carNamesLabel_->setBuddy(carNames_);

  // Read-only, whole rows; the headers come with the language (RetranslateUi).
  catalogRows_ = new TGridModel(this);
  // The first two column widths swap with the market to match the swapped Prod/MY headers set in
  // RetranslateUi: in the home market the 110-wide Prod column comes first, elsewhere the 54-wide
  // MY column does.
  catalogRows_->SetColumns({{.width = top_.Connections().HomeMarket() ? 110 : 54},
                            {.width = top_.Connections().HomeMarket() ? 54 : 110},
                            {.width = 130},
                            {.width = 113},
                            {.width = 102}});
  catalogs_ = new TGridView(this);
  catalogs_->setObjectName(QStringLiteral("ListCatalog"));
  catalogs_->SetGridModel(catalogRows_);
  catalogs_->horizontalHeader()->setStretchLastSection(true);
  // This is the sum of the five column widths (110+54+130+113+102 = 509) plus 24 spare pixels,
  // giving 533, so every column fits side by side.
  catalogs_->setMinimumWidth(110 + 54 + 130 + 113 + 102 + 24);
  catalogsLabel_->setBuddy(catalogs_);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  // OK stays disabled until ShowCatalogues has at least one row it can preselect.
  okBtn_->setEnabled(false);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  connect(okBtn_, &QPushButton::clicked, this, &TDlgSelCatalog::Confirm);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // A name is chosen by selecting it (click or arrow keys); the focus alone chooses nothing.
  connect(carNames_, &TGridView::SelectedRowChanged, this, [this](int row) {
    // Any row outside names_ is ignored, including a negative one for no selection, so a stale
    // index never reaches ShowCatalogues.
    if (row >= 0 && row < static_cast<int>(names_.size())) ShowCatalogues(names_[row]);
  });
  // A double click on a catalogue, or Enter, confirms it as "OK" does.
  connect(catalogs_, &TGridView::RowActivated, this, &TDlgSelCatalog::Confirm);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(closeBtn_);
  auto* grid = new QGridLayout(this);
  grid->addWidget(carNamesLabel_, 0, 0);
  grid->addWidget(catalogsLabel_, 0, 1);
  grid->addWidget(carNames_, 1, 0);
  grid->addWidget(catalogs_, 1, 1);
  grid->setColumnStretch(1, 1);
  grid->addLayout(buttons, 2, 0, 1, 2);
  resize(800, 380);
  RetranslateUi();
}

void TDlgSelCatalog::RetranslateUi() {
  setWindowTitle(tr("Model Name Selection"));
  carNamesLabel_->setText(tr("Model Name Index"));
  catalogsLabel_->setText(tr("Catalog Index"));
  // The header order must match the column widths chosen in the constructor; the market is read
  // again on each retranslation.
  if (top_.Connections().HomeMarket())
    catalogRows_->SetHeaders({tr("Prod"), tr("MY"), tr("CarLine"), tr("Catalog #"), tr("CD #")});
  else
    catalogRows_->SetHeaders({tr("MY"), tr("Prod"), tr("CarLine"), tr("Catalog #"), tr("CD #")});
  okBtn_->setText(tr("OK"));
  closeBtn_->setText(tr("Close"));
}

// Everything derived from the previous list is reset first, so a failed look-up leaves empty grids
// and a disabled OK instead of stale rows.
void TDlgSelCatalog::LoadCarNames(const std::string& side) {
  side_ = side;
  names_.clear();
  rows_.clear();
  catalogRows_->Clear();
  okBtn_->setEnabled(false);
  try {
    names_ = top_.Catalogues().CarNames(side);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  carNameRows_->SetRows(names_, [](const std::string& name, int) { return TGridCell{.text = Q(name)}; });
}

void TDlgSelCatalog::ShowCatalogues(const std::string& carName) {
  rows_.clear();
  try {
    rows_ = top_.CataloguesOfCarName(carName, side_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  catalogRows_->SetRows(rows_, [](const TCatalogRow& r, int column) {
    // Column indices 0 to 4 follow the five columns set in the constructor, so the index stays
    // within this array.
    const std::string* texts[] = {&r.Col1, &r.Col2, &r.Vin, &r.CatalogNo, &r.CdId};
    return TGridCell{.text = Q(*texts[column])};
  });
  // Preselecting the first row lets Enter or OK confirm it at once; with no rows, OK is disabled
  // and Confirm would find nothing.
  if (!rows_.empty()) {
    catalogs_->SelectRow(0);
    catalogs_->setFocus();
    okBtn_->setEnabled(true);
  } else {
    okBtn_->setEnabled(false);
  }
}

void TDlgSelCatalog::showEvent(QShowEvent* e) {
  // Only a show requested by the program resets the state; a spontaneous one from the window
  // system keeps the user's choice. Signals are blocked while the name selection is cleared, so
  // SelectedRowChanged does not refill the catalogue grid.
  if (!e->spontaneous()) {
    result_ = TCatalogRow{};
    carNames_->blockSignals(true);
    carNames_->setCurrentIndex({});
    carNames_->clearSelection();
    carNames_->blockSignals(false);
    catalogRows_->Clear();
    rows_.clear();
    okBtn_->setEnabled(false);
    carNames_->setFocus();
  }
  Retranslating<QDialog>::showEvent(e);
}

void TDlgSelCatalog::Confirm() {
  const int row = catalogs_->SelectedRow();
  // A confirmation without a valid selected row is ignored: result_ keeps the empty row set at
  // showing and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  result_ = rows_[row];
  accept();
}

}  // namespace tarvo
