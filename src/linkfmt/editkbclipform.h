// The format editor's "Keyboard Interface" / "Clipboard Interface" dialog: the window a keyboard
// format types into (its title and control class) and how many lines go at one send.
#pragma once

#include <QDialog>

#include <string>

#include "common/retranslate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo {

class TDataDMS;
class TLinkFmtRouter;

class TFormEditKBClip : public Retranslating<QDialog> {
  Q_OBJECT

public:
  TFormEditKBClip(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent = nullptr);

  // Shows format `no` edited as the type `type` (keyboard "1"/"B", else clipboard); false after a
  // message when the format cannot be read.
  bool Load(int no, const std::string& type);

protected:
  void RetranslateUi() override;

private:
  bool IsKeyboard() const;
  // "OK": the checks, then the lines per send and the window stored; false after a message.
  bool Store();
  void Edit();

  TDataDMS& dms_;
  TLinkFmtRouter& router_;
  int no_ = 0;
  std::string type_;
  bool changed_ = false;

  QLabel* windowLabel_;
  QLineEdit* window_;
  QLabel* classLabel_;
  QLineEdit* className_;
  QLabel* linesLabel_;
  QLineEdit* lines_;
  QLabel* linesUnit_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
  QPushButton* editBtn_;
  QPushButton* helpBtn_;
};

}  // namespace tarvo
