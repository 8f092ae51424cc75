// The format editor's "Window List": the titles of the desktop's top-level windows (up to 50
// characters each), for choosing the window a keyboard format types into. "OK" is enabled once a
// title is chosen; a double click chooses and closes.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "common/retranslate.h"

class QListWidget;
class QPushButton;

namespace tarvo {

class TFormWindowList : public Retranslating<QDialog> {
  Q_OBJECT

public:
  explicit TFormWindowList(QWidget* parent = nullptr);

  // Lists the windows of the X11 desktop anew (the format editor's own left out); false after a
  // message when there is no X11 display.
  bool Load();
  // Lists these titles.
  void ShowTitles(const std::vector<std::string>& titles);
  // The title chosen; empty before a choice.
  std::string Chosen() const;

protected:
  void RetranslateUi() override;

private:
  QListWidget* list_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
};

}  // namespace tarvo
