/*
 * TViewerScreens owns the two data modules that the screens share, creates the screens inside the
 * main window and routes requests to show them. Create must run before the routing methods. Until
 * then, and in start mode "4", the screen pointers stay null, and the routing methods test them
 * before use, falling back to the top screen or returning. Showing a screen means maximising,
 * raising and activating the MDI sub-window that holds it.
 */
#include "viewer/startup/screens.h"

#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/tformpartsinfo.h"
#include "viewer/partslist/tformpartslist.h"
#include "viewer/startup/tformaic.h"
#include "viewer/search/tformdesc.h"
#include "viewer/search/tformhitlist.h"
#include "viewer/search/tformpartnamehit.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/tformtop.h"
#include "viewer/startup/tpartviewmainform.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarvo {

// The data modules exist before any screen, because the screens take references to them in Create.
TViewerScreens::TViewerScreens(TDataTop& top)
    : top_(top),
      imageText_(std::make_unique<TDataImageText>(top)),
      partsList_(std::make_unique<TDataPartsList>(top)) {}

TViewerScreens::~TViewerScreens() = default;

TFormTop* TViewerScreens::Top() const { return formTop_; }
TFormImageText* TViewerScreens::ImageText() const { return formImageText_; }

void TViewerScreens::Create(TPartviewMainForm& mainForm) {
  mainForm_ = &mainForm;
  // mainForm_ is already set here, so later routing calls can reach the workspace even though no
  // screen was created.
  if (top_.StartModeString() == "4") {
    // Linkage-receive start: only the linkage screens run; they join here when they exist.
    return;
  }
  // The browsing, parts-list and search screens first, hidden until they are used; the top
  // screen comes last and stays open for the whole run.
  const auto add = [&mainForm](QWidget* screen) {
    QMdiSubWindow* sub = mainForm.AddScreen(screen);
    // Hidden until a routing call maximises it.
    sub->hide();
  };
  formImageText_ = new TFormImageText(top_, *imageText_, *partsList_, *this);
  add(formImageText_);
  formHitList_ = new TFormHitList(top_, *this);
  add(formHitList_);
  formPartNameHit_ = new TFormPartNameHit(top_, *this);
  add(formPartNameHit_);
  formPartsList_ = new TFormPartsList(top_, *partsList_, *this);
  add(formPartsList_);

  formTop_ = new TFormTop(top_);
  // The illustration screen's windows that belong to other screens.
  formImageText_->ShowVehicleSpecification = [this] {
    if (formTop_) formTop_->FormAIC()->exec();
  };
  // Copies the request into the item that the parts-info window shows, placed at r.At.
  formImageText_->ShowPartsInfo = [](const TPartsInfoRequest& r) {
    TPartsInfoItem item;
    item.Section = r.Section;
    item.DcodeText = r.GroupText;
    item.PartNoText = r.ShownText;
    item.PartNo = r.Number;
    item.PartsBltn = r.PartsBulletin;
    item.SvcBltn = r.ServiceBulletin;
    item.MemoFlag = r.Memo;
    item.SSMemo = r.SupersessionMemo;
    item.Quantity = r.Quantity;
    item.QtyKey = r.QtyKey;
    TFormPartsInfo::ShowFor(item, r.At);
  };
  formImageText_->ClosePartsInfo = [] { TFormPartsInfo::CloseCurrent(); };
  formTop_->SetRouter(this);
  // The callbacks let the top screen ask about and clear the shared parts list without holding it.
  formTop_->PartsListHasLines = [this] { return partsList_->Count() > 0; };
  formTop_->ClearPartsList = [this] { partsList_->ClearLines(); };
  QMdiSubWindow* sub = mainForm.AddScreen(formTop_);
  mainForm.SetTopScreen(formTop_);
  // The top screen's exit request closes the whole main window.
  QObject::connect(formTop_, &TFormTop::ExitRequested, &mainForm, &QWidget::close);
  sub->showMaximized();
}

void TViewerScreens::Maximise(QWidget* screen) {
  if (!screen || !mainForm_) return;
  // Only a screen whose parent is the MDI sub-window made by AddScreen can be shown; any other is
  // ignored.
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  if (!sub) return;
  sub->showMaximized();
  sub->raise();
  mainForm_->Workspace()->setActiveSubWindow(sub);
}

QWidget* TViewerScreens::ScreenOf(TScreenKind screen) const {
  switch (screen) {
    case TScreenKind::ImageText: return formImageText_;
    case TScreenKind::HitList: return formHitList_;
    case TScreenKind::PartNameHit: return formPartNameHit_;
    case TScreenKind::PartsList: return formPartsList_;
    // Returning null makes ShowNavigationTop fall back to the top screen and ShowScreen do
    // nothing.
    case TScreenKind::PicIndex:
    case TScreenKind::DCodeSelect: return nullptr;  // screens of later work
  }
  return nullptr;
}

void TViewerScreens::ShowTop() {
  Maximise(formTop_);
  if (formTop_) formTop_->Activate();
}

void TViewerScreens::ShowScreen(TScreenKind screen) { Maximise(ScreenOf(screen)); }

void TViewerScreens::ShowNavigationTop() {
  // The last screen on the navigation stack; an empty stack, or a kind with no screen, shows the
  // top screen.
  const std::optional<TScreenKind> last = top_.NavStack().Top();
  if (!last || !ScreenOf(*last)) {
    ShowTop();
    return;
  }
  ShowScreen(*last);
}

void TViewerScreens::ImageTextTop() {
  if (!formImageText_) {
    ShowTop();
    return;
  }
  formImageText_->Top();
}

void TViewerScreens::OpenVisit(bool fromHits) {
  if (!formImageText_) return;
  Maximise(formImageText_);
  formImageText_->OpenVisit(fromHits);
}

void TViewerScreens::ShowHitList(bool returnMode) {
  if (!formHitList_) return;
  // Return mode and columns are set before the list becomes visible.
  formHitList_->SetReturnMode(returnMode);
  formHitList_->SetUpColumns();
  Maximise(formHitList_);
}

void TViewerScreens::ShowPartNameHits(const QString& primaryKey) {
  if (!formPartNameHit_) return;
  formPartNameHit_->SetPrimaryKey(primaryKey);
  formPartNameHit_->OpenPartNameHits();
  Maximise(formPartNameHit_);
}

void TViewerScreens::ShowDescription(const QString& caption, const QString& text) {
  // Created on first use and reused by later calls.
  if (!formDesc_) formDesc_ = new TFormDesc(mainForm_);
  formDesc_->ShowText(caption, text);
}

bool TViewerScreens::ShowPartsList() {
  if (!formPartsList_) return false;
  // Refreshed before showing, so the list reflects the current parts lines.
  formPartsList_->Refresh();
  Maximise(formPartsList_);
  return true;
}

bool TViewerScreens::HasPartsListScreen() const { return formPartsList_ != nullptr; }

}  // namespace tarvo
