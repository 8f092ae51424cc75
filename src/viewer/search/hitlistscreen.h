// What the two hit-list screens (section, D-code and part-number hits; part-name hits) share: the
// tick list over the search hit list, "Match On", OK and Back. A click on a row toggles its tick,
// a double click (or Enter) ticks it and acts as OK; a double click on the tick box only toggles.
// The screens reach the illustration and top screens through the router.
#pragma once

#include "common/retranslate.h"
#include "viewer/search/hitrows.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tarvo {

class TDataTop;
class TGridModel;
class TGridView;
class TScreenRouter;

class THitListScreen : public Retranslating<QWidget> {
  Q_OBJECT
public:
  THitListScreen(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);

  // Fills the list from the search hit list (listing rule and ticks of THitRows::List); OK is
  // enabled while a hit is ticked.
  void ShowHits();

  // OK: with nothing ticked the screen's message and nothing else. Otherwise the ticks become
  // marks, the illustration screen opens a visit from the chosen hits, and the marks 1 become 2.
  void OpenTicked();

  // The first listed hit becomes the current row and takes the keyboard, as the screen shows.
  void FocusFirstHit();

  TGridView* HitList() const { return list_; }
  QPushButton* OkButton() const { return okBtn_; }
  QPushButton* BackButton() const { return backBtn_; }
  QCheckBox* MatchOn() const { return matchOn_; }

protected:
  // The message of OK with nothing ticked.
  virtual QString NothingTickedText() const = 0;
  // Just before the visit opens (the part-name screen names its search kind).
  virtual void BeforeOpening() {}
  // After the visit opened (the hit list leaves return mode).
  virtual void AfterOpening() {}
  // "Ba&ck" / "&Cancel".
  virtual void Back() = 0;

  // "Match On": enabled when the vehicle's model list is not empty, checked when enabled and
  // narrowing is on.
  void SetUpMatchOn();
  // The columns (header text, width); the rows are cleared.
  void SetColumns(const std::vector<std::pair<QString, int>>& columns);
  void SetHeaders(const QStringList& headers);
  void SetTexts(THitRows::TextFn texts) { rows_.SetTexts(std::move(texts)); }
  // Empties the list view.
  void ClearList();

  void RetranslateUi() override;
  void closeEvent(QCloseEvent* event) override;

  // A panel above the list for screen-specific controls, and the button row below it.
  QVBoxLayout* TopArea() const { return topArea_; }

  TDataTop& top_;
  TScreenRouter& router_;

private:
  void MatchOnClicked(bool checked);
  void UpdateOk();

  THitRows rows_;
  TGridModel* model_;
  TGridView* list_;
  QCheckBox* matchOn_;
  QPushButton* okBtn_;
  QPushButton* backBtn_;
  QVBoxLayout* topArea_;
};

}  // namespace tarvo
