// "Supersession History": the numbers of a part's supersession chain, the listed number first,
// each with the supersession code and cause of the step that leaves it. "S/S" transfers the
// selected number to the part line; "&Close" closes without a change.
//
// This is the window's illustration layout, opened by the illustration screen's "*":
//   TFormTransferHistory w(this);
//   w.Fill(data.FillSupersessionList(row));
//   w.SetTransfer([&](const TSupersessionItem& item) { data.ApplySupersessionChoice(row, item); });
//   w.exec();
// or in one call: TFormTransferHistory::Run(this, data.FillSupersessionList(row), transfer).
// The list is emptied when the window closes; the first item is selected when it is shown.
//
// The linkage layout (the linkage screen's "振替"): the successors of a row's part number with tick
// boxes; "S/S" hands the ticked ones over (every one when none is ticked):
//   TFormTransferHistory::RunChoices(this, data.ListChoices(row),
//                                    [&](const auto& choices) { data.TransferChoices(row, choices); });
#pragma once

#include "common/retranslate.h"
#include "viewer/browse/imagetextrecords.h"
#include "viewer/linkage/tdatahitrenkei.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace tarvo {

class TGridModel;
class TGridView;

class TFormTransferHistory : public Retranslating<QDialog> {
  Q_OBJECT
public:
  using Transfer = std::function<void(const TSupersessionItem&)>;

  using ChoicesTransfer = std::function<void(const std::vector<TLinkageChoice>&)>;

  explicit TFormTransferHistory(QWidget* parent = nullptr);
  ~TFormTransferHistory() override;

  // The list: one row per item with its caption, supersession code and cause (the item's
  // sub-items); an item without them leaves those cells empty.
  void Fill(const std::vector<TSupersessionItem>& items);
  // Called by "S/S" with the selected item, before the window closes (accepted). It runs inside
  // the window's event loop: it shows its own errors and does not throw.
  void SetTransfer(Transfer transfer) { transfer_ = std::move(transfer); }
  // The item "S/S" transferred; nullopt when the window was closed otherwise.
  const std::optional<TSupersessionItem>& Chosen() const { return chosen_; }

  // Modal: fills, shows, and calls `transfer` with the chosen item. The chosen item, or nullopt.
  static std::optional<TSupersessionItem> Run(QWidget* parent, const std::vector<TSupersessionItem>& items,
                                              const Transfer& transfer = {});

  // The linkage layout: "Old Part Number" (the row's number on the first choice), "SeqNo", "New
  // Part Number" and "Supersession cause", a tick box per choice.
  void FillChoices(const std::vector<TLinkageChoice>& choices);
  // Called by "S/S" in the linkage layout with the choices as ticked (all of them ticked when the
  // clerk ticked none), before the window closes (accepted).
  void SetChoicesTransfer(ChoicesTransfer transfer) { choicesTransfer_ = std::move(transfer); }
  // Modal, linkage layout: true when "S/S" transferred.
  static bool RunChoices(QWidget* parent, const std::vector<TLinkageChoice>& choices, const ChoicesTransfer& transfer);

  TGridView* List() const { return list_; }
  QPushButton* TransferButton() const { return transferBtn_; }
  QPushButton* CloseButton() const { return closeBtn_; }

  void done(int result) override;

protected:
  void RetranslateUi() override;
  void showEvent(QShowEvent* event) override;

private:
  class ChoiceRows;
  void TransferSelected();
  void SetLayout(bool linkage);
  void RetranslateHeaders();

  std::vector<TSupersessionItem> items_;
  std::optional<TSupersessionItem> chosen_;
  Transfer transfer_;
  bool linkage_ = false;
  std::vector<TLinkageChoice> choices_;
  ChoicesTransfer choicesTransfer_;
  std::unique_ptr<ChoiceRows> choiceRows_;
  TGridModel* rows_;
  TGridView* list_;
  QPushButton* transferBtn_;
  QPushButton* closeBtn_;
};

}  // namespace tarvo
