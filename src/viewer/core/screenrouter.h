// How the viewer's screens reach one another. A screen never includes another screen's header:
// it asks the router, which the viewer's screen set (created once per run, beside the main
// window) implements over the real windows. Tests give a screen a recording router instead.
//
// The wiring rule: going from one screen to another, and whatever a screen asks of the viewer
// (another screen's window, data another screen owns), goes through the router; what happens
// inside one screen stays in Qt signals and slots. Screens keep their controls private and have
// no public callback members.
//
// Every "Show..." maximises the window inside the main window and brings it to the front. An
// operation whose screen does not exist (yet) does nothing and, where it answers, answers false.
#pragma once

#include "viewer/core/navigation.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TDataDCode;
struct TDCodeIllustration;
struct TDCodeTakeBack;
struct THitListRec;
struct TPartsInfoItem;
struct TPartsInfoRequest;
struct TPartsRec;
struct TPicIdxSelection;
struct TVehicleInput;

class TScreenRouter {
public:
  virtual ~TScreenRouter() = default;

  // The home screen, maximised; it runs its activation steps.
  virtual void ShowTop() = 0;
  // The window of a browsing screen, maximised, as it is (no refill).
  virtual void ShowScreen(TScreenKind screen) = 0;
  // The screen on top of the navigation stack, or the home screen when the stack is empty.
  virtual void ShowNavigationTop() = 0;

  // The illustration screen's "Top", pressed from another screen: its selections go to the parts
  // list, every line is kept, its tables close, the navigation stack empties and the home screen
  // shows. Without an illustration screen: the home screen.
  virtual void ImageTextTop() { ShowTop(); }

  // Illustration screen: PrepareVisit, then the entries of the chosen hits of the search hit
  // list (fromHits) or of the pictorial index's selection, then the first one shown. Maximised.
  virtual void OpenVisit(bool fromHits) = 0;

  // Hit list of the current search kind over the search hit list: SetReturnMode(returnMode),
  // SetUpColumns (which shows the hits), maximised. Return mode: the list was reached from the
  // illustration screen's "All Sections Index", and its Cancel leads back there.
  virtual void ShowHitList(bool returnMode) = 0;
  // Part-name hit list: the primary key shown, OpenPartNameHits, maximised.
  virtual void ShowPartNameHits(const QString& primaryKey) = 0;

  // The modal text window (caption, text), created on first use and kept.
  virtual void ShowDescription(const QString& caption, const QString& text) = 0;

  // ---- screens that join later --------------------------------------------------------------
  // Which of them the viewer has: a screen shows a button or menu item that leads to one only
  // when the router offers it.
  // PartsInfo: the parts information window of the illustration screen's Info marks;
  // PartsBulletins, ServiceBulletins, Memos: the windows of the parts information window's buttons;
  // Settings, BackupReload, ImportCd: the dialogs of the top screen's submenu;
  // DmsTransfer: the parts list's transfer by the DMS transfer formats ("DMS", linkage kind "DMS").
  enum class TFeature {
    History,
    Bookmarks,
    PictorialIndex,
    DCodeSearch,
    Jobs,
    Estimates,
    PartsInfo,
    PartsBulletins,
    ServiceBulletins,
    Memos,
    Settings,
    BackupReload,
    ImportCd,
    DmsTransfer
  };
  virtual bool Offers(TFeature feature) const { return false; }
  // The history list (TFormPrevList in history mode), created for this showing and filled.
  virtual void ShowHistory() {}
  // The bookmark list (TFormPrevList in bookmark mode), created for this showing and filled;
  // restricted to the open catalogue when one is open.
  virtual void ShowBookmarks() {}
  // The pictorial-index hit list dialog over the built pictorial-index list; on OK the
  // pictorial index screen, maximised.
  virtual void ShowPictorialIndexList() {}
  // The same from the illustration screen's "Additional reference": the pictorial-index list is
  // built (the dialog filled, the pictorial index's selection emptied) only when it is empty, and
  // nothing happens when none is built. On OK the search hit list and the chosen hits are emptied
  // and the pictorial index screen shows in return mode (its Cancel leads back), maximised.
  virtual void ShowPictorialIndexFromImageText() {}
  // The multiple D-code entry screen, maximised (cleared when it already exists).
  virtual void ShowDCodeEntry() {}
  // The save-job dialog, modal.
  virtual void ShowSaveJob() {}
  // The job list of a job search by job ID and remark (both trimmed, either may be empty).
  virtual void ShowJobList(const QString& jobId, const QString& remark) {}
  // The settings dialog, modal (offered: TFeature::Settings); a changed language is switched to
  // when it closes with OK.
  virtual void ShowSettings() {}
  // The backup and reload dialog, modal (offered: TFeature::BackupReload).
  virtual void ShowBackupReload() {}
  // The CD import dialog, modal (offered: TFeature::ImportCd); after an import that updated the
  // programs the viewer starts the updater and ends.
  virtual void ShowImportCd() {}

  // The parts list screen: refilled from the parts list data and maximised. False while the
  // viewer has no parts list screen.
  virtual bool ShowPartsList() = 0;
  virtual bool HasPartsListScreen() const = 0;

  // ---- the parts list ------------------------------------------------------------------------
  // Whether the parts list holds lines (false without a parts list).
  virtual bool PartsListHasLines() const { return false; }
  // Every line dropped and the current job forgotten.
  virtual void ClearPartsList() {}

  // ---- the top screen ------------------------------------------------------------------------
  // Its "Clear Screen" (clears the vehicle and the parts list); false when there is no top screen.
  virtual bool ClearTopScreen() { return false; }
  // The viewer ends as through the top screen's "Exit" (after a hand-over to another program).
  virtual void ExitViewer() {}
  // Shows the fields of a reopened vehicle (identifier, model/category or licence plate,
  // customer), then as AdoptTopVehicle.
  virtual void PutTopVehicle(const TVehicleInput& in) {}
  // A vehicle or catalogue restored by another screen becomes the top screen's (its car name
  // and summary panel follow the data module).
  virtual void AdoptTopVehicle() {}
  // A job read back by the job list: its vehicle in the top screen's fields and display.
  virtual void ShowJobVehicle() {}
  // The AIC window of the vehicle's codes and equipment, modal (owned by the top screen).
  virtual void ShowAicWindow() {}

  // ---- the illustration screen ---------------------------------------------------------------
  // Its list of the visit: the entry of (section, figure) or -1; a new entry for a hit (its
  // index, -1 when none was added); showing an entry.
  virtual int FindImageEntry(const std::string& section, const std::string& figure) { return -1; }
  virtual int AddImageEntry(const THitListRec& hit) { return -1; }
  virtual void ShowImageEntry(int index) {}
  // Its list and selections emptied.
  virtual void ClearImageEntries() {}
  // The parts information window for a part line (offered: TFeature::PartsInfo), and closed.
  virtual void ShowPartsInfo(const TPartsInfoRequest& request) {}
  virtual void ClosePartsInfo() {}
  // The pictorial index's selection that a visit from the index opens (null: none).
  virtual std::vector<TPicIdxSelection>* PictorialIndexSelection() { return nullptr; }
  // Back in linkage mode: each selection goes to the linkage data; then the linkage screen.
  virtual void LinkageTakeBack(const TPartsRec& selection) {}
  virtual void ShowLinkageScreen() {}
  // The linkage screen's "ｲﾗｽﾄ": the illustration screen in linkage mode over these sections, each
  // with the D-codes to show joined by ";" (section, D-codes), maximised at the first.
  virtual void ShowLinkageIllustration(const std::vector<std::pair<std::string, std::string>>& sections) {}
  // Back in D-code selection mode: each part line goes back to the D-code selection screen.
  virtual void DCodeTakeBack(const TDCodeTakeBack& line) {}

  // ---- the parts information window's buttons (each offered as its feature) -----------------
  // The bulletins of (section, part); of ("SVCBLT", part); the memo viewer, modal.
  virtual void ShowPartsBulletins(const TPartsInfoItem& item) {}
  virtual void ShowServiceBulletins(const TPartsInfoItem& item) {}
  virtual void ShowMemo(const TPartsInfoItem& item) {}

  // ---- bulletins and memos of the illustration and top screens ------------------------------
  // The bulletins of the open catalogue for (section, part number), either may be empty (offered:
  // PartsBulletins): one PDF goes to the desktop's opener, one other document to the page viewer,
  // else the hit list. The number found.
  virtual int SearchBulletins(const std::string& section, const std::string& partNo) { return 0; }
  // The illustration screen's memo windows (offered: Memos), modal: the current memos of the
  // section ("M", with "&Edit" to register section memos), the shown figure's names ("..."),
  // and the memo registration of a part line of its grid.
  virtual void ShowSectionMemos(const std::string& section) {}
  virtual void ShowFigureNames(const QString& basicName, const QString& supplement) {}
  virtual void EditRowMemos(int row) {}

  // ---- the pictorial index -------------------------------------------------------------------
  // The page list dialog, modal, as it stands (not filled again); true on OK. False without one.
  virtual bool ShowPictorialIndexPages() { return false; }

  // ---- the multiple D-code search ------------------------------------------------------------
  // The selection screen filled from the search's results and shown maximised.
  virtual void ShowDCodeSelection(TDataDCode& search) {}
  // The selection screen closed when it is open (before the search data goes).
  virtual void CloseDCodeSelection() {}
  // The selection screen closed: the illustration screen leaves its D-code selection mode.
  virtual void DCodeSelectionClosed() {}
  // The illustration screen in its D-code selection mode, maximised, showing the request.
  virtual void ShowDCodeIllustration(const TDCodeIllustration& request) {}
  // The entry screen, maximised, as it was left.
  virtual void ReturnToDCodeEntry() {}
};

}  // namespace tarvo
