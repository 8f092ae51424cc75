#include "maint/menuform.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "common/appenv.h"
#include "common/help.h"

namespace tarvo {

TFormMenu::TFormMenu() {
  helpBtn_ = new QPushButton(this);
  closeBtn_ = new QPushButton(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(helpBtn_);
  layout->addSpacing(20);
  layout->addWidget(closeBtn_);
  connect(helpBtn_, &QPushButton::clicked, this,
          [] { ShowHelpTopic("VantraM", AppEnv() ? AppEnv()->Language1 : std::string(), "data\\00000009.htm"); });
  connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
  setMinimumWidth(240);
  RetranslateUi();
}

void TFormMenu::RetranslateUi() {
  setWindowTitle(tr("Data maintenance"));
  helpBtn_->setText(tr("Help"));
  closeBtn_->setText(tr("Close"));
}

}  // namespace tarvo
