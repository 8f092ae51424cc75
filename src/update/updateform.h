// The updater's window "TARVO EPC Update": a one-line status and a Close button.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

#include "common/appenv.h"
#include "common/retranslate.h"

class QLabel;
class QPushButton;

namespace tarvo {

class TFormSetup : public Retranslating<QWidget> {
  Q_OBJECT

public:
  explicit TFormSetup(QStringList arguments);
  ~TFormSetup() override;

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;

private:
  enum class Status { None, IncorrectParameterNumber };

  std::unique_ptr<TAppEnv> env_;
  QStringList arguments_;
  Status status_ = Status::None;
  bool shownOnce_ = false;
  QLabel* wMsg_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
