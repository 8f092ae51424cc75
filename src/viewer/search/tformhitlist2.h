// The modal pick list of the shared hit list: licence plates or customers that match what the
// user typed on the top screen, or the catalogues that list a part number (the search over every
// catalogue). The kind of the shared list decides caption, key label, key texts and columns.
#pragma once

#include "common/retranslate.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/tdatatop.h"

#include <QDialog>

#include <string>
#include <vector>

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
  // Catalogue hits: the identifiers of the CDs that were searched, comma-separated; their names
  // above the list are marked.
  void SetSearchedCds(const std::string& searchedCds) { searchedCds_ = searchedCds; }

  // Results of the last OK.
  int ChosenIndex() const { return chosen_; }
  const std::string& Vin() const { return vin_; }                // first sub-item: the identifier
  const std::string& LicensePlate() const { return plate_; }     // kind 6
  const TCustomerHitRec& Customer() const { return customer_; }  // kind 7
  const TModelHitRec& Catalogue() const { return catalogue_; }   // kind 8: catalogue, CD, language

  TGridView* HitList() const { return list_; }
  QPushButton* OkButton() const { return okBtn_; }
  QLabel* KeyText() const { return keyText_; }
  // Kind 8: the names of the CDs above the list, in DataPaths order.
  const std::vector<QLabel*>& CdTexts() const { return cdTexts_; }

  void done(int r) override;

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* e) override;

private:
  void Fill();
  void Clear();
  void Confirm();
  QStringList Headers() const;  // of the current kind
  const TDataTop& top_;
  THitLists& hits_;  // the one part this dialog changes: it empties the catalogue hits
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
  TModelHitRec catalogue_;
  std::string searchedCds_;
  std::vector<QLabel*> cdTexts_;
  std::vector<TModelHitRec> catalogueRows_;  // kind 8, in the order listed
};

}  // namespace tarvo
