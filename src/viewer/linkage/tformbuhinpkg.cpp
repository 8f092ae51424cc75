/*
 * A modal dialog that asks for one short package comment and accepts it only when it fits the byte
 * limit of the code page given at construction. OK runs accept, which checks the text with
 * PackageCommentFits and either closes the dialog as accepted or reports the limit and stays open,
 * while Cancel rejects. Comment reads the line edit directly, so callers read it after exec
 * returns.
 */
#include "viewer/linkage/tformbuhinpkg.h"

#include "common/messages.h"
#include "viewer/linkage/handoverfiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFormBuhinPKG::TFormBuhinPKG(std::string codePage, QWidget* parent)
    : Retranslating<QDialog>(parent), codePage_(std::move(codePage)) {
  setObjectName(QStringLiteral("FormBuhinPKG"));
  setMinimumWidth(360);
  commentLabel_ = new QLabel(this);
  wComment = new QLineEdit(this);
  wComment->setObjectName(QStringLiteral("wComment"));
  // setMaxLength counts QString characters, but accept counts bytes in codePage_, so text within
  // this length can still be refused there.
  wComment->setMaxLength(static_cast<int>(kPackageCommentBytes));
  commentLabel_->setBuddy(wComment);
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &TFormBuhinPKG::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TFormBuhinPKG::reject);

  auto* field = new QHBoxLayout;
  field->addWidget(commentLabel_);
  field->addWidget(wComment, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(field);
  layout->addLayout(buttons);
  // Sets the first texts, which needs every widget created above.
  RetranslateUi();
}

std::string TFormBuhinPKG::Comment() const { return wComment->text().toStdString(); }

void TFormBuhinPKG::accept() {
  if (!PackageCommentFits(Comment(), codePage_)) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormBuhinPKG",
                   QT_TRANSLATE_NOOP("TFormBuhinPKG",
                                     "The comment may be at most 10 characters long (5 double-byte characters)."));
    // Focus returns to the edit so the text can be shortened, and returning before QDialog::accept
    // keeps the dialog open.
    wComment->setFocus();
    return;
  }
  QDialog::accept();
}

void TFormBuhinPKG::RetranslateUi() {
  setWindowTitle(tr("Parts Jobber Software"));
  commentLabel_->setText(tr("&Comment"));
  OKBtn->setText(tr("OK"));
  CancelBtn->setText(tr("Cancel"));
}

}  // namespace tarvo
