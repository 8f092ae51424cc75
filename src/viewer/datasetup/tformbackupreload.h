// "Data Backup": the backup of the saved jobs and the memos to the removable backup drive and
// their reload from it (TDataBackup). The backup drive is looked for each time the dialog shows.
#pragma once

#include "common/retranslate.h"
#include "viewer/datasetup/tdatabackup.h"

#include <QDialog>

#include <filesystem>
#include <optional>

class QGroupBox;
class QPushButton;

namespace tarvo {

class TFormBackupReload : public Retranslating<QDialog> {
  Q_OBJECT
public:
  TFormBackupReload(const TDataBackup& data, QWidget* parent = nullptr);

  // The buttons' operations: each runs on the backup drive found when the dialog showed and
  // shows its result (the message of the outcome).
  TBackupResult Backup(BackupData data);
  TBackupResult Reload(BackupData data);

  // The backup drive found when the dialog showed (none: nullopt).
  const std::optional<std::filesystem::path>& Drive() const { return drive_; }

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;

private:
  const TDataBackup& data_;
  std::optional<std::filesystem::path> drive_;

  // Controls (each is its object name).
  QGroupBox* GroupBackup = nullptr;
  QPushButton* BackupJobBtn = nullptr;
  QPushButton* BackupMemoBtn = nullptr;
  QGroupBox* GroupReload = nullptr;
  QPushButton* ReloadJobBtn = nullptr;
  QPushButton* ReloadMemoBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
};

}  // namespace tarvo
