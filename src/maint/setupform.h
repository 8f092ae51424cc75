// The local data set-up screen ("catmaint -D", the viewer's "Import local data"): seven file sets
// imported in replace mode as distributor ("D"), with backups, logged to LOG/BTCE_D.log.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "common/retranslate.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

namespace maint {
class TDataModule1;
class TDataModule3;
}  // namespace maint

class TFormSetup : public Retranslating<QWidget> {
  Q_OBJECT

public:
  static constexpr int kRows = 7;
  TFormSetup(maint::TDataModule1& common, maint::TDataModule3& local);
  ~TFormSetup() override;

protected:
  void RetranslateUi() override;
  void closeEvent(QCloseEvent* event) override;

private:
  void ChooseFile(int row);
  void UpdateSetupButton();
  void RunSetup();
  void SetBusy(bool busy);
  void StoreFileFields();

  maint::TDataModule1& common_;
  maint::TDataModule3& local_;
  std::string savedGroup_;
  bool running_ = false;
  bool stored_ = false;
  std::array<QGroupBox*, kRows> groups_{};
  std::array<QCheckBox*, kRows> checks_{};
  std::array<QLineEdit*, kRows> files_{};
  std::array<QPushButton*, kRows> browse_{};
  QPushButton* setupBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
  QLabel* loading_;
  QLabel* progress_;
};

}  // namespace tarvo
