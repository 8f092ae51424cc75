// The updater's window "TARVO EPC Update": a one-line status and a Close button. It decides the
// job from the arguments when it is first shown, runs it from a timer (TDataUpdate) and shows its
// status lines; it cannot be closed while the job runs.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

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
  void closeEvent(QCloseEvent* event) override;

private:
  enum class Status { None, IncorrectParameterNumber, Job };

  void RunJob();
  void SetStatus(const std::string& text);

  std::unique_ptr<TAppEnv> env_;
  QStringList arguments_;
  Status status_ = Status::None;
  bool shownOnce_ = false;
  bool running_ = false;
  bool restartMode_ = false;
  QLabel* wMsg_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
