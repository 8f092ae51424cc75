// "Memo Registration": adds, edits and deletes the memos of the user's group on one part row of
// the illustration screen or on a whole section, with the checks and messages of memoedit.h.
// A modal dialog for one showing. After each change the position's mark is worked out again
// and announced (MarkChanged), so the illustration screen redraws the row or its "M" button.
#pragma once

#include "common/retranslate.h"
#include "viewer/bulletins/memoedit.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tarvo {

class TDataImageText;

class TFormEditMemo : public Retranslating<QDialog> {
  Q_OBJECT
public:
  explicit TFormEditMemo(TDataImageText& data, QWidget* parent = nullptr);

  // The memos of a part row (RowMemoPosition) or of a section (SectionMemoPosition).
  void OpenForPosition(const TMemoPosition& pos);
  const TMemoPosition& Position() const { return pos_; }

  // The buttons.
  void AddMemo();
  void UpdateMemo();
  void DeleteMemo();

signals:
  // After a change: the row's memo mark (row mode) or whether the section has a current memo.
  void MarkChanged(bool marked);

protected:
  void RetranslateUi() override;

private:
  QTreeWidget* wList = nullptr;
  QLineEdit* wMemo = nullptr;
  QLineEdit* wYearMon = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* UpdBtn = nullptr;
  QPushButton* DelBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void SetMemoButtons(bool selected);
  void ItemClicked();
  std::string SelectedCode() const;
  void RefreshMark();
  bool Refused(const char* message);

  TDataImageText& data_;
  TMemoPosition pos_;
  QLabel* memoLabel_ = nullptr;
  QLabel* endLabel_ = nullptr;
  QLabel* yearMonthLabel_ = nullptr;
  QLabel* exampleLabel_ = nullptr;
};

}  // namespace tarvo
