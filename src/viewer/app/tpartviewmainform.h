#pragma once
// The viewer's main window: a multiple-document frame in which every screen opens as a maximised
// child window.

#include <QMainWindow>

#include "common/retranslate.h"

class QMdiArea;
class QMdiSubWindow;

namespace tarvo {

class TPartviewMainForm : public Retranslating<QMainWindow> {
  Q_OBJECT
public:
  static constexpr const char* kCaption =
      QT_TRANSLATE_NOOP("tarvo::TPartviewMainForm", "Tarvo Electronic Parts Catalog");

  explicit TPartviewMainForm(QWidget* parent = nullptr);
  ~TPartviewMainForm() override;

  QMdiArea* Workspace() const { return mdi_; }

  // Adds a screen as a child window of the frame; the screen keeps its own object name.
  QMdiSubWindow* AddScreen(QWidget* screen);
  // The top screen is closed last.
  void SetTopScreen(QWidget* screen) { topScreen_ = screen; }

protected:
  void closeEvent(QCloseEvent* e) override;
  void RetranslateUi() override;

private:
  // The program's caption followed by the caption of the screen in front, "<caption> - [<screen>]".
  void UpdateTitle();

  QMdiArea* mdi_;
  QWidget* topScreen_ = nullptr;
};

// Swallows Ctrl+Tab (and Ctrl+Shift+Tab) application-wide, so it never switches between screens.
class CtrlTabFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace tarvo
