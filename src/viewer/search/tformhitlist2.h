// The modal pick list of the shared hit list: licence plates or customers that match what the
// user typed on the top screen. The kind of the shared list decides caption, key label and columns.
#pragma once

#include "common/retranslate.h"
#include "viewer/startup/tdatatop.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvo {

class TGridModel;
class TGridView;

class TFormHitList2 : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormHitList2(TDataTop& top, QWidget* parent = nullptr);

  // The top screen's field content that led to the hits, and that field's width.
  void SetHitKey(const QString& text, int fieldWidth);

  // Results of the last OK.
  int ChosenIndex() const { return chosen_; }
  const std::string& Vin() const { return vin_; }                   // first sub-item: the identifier
  const std::string& LicensePlate() const { return plate_; }        // kind 6
  const TCustomerHitRec& Customer() const { return customer_; }     // kind 7

  TGridView* HitList() const { return list_; }
  QPushButton* OkButton() const { return okBtn_; }
  QLabel* KeyText() const { return keyText_; }

  void done(int r) override;

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* e) override;

private:
  void Fill();
  void Clear();
  void Confirm();
  QStringList Headers() const;  // of the current kind
  TDataTop& top_;
  HitKind kind_ = HitKind::None;
  QString keyTextValue_;
  int keyWidth_ = 200;
  QWidget* panel_;
  QLabel* labelHitKey_;
  QLabel* keyText_ = nullptr;
  TGridModel* rows_;
  TGridView* list_;
  QPushButton* okBtn_;
  QPushButton* closeBtn_;
  int chosen_ = -1;
  std::string vin_, plate_;
  TCustomerHitRec customer_;
};

}  // namespace tarvo
