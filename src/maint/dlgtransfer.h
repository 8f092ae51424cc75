// The local import and export dialogs that the maintenance screens open with their table code and
// their current search values (the condition slots).
#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "common/retranslate.h"
#include "maint/tdatamodule3.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

namespace maint {
class TDataModule1;
}

// What both dialogs share: "Type" with two choices, "File name" with "...", OK, Cancel, Help, and
// the label shown while the job runs. Cancel while a job runs asks the job to stop at its next row.
class TDlgLocalTransfer : public Retranslating<QDialog> {
  Q_OBJECT

public:
  // The opening screen searches again after an import that ended done or cancelled.
  bool ReloadNeeded() const { return reloadNeeded_; }

protected:
  TDlgLocalTransfer(maint::TDataModule1& common, maint::TDataModule3& local, maint::MaintTable table,
                    const std::array<std::string, 16>& conditions, bool import);
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void ChooseFile();
  void Run();

  maint::TDataModule1& common_;
  maint::TDataModule3& local_;
  maint::MaintTable table_;
  std::array<std::string, 16> conditions_;
  bool import_;
  bool running_ = false;
  bool reloadNeeded_ = false;
  QRadioButton* first_;   // "Replace" / "All Data"
  QRadioButton* second_;  // "Update" / "Selected Data"
  QLineEdit* wFileName_;
  QPushButton* refBtn_;
  QCheckBox* backup_ = nullptr;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
  QLabel* running_label_;
  QLabel* typeLabel_;
  QLabel* fileLabel_;
};

class TDlgLocalImport : public TDlgLocalTransfer {
  Q_OBJECT

public:
  TDlgLocalImport(maint::TDataModule1& common, maint::TDataModule3& local, maint::MaintTable table,
                  const std::array<std::string, 16>& conditions)
      : TDlgLocalTransfer(common, local, table, conditions, true) {}
};

class TDlgLocalExport : public TDlgLocalTransfer {
  Q_OBJECT

public:
  TDlgLocalExport(maint::TDataModule1& common, maint::TDataModule3& local, maint::MaintTable table,
                  const std::array<std::string, 16>& conditions)
      : TDlgLocalTransfer(common, local, table, conditions, false) {}
};

}  // namespace tarvo
