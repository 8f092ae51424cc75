// The supersession window in its linkage layout over a linkage row's real choices: the columns,
// the ticks, and "S/S" transferring the ticked choices (all of them when none is ticked).
#include "../browse/fixture.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "support/app.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/linkage/tformtransferhistory.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Builds an installation with one section line for part P1 and two supersession steps from P1. It
// then resolves a single request row to P1, so that the linkage data has choices to list for row
// 0.
struct Choices {
  Choices() {
    EnsureApp();
    inst.Vehicle("20040301", {{"J1"}});
    inst.AddSection("011010", "F011010");
    inst.AddLine("011010", {.dcode = "EA1001", .part = "P1"});
    inst.AddStep("P1", "912345678901", "C", 1, "0", 1);
    inst.AddStep("P1", "Q1", "G", 1, "0", 2);
    inst.AddType("C", "CHANGED", "");
    // The data module is created only after every row has been added, since it is built over
    // inst.Top().
    data = std::make_unique<TDataHitRenkei>(inst.Top());
    data->Resolve({{1, "P001", "P1"}});
  }
  Installation inst;
  std::unique_ptr<TDataHitRenkei> data;
};

TEST(TransferChoices, ListsTheChoicesWithTickBoxes) {
  Choices c;
  TFormTransferHistory window;
  window.FillChoices(c.data->ListChoices(0));
  window.show();
  const TGridModel* rows = window.List()->GridModel();
  ASSERT_EQ(rows->Rows(), 2);
  const QStringList headers = {"Old Part Number", "SeqNo", "New Part Number", "Supersession cause"};
  ASSERT_EQ(rows->columnCount(), 4);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(rows->headerData(col, Qt::Horizontal).toString(), headers[col]);
  // SeqNo is shown as two digits. The cause column shows the name "CHANGED" that AddType
  // registered for type "C".
  EXPECT_EQ(rows->Cell(0, 1).text, "01");
  EXPECT_EQ(rows->Cell(0, 3).text, "CHANGED");
  // Only the second choice's Old Part Number cell is checked, and it must be blank.
  EXPECT_EQ(rows->Cell(1, 0).text, "");
  // The tick boxes sit in column 0, and nothing starts ticked.
  EXPECT_EQ(rows->TickColumn(0), 0);
  EXPECT_FALSE(rows->IsTicked(0));
  EXPECT_EQ(window.List()->SelectedRow(), 0);
}

TEST(TransferChoices, TransferTakesTheTickedChoicesOrAllOfThem) {
  struct Case {
    std::vector<int> ticked;
    std::vector<std::string> parts;  // the request's rows afterwards
  };
  // No ticks transfers both choices, so the request holds both parts in step order. Ticking row 1
  // transfers only that choice, so only Q1 remains.
  const Case cases[] = {
      {{}, {"912345678901", "Q1"}},
      {{1}, {"Q1"}},
  };
  for (const Case& k : cases) {
    Choices c;
    TFormTransferHistory window;
    window.FillChoices(c.data->ListChoices(0));
    // The window passes the chosen choices to this callback, which applies them to request row 0;
    // without it the click would leave the data unchanged.
    window.SetChoicesTransfer([&](const std::vector<TLinkageChoice>& ch) { c.data->TransferChoices(0, ch); });
    window.show();
    // ASSERT stops the case at a failed tick, so a transfer of the wrong choices is never checked.
    for (int row : k.ticked) ASSERT_TRUE(window.List()->GridModel()->SetTicked(row, true));
    window.TransferButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    std::vector<std::string> parts;
    for (const TRenkei& r : c.data->Results()) parts.push_back(r.PartsNo);
    EXPECT_EQ(parts, k.parts);
    EXPECT_EQ(window.List()->GridModel()->Rows(), 0) << "emptied on close";
  }
}

}  // namespace
}  // namespace tarvo::test
