// "Save Job": saves the parts list as the current job (or a new job when there is none) with
// the customer code (home market only), the person in charge and a remark, then records the
// vehicle in the history and exports every job into SavePath. A failed save says "Failed to save
// Job." and the dialog stays; an export failure shows its text (the job is saved).
#pragma once

#include "common/retranslate.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TDataJobs;
class TDataPartsList;
class TDataTop;
class THistory;

class TFormSaveJob : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // The edits start with the current job's values.
  TFormSaveJob(TDataTop& top, TDataPartsList& list, TDataJobs& jobs, QWidget* parent = nullptr);

  // "&Save": true when the job was saved (the dialog then closes with OK).
  bool SaveJob();

protected:
  void RetranslateUi() override;

private:
  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QLabel* wJobID = nullptr;
  QLineEdit* wCustomerCode = nullptr;
  QLineEdit* wPersonCode = nullptr;
  QLineEdit* wRemarks = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  const TDataTop& top_;
  THistory& history_;  // the visit history: the one part this dialog changes
  TDataPartsList& list_;
  TDataJobs& jobs_;
  QLabel* jobIdLabel_ = nullptr;
  QLabel* customerLabel_ = nullptr;
  QLabel* personLabel_ = nullptr;
  QLabel* remarksLabel_ = nullptr;
};

}  // namespace tarvo
