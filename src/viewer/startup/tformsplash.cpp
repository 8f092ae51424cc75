/*
 * A frameless, always-on-top splash window that shows either a logo picture or a short text panel,
 * sizes itself to what it shows and centres on a given widget or on the primary screen. The
 * constructor registers the window in the global FormSplash pointer, and the destructor clears
 * that pointer only if it still points here. Each Show call hides the other label, fixes the
 * window size, then forces a show, a repaint and an event pass, so the window appears even while
 * the caller blocks the event loop.
 */
#include "viewer/startup/tformsplash.h"

#include "platform/prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvo {

TFormSplash* FormSplash = nullptr;

TFormSplash::TFormSplash(QWidget* centreOn)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), centreOn_(centreOn) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  picture_ = new QLabel(this);
  message_ = new QLabel(this);
  message_->setAlignment(Qt::AlignCenter);
  message_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  message_->setAutoFillBackground(true);
  QPalette pal = message_->palette();
  // The message panel takes the tooltip colours so that it stands out from the picture area.
  pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
  message_->setPalette(pal);
  layout->addWidget(picture_);
  layout->addWidget(message_);
  // Both labels stay hidden until a Show call picks one.
  picture_->hide();
  message_->hide();
  FormSplash = this;
}

TFormSplash::~TFormSplash() {
  // A newer splash may have replaced the pointer, and destroying an older window must not
  // unregister it.
  if (FormSplash == this) FormSplash = nullptr;
}

QString TFormSplash::LogoPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Logo.jpg"); }

void TFormSplash::ShowLogo() {
  message_->hide();
  QImageReader reader(LogoPath());
  const QImage image = reader.read();
  // If the read fails, the path and the reader's error go to the prompter, and the window is
  // neither resized nor shown.
  if (image.isNull()) {
    ShowMessage(MsgKind::Error, std::string(), (LogoPath() + ": " + reader.errorString()).toStdString());
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(image));
  picture_->show();
  // The window takes the picture's size, so a 400 x 300 image gives a 400 x 300 window.
  setFixedSize(image.size());
  CentreAndPaint();
}

void TFormSplash::ShowProgressMessage(const QString& text) {
  picture_->hide();
  message_->setText(text);
  message_->show();
  setFixedSize(300, 50);
  CentreAndPaint();
}

void TFormSplash::CentreAndPaint() {
  QRect area;
  // The frame of a visible centreOn_ wins, then the primary screen's available area. When neither
  // exists the area stays invalid and the window is not moved.
  if (centreOn_ && centreOn_->isVisible())
    area = centreOn_->frameGeometry();
  else if (QScreen* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  // The area's centre minus half the window. For a centre of (960, 540) and a 300 x 50 panel the
  // top-left is (810, 515).
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  repaint();
  // User input is excluded, so painting and layout happen without clicks or keys reaching other
  // windows during the wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tarvo
