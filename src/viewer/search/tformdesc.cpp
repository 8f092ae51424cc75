/*
 * Builds the modal long-text dialog. It has a fixed-size, read-only plain text box that wraps at
 * its own width and always shows a vertical scroll bar, above a default "&Close" button that
 * accepts the dialog.
 */
#include "viewer/search/tformdesc.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFormDesc::TFormDesc(QWidget* parent) : Retranslating<QDialog>(parent) {
  setObjectName(QStringLiteral("FormDesc"));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setReadOnly(true);
  memo_->setFixedSize(577, 127);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  closeBtn_ = new QPushButton(this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn"));
  closeBtn_->setDefault(true);
  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_);
  layout->addLayout(buttons);
  // The dialog takes the size of its contents and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  RetranslateUi();
}

void TFormDesc::RetranslateUi() { closeBtn_->setText(tr("&Close")); }

void TFormDesc::ShowText(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  memo_->setPlainText(text);
  // Focus goes to the button so Enter closes the dialog at once; exec returns only after the
  // dialog is closed.
  closeBtn_->setFocus();
  exec();
}

}  // namespace tarvo
