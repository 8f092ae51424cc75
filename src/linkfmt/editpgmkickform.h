// The format editor's "Program Kick with Parameter" dialog: the program a format of that type
// starts with the transfer's parameters.
#pragma once

#include "linkfmt/detaildialog.h"

class QLabel;
class QLineEdit;

namespace tarvo {

class TFormEditPgmKick : public TDetailDialog {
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
  // The program name checked, then stored as the format's "P" row.
  bool Store() override;

private:
  QLabel* programLabel_;
  QLineEdit* program_;
};

}  // namespace tarvo
