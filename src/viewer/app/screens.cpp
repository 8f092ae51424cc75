/*
 * Builds the viewer's screens inside the main form's MDI area and routes the requests screens make
 * of one another. Create makes either the normal set (browsing, parts-list and search screens
 * hidden, the top screen maximised) or, in start mode "4", only the illustration and linkage
 * screens. The data objects are owned here and shared by the screens. Screen pointers that the
 * mode did not create stay null, so each routing method first checks the screen it needs. Maximise
 * brings a screen's sub-window forward. Bulletin windows are tracked so that the parts information
 * window can return once the last of them closes.
 */
#include "viewer/app/screens.h"

#include <QCoreApplication>

#include "common/appenv.h"
#include "common/languagechoice.h"
#include "db/schema.h"
#include "platform/prompter.h"
#include "platform/process.h"
#include "viewer/datasetup/cdimportmessages.h"
#include "viewer/datasetup/tdatabackup.h"
#include "viewer/datasetup/tdatasetting.h"
#include "viewer/datasetup/tformbackupreload.h"
#include "viewer/datasetup/tformdatasetup.h"
#include "viewer/datasetup/tformsetting.h"
#include "viewer/linkage/linkagefiles.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/linkage/tformhitrenkei.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/browse/tformpicidxlist.h"
#include "viewer/browse/tformpicindex.h"
#include "viewer/bulletins/bulletinmessages.h"
#include "viewer/bulletins/closescreen.h"
#include "viewer/bulletins/memoedit.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/bulletins/tformbulletinhit.h"
#include "viewer/bulletins/tformbulletinview.h"
#include "viewer/bulletins/tformeditmemo.h"
#include "viewer/bulletins/tformmemoview.h"
#include "common/messages.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/tformjoblist.h"
#include "viewer/partslist/tformpartsinfo.h"
#include "viewer/partslist/tformpartslist.h"
#include "viewer/partslist/tformsavejob.h"
#include "viewer/search/tformdcodeentry.h"
#include "viewer/search/tformdcodesel.h"
#include "viewer/search/tformdesc.h"
#include "viewer/search/tformhitlist.h"
#include "viewer/search/tformpartnamehit.h"
#include "viewer/search/tformprevlist.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/core/navigation.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/tformaic.h"
#include "viewer/startup/tformtop.h"
#include "viewer/app/tpartviewmainform.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <exception>

namespace tarvo {

// jobs_ is given *partsList_, so partsList_ must be declared before jobs_; members are initialised
// in declaration order.
TViewerScreens::TViewerScreens(TDataTop& top)
    : top_(top),
      imageText_(std::make_unique<TDataImageText>(top)),
      partsList_(std::make_unique<TDataPartsList>(top)),
      jobs_(std::make_unique<TDataJobs>(top, *partsList_)),
      bulletins_(std::make_unique<TDataBulletin>(top)) {}

// Defined here, where every owned data type is complete, so the unique_ptr members can be
// destroyed.
TViewerScreens::~TViewerScreens() = default;

TFormTop* TViewerScreens::Top() const { return formTop_; }
TFormImageText* TViewerScreens::ImageText() const { return formImageText_; }

void TViewerScreens::Create(TPartviewMainForm& mainForm) {
  // Kept for Maximise and for the windows and dialogs created later; until this is set, those
  // methods do nothing or return null.
  mainForm_ = &mainForm;
  if (top_.Start().ModeString() == "4") {
    CreateLinkageScreens(mainForm);
    return;
  }
  // The browsing, parts-list and search screens first, hidden until they are used; the top
  // screen comes last and stays open for the whole run.
  const auto add = [&mainForm](QWidget* screen) {
    // Each screen gets its own sub-window, and Maximise later finds that sub-window through the
    // screen's parent.
    QMdiSubWindow* sub = mainForm.AddScreen(screen);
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
  formPicIndex_ = new TFormPicIndex(top_, *this);
  add(formPicIndex_);

  // The multiple D-code search: the entry screen owns the search; the selection screen shows its
  // lines and opens their illustrations on the illustration screen, which hands them back.
  formDCodeEntry_ = new TFormDCodeEntry(top_, *this);
  add(formDCodeEntry_);
  formDCodeSel_ = new TFormDCodeSel(top_, *partsList_, *this);
  add(formDCodeSel_);

  // A cleared vehicle (by "Clear Screen" or before a new one is resolved) takes along everything
  // chosen for it: the pictorial index's pages, the illustration screen's figures and ticks, the
  // D-code selection's lines. Otherwise the next customer's visit would find them ticked again.
  top_.OnVehicleCleared([index = QPointer<TFormPicIndex>(formPicIndex_),
                         image = QPointer<TFormImageText>(formImageText_),
                         dcodes = QPointer<TFormDCodeSel>(formDCodeSel_)] {
    // The QPointer captures turn null when a screen is deleted, so a vehicle cleared after that
    // skips the screen.
    if (index) index->ClearIndex();
    if (dcodes) dcodes->Close();
    if (image) image->ClearEntries();
  });

  // SetRouter lets the top screen call back into these routing methods, and ExitRequested is what
  // ExitViewer emits to close the main form.
  formTop_ = new TFormTop(top_);
  formTop_->SetRouter(this);
  QMdiSubWindow* sub = mainForm.AddScreen(formTop_);
  mainForm.SetTopScreen(formTop_);
  QObject::connect(formTop_, &TFormTop::ExitRequested, &mainForm, &QWidget::close);
  sub->showMaximized();
}

void TViewerScreens::CreateLinkageScreens(TPartviewMainForm& mainForm) {
  // An answer an earlier run left must not reach the dealer program as this run's.
  std::string error;
  // A stale answer that cannot be removed is reported, but the linkage screens are still built.
  if (!RemoveStaleLinkageAnswer(&error)) ShowMessage(MsgKind::Error, "", error);
  hitRenkei_ = std::make_unique<TDataHitRenkei>(top_);
  // In this mode the illustration screen is the only browsing screen, so every other screen
  // pointer stays null.
  formImageText_ = new TFormImageText(top_, *imageText_, *partsList_, *this);
  formImageText_->SetMode(TFormImageText::Mode::Linkage);
  mainForm.AddScreen(formImageText_)->hide();
  formHitRenkei_ = new TFormHitRenkei(top_, *hitRenkei_, *this);
  QObject::connect(formHitRenkei_, &TFormHitRenkei::Finished, &mainForm, &QWidget::close);
  mainForm.AddScreen(formHitRenkei_)->showMaximized();
  // Open runs from the event loop after Create has returned and the window is maximised; using the
  // form as the timer's context drops the call if the form is destroyed first.
  QTimer::singleShot(0, formHitRenkei_, [form = formHitRenkei_] {
    if (form) form->Open();
  });
}

void TViewerScreens::LinkageTakeBack(const TPartsRec& selection) {
  if (formHitRenkei_) formHitRenkei_->TakeIllustrationSelection(selection);
}

void TViewerScreens::ShowLinkageScreen() { Maximise(formHitRenkei_); }

void TViewerScreens::ShowLinkageIllustration(const std::vector<std::pair<std::string, std::string>>& sections) {
  if (!formImageText_) return;
  formImageText_->SetMode(TFormImageText::Mode::Linkage);
  formImageText_->ClearEntries();
  formImageText_->PrepareVisit();
  // The index of the first entry filled from any section; -1 means none. With indices -1 then 3,
  // first becomes 3.
  int first = -1;
  try {
    for (const auto& [section, dcodes] : sections) {
      const int index = imageText_->FillFromSection(section, "", dcodes);
      if (first < 0) first = index;
    }
  } catch (const std::exception& e) {
    // On a failed fill, the error is shown and the illustration screen is not brought forward.
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // No sections, or no entries from any of them: nothing is shown.
  if (first < 0) return;
  Maximise(formImageText_);
  formImageText_->ShowEntry(first);
}

void TViewerScreens::Maximise(QWidget* screen) {
  if (!screen || !mainForm_) return;
  // AddScreen puts each screen inside a QMdiSubWindow; a widget without one is left alone.
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  if (!sub) return;
  sub->showMaximized();
  sub->raise();
  // Activating the sub-window, and not only raising it, gives it the keyboard.
  mainForm_->Workspace()->setActiveSubWindow(sub);
}

QWidget* TViewerScreens::ScreenOf(TScreenKind screen) const {
  switch (screen) {
    case TScreenKind::ImageText:
      return formImageText_;
    case TScreenKind::HitList:
      return formHitList_;
    case TScreenKind::PartNameHit:
      return formPartNameHit_;
    case TScreenKind::PartsList:
      return formPartsList_;
    case TScreenKind::PicIndex:
      return formPicIndex_;
    case TScreenKind::DCodeSelect:
      return formDCodeSel_;
  }
  // Reached only for a kind that no case lists.
  return nullptr;
}

void TViewerScreens::ShowTop() {
  Maximise(formTop_);
  if (formTop_) formTop_->Activate();
}

void TViewerScreens::ShowScreen(TScreenKind screen) {
  // Back from the illustration screen to the D-code selection ends the D-code selection mode
  // until the next "Illust.".
  if (screen == TScreenKind::DCodeSelect && formImageText_) formImageText_->SetMode(TFormImageText::Mode::Normal);
  Maximise(ScreenOf(screen));
  // Back to a hit list: the keyboard on its first hit, not on whatever had it before.
  if (screen == TScreenKind::HitList && formHitList_) formHitList_->FocusFirstHit();
  if (screen == TScreenKind::PartNameHit && formPartNameHit_) formPartNameHit_->FocusFirstHit();
}

void TViewerScreens::ShowNavigationTop() {
  // Falls back to the top screen when the navigation stack is empty or its last screen was not
  // created in this mode.
  const std::optional<TScreenKind> last = top_.NavStack().Top();
  if (!last || !ScreenOf(*last)) {
    ShowTop();
    return;
  }
  ShowScreen(*last);
}

void TViewerScreens::ImageTextTop() {
  // Without an illustration screen, its "top" is the top screen.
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
  // Return mode and columns are set before the screen is shown, so the first hit is focused in the
  // new layout.
  formHitList_->SetReturnMode(returnMode);
  formHitList_->SetUpColumns();
  Maximise(formHitList_);
  formHitList_->FocusFirstHit();
}

void TViewerScreens::ShowPartNameHits(const QString& primaryKey) {
  if (!formPartNameHit_) return;
  formPartNameHit_->SetPrimaryKey(primaryKey);
  formPartNameHit_->OpenPartNameHits();
  Maximise(formPartNameHit_);
  formPartNameHit_->FocusFirstHit();
}

void TViewerScreens::ShowDescription(const QString& caption, const QString& text) {
  // Created once with the main form as parent and reused for every description.
  if (!formDesc_) formDesc_ = new TFormDesc(mainForm_);
  formDesc_->ShowText(caption, text);
}

bool TViewerScreens::ShowPartsList() {
  // false tells the caller there is no parts-list screen in this mode.
  if (!formPartsList_) return false;
  formPartsList_->Refresh();
  Maximise(formPartsList_);
  return true;
}

bool TViewerScreens::HasPartsListScreen() const { return formPartsList_ != nullptr; }

bool TViewerScreens::PartsListHasLines() const { return partsList_->Count() > 0; }

void TViewerScreens::ClearPartsList() {
  partsList_->ClearLines();
  // Also resets the current job to a default value, so nothing carries over into the next job.
  partsList_->CurrentJob() = {};
}

bool TViewerScreens::Offers(TFeature feature) const {
  // The listed features are always offered. The D-code search exists only after the normal Create,
  // and any other feature is never offered.
  switch (feature) {
    case TFeature::PictorialIndex:
    case TFeature::History:
    case TFeature::Bookmarks:
    case TFeature::Jobs:
    case TFeature::Estimates:
    case TFeature::PartsInfo:
    case TFeature::PartsBulletins:
    case TFeature::ServiceBulletins:
    case TFeature::Memos:
    case TFeature::Settings:
    case TFeature::BackupReload:
    case TFeature::ImportCd:
    case TFeature::DmsTransfer:
      return true;
    case TFeature::DCodeSearch:
      return formDCodeEntry_ != nullptr;
    default:
      return false;
  }
}

TFormPrevList* TViewerScreens::NewPrevList() {
  // Each call makes a new list window, deleted when closed; without a top screen none is made.
  if (!mainForm_ || !formTop_) return nullptr;
  auto* list = new TFormPrevList(top_, *this);
  QMdiSubWindow* sub = mainForm_->AddScreen(list);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  return list;
}

void TViewerScreens::ShowHistory() {
  TFormPrevList* list = NewPrevList();
  if (!list) return;
  // Set up before maximising and filled after, for both history and bookmarks.
  list->SetUpHistory();
  Maximise(list);
  list->FillHistory();
}

void TViewerScreens::ShowBookmarks() {
  TFormPrevList* list = NewPrevList();
  if (!list) return;
  list->SetUpBookmarks();
  Maximise(list);
  list->FillBookmarks();
}

// ---- pictorial index ---------------------------------------------------------------------------

TFormPicIdxList* TViewerScreens::PicIdxList() {
  // Created once as a child of the main form and kept, so its page choice persists between
  // openings.
  if (!formPicIdxList_) formPicIdxList_ = new TFormPicIdxList(top_, mainForm_);
  return formPicIdxList_;
}

void TViewerScreens::ShowPictorialIndexList() {
  // Nothing happens when the index has no pages or there is no pictorial index screen.
  if (!formPicIndex_ || top_.Searches().Lists().PicList.empty()) return;
  TFormPicIdxList* list = PicIdxList();
  list->OpenPageList();
  // Only an accepted page list opens the index, here not in return mode.
  if (list->exec() != QDialog::Accepted) return;
  formPicIndex_->PrepareIndex();
  formPicIndex_->SetReturnMode(false);
  formPicIndex_->OpenIndex();
  Maximise(formPicIndex_);
}

void TViewerScreens::ShowPictorialIndexFromImageText() {
  if (!formPicIndex_) return;
  TSearchLists& lists = top_.Searches().Lists();
  // The page list is built and the index prepared only when pages are missing or the list was
  // never made; otherwise the earlier list is reopened as it stood.
  if (lists.PicList.empty() || !formPicIdxList_) {
    if (lists.PicList.empty()) {
      try {
        // A build that yields 0 pages ends here, with no dialog.
        if (top_.Searches().BuildPictorialIndex() == 0) return;
      } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, "", e.what());
        return;
      }
    }
    PicIdxList()->OpenPageList();
    formPicIndex_->PrepareIndex();
  }
  if (PicIdxList()->exec() != QDialog::Accepted) return;
  // After acceptance, the search lists' Hits and Chosen are emptied before the index opens in
  // return mode.
  lists.Hits.clear();
  lists.Chosen.clear();
  formPicIndex_->SetReturnMode(true);
  formPicIndex_->OpenIndex();
  Maximise(formPicIndex_);
}

// ---- multiple D-code search -------------------------------------------------------------------

void TViewerScreens::ShowDCodeEntry() {
  if (!formDCodeEntry_) return;
  // An earlier selection is closed before a new entry run.
  if (formDCodeSel_) formDCodeSel_->Close();
  Maximise(formDCodeEntry_);
  formDCodeEntry_->Open();
}

void TViewerScreens::OpenDCodeIllustration(const TDCodeIllustration& request) {
  if (!formImageText_) return;
  formImageText_->SetMode(TFormImageText::Mode::DCodeSelection);
  // Each run shows its own illustration with the groups of its D-codes only.
  formImageText_->ClearEntries();
  formImageText_->PrepareVisit();
  // The screen is maximised before the fill, so on a failed fill it stays forward with its entries
  // cleared.
  Maximise(formImageText_);
  std::string filter;
  // The D-codes are joined with ";": {"A1", "B2"} gives "A1;B2".
  for (const std::string& dcode : request.Dcodes) filter += (filter.empty() ? "" : ";") + dcode;
  int index = -1;
  try {
    index = imageText_->FillFromSection(request.Section, request.Illust, filter);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  if (index < 0) return;
  formImageText_->ShowEntry(index);
  // Groups are expanded before the preselection, and each listed part is then ticked with its
  // quantities.
  formImageText_->ExpandAllGroups();
  for (const TDCodePreselect& p : request.Parts)
    formImageText_->PreselectPart(p.Dcode, p.Number, p.QtyKey, p.Qty, p.Ticked, p.OrderQty);
}

void TViewerScreens::ShowSaveJob() {
  TFormSaveJob dialog(top_, *partsList_, *jobs_, mainForm_);
  dialog.exec();
}

void TViewerScreens::ShowSettings() {
  TAppEnv& env = top_.Env();
  // The first language is saved before the dialog, so a change can be detected after it.
  const std::string language1 = env.Language1;
  TDataSetting data(env);
  TFormSetting dialog(data, mainForm_);
  // Languages are switched only when the dialog was accepted and Language1 differs from before.
  if (dialog.exec() != QDialog::Accepted || env.Language1 == language1) return;
  // The new first language at once: every open window takes its texts again.
  FollowLanguageSetting(env);
}

void TViewerScreens::ShowBackupReload() {
  const TAppEnv& env = top_.Env();
  // The market passed to the backup comes from the SIMUKE setting.
  const TDataBackup data(env.LocalPath, db::marketFromSetting(env.SIMUKE));
  TFormBackupReload dialog(data, mainForm_);
  dialog.exec();
}

void TViewerScreens::ShowImportCd() {
  const TAppEnv& env = top_.Env();
  TCdImportHooks hooks;
  // The CD and catalogue folders are closed before the first file is copied over them.
  hooks.closeConnections = [this] {
    top_.Connections().CatalogDB().close();
    top_.Connections().RootDB().close();
  };
  const QStringList args = QCoreApplication::arguments();
  // The viewer's first command-line argument after the program path, when there is one, is passed
  // on to the import.
  if (args.size() > 1) hooks.programArgument = args[1].toStdString();
  TFormDataSetup dialog(env, std::move(hooks), mainForm_);
  dialog.exec();
  if (dialog.RestartNeeded()) {
    // The updater restarts the viewer on the new programs.
    const std::filesystem::path updater = std::filesystem::path(env.InstallPath) / "BIN" / "binupdate";
    // The viewer exits only if the updater has started; otherwise an error is shown and the viewer
    // keeps running.
    if (platform::StartDetached(updater, {QCoreApplication::applicationFilePath().toStdString()})) {
      ExitViewer();
      return;
    }
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, cdimportmsg::kContext, cdimportmsg::kStartupError);
  }
  // The register of imported CDs is read again, so the new catalogues are found at once.
  if (dialog.Imported()) top_.PrepareDatabase();
}

void TViewerScreens::ShowJobList(const QString& jobId, const QString& remark) {
  if (!mainForm_) return;
  // Each call opens a new job list, deleted when closed, which searches before it is shown.
  auto* list = new TFormJobList(top_, *jobs_, *this);
  QMdiSubWindow* sub = mainForm_->AddScreen(list);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  list->Search(jobId, remark);
  Maximise(list);
}

// ---- what the screens ask of one another --------------------------------------------------------

bool TViewerScreens::ClearTopScreen() {
  // false without a top screen, as in start mode 4.
  if (!formTop_) return false;
  formTop_->ClearScreen();
  return true;
}

void TViewerScreens::ExitViewer() {
  // The signal reaches the main form's close through the connection made in Create.
  if (formTop_)
    emit formTop_->ExitRequested();
  else if (mainForm_)
    mainForm_->close();  // start mode 4 has no top screen
}

void TViewerScreens::PutTopVehicle(const TVehicleInput& in) {
  if (formTop_) formTop_->PutVehicleFields(in);
}

void TViewerScreens::AdoptTopVehicle() {
  if (formTop_) formTop_->AdoptCurrentVehicle();
}

void TViewerScreens::ShowJobVehicle() {
  // The job's stored vehicle input is shown on the top screen.
  if (formTop_) formTop_->ShowJobVehicle(jobs_->VehicleInput());
}

void TViewerScreens::ShowAicWindow() {
  if (formTop_) {
    formTop_->ShowAicWindow();
    return;
  }
  // The linkage start has no top screen: the dialog shows the vehicle the linkage resolved.
  if (!formAIC_) formAIC_ = new TFormAIC(top_, mainForm_);
  formAIC_->exec();
}

int TViewerScreens::FindImageEntry(const std::string& section, const std::string& figure) {
  // -1 when there is no illustration screen.
  return formImageText_ ? formImageText_->FindEntry(section, figure) : -1;
}

int TViewerScreens::AddImageEntry(const THitListRec& hit) {
  // The entry is added to the data even when no illustration screen exists; the last argument is
  // left empty.
  return imageText_->AddListEntry(hit.Applicable, hit.Section, hit.Figure, hit.SectionName, hit.FigureName, hit.File,
                                  std::string());
}

void TViewerScreens::ShowImageEntry(int index) {
  if (formImageText_) formImageText_->ShowEntry(index);
}

void TViewerScreens::ClearImageEntries() {
  if (formImageText_) formImageText_->ClearEntries();
}

// ---- bulletins and memos ------------------------------------------------------------------------

int TViewerScreens::SearchBulletins(const std::string& section, const std::string& partNo) {
  return RunBulletinSearch(section, partNo, false);
}

void TViewerScreens::ShowPartsBulletins(const TPartsInfoItem& item) {
  RunBulletinSearch(item.Section, item.PartNo, true);
}

void TViewerScreens::ShowServiceBulletins(const TPartsInfoItem& item) {
  // Service bulletins are searched under the fixed section "SVCBLT".
  RunBulletinSearch("SVCBLT", item.PartNo, true);
}

int TViewerScreens::RunBulletinSearch(const std::string& section, const std::string& partNo, bool fromPartsInfo) {
  if (!mainForm_) return 0;
  // The flag is cleared while the earlier windows close, so that BulletinWindowGone, called as
  // they are destroyed, does not bring the parts information back; it is set again afterwards for
  // this search.
  bulletins_->CalledFromPartsInfo = false;  // the windows closing now do not bring anything back
  if (formBulletinView_) CloseScreen(formBulletinView_);
  if (formBulletinHit_) CloseScreen(formBulletinHit_);
  bulletins_->CalledFromPartsInfo = fromPartsInfo;
  int found = 0;
  TDataBulletin::TNext next = TDataBulletin::TNext::HitList;
  try {
    // On a failed search or failed follow-up, the error is shown and 0 is returned with no window
    // opened.
    found = bulletins_->SearchBulletins(section, partNo);
    next = bulletins_->AfterSearch();
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return 0;
  }
  switch (next) {
    case TDataBulletin::TNext::Opened:
      break;
    case TDataBulletin::TNext::OpenFailed:
      ShowTranslated(MsgKind::Error, MsgButtons::Ok, bulletinmsg::kHitContext, bulletinmsg::kStartupError);
      break;
    case TDataBulletin::TNext::Viewer:
      OpenBulletinView(nullptr);
      break;
    case TDataBulletin::TNext::HitList: {
      auto* hit = new TFormBulletinHit(*bulletins_, *this);
      mainForm_->AddScreen(hit)->setAttribute(Qt::WA_DeleteOnClose);
      // The hit list opens the viewer on request, and its destruction is reported to
      // BulletinWindowGone.
      QObject::connect(hit, &TFormBulletinHit::ViewRequested, hit, [this, hit] { OpenBulletinView(hit); });
      QObject::connect(hit, &QObject::destroyed, mainForm_, [this](QObject* gone) { BulletinWindowGone(gone); });
      formBulletinHit_ = hit;
      Maximise(hit);
      break;
    }
  }
  // Opened from parts information with bulletins found: that window is hidden until the last
  // bulletin window closes.
  if (fromPartsInfo && !bulletins_->Bulletins().empty())
    if (TFormPartsInfo* info = TFormPartsInfo::Current()) info->hide();
  return found;
}

void TViewerScreens::OpenBulletinView(QWidget* hitList) {
  if (formBulletinView_) {
    // Over the new entries: the viewer that showed the earlier ones goes without bringing back
    // the parts information window.
    const bool fromInfo = bulletins_->CalledFromPartsInfo;
    bulletins_->CalledFromPartsInfo = false;
    CloseScreen(formBulletinView_);
    bulletins_->CalledFromPartsInfo = fromInfo;
  }
  auto* view = new TFormBulletinView(top_, *bulletins_, *this);
  QMdiSubWindow* sub = mainForm_->AddScreen(view);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  QString error;
  if (!view->Open(&error)) {
    // A viewer that fails to open is closed, and the hit list, or the navigation top, is brought
    // back before the error shows.
    sub->close();
    if (hitList)
      Maximise(hitList);
    else
      ShowNavigationTop();
    ShowMessage(MsgKind::Error, "", error.toStdString());
    return;
  }
  // Connected only after a successful open, so a failed viewer's destruction does not reach
  // BulletinWindowGone.
  QObject::connect(view, &QObject::destroyed, mainForm_, [this](QObject* gone) { BulletinWindowGone(gone); });
  formBulletinView_ = view;
  Maximise(view);
}

void TViewerScreens::BulletinWindowGone(QObject* gone) {
  // During destroyed, the tracked pointer may still equal the object going away, so that object
  // counts as closed.
  const auto open = [gone](QObject* w) { return w && w != gone; };
  // Parts information returns only when no bulletin window is left and the bulletins were opened
  // from it.
  if (open(formBulletinHit_) || open(formBulletinView_) || !bulletins_->CalledFromPartsInfo) return;
  bulletins_->CalledFromPartsInfo = false;
  // Deferred to the event loop; the supersession history is reopened if the parts list can reopen
  // it, otherwise the parts information window is shown.
  QTimer::singleShot(0, mainForm_, [this] {
    if (!formPartsList_ || !formPartsList_->ReopenSSHistory()) TFormPartsInfo::ShowCurrent();
  });
}

void TViewerScreens::ShowMemo(const TPartsInfoItem& item) {
  std::string dcode;
  // The dashes are dropped from the D-code text: "12-34" becomes "1234".
  for (char c : item.DcodeText)
    if (c != '-') dcode += c;
  TFormMemoView view(*imageText_, mainForm_);
  view.ShowMemos(item.Section, dcode, item.SSMemo, item.Quantity, item.QtyKey, item.PartNo);
  view.exec();
}

void TViewerScreens::ShowSectionMemos(const std::string& section) {
  TFormMemoView view(*imageText_, mainForm_);
  // "ALL" for the D-code and the part number, no supersession memo and quantity 0 select every
  // memo of the section.
  view.ShowMemos(section, "ALL", false, 0, "", "ALL");
  QObject::connect(&view, &TFormMemoView::EditRequested, &view,
                   [this, section] { EditMemos(SectionMemoPosition(section)); });
  view.exec();
}

void TViewerScreens::ShowFigureNames(const QString& basicName, const QString& supplement) {
  TFormMemoView view(*imageText_, mainForm_);
  view.ShowNames(basicName, supplement);
  view.exec();
}

void TViewerScreens::EditRowMemos(int row) {
  if (!formImageText_) return;
  // Memos are edited only when the row yields a memo position.
  if (const std::optional<TMemoPosition> pos = RowMemoPosition(*imageText_, row, formImageText_->CurrentSection()))
    EditMemos(*pos);
}

void TViewerScreens::EditMemos(const TMemoPosition& pos) {
  // The illustration screen is the dialog's parent when it exists, otherwise the main form.
  TFormEditMemo dialog(*imageText_, formImageText_ ? static_cast<QWidget*>(formImageText_) : mainForm_);
  dialog.OpenForPosition(pos);
  QObject::connect(&dialog, &TFormEditMemo::MarkChanged, &dialog, [this, pos](bool marked) {
    if (!formImageText_) return;
    // A row position redraws that row's marks; a section position sets the section's memo mark.
    if (pos.RowMode)
      formImageText_->DrawInfoMarks(pos.Row);
    else
      formImageText_->SetSectionMemoMark(marked);
  });
  dialog.exec();
}

void TViewerScreens::ShowPartsInfo(const TPartsInfoRequest& r) {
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
  // The request's fields are copied into the item and shown at r.At.
  TFormPartsInfo::ShowFor(item, r.At);
}

void TViewerScreens::ClosePartsInfo() { TFormPartsInfo::CloseCurrent(); }

std::vector<TPicIdxSelection>* TViewerScreens::PictorialIndexSelection() {
  // null without a pictorial index screen.
  return formPicIndex_ ? formPicIndex_->Selection() : nullptr;
}

void TViewerScreens::DCodeTakeBack(const TDCodeTakeBack& b) {
  // The selection comes back from the illustration screen into the D-code selection lines.
  if (formDCodeSel_) formDCodeSel_->TakeBackSelection(b.Number, b.SecondNumber, b.Ticked, b.OrderQty, b.Qty, b.QtyKey);
}

// Uses the kept page list; true only when it was accepted.
bool TViewerScreens::ShowPictorialIndexPages() { return PicIdxList()->exec() == QDialog::Accepted; }

void TViewerScreens::ShowDCodeSelection(TDataDCode& search) {
  if (!formDCodeSel_) return;
  Maximise(formDCodeSel_);
  // The selection is maximised before it is filled with the search's lines.
  formDCodeSel_->Fill(search);
}

void TViewerScreens::CloseDCodeSelection() {
  if (formDCodeSel_) formDCodeSel_->Close();
}

void TViewerScreens::DCodeSelectionClosed() {
  // Closing the selection puts the illustration screen back into Normal mode.
  if (formImageText_) formImageText_->SetMode(TFormImageText::Mode::Normal);
}

void TViewerScreens::ShowDCodeIllustration(const TDCodeIllustration& request) { OpenDCodeIllustration(request); }

void TViewerScreens::ReturnToDCodeEntry() {
  if (!formDCodeEntry_) return;
  Maximise(formDCodeEntry_);
  // The entry screen is activated after it is brought forward.
  formDCodeEntry_->Activate();
}

}  // namespace tarvo
