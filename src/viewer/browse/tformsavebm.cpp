/*
 * Builds the bookmark-name dialog for one section and illustration. The constructor asks the data
 * module for an existing bookmark note, prefills the name field with it and shows the "already
 * exists" label only when there was one. Save stores the trimmed name through the data module and
 * closes the dialog as accepted only when that store succeeds; a thrown error is shown and the
 * dialog stays open.
 */
#include "viewer/browse/tformsavebm.h"

#include "platform/prompter.h"
#include "viewer/browse/tdataimagetext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace tarvo {

TFormSaveBM::TFormSaveBM(TDataImageText& data, std::string section, std::string illust, QWidget* parent)
    : Retranslating<QDialog>(parent), data_(data), section_(std::move(section)), illust_(std::move(illust)) {
  setObjectName(QStringLiteral("FormSaveBM"));
  caption_ = new QLabel(this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("wBookmarkName"));
  name_->setMaxLength(60);
  name_->setMinimumWidth(360);
  caption_->setBuddy(name_);
  exists_ = new QLabel(this);
  exists_->setObjectName(QStringLiteral("ExistsLabel"));
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("SaveBtn"));
  save_->setDefault(true);
  close_ = new QPushButton(this);
  close_->setObjectName(QStringLiteral("CloseBtn"));
  connect(save_, &QPushButton::clicked, this, &TFormSaveBM::Save);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // Keeps Save disabled while the name is empty or only spaces, the same test Save itself applies
  // before storing.
  connect(name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { save_->setEnabled(!text.trimmed().isEmpty()); });

  std::string existing;
  // A failed look-up is reported but does not stop the dialog: existing stays empty, so the field
  // starts blank and the label is hidden.
  try {
    existing = data_.GetBookmarkNote(section_, illust_);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  name_->setText(QString::fromStdString(existing));
  exists_->setVisible(!existing.empty());
  // Sets Save's first state directly, so it does not depend on whether the prefill emitted
  // textChanged.
  save_->setEnabled(!name_->text().trimmed().isEmpty());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(caption_, 0, 0);
  layout->addWidget(name_, 0, 1);
  layout->addWidget(exists_, 1, 1);
  layout->addLayout(buttons, 2, 0, 1, 2);
  // Runs last, once every widget it labels exists.
  RetranslateUi();
}

void TFormSaveBM::RetranslateUi() {
  setWindowTitle(tr("Bookmark"));
  caption_->setText(tr("Bookmark Name"));
  exists_->setText(tr("Bookmark already exists"));
  save_->setText(tr("&Save"));
  close_->setText(tr("&Close"));
}

void TFormSaveBM::Save() {
  const std::string name = name_->text().trimmed().toStdString();
  // A blank name is ignored without a message and the dialog stays open.
  if (name.empty()) return;
  try {
    data_.SaveBookmark(section_, illust_, name);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // Only a successful store ends the dialog as accepted; Close rejects it.
  accept();
}

}  // namespace tarvo
