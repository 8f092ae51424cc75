// The top screen's part-number search over every imported CD and catalogue (no vehicle given):
// the "Processing" window with the progress and a Cancel, the pick list of the catalogues that
// list the number, and the search in the catalogue chosen there.
#include "viewer/startup/tformtop.h"

#include "common/messages.h"
#include "viewer/search/tformhitlist2.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/qtchooser.h"
#include "viewer/startup/searchmessages.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformtop_internal.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>

#include <exception>

namespace tarvo {

void TFormTop::SearchEveryCatalogue(const std::string& number) {
  std::string searchedCds;
  int hits = 0;
  bool cancelled = false;
  {
    topscreen::DisabledWhile disabled(this);
    topscreen::BusyCursor busy;
    // A window of its own (the disabled screen would disable its child windows too), kept in
    // front of the main window.
    QWidget* owner = window() == this ? nullptr : window();
    QProgressDialog progress(owner);
    progress.setObjectName(QStringLiteral("ProgressWindow"));
    progress.setWindowTitle(owner ? owner->windowTitle() : QCoreApplication::applicationName());
    progress.setLabelText(TranslatedText(searchmsg::kContext, searchmsg::kProcessing).c_str());
    progress.setCancelButtonText(tr("Cancel"));
    progress.setMinimumWidth(300);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 1);
    progress.setValue(0);
    progress.show();
    try {
      hits = top_.Searches().SearchAllCatalogues(number, &searchedCds, [&](const TCatalogueSearchProgress& p) {
        progress.setMaximum(std::max(1, p.CataloguesTotal));
        progress.setValue(std::min(p.CataloguesDone, progress.maximum()));
        QCoreApplication::processEvents();
        cancelled = progress.wasCanceled();
        return !cancelled;
      });
    } catch (const std::exception& e) {
      progress.hide();
      ShowMessage(MsgKind::Error, "", e.what());
      return;
    }
  }
  if (cancelled) {
    top_.HitLists().ModelHits().clear();
    return;
  }
  if (hits == 0) {
    InformTranslated(searchmsg::kContext, searchmsg::kNoPartNumberAnywhere);
    return;
  }

  TFormHitList2* pick = chooser_->HitList2();
  pick->SetSearchedCds(searchedCds);
  if (pick->exec() != QDialog::Accepted) return;
  const TModelHitRec chosen = pick->Catalogue();
  try {
    if (!top_.Connections().OpenCD(chosen.CdId)) return;
    catalogNo_ = chosen.CatalogNo;
    language_ = chosen.Language;
    if (!top_.OpenCatalogue(catalogNo_, language_)) return;
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  wCarName->setText(QString::fromStdString(top_.Vehicle().Job().DisplayName));
  try {
    topscreen::BusyCursor busy;
    top_.Searches().SearchPartNumber(number);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  OpenSearchResult(searchmsg::kNoPartNumber);
}

}  // namespace tarvo
