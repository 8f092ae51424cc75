#include "update/updateform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "common/localdata.h"
#include "common/programstart.h"

namespace tarvo {

TFormSetup::TFormSetup(QStringList arguments)
    : Retranslating<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), arguments_(std::move(arguments)) {
  wMsg_ = new QLabel(this);
  closeBtn_ = new QPushButton(this);
  connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(wMsg_, 1);
  layout->addWidget(closeBtn_);
  setFixedSize(392, 43);
  RetranslateUi();

  // Settings with every key, then the interface language of the user's locale.
  env_ = std::make_unique<TAppEnv>(AppProgram::Update);
  SetAppEnv(env_.get());
  // The local database is in use while the program runs (steps that need it alone see that).
  HoldLocalData(env_->LocalPath);
  ChooseUpdaterLanguage();
}

TFormSetup::~TFormSetup() {
  if (AppEnv() == env_.get()) SetAppEnv(nullptr);
}

void TFormSetup::showEvent(QShowEvent* event) {
  Retranslating<QWidget>::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The mode is decided when the window is first shown.
  if (arguments_.isEmpty()) {
    status_ = Status::IncorrectParameterNumber;
    RetranslateUi();
  }
}

void TFormSetup::RetranslateUi() {
  setWindowTitle(tr("TARVO EPC Update"));
  closeBtn_->setText(tr("Close"));
  switch (status_) {
    case Status::None:
      wMsg_->clear();
      break;
    case Status::IncorrectParameterNumber:
      wMsg_->setText(tr("Incorrect parameter number"));
      break;
  }
}

}  // namespace tarvo
