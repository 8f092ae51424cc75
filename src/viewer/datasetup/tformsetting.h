// "Setup": the viewer's settings dialog. The frame TFrameEPCSetting holds the controls and shows a
// form state of the data side (TDataSetting); the dialog TFormSetting puts the frame between its
// OK and Close buttons. Everything the dialog decides (the lists, the checks, the keys written) is
// the data side's; the frame only moves values between the controls and the form state.
#pragma once

#include "common/retranslate.h"
#include "viewer/datasetup/tdatasetting.h"

#include <QDialog>
#include <QFrame>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class TFrameEPCSetting : public Retranslating<QFrame> {
  Q_OBJECT
public:
  explicit TFrameEPCSetting(QWidget* parent = nullptr);

  // Fills the drop-down lists (names shown, codes kept); the list of linkage kinds shows only
  // when the lists say so (the home market).
  void LoadLists(const TSettingLists& lists);
  // Sets every control from the form state.
  void ShowSettings(const TSettingForm& form);
  // What the controls hold.
  TSettingForm Form() const;

protected:
  void RetranslateUi() override;

private:
  void FollowCountry();
  void FollowTaxBoxes();

  // Controls (names of the screen definition; each is its object name).
  QComboBox* wCountry = nullptr;
  QComboBox* wLang1 = nullptr;
  QComboBox* wLang2 = nullptr;
  QGroupBox* PanelTax = nullptr;
  QCheckBox* CheckTax1 = nullptr;
  QLineEdit* wTax1 = nullptr;
  QCheckBox* CheckTax2 = nullptr;
  QLineEdit* wTax2 = nullptr;
  QCheckBox* CheckTax2on1 = nullptr;
  QGroupBox* GroupRounding = nullptr;
  QRadioButton* roundUp_ = nullptr;
  QRadioButton* roundDown_ = nullptr;
  QRadioButton* roundOff_ = nullptr;
  QLineEdit* wSignFig = nullptr;
  QCheckBox* wRenkei = nullptr;
  QComboBox* wCmbRenkei = nullptr;
  QCheckBox* wHiseibi = nullptr;

  QLabel* countryLabel_ = nullptr;
  QLabel* lang1Label_ = nullptr;
  QLabel* lang2Label_ = nullptr;
  QLabel* signFigLabel_ = nullptr;
  QLabel* decimalPlacesLabel_ = nullptr;
};

class TFormSetting : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // Loads the lists (a list file that cannot be read is reported then) and shows the settings.
  explicit TFormSetting(TDataSetting& data, QWidget* parent = nullptr);

  // "&OK": the checks, then the keys written; the dialog closes with OK when both succeed and
  // stays open otherwise (the message has been shown). true when it closed.
  bool Ok();

protected:
  void RetranslateUi() override;

private:
  TDataSetting& data_;
  TFrameEPCSetting* frame_ = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
};

}  // namespace tarvo
