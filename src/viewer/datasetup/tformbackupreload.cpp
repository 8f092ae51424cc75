/*
 * Builds the "Data Backup" dialog: two groups of two buttons, each running a backup or reload of
 * jobs or memos through the TDataBackup it was given. showEvent looks up the backup drive every
 * time the dialog appears, and each operation uses that stored drive_. A drive attached while the
 * dialog is open is therefore seen only after the dialog is shown again.
 */
#include "viewer/datasetup/tformbackupreload.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// autoDefault is off so that a focused button does not become the default button that Enter
// presses. Every button gets the same minimum width of 150.
QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setMinimumWidth(150);
  return b;
}

// The dialog takes no input and the cursor waits while the files are copied.
class Busy {
public:
  // Setting the disabled state and wait cursor in the constructor and undoing both in the
  // destructor restores them on every way out of the scope, including an exception.
  explicit Busy(QWidget* w) : w_(w) {
    w_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Busy() {
    QApplication::restoreOverrideCursor();
    w_->setEnabled(true);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  QWidget* w_;
};

}  // namespace

TFormBackupReload::TFormBackupReload(const TDataBackup& data, QWidget* parent)
    : Retranslating<QDialog>(parent), data_(data) {
  setObjectName(QStringLiteral("FormBackupReload"));
  GroupBackup = new QGroupBox(this);
  GroupBackup->setObjectName(QStringLiteral("GroupBackup"));
  BackupJobBtn = Button(GroupBackup, "BackupJobBtn");
  BackupMemoBtn = Button(GroupBackup, "BackupMemoBtn");
  GroupReload = new QGroupBox(this);
  GroupReload->setObjectName(QStringLiteral("GroupReload"));
  ReloadJobBtn = Button(GroupReload, "ReloadJobBtn");
  ReloadMemoBtn = Button(GroupReload, "ReloadMemoBtn");
  // Each group gets its own row layout holding its two buttons, the job button first.
  for (auto [group, first, second] :
       {std::tuple{GroupBackup, BackupJobBtn, BackupMemoBtn}, std::tuple{GroupReload, ReloadJobBtn, ReloadMemoBtn}}) {
    auto* row = new QHBoxLayout(group);
    row->addWidget(first);
    row->addWidget(second);
  }
  CloseBtn = Button(this, "CloseBtn");
  connect(BackupJobBtn, &QPushButton::clicked, this, [this] { Backup(BackupData::Jobs); });
  connect(BackupMemoBtn, &QPushButton::clicked, this, [this] { Backup(BackupData::Memos); });
  connect(ReloadJobBtn, &QPushButton::clicked, this, [this] { Reload(BackupData::Jobs); });
  connect(ReloadMemoBtn, &QPushButton::clicked, this, [this] { Reload(BackupData::Memos); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* close = new QHBoxLayout;
  close->addStretch();
  close->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBackup);
  layout->addWidget(GroupReload);
  layout->addLayout(close);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  RetranslateUi();
}

void TFormBackupReload::showEvent(QShowEvent* event) {
  // The drive is looked up before the base showEvent, so it is known by the time the dialog is
  // visible. When none is found, nullopt is passed on to TDataBackup as it is.
  drive_ = TDataBackup::FindBackupDrive();
  Retranslating<QDialog>::showEvent(event);
}

TBackupResult TFormBackupReload::Backup(BackupData data) {
  TBackupResult r;
  {
    // The inner scope ends Busy before ShowBackupResult, so the dialog is enabled and the normal
    // cursor is back while the result message is up.
    const Busy busy(this);
    r = data_.Backup(data, drive_);
  }
  ShowBackupResult(r);
  return r;
}

TBackupResult TFormBackupReload::Reload(BackupData data) {
  TBackupResult r;
  {
    const Busy busy(this);
    r = data_.Reload(data, drive_);
  }
  ShowBackupResult(r);
  return r;
}

void TFormBackupReload::RetranslateUi() {
  setWindowTitle(tr("Data Backup"));
  GroupBackup->setTitle(tr("Backup (Disk to Floppy)"));
  GroupReload->setTitle(tr("Reload (Floppy to Disk)"));
  BackupJobBtn->setText(tr("Saved Job Data"));
  ReloadJobBtn->setText(tr("Saved Job Data"));
  BackupMemoBtn->setText(tr("Memo Data"));
  ReloadMemoBtn->setText(tr("Memo Data"));
  CloseBtn->setText(tr("&Close"));
}

}  // namespace tarvo
