#include "dmsbridge/linkform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/localdata.h"
#include "common/programstart.h"

namespace tarvo {

TDMSLinkForm::TDMSLinkForm()
    : Retranslating<QWidget>(nullptr,
                             Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  remainingLabel_ = new QLabel(this);
  counter_ = new QLabel(QStringLiteral("%1 / %2").arg(0, 3).arg(0, 3), this);
  mainBtn_ = new QPushButton(this);
  mainBtn_->setEnabled(false);
  exitBtn_ = new QPushButton(this);
  connect(exitBtn_, &QPushButton::clicked, this, &QWidget::close);

  auto* top = new QHBoxLayout;
  top->addWidget(remainingLabel_);
  top->addWidget(counter_);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(mainBtn_);
  buttons->addWidget(exitBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  RetranslateUi();

  // The window creates the settings object and the language object; the language switch
  // rebuilds this window's texts.
  env_ = std::make_unique<TAppEnv>(AppProgram::DmsBridge);
  SetAppEnv(env_.get());
  // The local database is in use while the program runs (steps that need it alone see that).
  HoldLocalData(env_->LocalPath);
  ChooseLanguage(locale_, *env_);
}

TDMSLinkForm::~TDMSLinkForm() {
  if (AppEnv() == env_.get()) SetAppEnv(nullptr);
}

void TDMSLinkForm::RetranslateUi() {
  setWindowTitle(QStringLiteral("dmsbridge"));
  remainingLabel_->setText(tr("Remaining # of records :"));
  mainBtn_->setText(tr("Batch Copy"));
  exitBtn_->setText(tr("Exit"));
}

}  // namespace tarvo
