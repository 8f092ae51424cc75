#include "setup/setupform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFormSetup::TFormSetup() {
  intro_ = new QLabel(this);
  intro_->setWordWrap(true);
  okBtn_ = new QPushButton(this);
  okBtn_->setEnabled(false);
  cancelBtn_ = new QPushButton(this);
  connect(cancelBtn_, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro_);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(480, 320);
  RetranslateUi();
}

void TFormSetup::RetranslateUi() {
  setWindowTitle(tr("Vantra Setup"));
  intro_->setText(tr("Folders, country, languages and taxes of this installation."));
  okBtn_->setText(tr("OK"));
  cancelBtn_->setText(tr("Cancel"));
}

}  // namespace tarvo
