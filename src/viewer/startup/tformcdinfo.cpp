/*
 * Shows a read-only table with one row per CdInfoRow, holding its Id and Date. The table is filled
 * once at construction, so later changes to the vector do not appear. Close accepts the dialog,
 * and RetranslateUi sets the title, the headers and the button text in the interface language.
 */
#include "viewer/startup/tformcdinfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

TFormCDinfo::TFormCDinfo(const std::vector<CdInfoRow>& rows, QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormCDinfo"));
  grid_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    grid_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(rows[i].Id)));
    grid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(rows[i].Date)));
  }
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  closeBtn_->setDefault(true);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(320, 300);
  RetranslateUi();
}

void TFormCDinfo::RetranslateUi() {
  setWindowTitle(tr("CD information"));
  // The headers are translated text, so they are set here rather than in the constructor and are
  // replaced on each retranslation.
  grid_->setHorizontalHeaderLabels({tr("CD Number"), tr("CD Version")});
  closeBtn_->setText(tr("Close"));
}

}  // namespace tarvo
