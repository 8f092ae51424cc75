#include "linkfmt/edittypeform.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/appenv.h"
#include "common/help.h"

namespace tarvo {

TFormEditType::TFormEditType() {
  exitBtn_ = new QPushButton(this);
  helpBtn_ = new QPushButton(this);
  auto* layout = new QHBoxLayout(this);
  layout->addStretch();
  layout->addWidget(exitBtn_);
  layout->addWidget(helpBtn_);
  connect(exitBtn_, &QPushButton::clicked, this, &QWidget::close);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000010.htm"); });
  resize(480, 320);
  RetranslateUi();
}

void TFormEditType::RetranslateUi() {
  setWindowTitle(tr("DMS Setup"));
  exitBtn_->setText(tr("Exit"));
  helpBtn_->setText(tr("Help"));
}

}  // namespace tarvo
