// "Load New EPC CD-ROM Data": the import of catalogue CDs (TDataCdImport). The frame
// TFrameDataSetting holds a box per CD of the settings, the supersession choice of the home market
// and the status line; the dialog TFormDataSetup puts it between "&OK" and "&Close". The set-up
// program uses the same dialog with setupProgram set (OK always enabled).
#pragma once

#include "common/retranslate.h"
#include "viewer/datasetup/tdatacdimport.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TFrameDataSetting : public Retranslating<QWidget> {
  Q_OBJECT
public:
  explicit TFrameDataSetting(QWidget* parent = nullptr);
  ~TFrameDataSetting() override;

  // Captions the boxes with the CD identifiers of DataPaths (boxes beyond them disabled), fills
  // the parts companies (market "TJB", "TP-Code" preselected) and makes the import module.
  // env must outlive the frame or the next ReleaseFrame.
  void PrepareFrame(const TAppEnv& env, TCdImportHooks hooks = {});
  void ReleaseFrame();
  // Checks every enabled CD box.
  void SelectAll();
  // Whether a CD box or "Supersession" is checked.
  bool AnySelected() const;
  // The supersession access check (TDataCdImport::CheckAccess) on the chosen company and password.
  bool CheckAccess();
  // Imports the checked CDs (and the supersession CD); on success unchecks everything and clears
  // the password. restartNeeded: the first CD's program update ran.
  bool ImportSelected(bool& restartNeeded);

signals:
  // A box changed: whether any CD box or "Supersession" is checked now.
  void SelectionChanged(bool any);

protected:
  void RetranslateUi() override;

private:
  void UpdateSupersessionControls();

  const TAppEnv* env_ = nullptr;
  std::unique_ptr<TDataCdImport> import_;
  std::vector<TPartsCompany> companies_;
  bool home_ = false;  // market "TJB": the supersession controls are there

  // Controls (each is its object name).
  std::array<QCheckBox*, TAppEnv::MaxDataPaths> CB{};
  QCheckBox* HiseibiChkBox = nullptr;
  QLabel* TPLabel = nullptr;
  QComboBox* wTPCmb = nullptr;
  QLabel* PassWordLabel = nullptr;
  QLineEdit* wPassWord = nullptr;
  QLabel* wStatus = nullptr;
};

class TFormDataSetup : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // setupProgram: the set-up program's dialog (no change notification: OK stays enabled; every
  // box checked when selectAll). In the viewer every box is checked when ImportAllCD is "Y".
  TFormDataSetup(const TAppEnv& env, TCdImportHooks hooks, QWidget* parent = nullptr, bool setupProgram = false,
                 bool selectAll = false);
  ~TFormDataSetup() override;

  // "&OK": the access check, then the import with both buttons disabled. A successful import
  // that needs a restart closes the dialog (accepted); the owner starts the updater.
  void Ok();
  bool RestartNeeded() const { return restartNeeded_; }
  // Whether an import ran to its end in this showing.
  bool Imported() const { return imported_; }

protected:
  void RetranslateUi() override;

private:
  bool setupProgram_;
  bool restartNeeded_ = false;
  bool imported_ = false;

  TFrameDataSetting* FrameDataSetting = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
};

}  // namespace tarvo
