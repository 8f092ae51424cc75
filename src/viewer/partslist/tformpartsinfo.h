// The parts information window ("Displayed Information Selection"): section, D-code and part
// number of one part, with the buttons that open its parts bulletins, service bulletins and memo.
// One window at a time for the whole viewer: the parts list, the supersession history and the
// illustration screen fill it for their part; it stays on top of every window, also while one of
// them shows a modal window, and is freed when it closes.
//
//   TPartsInfoItem item{.Section = "011010", .DcodeText = "EA-1001", .PartNoText = "BK0A-10-1A01",
//                       .PartNo = "BK0A101A01", .PartsBltn = true};
//   TFormPartsInfo::ShowFor(item, screen->mapToGlobal(QPoint(0, 0)));
//   ...
//   TFormPartsInfo::CloseCurrent();
#pragma once

#include "common/retranslate.h"

#include <QDialog>
#include <QPoint>

#include <string>

class QLabel;
class QPushButton;

namespace tarvo {

class TScreenRouter;

// What the window shows and hands to the bulletin and memo windows.
struct TPartsInfoItem {
  std::string Section;     // the section the part was picked from
  std::string DcodeText;   // shown after "D-Code :" (the D-code's display form, or the group's header text)
  std::string PartNoText;  // shown after "Part Number :" (display form, or the grid's number text)
  std::string PartNo;      // the number as stored
  bool PartsBltn = false;  // enables "Parts Bulletin"
  bool SvcBltn = false;    // enables "Service Bulletin"
  bool MemoFlag = false;   // enables "Memo"
  bool SSMemo = false;     // the supersession memos count: type "C", "CG" or "G" without stop flag
  int Quantity = 0;        // catalogue quantity (quantity x ratio)
  std::string QtyKey;      // quantity key of the catalogue line
};

class TFormPartsInfo : public Retranslating<QDialog> {
  Q_OBJECT
public:
  // Fills the window with `item` and shows it: created with its top-left corner at `topLeft`
  // (global coordinates) when there is none, else refilled where it is.
  static TFormPartsInfo* ShowFor(const TPartsInfoItem& item, QPoint topLeft);
  // The window, or nullptr when none is open.
  static TFormPartsInfo* Current();
  // Closes (and frees) the window when one is open.
  static void CloseCurrent();
  // Shows the window again when it exists and is hidden (the supersession history does so).
  static void ShowCurrent();
  // The router that opens the bulletin and memo windows, for every window from now on (null:
  // none). A button shows only when the router offers its window.
  static void SetRouter(TScreenRouter* router);

  const TPartsInfoItem& Item() const { return item_; }

protected:
  void RetranslateUi() override;

private:
  // Controls (names of the screen definition; each is its object name, which is how tests reach
  // them).
  QLabel* SectionText = nullptr;
  QLabel* DcodeText = nullptr;
  QLabel* PartNoText = nullptr;
  QPushButton* PartsBltnBtn = nullptr;
  QPushButton* SvcBltnBtn = nullptr;
  QPushButton* MemoBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  TFormPartsInfo();
  void Fill(const TPartsInfoItem& item);
  void OpenMemo();

  TPartsInfoItem item_;
  QLabel* sectionLabel_ = nullptr;
  QLabel* dcodeLabel_ = nullptr;
  QLabel* partNoLabel_ = nullptr;
};

}  // namespace tarvo
