/*
 * Builds the dialog for choosing a window title: a list with OK and Cancel, where OK stays
 * disabled until a row is current and a double click accepts. Load fetches the titles from the
 * platform layer and hands them to ShowTitles, which refills the list and clears the selection.
 * Once the dialog is accepted, Chosen reads the text of the current row.
 */
#include "linkfmt/tformwindowlist.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "platform/qtext.h"
#include "platform/x11input.h"

namespace tarvo {

TFormWindowList::TFormWindowList(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName("TFormWindowList");
  list_ = new QListWidget(this);
  list_->setObjectName("WindowList");
  list_->setMinimumSize(360, 240);
  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName("OKBtn");
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName("CancelBtn");
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // QListWidget reports row -1 when there is no current item, so OK is enabled only while some
  // title is current.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { okBtn_->setEnabled(row >= 0); });
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  okBtn_->setEnabled(false);
  RetranslateUi();
}

void TFormWindowList::RetranslateUi() {
  setWindowTitle(tr("Window List"));
  okBtn_->setText(tr("OK"));
  cancelBtn_->setText(tr("Cancel"));
}

bool TFormWindowList::Load() {
  std::string error;
  const std::vector<std::string> titles = platform::ListWindowTitles(50, &error);
  // A non-empty error means the listing failed: the message is shown and the list keeps whatever
  // it held before.
  if (!error.empty()) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormWindowList",
                   QT_TRANSLATE_NOOP("TFormWindowList", "The windows cannot be listed: %s"), error);
    return false;
  }
  ShowTitles(titles);
  return true;
}

void TFormWindowList::ShowTitles(const std::vector<std::string>& titles) {
  list_->clear();
  for (const std::string& t : titles) list_->addItem(Q(t));
  // No row is preselected, so the user has to pick one; OK is disabled again explicitly because
  // setCurrentRow(-1) emits nothing when no row was current.
  list_->setCurrentRow(-1);
  okBtn_->setEnabled(false);
}

std::string TFormWindowList::Chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // Both the item and the row are tested, so an empty string comes back when nothing is chosen.
  return item && list_->currentRow() >= 0 ? item->text().toStdString() : std::string();
}

}  // namespace tarvo
