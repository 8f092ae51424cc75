// The page list of the pictorial index ("Pictorial index Hit List"): a modal dialog over the
// pictorial-index list of the start-up data module, one tick per line (top line, groups, pages;
// see picpagelist.h for the cascades). OK keeps the chosen pages as marks 1 for the pictorial
// index screen. Created on first use and kept.
#pragma once

#include "common/retranslate.h"
#include "viewer/browse/picpagelist.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace tarvo {

class TDataTop;
class TGridModel;
class TGridView;

class TFormPicIdxList : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormPicIdxList(TDataTop& top, QWidget* parent = nullptr);

  // "Match On" from the vehicle (enabled with a model list, checked when narrowing is on), then
  // the list filled from the pictorial-index list.
  void OpenPageList();
  // The listed lines (for the screen set and tests).
  TPicPageList& Lines() { return lines_; }

  TGridView* List() const { return list_; }
  QCheckBox* MatchOn() const { return matchOn_; }
  QPushButton* OkButton() const { return okBtn_; }
  QPushButton* CloseButton() const { return closeBtn_; }

  // OK: with no page ticked "Please select items from Pictorial Index" and the dialog stays;
  // otherwise the ticks become marks and the dialog closes with Accepted.
  void accept() override;

protected:
  void RetranslateUi() override;

private:
  void Fill();
  void UpdateOk();
  void MatchOnClicked(bool checked);

  TDataTop& top_;
  TPicPageList lines_;
  TGridModel* model_;
  TGridView* list_;
  QCheckBox* matchOn_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
