// The format editor's "Keyboard Interface" / "Clipboard Interface" dialog: the window a keyboard
// format types into (its title and control class) and how many lines go at one send.
#pragma once

#include "linkfmt/detaildialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TFormEditKBClip : public TDetailDialog {
  Q_OBJECT

public:
  TFormEditKBClip(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent = nullptr);

  // Shows format `no` edited as the type `type` (keyboard "1"/"B", else clipboard); false after a
  // message when the format cannot be read.
  bool Load(int no, const std::string& type);

protected:
  void RetranslateUi() override;
  // The checks, then the lines per send and the window stored.
  bool Store() override;

private:
  bool IsKeyboard() const;

  QLabel* windowLabel_;
  QLineEdit* window_;
  QPushButton* windowListBtn_;
  QLabel* classLabel_;
  QLineEdit* className_;
  QLabel* linesLabel_;
  QLineEdit* lines_;
  QLabel* linesUnit_;
};

}  // namespace tarvo
