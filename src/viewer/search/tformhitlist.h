// The hit list of the section, D-code and part-number searches of the top screen, and the
// section index the illustration screen's "All Sections Index" reaches in return mode. Caption
// and columns follow the search kind of the last search.
#pragma once

#include "viewer/search/hitlistscreen.h"

namespace tarvo {

class TFormHitList : public THitListScreen {
  Q_OBJECT
public:
  TFormHitList(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);

  // Return mode (reached from the illustration screen): the button reads "&Cancel" and leads back
  // there; when the navigation stack holds more than one screen, the entry below the top becomes
  // this list, so that Back on the illustration screen returns here. Without return mode the
  // button reads "Ba&ck" and the list is pushed onto the navigation stack.
  void SetReturnMode(bool returnMode);
  bool ReturnMode() const { return returnMode_; }

  // Caption and columns for the current search kind, then ShowHits.
  void SetUpColumns();

protected:
  QString NothingTickedText() const override;
  void AfterOpening() override;
  void Back() override;
  void RetranslateUi() override;

private:
  enum class Layout { Sections, DCodes, PartNumbers };
  Layout CurrentLayout() const;
  QStringList Headers() const;
  void SetCaption();

  bool returnMode_ = false;
  Layout layout_ = Layout::Sections;
};

}  // namespace tarvo
