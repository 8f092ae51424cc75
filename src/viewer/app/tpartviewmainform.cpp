#include "viewer/app/tpartviewmainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarvo {

bool CtrlTabFilter::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) return true;
  }
  return QObject::eventFilter(watched, e);
}

TPartviewMainForm::TPartviewMainForm(QWidget* parent) : Retranslating<QMainWindow>(parent) {
  setObjectName(QStringLiteral("TPartviewMainForm"));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("Workspace"));
  mdi_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdi_);
  setMinimumSize(800, 560);
  // The frame is closed from the top screen's Exit button, not from the window manager's close button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint);
  qApp->installEventFilter(new CtrlTabFilter(this));
  // The screens are frameless: the frame's title names the active one, as a multiple-document
  // window does with a maximised child.
  connect(mdi_, &QMdiArea::subWindowActivated, this, &TPartviewMainForm::UpdateTitle);
  RetranslateUi();
}

TPartviewMainForm::~TPartviewMainForm() {
  // The children go after this destructor: their last signals must not reach the title.
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->widget()) QObject::disconnect(sub->widget(), nullptr, this, nullptr);
  QObject::disconnect(mdi_, nullptr, this, nullptr);
}

void TPartviewMainForm::RetranslateUi() { UpdateTitle(); }

void TPartviewMainForm::UpdateTitle() {
  // The current child rather than the active one: while the frame itself is inactive no child is
  // active, but the title still names the screen in front.
  const QMdiSubWindow* sub = mdi_->currentSubWindow();
  const QString screen = sub && sub->widget() ? sub->widget()->windowTitle().trimmed() : QString();
  setWindowTitle(screen.isEmpty() ? tr(kCaption) : tr(kCaption) + QStringLiteral(" - [") + screen + u']');
}

QMdiSubWindow* TPartviewMainForm::AddScreen(QWidget* screen) {
  QMdiSubWindow* sub = mdi_->addSubWindow(screen);
  sub->setWindowFlag(Qt::FramelessWindowHint, true);
  connect(screen, &QWidget::windowTitleChanged, this, [this, sub] {
    if (mdi_->currentSubWindow() == sub) UpdateTitle();
  });
  return sub;
}

void TPartviewMainForm::closeEvent(QCloseEvent* e) {
  // While the viewer waits for a program it handed the parts list to, the window is disabled and
  // stays open: the wait returns to it.
  if (!isEnabled()) {
    e->ignore();
    return;
  }
  QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if ((*it)->widget() == topScreen_) continue;
    if (!(*it)->close()) {
      e->ignore();
      return;
    }
  }
  for (QMdiSubWindow* sub : subs) {
    if (sub->widget() == topScreen_ && !sub->close()) {
      e->ignore();
      return;
    }
  }
  e->accept();
}

}  // namespace tarvo
