#include "viewer/linkage/tformtransferhistory.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

TFormTransferHistory::TFormTransferHistory(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormTransferHistory"));
  rows_ = new TGridModel(this);
  rows_->SetColumns(
      {{.width = 230}, {.width = 136, .align = Qt::AlignCenter, .headerAlign = Qt::AlignCenter}, {.width = 250}});
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("ListHistory"));
  list_->SetGridModel(rows_);

  transferBtn_ = new QPushButton(this);
  transferBtn_->setObjectName(QStringLiteral("SSBtn"));
  transferBtn_->setDefault(true);
  transferBtn_->setEnabled(false);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  closeBtn_->setAutoDefault(false);
  connect(transferBtn_, &QPushButton::clicked, this, &TFormTransferHistory::TransferSelected);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &TGridView::SelectedRowChanged, this, [this](int row) { transferBtn_->setEnabled(row >= 0); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(transferBtn_);
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(660, 260);
  RetranslateUi();
}

void TFormTransferHistory::RetranslateUi() {
  setWindowTitle(tr("Supersession History"));
  rows_->SetHeaders({tr("Part Number"), tr("S/S Cd"), tr("Supersession cause")});
  transferBtn_->setText(tr("S/S"));
  closeBtn_->setText(tr("&Close"));
}

void TFormTransferHistory::Fill(const std::vector<TSupersessionItem>& items) {
  items_ = items;
  chosen_.reset();
  rows_->SetRows(items_, [](const TSupersessionItem& item, int column) {
    if (column == 0) return TGridCell{.text = QString::fromStdString(item.Caption)};
    const std::size_t sub = static_cast<std::size_t>(column - 1);
    return TGridCell{.text = sub < item.SubItems.size() ? QString::fromStdString(item.SubItems[sub]) : QString()};
  });
  if (isVisible() && !items_.empty()) list_->SelectRow(0);
}

void TFormTransferHistory::showEvent(QShowEvent* event) {
  Retranslating<QDialog>::showEvent(event);
  if (!event->spontaneous() && !items_.empty()) list_->SelectRow(0);
  list_->setFocus();
}

void TFormTransferHistory::TransferSelected() {
  const int row = list_->SelectedRow();
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  chosen_ = items_[static_cast<std::size_t>(row)];
  if (transfer_) transfer_(*chosen_);
  accept();
}

void TFormTransferHistory::done(int result) {
  if (result != QDialog::Accepted) chosen_.reset();
  items_.clear();
  rows_->Clear();
  transferBtn_->setEnabled(false);
  Retranslating<QDialog>::done(result);
}

std::optional<TSupersessionItem> TFormTransferHistory::Run(QWidget* parent, const std::vector<TSupersessionItem>& items,
                                                           const Transfer& transfer) {
  TFormTransferHistory window(parent);
  window.Fill(items);
  window.SetTransfer(transfer);
  window.exec();
  return window.Chosen();
}

}  // namespace tarvo
