#include "viewer/startup/screens.h"

#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformtop.h"
#include "viewer/startup/tpartviewmainform.h"

#include <QMdiSubWindow>

namespace tarvo {

void CreateScreens(TPartviewMainForm& mainForm, TDataTop& top) {
  if (top.StartModeString() == "4") {
    // Linkage-receive start: only the linkage screens run; they join here when they exist.
    return;
  }
  // The browsing, parts-list and search screens are created before the top screen as they
  // arrive; the top screen comes last and stays open for the whole run.
  auto* formTop = new TFormTop(top);
  QMdiSubWindow* sub = mainForm.AddScreen(formTop);
  mainForm.SetTopScreen(formTop);
  QObject::connect(formTop, &TFormTop::ExitRequested, &mainForm, &QWidget::close);
  sub->showMaximized();
}

}  // namespace tarvo
