#include "dmsbridge/linkform.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include "common/localdata.h"
#include "common/messages.h"
#include "common/programstart.h"
#include "dmsbridge/linksink.h"
#include "dmsbridge/tdatadmslink.h"
#include "platform/qtext.h"

namespace tarvo {

TDMSLinkForm::TDMSLinkForm()
    : Retranslating<QWidget>(nullptr,
                             Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("TDMSLinkForm");
  remainingLabel_ = new QLabel(this);
  remainingLabel_->setObjectName("RemainingLabel");
  counter_ = new QLabel(QStringLiteral("%1 / %2").arg(0, 3).arg(0, 3), this);
  counter_->setObjectName("Counter");
  // "%3d / %3d" keeps its columns in a fixed-pitch font.
  counter_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  hint_ = new QLabel(this);
  hint_->setObjectName("Hint");
  hint_->setWordWrap(true);
  hint_->setMinimumWidth(320);
  hint_->hide();
  mainBtn_ = new QPushButton(this);
  mainBtn_->setObjectName("MainBtn");
  mainBtn_->setEnabled(false);
  exitBtn_ = new QPushButton(this);
  exitBtn_->setObjectName("ExitBtn");
  connect(mainBtn_, &QPushButton::clicked, this, &TDMSLinkForm::MainBtnClick);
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
  layout->addWidget(hint_);
  layout->addLayout(buttons);

  // The window creates the settings object and the language object; the language switch
  // rebuilds this window's texts.
  env_ = std::make_unique<TAppEnv>(AppProgram::DmsBridge);
  SetAppEnv(env_.get());
  // The local database is in use while the program runs (steps that need it alone see that).
  HoldLocalData(env_->LocalPath);
  ChooseLanguage(locale_, *env_);
  link_ = std::make_unique<TDataDMSLink>(*env_);
  RetranslateUi();
}

TDMSLinkForm::~TDMSLinkForm() {
  if (AppEnv() == env_.get()) SetAppEnv(nullptr);
}

void TDMSLinkForm::RetranslateUi() {
  remainingLabel_->setText(tr("Remaining # of records :"));
  exitBtn_->setText(tr("Exit"));
  hint_->setText(
      tr("The text of each batch is on the clipboard: paste it into the DMS before you press "
         "Exit (the clipboard empties when this program ends)."));
  ShowState();
}

void TDMSLinkForm::ShowState() {
  if (!link_ || !link_->IsOpen()) {
    setWindowTitle(QStringLiteral("dmsbridge"));
    mainBtn_->setText(Q(TranslatedText("TDataDMSLink", QT_TRANSLATE_NOOP("TDataDMSLink", "Batch Copy"))));
    return;
  }
  const TLinkPlanner& p = link_->Planner();
  setWindowTitle(Q(p.Definition().Name));
  counter_->setText(Q(p.CounterText()));
  mainBtn_->setText(Q(TranslatedText("TDataDMSLink", p.ButtonCaption())));
  mainBtn_->setEnabled(!sending_ && p.ButtonEnabled());
  exitBtn_->setEnabled(!sending_);
  const bool hint = p.Definition().Type == TLinkType::Clipboard;
  if (hint != !hint_->isHidden()) {
    hint_->setVisible(hint);
    adjustSize();
  }
}

bool TDMSLinkForm::Open(const std::vector<std::string>& arguments) {
  if (!link_->Open(arguments)) {
    ShowMessage(MsgKind::Error, {}, link_->LastError());
    return false;
  }
  ShowState();
  return true;
}

QString TDMSLinkForm::TakeOver(const QString& arguments) {
  if (sending_) return QStringLiteral("BUSY");
  std::vector<std::string> args;
  for (const QString& a : arguments.split(QChar('\t'))) args.push_back(a.toStdString());
  // The window comes to the front in either case: the clerk sees which list it holds.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  TDataDMSLink fresh(*env_);
  if (!fresh.Open(args)) {
    // The answer goes first; the message must not hold the later start waiting.
    const std::string message = fresh.LastError();
    QTimer::singleShot(0, this, [message] { ShowMessage(MsgKind::Error, {}, message); });
    return QStringLiteral("ERR");
  }
  link_->Open(fresh.FormatNo());
  ShowState();
  return QStringLiteral("OK");
}

void TDMSLinkForm::closeEvent(QCloseEvent* event) {
  // A batch being sent is finished first.
  if (sending_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TDMSLinkForm::ShowError(const char* source, const std::string& arg) {
  ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TDMSLinkForm", source, arg);
}

void TDMSLinkForm::Wait(int seconds) {
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
}

void TDMSLinkForm::MainBtnClick() {
  if (sending_ || !link_->IsOpen() || !link_->Planner().ButtonEnabled()) return;
  sending_ = true;
  ShowState();
  switch (link_->Planner().Definition().Type) {
    case TLinkType::Keyboard:
      SendKeyboard();
      break;
    case TLinkType::Clipboard:
      SendClipboard();
      break;
    case TLinkType::ProgramStart:
      KickProgram();
      break;
  }
  sending_ = false;
  ShowState();
}

void TDMSLinkForm::SendKeyboard() {
  TLinkPlanner& p = link_->Planner();
  const std::optional<TLinkPress> press = p.Next();
  if (!press) return;
  std::string detail;
  std::unique_ptr<TKeySink> sink = MakeKeySink(&detail);
  TSendResult r = TSendResult::NoDesktop;
  if (sink)
    r = SendKeys(
        p.Definition(), *press, *sink, [this](int s) { Wait(s); }, getpid(), &detail);
  switch (r) {
    case TSendResult::Sent:
      p.Done(*press);
      break;
    case TSendResult::NoDesktop:
      ShowError(QT_TRANSLATE_NOOP("TDMSLinkForm",
                                  "The keystrokes cannot be typed: there is no X11 display (%s). Nothing was sent."),
                detail);
      break;
    case TSendResult::NoWindow:
      if (p.Definition().Window.empty())
        ShowError(QT_TRANSLATE_NOOP("TDMSLinkForm",
                                    "The linkage names no window to type into (\"Window Name\" in the format "
                                    "editor). Nothing was sent."));
      else
        ShowError(QT_TRANSLATE_NOOP("TDMSLinkForm", "%s Window does not exist"), p.Definition().Window);
      break;
    case TSendResult::Failed:
      ShowError(QT_TRANSLATE_NOOP("TDMSLinkForm",
                                  "The keystrokes could not be typed (%s). The batch is not counted "
                                  "as sent."),
                detail);
      break;
  }
}

void TDMSLinkForm::SendClipboard() {
  TLinkPlanner& p = link_->Planner();
  const std::optional<TLinkPress> press = p.Next();
  if (!press) return;
  QGuiApplication::clipboard()->setText(Q(press->Clipboard));
  p.Done(*press);
}

void TDMSLinkForm::KickProgram() {
  TLinkPlanner& p = link_->Planner();
  const std::optional<TLinkPress> press = p.Next();
  if (!press) return;
  std::string error;
  // A program that does not start leaves its record to be sent again.
  if (!StartLinkProgram(p.Definition().Program, press->Arguments, &error)) {
    ShowError(QT_TRANSLATE_NOOP("TDMSLinkForm", "Startup error"));
    return;
  }
  p.Done(*press);
}

}  // namespace tarvo
