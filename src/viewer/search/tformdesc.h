// The window that shows a long text in full (the note of a part line, say): a read-only text
// box with a vertical scroll bar and "&Close". Created on first use and kept by its owner.
#pragma once

#include "common/retranslate.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo {

class TFormDesc : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormDesc(QWidget* parent = nullptr);

  // Sets the window caption and the text, and shows the window modally until it is closed.
  void ShowText(const QString& caption, const QString& text);

  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* CloseButton() const { return closeBtn_; }

protected:
  void RetranslateUi() override;

private:
  QPlainTextEdit* memo_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
