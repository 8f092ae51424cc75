// The supersession history window of one parts-list line: the tree of the part numbers that
// supersede the line's part, down to the newest parts (black, bold; the superseded ones in
// fuchsia), always fully expanded. "S/S" replaces the line by its newest parts and ends with Yes;
// "&Close" ends with No; closing it any other way ends with Cancel and leaves it to be shown again.
// A node with a bulletin or memo mark shows the memo picture; clicking it fills the parts
// information window with the node.
//
//   TFormSSHistory history(data, this);
//   history.SetLine(position);        // builds the tree (BuildSSTree)
//   if (history.exec() == TFormSSHistory::Yes) ...
#pragma once

#include "common/retranslate.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class TDataPartsList;

class TFormSSHistory : public Retranslating<QDialog> {
  Q_OBJECT
public:
  enum Result { Cancel = QDialog::Rejected, Yes = 1, No = 2 };

  explicit TFormSSHistory(TDataPartsList& data, QWidget* parent = nullptr);
  ~TFormSSHistory() override;

  // The window while one exists (one at a time).
  static TFormSSHistory* Current();
  // The bulletin buttons of the parts information window close a shown history window with
  // Cancel; it stays, so that the bulletin windows can bring it back.
  static void StepAsideForBulletins();

  // Builds the tree of the line at the position and shows it. Table errors throw (db::DbError).
  void SetLine(int position);
  int Position() const { return position_; }
  // The grid row of the line (the position + 1).
  int Row() const { return position_ + 1; }

  // "S/S": the line becomes its newest parts (TransferSS); ends with Yes.
  void Transfer();
  // Clicking a node: the parts information window for it, when it shows the memo picture.
  void NodeClicked(QTreeWidgetItem* item);
  // Whether a node of ViewSS shows the memo picture (the node has a bulletin or memo mark).
  static bool ShowsMemoImage(const QTreeWidgetItem* item);

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QTreeWidget* ViewSS = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* TransferBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Fill();

  TDataPartsList& data_;
  int position_ = -1;
};

}  // namespace tarvo
