// How the viewer's screens reach one another. A screen never includes another screen's header:
// it asks the router, which the viewer's screen set (created once per run, beside the main
// window) implements over the real windows. Tests give a screen a recording router instead.
//
// Every "Show..." maximises the window inside the main window and brings it to the front. An
// operation whose screen does not exist (yet) does nothing and, where it answers, answers false.
#pragma once

#include "viewer/core/navigation.h"

#include <QString>

#include <string>

namespace tarvo {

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
  enum class TFeature { History, Bookmarks, PictorialIndex, DCodeSearch, Jobs, Estimates };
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

  // The parts list screen: refilled from the parts list data and maximised. False while the
  // viewer has no parts list screen.
  virtual bool ShowPartsList() = 0;
  virtual bool HasPartsListScreen() const = 0;
};

}  // namespace tarvo
