#include "viewer/search/tformhitlist2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TFormHitList2::TFormHitList2(TDataTop& top, QWidget* parent) : Retranslating<QDialog>(parent), top_(top) {
  setObjectName(QStringLiteral("FormHitList2"));
  panel_ = new QWidget(this);
  panel_->setFixedHeight(36);
  labelHitKey_ = new QLabel(panel_);
  labelHitKey_->setObjectName(QStringLiteral("LabelHitKey"));
  labelHitKey_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelHitKey_->setGeometry(0, 8, 200, 21);  // right edge at 199

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("HitList"));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformRowHeights(true);
  list_->header()->setStretchLastSection(false);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  connect(okBtn_, &QPushButton::clicked, this, &TFormHitList2::Confirm);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { okBtn_->setEnabled(!list_->selectedItems().isEmpty()); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (okBtn_->isEnabled()) Confirm();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(820, 360);
  RetranslateUi();
}

void TFormHitList2::SetHitKey(const QString& text, int fieldWidth) {
  keyTextValue_ = text.trimmed();
  keyWidth_ = fieldWidth > 0 ? fieldWidth : 200;
}

void TFormHitList2::RetranslateUi() {
  okBtn_->setText(tr("&OK"));
  closeBtn_->setText(tr("&Close"));
  switch (kind_) {
    case HitKind::LicensePlate:
      setWindowTitle(tr("License Plate No Hit List"));
      labelHitKey_->setText(tr("Input License Plate No"));
      list_->setHeaderLabels({tr("License Plate #"), tr("VIN")});
      break;
    case HitKind::Customer:
      setWindowTitle(tr("Custom Name Hit List"));
      labelHitKey_->setText(tr("Input Custom Name"));
      list_->setHeaderLabels({tr("Customer"), tr("VIN"), tr("Postal Code"), tr("Address"), tr("Tel1")});
      break;
    default:
      break;
  }
}

void TFormHitList2::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) Fill();
  Retranslating<QDialog>::showEvent(e);
}

void TFormHitList2::Fill() {
  Clear();
  chosen_ = -1;
  kind_ = top_.SharedHitKind();
  keyText_ = new QLabel(keyTextValue_, panel_);
  keyText_->setObjectName(QStringLiteral("HitKeyText"));
  keyText_->setFrameShape(QFrame::Panel);
  keyText_->setFrameShadow(QFrame::Sunken);
  keyText_->setGeometry(208, 8, keyWidth_, 21);
  keyText_->show();
  RetranslateUi();
  std::vector<int> widths;
  if (kind_ == HitKind::LicensePlate) {
    widths = {300, 200};
    for (const TLicenseHitRec& h : top_.LicenseHits())
      new QTreeWidgetItem(list_, {Q(h.LicensePlate), Q(h.Vin)});
  } else if (kind_ == HitKind::Customer) {
    widths = {196, 170, 104, 200, 96};
    for (const TCustomerHitRec& h : top_.CustomerHits())
      new QTreeWidgetItem(list_, {Q(h.LastName + " " + h.FirstName), Q(h.Vin), Q(h.PostCode), Q(h.Address), Q(h.Tel1)});
  }
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) list_->setColumnWidth(i, widths[i]);
  okBtn_->setEnabled(false);
  list_->setFocus();
}

void TFormHitList2::Confirm() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) return;
  chosen_ = list_->indexOfTopLevelItem(item);
  vin_ = item->text(1).toStdString();
  if (kind_ == HitKind::LicensePlate) {
    plate_ = item->text(0).toStdString();
  } else if (kind_ == HitKind::Customer && chosen_ < static_cast<int>(top_.CustomerHits().size())) {
    customer_ = top_.CustomerHits()[chosen_];
  }
  accept();
}

// The items, columns and key text go; the shared hit list itself is emptied by the data module
// once it has taken the chosen record.
void TFormHitList2::Clear() {
  list_->clear();
  list_->setColumnCount(0);
  delete keyText_;
  keyText_ = nullptr;
}

void TFormHitList2::done(int r) {
  if (r != QDialog::Accepted) chosen_ = -1;
  Clear();
  Retranslating<QDialog>::done(r);
}

}  // namespace tarvo
