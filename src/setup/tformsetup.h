// The set-up program's windows over its data side (TDataSetup): the installation-type window
// "Installation Type" of a first installation, and the settings window "Vantra Setup" with its
// pages "Vantra Setup" (folders, languages, paper, catalogue folders), "Tax Rates" (not for the
// country "JP") and "Extended Function" (not in market "TJB"). The windows only move values
// between their controls and the data side's form state; "CD import" is announced to the
// program's composition (main.cpp), which opens the CD import dialog.
#pragma once

#include "common/retranslate.h"
#include "setup/tdatasetup.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TFormInstType : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormInstType(TDataSetup& data, QWidget* parent = nullptr);

  // "Next >>": an empty folder shows the folder label's text and the window stays; otherwise the
  // first installation's choice is made (TDataSetup::FirstInstallation) and the window closes
  // with OK. true when it closed.
  bool Next();

protected:
  void RetranslateUi() override;
  // The system's folder browser ("Please select data folder"); empty when cancelled.
  virtual QString ChooseFolder(const QString& start);

private:
  void FollowChoice();

  TDataSetup& data_;
  QGroupBox* GroupType = nullptr;
  QRadioButton* RBtnServer = nullptr;
  QRadioButton* RBtnClient = nullptr;
  QLabel* LabelDataFolder = nullptr;
  QLineEdit* EditDataFolder = nullptr;
  QPushButton* BrowseBtn = nullptr;
  QLabel* LabelGuide = nullptr;
  QPushButton* NextBtn = nullptr;
};

class TFormSetup : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // Loads the lists (a list file that cannot be read is reported then) and shows the settings.
  // firstInstallation: the program runs with "-1" (the CD import follows "OK").
  TFormSetup(TDataSetup& data, bool firstInstallation, QWidget* parent = nullptr);

  // What the controls hold.
  TSetupForm Form() const;
  // "OK": the save; on success "CD import" is enabled when LocalPath is set, a first installation
  // announces the CD import, and the window closes. true when it closed.
  bool Ok();
  // "CD import": the save; on success the CD import is announced.
  bool CdImport();

signals:
  // The settings are saved: the CD import dialog is to be shown now.
  void CdImportRequested();

protected:
  void RetranslateUi() override;
  // The system's folder browser ("Please select data folder"); empty when cancelled.
  virtual QString ChooseFolder(const QString& start);

private:
  void ShowForm(const TSetupForm& form);
  void FollowCountry();
  void FollowChecks();
  void Browse(QLineEdit* field);
  void Help(const char* text);

  TDataSetup& data_;
  bool first_;

  QTabWidget* PageControl = nullptr;
  QWidget* TabGeneral = nullptr;
  QWidget* TabTax = nullptr;
  QWidget* TabExtended = nullptr;
  // General page.
  QComboBox* wCSKind = nullptr;
  QLineEdit* wInstall = nullptr;
  QLineEdit* wSave = nullptr;
  QLineEdit* wLocal = nullptr;
  QCheckBox* wBulletin = nullptr;
  QLineEdit* wBltnDir = nullptr;
  QPushButton* BltnBrowseBtn = nullptr;
  QPushButton* BltnHelpBtn = nullptr;
  QCheckBox* wBackupKind = nullptr;
  QLineEdit* wBackupDir = nullptr;
  QComboBox* wCountry = nullptr;
  QComboBox* wLang1 = nullptr;
  QComboBox* wLang2 = nullptr;
  QComboBox* wPaperSize = nullptr;
  QCheckBox* wRenkei = nullptr;
  QComboBox* wCmbRenkei = nullptr;
  QCheckBox* wHiseibi = nullptr;
  QGroupBox* GroupFolders = nullptr;
  std::array<QComboBox*, TAppEnv::MaxDataPaths> RLKind{};
  std::array<QComboBox*, TAppEnv::MaxDataPaths> CDNo{};
  std::array<QLineEdit*, TAppEnv::MaxDataPaths> Folder{};
  // Tax page.
  QCheckBox* CheckTax1 = nullptr;
  QLineEdit* wTax1 = nullptr;
  QCheckBox* CheckTax2 = nullptr;
  QLineEdit* wTax2 = nullptr;
  QCheckBox* CheckTax2on1 = nullptr;
  QGroupBox* GroupRounding = nullptr;
  std::array<QRadioButton*, 3> rounding_{};
  QLineEdit* wSignFig = nullptr;
  // Extended page.
  QComboBox* wRLType = nullptr;
  QCheckBox* CheckExtDB = nullptr;
  QGroupBox* GroupExtDB = nullptr;
  QLineEdit* EditAlias = nullptr;
  QLineEdit* EditUser = nullptr;
  QLineEdit* EditPasswd = nullptr;
  QCheckBox* CheckPrice = nullptr;
  QCheckBox* CheckSS = nullptr;
  // Buttons.
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* CDImportBtn = nullptr;

  // Captions set in RetranslateUi: the control, the context of its text and the text.
  struct Caption {
    QWidget* widget;
    const char* context;
    const char* source;
  };
  std::vector<Caption> texts_;
};

}  // namespace tarvo
