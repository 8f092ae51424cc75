#include "viewer/search/tformhitlist2.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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

  rows_ = new TGridModel(this);
  list_ = new TGridView(this);
  list_->setObjectName(QStringLiteral("HitList"));
  list_->SetGridModel(rows_);

  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  connect(okBtn_, &QPushButton::clicked, this, &TFormHitList2::Confirm);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &TGridView::SelectedRowChanged, this, [this](int row) { okBtn_->setEnabled(row >= 0); });
  // A double click, or Enter, acts as "&OK" when that is enabled.
  connect(list_, &TGridView::RowActivated, this, [this] {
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
      break;
    case HitKind::Customer:
      setWindowTitle(tr("Custom Name Hit List"));
      labelHitKey_->setText(tr("Input Custom Name"));
      break;
    default:
      break;
  }
  rows_->SetHeaders(Headers());
}

QStringList TFormHitList2::Headers() const {
  switch (kind_) {
    case HitKind::LicensePlate:
      return {tr("License Plate #"), tr("VIN")};
    case HitKind::Customer:
      return {tr("Customer"), tr("VIN"), tr("Postal Code"), tr("Address"), tr("Tel1")};
    default:
      return {};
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
  std::vector<int> widths;
  if (kind_ == HitKind::LicensePlate) widths = {300, 200};
  if (kind_ == HitKind::Customer) widths = {196, 170, 104, 200, 96};
  std::vector<TGridColumn> columns;
  for (int w : widths) columns.push_back({.width = w});
  rows_->SetColumns(std::move(columns));
  RetranslateUi();
  if (kind_ == HitKind::LicensePlate) {
    rows_->SetRows(top_.LicenseHits(), [](const TLicenseHitRec& h, int column) {
      return TGridCell{.text = Q(column == 0 ? h.LicensePlate : h.Vin)};
    });
  } else if (kind_ == HitKind::Customer) {
    rows_->SetRows(top_.CustomerHits(), [](const TCustomerHitRec& h, int column) {
      const std::string texts[] = {h.LastName + " " + h.FirstName, h.Vin, h.PostCode, h.Address, h.Tel1};
      return TGridCell{.text = Q(texts[column])};
    });
  }
  okBtn_->setEnabled(false);
  list_->setFocus();
}

void TFormHitList2::Confirm() {
  const int row = list_->SelectedRow();
  if (row < 0) return;
  const auto text = [&](int column) { return rows_->index(row, column).data().toString().toStdString(); };
  chosen_ = row;
  vin_ = text(1);
  if (kind_ == HitKind::LicensePlate) {
    plate_ = text(0);
  } else if (kind_ == HitKind::Customer && chosen_ < static_cast<int>(top_.CustomerHits().size())) {
    customer_ = top_.CustomerHits()[chosen_];
  }
  accept();
}

// The items, columns and key text go; the shared hit list itself is emptied by the data module
// once it has taken the chosen record.
void TFormHitList2::Clear() {
  rows_->Clear();
  rows_->SetColumns({});
  delete keyText_;
  keyText_ = nullptr;
}

void TFormHitList2::done(int r) {
  if (r != QDialog::Accepted) chosen_ = -1;
  Clear();
  Retranslating<QDialog>::done(r);
}

}  // namespace tarvo
