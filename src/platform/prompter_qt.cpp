/*
 * Messages are shown as modal Qt message boxes. QtPrompter maps the kind to an icon and each
 * button of the set to a Qt standard button, shows the box over the active window and maps the
 * pressed button back. If no QApplication exists at call time, it writes to standard error
 * instead. InstallQtPrompter gives a new one to InstallPrompter, where ShowMessage wraps it with
 * the log and the scripted answers.
 */
#include "platform/prompter_qt.h"
#include "platform/prompter_automation.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace tarvo::platform {
namespace {

QMessageBox::StandardButton ToQt(MsgResult r) {
  switch (r) {
    case MsgResult::Ok:
      return QMessageBox::Ok;
    case MsgResult::Cancel:
      return QMessageBox::Cancel;
    case MsgResult::Yes:
      return QMessageBox::Yes;
    case MsgResult::No:
      return QMessageBox::No;
    case MsgResult::Abort:
      return QMessageBox::Abort;
    case MsgResult::Retry:
      return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info:
      return QMessageBox::Information;
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::Information;
}

// Message texts use CR, CR LF or LF as line breaks; the box wants LF.
QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // CR LF must be replaced first, or it would become two line breaks: "a\r\nb" gives "a\nb".
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

class QtPrompter : public Prompter {
public:
  MsgResult Show(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override {
    std::vector<MsgResult> list = ButtonsOf(buttons);
    if (!HaveWidgetApplication()) return StderrPrompter().Show(kind, caption, text, buttons);
    QMessageBox box(IconOf(kind), QString::fromStdString(caption.empty() ? DefaultCaption() : caption),
                    DisplayText(text), QMessageBox::NoButton, QApplication::activeWindow());
    // Plain text makes markup-like message text appear literally.
    box.setTextFormat(Qt::PlainText);
    for (MsgResult r : list) box.addButton(ToQt(r));
    box.setDefaultButton(ToQt(list.front()));
    // Escape maps to Cancel if present, else No, else OK; for AbortRetry none of these matches, so
    // no escape button is set.
    for (MsgResult esc : {MsgResult::Cancel, MsgResult::No, MsgResult::Ok}) {
      if (std::find(list.begin(), list.end(), esc) != list.end()) {
        box.setEscapeButton(ToQt(esc));
        break;
      }
    }
    int pressed = box.exec();
    // A result matching none of the set's buttons returns the default button.
    for (MsgResult r : list)
      if (pressed == ToQt(r)) return r;
    return list.front();
  }
};

}  // namespace

bool HaveWidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::unique_ptr<Prompter> MakeQtPrompter() { return std::make_unique<QtPrompter>(); }

}  // namespace tarvo::platform

namespace tarvo {

void InstallQtPrompter() { InstallPrompter(platform::MakeQtPrompter()); }

}  // namespace tarvo
