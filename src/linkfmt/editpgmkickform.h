// The format editor's "Program Kick with Parameter" dialog: the program a format of that type
// starts with the transfer's parameters.
#pragma once

#include <QDialog>

#include <string>

#include "common/retranslate.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TDataDMS;
class TLinkFmtRouter;

class TFormEditPgmKick : public Retranslating<QDialog> {
  Q_OBJECT

public:
  TFormEditPgmKick(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent = nullptr);

  // Shows the program of format `no` (edited as the type `type`); false after a message when the
  // format cannot be read.
  bool Load(int no, const std::string& type);

protected:
  void RetranslateUi() override;
  // The file dialog of "...", opened in the folder of `current` ("" when cancelled); tests replace it.
  virtual QString ChooseFile(const QString& current);

private:
  // "OK": the program name checked, then stored as the format's "P" row; false after a message.
  bool Store();
  void Edit();

  TDataDMS& dms_;
  TLinkFmtRouter& router_;
  int no_ = 0;
  std::string type_;
  bool changed_ = false;

  QLabel* programLabel_;
  QLineEdit* program_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
  QPushButton* editBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
