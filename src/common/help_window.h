// The program's help window: one window, reused by every help request.
#pragma once

#include <QString>
#include <QWidget>

#include "common/retranslate.h"

class QTextBrowser;

namespace tarvo {

class THelpWindow : public Retranslating<QWidget> {
  Q_OBJECT

public:
  explicit THelpWindow(QWidget* owner);

  // Shows the page of the help set, or a message inside the window when it cannot be opened.
  void ShowPage(const QString& helpSet, const QString& page);
  // The message currently shown instead of a page (empty when a page is shown).
  QString Message() const { return message_; }

protected:
  void RetranslateUi() override;

private:
  enum class State { Page, NoHelpSet, NoPage };
  void Render();

  QTextBrowser* browser_;
  State state_ = State::Page;
  QString helpSet_;
  QString page_;
  QString message_;
};

}  // namespace tarvo
