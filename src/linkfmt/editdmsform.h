// The format editor's "File Interface" dialog: the layout of a File Interface format (delimited
// with its delimiter, or fixed length with its record length), its line ends and the names of its
// header, body and trailer files and of the program started after the transfer.
#pragma once

#include "linkfmt/detaildialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class TFormEditDMS : public TDetailDialog {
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
  // The checks in their order, then the layout and the files stored.
  bool Store() override;

private:
  void UpdateEnabled();
  void Browse(QLineEdit* edit);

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
};

}  // namespace tarvo
