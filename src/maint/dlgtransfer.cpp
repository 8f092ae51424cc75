/*
 * Builds and runs the local import or export dialog for one maintenance table. The two radio
 * buttons mean Replace/Update when importing and All Data/Selected Data when exporting; a Backup
 * box exists only for an import. Run passes the file name, the state of the first button, the
 * backup flag and the conditions to TDataLocalTransfer, and installs common_.Pump so that events
 * can be processed while it works. Cancel during a run only sets common_.CancelRequested. The
 * outcome may replace the file name, ask for a reload or close the dialog.
 */
#include "maint/dlgtransfer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/appenv.h"
#include "common/help.h"
#include "maint/tdatamodule1.h"
#include "maint/tdatatransfer.h"
#include "platform/qtext.h"

namespace tarvo {

TDlgLocalTransfer::TDlgLocalTransfer(maint::TDataModule1& common, maint::TDataModule3& local, maint::MaintTable table,
                                     const std::array<std::string, 16>& conditions, bool import)
    : common_(common), local_(local), table_(table), conditions_(conditions), import_(import) {
  auto* grid = new QGridLayout(this);
  typeLabel_ = new QLabel(this);
  first_ = new QRadioButton(this);
  first_->setObjectName(QStringLiteral("RadioButton1"));
  second_ = new QRadioButton(this);
  second_->setObjectName(QStringLiteral("RadioButton2"));
  first_->setChecked(true);
  auto* type = new QHBoxLayout;
  type->addWidget(first_);
  type->addWidget(second_);
  type->addStretch(1);
  grid->addWidget(typeLabel_, 0, 0);
  grid->addLayout(type, 0, 1, 1, 2);
  fileLabel_ = new QLabel(this);
  wFileName_ = new QLineEdit(this);
  wFileName_->setObjectName(QStringLiteral("wFileName"));
  wFileName_->setMinimumWidth(320);
  fileLabel_->setBuddy(wFileName_);
  refBtn_ = new QPushButton(QStringLiteral("..."), this);
  refBtn_->setObjectName(QStringLiteral("RefBtn"));
  refBtn_->setFixedWidth(32);
  grid->addWidget(fileLabel_, 1, 0);
  grid->addWidget(wFileName_, 1, 1);
  grid->addWidget(refBtn_, 1, 2);
  // Only an import creates the Backup box, so every later use tests backup_ before touching it.
  if (import_) {
    backup_ = new QCheckBox(this);
    backup_->setObjectName(QStringLiteral("BackupCheck"));
    grid->addWidget(backup_, 2, 1);
  }
  // The red running label is shown only for the length of Run.
  running_label_ = new QLabel(this);
  running_label_->setObjectName(QStringLiteral("RunLabel"));
  running_label_->setStyleSheet(QStringLiteral("color: red"));
  running_label_->hide();
  auto* buttons = new QHBoxLayout;
  okBtn_ = new QPushButton(this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  helpBtn_ = new QPushButton(this);
  helpBtn_->setObjectName(QStringLiteral("HelpBtn"));
  buttons->addWidget(running_label_);
  buttons->addStretch(1);
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  buttons->addWidget(helpBtn_);
  grid->addLayout(buttons, 3, 0, 1, 3);
  connect(refBtn_, &QPushButton::clicked, this, &TDlgLocalTransfer::ChooseFile);
  connect(okBtn_, &QPushButton::clicked, this, &TDlgLocalTransfer::Run);
  connect(cancelBtn_, &QPushButton::clicked, this, &TDlgLocalTransfer::reject);
  connect(helpBtn_, &QPushButton::clicked, this,
          [this] { ShowHelpTopic("VantraM", common_.Env().Language1, "data\\00000009.htm"); });
  RetranslateUi();
}

void TDlgLocalTransfer::RetranslateUi() {
  setWindowTitle(import_ ? tr("Import") : tr("Export"));
  typeLabel_->setText(tr("Type"));
  fileLabel_->setText(tr("File name"));
  first_->setText(import_ ? tr("Replace") : tr("All Data"));
  second_->setText(import_ ? tr("Update") : tr("Selected Data"));
  if (backup_) backup_->setText(tr("Backup"));
  okBtn_->setText(tr("OK"));
  cancelBtn_->setText(tr("Cancel"));
  helpBtn_->setText(tr("Help"));
  running_label_->setText(import_ ? tr("Importing") : tr("Exporting"));
}

// Each showing starts with an empty file name and, for an import, Backup checked, so reopening the
// dialog does not keep the last choice.
void TDlgLocalTransfer::showEvent(QShowEvent* event) {
  wFileName_->clear();
  if (backup_) backup_->setChecked(true);
  QDialog::showEvent(event);
}

void TDlgLocalTransfer::ChooseFile() {
  // The browse dialog starts in the common module's import or export folder, with the CSV filter
  // preselected through `selected`.
  const std::string& start = import_ ? common_.ImportFolder : common_.ExportFolder;
  QString selected = tr("CSV files (*.CSV)");
  const QString filter = tr("All files (*.*)") + ";;" + selected;
  const QString file = import_ ? QFileDialog::getOpenFileName(this, QString(), Q(start), filter, &selected)
                               : QFileDialog::getSaveFileName(this, QString(), Q(start), filter, &selected);
  // A cancelled file dialog returns an empty name, and the field is then left unchanged.
  if (!file.isEmpty()) wFileName_->setText(file);
}

void TDlgLocalTransfer::Run() {
  running_ = true;
  // The inputs and OK are disabled so that no second transfer can be started; Cancel stays enabled
  // so that it can request cancellation.
  for (QWidget* w : std::initializer_list<QWidget*>{first_, second_, wFileName_, refBtn_, okBtn_}) w->setEnabled(false);
  running_label_->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // When the transfer calls Pump, pending events are processed. This keeps the window painted and
  // lets a Cancel click reach reject. Pump is cleared again right after the transfer.
  common_.Pump = [] { QCoreApplication::processEvents(); };
  maint::TDataLocalTransfer transfer(common_, local_);
  const maint::TTransferOutcome r =
      import_ ? transfer.Import(table_, wFileName_->text().toStdString(), first_->isChecked(),
                                backup_ && backup_->isChecked(), conditions_)
              : transfer.Export(table_, wFileName_->text().toStdString(), first_->isChecked(), conditions_);
  common_.Pump = nullptr;
  QApplication::restoreOverrideCursor();
  running_label_->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{first_, second_, wFileName_, refBtn_, okBtn_}) w->setEnabled(true);
  running_ = false;
  // A non-empty base in the outcome replaces the file name that was typed.
  if (!r.base.empty()) wFileName_->setText(Q(r.base));
  // Once any run asks for a reload, reloadNeeded_ stays set across later runs. Only a reject made
  // outside a run clears it.
  reloadNeeded_ = reloadNeeded_ || r.reloadNeeded;
  wFileName_->setFocus();
  if (r.closeDialog) accept();
}

void TDlgLocalTransfer::reject() {
  // During a run, Cancel only asks the transfer to stop through common_.CancelRequested; the
  // dialog stays open and Run finishes.
  if (running_) {
    common_.CancelRequested = true;
    return;
  }
  // A reject outside a run drops any reload request gathered by earlier runs.
  reloadNeeded_ = false;
  QDialog::reject();
}

}  // namespace tarvo
