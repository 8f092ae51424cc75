// The DMS link window: a small window on top of all others. Its caption is the format's name;
// "Remaining # of records :" with the counter (records sent / total); the main button ("Link",
// "Batch Copy", "Continue") sends the next batch as the format says (linkplan.h): typed into the
// DMS window, put on the clipboard, or given to a program it starts; "Exit" ends the program.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/appenv.h"
#include "common/applocale.h"
#include "common/retranslate.h"

class QLabel;
class QPushButton;

namespace tarvo {

class TDataDMSLink;

class TDMSLinkForm : public Retranslating<QWidget> {
  Q_OBJECT

public:
  TDMSLinkForm();
  ~TDMSLinkForm() override;

  // Start-up: the format the program's arguments name, with its link files. False after the
  // message ("Invalid startup parameter", "Linkage file does not exist", ...): the program ends.
  bool Open(const std::vector<std::string>& arguments);
  // A later start of the program handed over its arguments: the format is loaded anew (its link
  // files rewritten by the viewer) and the window comes to the front. The answer for the later
  // start: "OK", "BUSY" while a batch is being sent (nothing changes), or "ERR" after a message
  // shown here (the format before stays).
  QString TakeOver(const QString& arguments);
  bool Sending() const { return sending_; }

protected:
  void RetranslateUi() override;
  void closeEvent(QCloseEvent* event) override;

private:
  void MainBtnClick();
  void SendKeyboard();
  void SendClipboard();
  void KickProgram();
  void ShowState();
  // Waits the seconds while the window keeps painting.
  void Wait(int seconds);
  void ShowError(const char* source, const std::string& arg = {});

  std::unique_ptr<TAppEnv> env_;
  TAppLocale locale_;
  std::unique_ptr<TDataDMSLink> link_;
  bool sending_ = false;
  QLabel* remainingLabel_;
  QLabel* counter_;
  QLabel* hint_;
  QPushButton* mainBtn_;
  QPushButton* exitBtn_;
};

}  // namespace tarvo
