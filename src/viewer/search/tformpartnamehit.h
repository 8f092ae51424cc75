// The hit list of the top screen's part-name search: the primary key the top screen searched
// for, a secondary key to narrow the search with, and the D-code columns.
#pragma once

#include "viewer/search/hitlistscreen.h"

class QLabel;
class QLineEdit;

namespace tarvo {

class TFormPartNameHit : public THitListScreen {
  Q_OBJECT
public:
  TFormPartNameHit(TDataTop& top, TScreenRouter& router, QWidget* parent = nullptr);

  // The part-name text of the top screen (as searched), shown after "Primary Search Key =".
  void SetPrimaryKey(const QString& key);
  // Caption, navigation stack, "Match On", ShowHits. The secondary key is emptied.
  void OpenPartNameHits();
  // "Search": the part-name search anew with the words of both keys (bookmark mode off), then
  // ShowHits. In the home market the secondary key is brought to half-width first, as the top
  // screen does with the primary key.
  void Search();

  QLabel* PrimaryKey() const { return primary_; }
  QLineEdit* SecondaryKey() const { return secondary_; }
  QPushButton* SearchButton() const { return searchBtn_; }

protected:
  QString NothingTickedText() const override;
  void BeforeOpening() override;
  void Back() override;
  void RetranslateUi() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetCaption();

  QLabel* primaryLabel_;
  QLabel* primary_;
  QLabel* secondaryLabel_;
  QLineEdit* secondary_;
  QPushButton* searchBtn_;
};

}  // namespace tarvo
