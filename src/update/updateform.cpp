#include "update/updateform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

#include "common/localdata.h"
#include "common/messages.h"
#include "common/programstart.h"
#include "platform/qtext.h"
#include "update/tdataupdate.h"
#include "update/updatemessages.h"

namespace tarvo {

TFormSetup::TFormSetup(QStringList arguments)
    : Retranslating<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), arguments_(std::move(arguments)) {
  wMsg_ = new QLabel(this);
  wMsg_->setObjectName(QStringLiteral("wMsg"));
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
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
  // The job is decided when the window is first shown.
  std::vector<std::string> args;
  for (const QString& a : arguments_) args.push_back(a.toStdString());
  const UpdateMode mode = DecideUpdateMode(args);
  if (mode == UpdateMode::NoArguments) {
    status_ = Status::IncorrectParameterNumber;
    RetranslateUi();
    return;
  }
  closeBtn_->hide();
  restartMode_ = mode == UpdateMode::Restart;
  running_ = true;
  QTimer::singleShot(1, this, &TFormSetup::RunJob);
}

void TFormSetup::RunJob() {
  std::vector<std::string> args;
  for (const QString& a : arguments_) args.push_back(a.toStdString());
  TDataUpdate update(*env_, {.status = [this](const std::string& s) { SetStatus(s); }});
  if (!restartMode_) {
    const TUpdateResult r = update.RunCd(args[0], IsFirstInstall(args));
    running_ = false;
    // Success closes the window (exit code 0); a failure ends at once with exit code 1.
    QCoreApplication::exit(r.ok ? 0 : 1);
    return;
  }
  // The caller is started when the window closes.
  const TRestartResult r = update.RunRestart(args[0], false);
  running_ = false;
  if (r.ok) {
    close();
    return;
  }
  closeBtn_->show();
}

void TFormSetup::closeEvent(QCloseEvent* event) {
  // The job ends before the window does.
  if (running_) {
    event->ignore();
    return;
  }
  if (restartMode_) {
    TDataUpdate update(*env_);
    update.StartCaller(arguments_.value(0).toStdString());
    restartMode_ = false;
  }
  Retranslating<QWidget>::closeEvent(event);
  // A tool window's close does not end the program by itself.
  if (event->isAccepted()) QCoreApplication::quit();
}

void TFormSetup::SetStatus(const std::string& text) {
  status_ = Status::Job;
  wMsg_->setText(Q(text));
}

void TFormSetup::RetranslateUi() {
  setWindowTitle(tr("TARVO EPC Update"));
  closeBtn_->setText(tr("Close"));
  switch (status_) {
    case Status::None:
      wMsg_->clear();
      break;
    case Status::IncorrectParameterNumber:
      wMsg_->setText(Q(TranslatedText(updatemsg::kContext, updatemsg::kIncorrectParameterNumber)));
      break;
    case Status::Job:
      break;  // the job's own line, already in the interface language
  }
}

}  // namespace tarvo
