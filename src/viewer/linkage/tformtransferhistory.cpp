/*
 * Shows a supersession dialog with two layouts over one grid model: a plain list of
 * TSupersessionItem rows filled by Fill, and tickable TLinkageChoice rows filled by FillChoices
 * through ChoiceRows. Each fill switches the columns with SetLayout when the layout changes. S/S
 * runs TransferSelected, which calls the callback installed for the current layout and then
 * accepts. done empties the lists on every close, and Run and RunChoices wrap fill, callback and a
 * modal exec.
 */
#include "viewer/linkage/tformtransferhistory.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridsource.h"
#include "common/grid/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

// The choices of the linkage layout; the clerk's ticks go straight into them.
class TFormTransferHistory::ChoiceRows : public TGridSource {
public:
  // Holds a reference to the dialog's choices_, so ticks set in the grid change the vector that is
  // later passed to the callback.
  explicit ChoiceRows(std::vector<TLinkageChoice>& choices) : choices_(choices) {}
  int RowCount() const override { return static_cast<int>(choices_.size()); }
  TGridCell Cell(int row, int column) const override {
    const TLinkageChoice& c = choices_.at(static_cast<std::size_t>(row));
    switch (column) {
      case 0:
        return {.text = QString::fromStdString(c.OldCaption), .tick = c.Checked};
      case 1:
        return {.text = QString::fromStdString(c.SeqNo)};
      case 2:
        return {.text = QString::fromStdString(c.NewCaption)};
      default:
        // Column 3, and any column beyond it, shows the cause.
        return {.text = QString::fromStdString(c.Cause)};
    }
  }
  bool SetTicked(int row, bool ticked) override {
    choices_.at(static_cast<std::size_t>(row)).Checked = ticked;
    return true;
  }

private:
  std::vector<TLinkageChoice>& choices_;
};

TFormTransferHistory::TFormTransferHistory(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormTransferHistory"));
  choiceRows_ = std::make_unique<ChoiceRows>(choices_);
  rows_ = new TGridModel(this);
  // rows_ must already exist here, since SetLayout sets its columns and headers.
  SetLayout(false);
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
  // S/S is enabled only while a row is selected; a negative row means no selection.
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

// choiceRows_ is destroyed before the child model, so the model is detached first.
TFormTransferHistory::~TFormTransferHistory() { rows_->SetSource(nullptr); }

void TFormTransferHistory::SetLayout(bool linkage) {
  linkage_ = linkage;
  const TGridColumn centred{.width = 60, .align = Qt::AlignCenter, .headerAlign = Qt::AlignCenter};
  // The linkage layout has four columns and the plain layout three.
  if (linkage)
    rows_->SetColumns({{.width = 230}, centred, {.width = 230}, {.width = 250}});
  else
    rows_->SetColumns(
        {{.width = 230}, {.width = 136, .align = Qt::AlignCenter, .headerAlign = Qt::AlignCenter}, {.width = 250}});
  RetranslateHeaders();
}

void TFormTransferHistory::RetranslateHeaders() {
  if (linkage_)
    rows_->SetHeaders({tr("Old Part Number"), tr("SeqNo"), tr("New Part Number"), tr("Supersession cause")});
  else
    rows_->SetHeaders({tr("Part Number"), tr("S/S Cd"), tr("Supersession cause")});
}

void TFormTransferHistory::RetranslateUi() {
  setWindowTitle(tr("Supersession History"));
  RetranslateHeaders();
  transferBtn_->setText(tr("S/S"));
  closeBtn_->setText(tr("&Close"));
}

void TFormTransferHistory::Fill(const std::vector<TSupersessionItem>& items) {
  if (linkage_) {
    // The linkage rows are cleared before the three-column layout comes back.
    rows_->Clear();
    SetLayout(false);
  }
  items_ = items;
  chosen_.reset();
  rows_->SetRows(items_, [](const TSupersessionItem& item, int column) {
    if (column == 0) return TGridCell{.text = QString::fromStdString(item.Caption)};
    const std::size_t sub = static_cast<std::size_t>(column - 1);
    // Column n shows SubItems[n-1], so an item with one sub-item shows it in column 1 and leaves
    // column 2 empty.
    return TGridCell{.text = sub < item.SubItems.size() ? QString::fromStdString(item.SubItems[sub]) : QString()};
  });
  // No row is selected before the dialog is shown; showEvent selects the first row at that point.
  if (isVisible() && !items_.empty()) list_->SelectRow(0);
}

void TFormTransferHistory::FillChoices(const std::vector<TLinkageChoice>& choices) {
  if (!linkage_) SetLayout(true);
  choices_ = choices;
  rows_->SetSource(choiceRows_.get());
  if (isVisible() && !choices_.empty()) list_->SelectRow(0);
}

void TFormTransferHistory::showEvent(QShowEvent* event) {
  Retranslating<QDialog>::showEvent(event);
  // Only a show requested by the program resets the selection to the first row; a spontaneous show
  // from the window system does not.
  if (!event->spontaneous() && (linkage_ ? !choices_.empty() : !items_.empty())) list_->SelectRow(0);
  list_->setFocus();
}

void TFormTransferHistory::TransferSelected() {
  if (linkage_) {
    if (choices_.empty()) return;
    if (std::none_of(choices_.begin(), choices_.end(), [](const TLinkageChoice& c) { return c.Checked; }))
      for (TLinkageChoice& c : choices_) c.Checked = true;
    // The callback runs while the dialog is still open, and accept follows whether or not the
    // callback reported an error.
    if (choicesTransfer_) choicesTransfer_(choices_);
    accept();
    return;
  }
  const int row = list_->SelectedRow();
  // A selection outside the items does nothing and keeps the dialog open.
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  chosen_ = items_[static_cast<std::size_t>(row)];
  if (transfer_) transfer_(*chosen_);
  accept();
}

void TFormTransferHistory::done(int result) {
  // Only an accepted close keeps chosen_, which Run returns after exec.
  if (result != QDialog::Accepted) chosen_.reset();
  items_.clear();
  rows_->Clear();
  choices_.clear();
  transferBtn_->setEnabled(false);
  Retranslating<QDialog>::done(result);
}

bool TFormTransferHistory::RunChoices(QWidget* parent, const std::vector<TLinkageChoice>& choices,
                                      const ChoicesTransfer& transfer) {
  TFormTransferHistory window(parent);
  window.FillChoices(choices);
  window.SetChoicesTransfer(transfer);
  // The dialog exists only for this call, and the callback is copied into it.
  return window.exec() == QDialog::Accepted;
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
