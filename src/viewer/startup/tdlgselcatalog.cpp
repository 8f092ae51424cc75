#include "viewer/startup/tdlgselcatalog.h"

#include "platform/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include <exception>

namespace tarvo {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TDlgSelCatalog::TDlgSelCatalog(TDataTop& top, QWidget* parent) : Retranslating<QDialog>(parent), top_(top) {
  setObjectName(QStringLiteral("DlgSelCatalog"));
  carNamesLabel_ = new QLabel(this);
  catalogsLabel_ = new QLabel(this);
  carNames_ = new QListWidget(this);
  carNames_->setObjectName(QStringLiteral("ListCarName"));
  carNames_->setMinimumWidth(220);
  carNamesLabel_->setBuddy(carNames_);

  catalogs_ = new QTreeWidget(this);
  catalogs_->setObjectName(QStringLiteral("ListCatalog"));
  catalogs_->setRootIsDecorated(false);
  catalogs_->setSelectionBehavior(QAbstractItemView::SelectRows);
  catalogs_->setSelectionMode(QAbstractItemView::SingleSelection);
  catalogs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  catalogs_->setColumnCount(5);
  const int widths[] = {top_.HomeMarket() ? 110 : 54, top_.HomeMarket() ? 54 : 110, 130, 113, 102};
  for (int i = 0; i < 5; ++i) catalogs_->setColumnWidth(i, widths[i]);
  catalogs_->setMinimumWidth(110 + 54 + 130 + 113 + 102 + 24);
  catalogsLabel_->setBuddy(catalogs_);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  okBtn_->setEnabled(false);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  connect(okBtn_, &QPushButton::clicked, this, &TDlgSelCatalog::Confirm);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // A name is chosen by selecting it (click or arrow keys); the focus alone chooses nothing.
  connect(carNames_, &QListWidget::itemSelectionChanged, this, [this] {
    const auto items = carNames_->selectedItems();
    if (!items.isEmpty()) ShowCatalogues(items.front()->text().toStdString());
  });
  connect(catalogs_, &QTreeWidget::itemDoubleClicked, this, &TDlgSelCatalog::Confirm);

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
  if (top_.HomeMarket())
    catalogs_->setHeaderLabels({tr("Prod"), tr("MY"), tr("CarLine"), tr("Catalog #"), tr("CD #")});
  else
    catalogs_->setHeaderLabels({tr("MY"), tr("Prod"), tr("CarLine"), tr("Catalog #"), tr("CD #")});
  okBtn_->setText(tr("OK"));
  closeBtn_->setText(tr("Close"));
}

void TDlgSelCatalog::LoadCarNames(const std::string& side) {
  side_ = side;
  carNames_->clear();
  catalogs_->clear();
  rows_.clear();
  okBtn_->setEnabled(false);
  try {
    for (const std::string& name : top_.LoadCarNames(side)) carNames_->addItem(Q(name));
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
}

void TDlgSelCatalog::ShowCatalogues(const std::string& carName) {
  catalogs_->clear();
  rows_.clear();
  try {
    rows_ = top_.CataloguesOfCarName(carName, side_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  for (const TCatalogRow& r : rows_)
    new QTreeWidgetItem(catalogs_, {Q(r.Col1), Q(r.Col2), Q(r.Vin), Q(r.CatalogNo), Q(r.CdId)});
  if (!rows_.empty()) {
    QTreeWidgetItem* first = catalogs_->topLevelItem(0);
    catalogs_->setCurrentItem(first);
    first->setSelected(true);
    catalogs_->setFocus();
    okBtn_->setEnabled(true);
  } else {
    okBtn_->setEnabled(false);
  }
}

void TDlgSelCatalog::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    result_ = TCatalogRow{};
    carNames_->blockSignals(true);
    carNames_->setCurrentItem(nullptr);
    carNames_->clearSelection();
    carNames_->blockSignals(false);
    catalogs_->clear();
    rows_.clear();
    okBtn_->setEnabled(false);
    carNames_->setFocus();
  }
  Retranslating<QDialog>::showEvent(e);
}

void TDlgSelCatalog::Confirm() {
  const auto items = catalogs_->selectedItems();
  if (items.isEmpty()) return;
  const int row = catalogs_->indexOfTopLevelItem(items.front());
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  result_ = rows_[row];
  accept();
}

}  // namespace tarvo
