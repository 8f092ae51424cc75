// The format editor's "File Interface" dialog: the layout of a File Interface format (delimited
// with its delimiter, or fixed length with its record length), its line ends and the names of its
// header, body and trailer files and of the program started after the transfer.
#pragma once

#include <QDialog>

#include <string>

#include "common/retranslate.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo {

class TDataDMS;
class TLinkFmtRouter;

class TFormEditDMS : public Retranslating<QDialog> {
  Q_OBJECT

public:
  TFormEditDMS(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent = nullptr);

  // Shows format `no` (edited as the type `type`, which may not be stored yet); false after a
  // message when it cannot be read.
  bool Load(int no, const std::string& type);

protected:
  void RetranslateUi() override;
  // The file dialog of a "..." button, opened in the folder of `current` ("" when cancelled);
  // tests replace it.
  virtual QString ChooseFile(const QString& current);

private:
  void UpdateEnabled();
  // "OK": the checks in their order, then the format stored; false after a message.
  bool Store();
  void Edit();
  void Browse(QLineEdit* edit);
  bool Warn(const char* source, const std::string& caption, QWidget* focus);

  TDataDMS& dms_;
  TLinkFmtRouter& router_;
  int no_ = 0;
  std::string type_;
  bool changed_ = false;

  QGroupBox* formatBox_;
  QRadioButton* csv_;
  QComboBox* delimiterKind_;
  QLineEdit* delimiter_;
  QRadioButton* fixed_;
  QLabel* lengthLabel_;
  QLineEdit* length_;
  QLabel* bytesLabel_;
  QGroupBox* lineFeedBox_;
  QRadioButton* lineFeedYes_;
  QRadioButton* lineFeedNo_;
  QGroupBox* fileBox_;
  QLabel* headerLabel_;
  QLabel* bodyLabel_;
  QLabel* trailerLabel_;
  QLabel* programLabel_;
  QLineEdit* header_;
  QLineEdit* body_;
  QLineEdit* trailer_;
  QLineEdit* program_;
  QPushButton* editBtn_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
