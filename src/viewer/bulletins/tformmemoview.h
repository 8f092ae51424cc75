// The memo window: the current memos of one position, read-only, one box per memo group
// ("Tarvo" for the maker, "Distributer", "User" for the dealer); the illustration screen also
// shows a figure's names in it ("Illustration Name"). A modal dialog for one showing.
//
//   TFormMemoView view(data, parent);
//   view.ShowMemos(section, "ALL", false, 0, "", "ALL");   // the illustration screen's "M"
//   connect(&view, &TFormMemoView::EditRequested, ...);    // "&Edit": the section's registration
//   view.exec();
#pragma once

#include "common/retranslate.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tarvo {

class TDataImageText;

class TFormMemoView : public Retranslating<QDialog> {
  Q_OBJECT
public:
  static constexpr int kClientWidth = 792;
  static constexpr int kClientHeight = 473;
  static constexpr int kButtonPanel = 33;

  explicit TFormMemoView(TDataImageText& data, QWidget* parent = nullptr);

  // The current memos of the position (filled when the window shows). "&Edit" only for the
  // part number "ALL". The boxes by market and memo rights (MemoViewPanels).
  void ShowMemos(const std::string& section, const std::string& dcode, bool supersessionMemos, int qty,
                 const std::string& qtyKey, const std::string& partNo);
  // "Illustration Name": the upper and lower text, each split at its line breaks; no "&Edit".
  void ShowNames(const QString& upper, const QString& lower);

signals:
  // "&Edit": the window hides and closes once the registration of the section is done.
  void EditRequested();

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;

private:
  QWidget* TopPanel = nullptr;
  QWidget* MidPanel = nullptr;
  QWidget* BottomPanel = nullptr;
  QWidget* BtnPanel = nullptr;
  QLabel* LblUp = nullptr;
  QLabel* LblMid = nullptr;
  QLabel* LblDown = nullptr;
  QPlainTextEdit* UpMemo = nullptr;
  QPlainTextEdit* MidMemo = nullptr;
  QPlainTextEdit* DownMemo = nullptr;
  QPushButton* EditBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Arrange();
  void FillMemos();

  TDataImageText& data_;
  enum class Kind { None, Memos, Names } kind_ = Kind::None;
  std::string section_, dcode_, qtyKey_, partNo_;
  int qty_ = 0;
  bool supersessionMemos_ = false;
  bool topShown_ = true, midShown_ = false;
  int topHeight_ = 0, bottomHeight_ = 0;
};

}  // namespace tarvo
