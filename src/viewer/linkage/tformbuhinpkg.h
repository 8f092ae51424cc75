// The package comment of the parts list's "Parts Jobber Software": one line of at most 10 bytes
// in the code page of the hand-over files; OK takes it, Cancel hands nothing over.
//
//   TFormBuhinPKG d(codePage, this);
//   if (d.exec() == QDialog::Accepted) comment = d.Comment();
#pragma once

#include "common/retranslate.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TFormBuhinPKG : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormBuhinPKG(std::string codePage, QWidget* parent = nullptr);

  std::string Comment() const;
  // "OK": accepted when the comment fits; otherwise the message says how long it may be and the
  // dialog stays.
  void accept() override;

protected:
  void RetranslateUi() override;

private:
  QLineEdit* wComment = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QLabel* commentLabel_ = nullptr;
  std::string codePage_;
};

}  // namespace tarvo
