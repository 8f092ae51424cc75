// The supersession history window over a real supersession chain: what it lists, and which number
// "S/S", Enter and "&Close" leave on the part line.
#include "viewer/linkage/tformtransferhistory.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "support/app.h"
#include "viewer/browse/fixture.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A part line whose number BK00400101 is replaced by 9928010612XY, then by BK00400191LG.
struct Chain {
  // Builds the chain through the installation: a callout K010001 on D-code EA1001, a part line of
  // section 011010 carrying BK00400101, then two steps, BK00400101 to 9928010612XY by cause "A"
  // and 9928010612XY to BK00400191LG by cause "L". The part text is built only after the steps
  // exist, so the tests below find the line already keyed by BK00400191LG, the last number of the
  // chain.
  Chain() {
    EnsureApp();
    inst.AddName("EA1001", "HEAD");
    inst.AddType("A", "REPLACED", "");
    inst.AddType("L", "ALTERNATIVE", "");
    inst.AddCallout("K010001", "1", "EA1001");
    inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00400101", .qty = 3});
    inst.AddStep("BK00400101", "9928010612XY", "A", 1);
    inst.AddStep("9928010612XY", "BK00400191LG", "L", 2);
    it = std::make_unique<TDataImageText>(inst.Top());
    it->OpenCatalogTables();
    it->BuildPartsText(true, "011010", "", {}, "K010001");
  }
  // it is built from inst.Top(); being declared after inst, it is destroyed before it.
  Installation inst;
  std::unique_ptr<TDataImageText> it;
};

TEST(TransferHistory, ListsTheChainWithCodesAndCauses) {
  Chain chain;
  // Row 1 is the part line that every test here hands to FillSupersessionList and
  // ApplySupersessionChoice.
  ASSERT_EQ(chain.it->Rows().size(), 2u);
  TFormTransferHistory window;
  window.Fill(chain.it->FillSupersessionList(1));
  window.show();
  EXPECT_EQ(window.windowTitle(), "Supersession History");
  const TGridModel* rows = window.List()->GridModel();
  // One grid row per number of the chain, oldest first. Each row's code and cause belong to the
  // step leaving that number, so the newest number, row 2, has no code.
  ASSERT_EQ(rows->Rows(), 3);
  const QStringList headers = {"Part Number", "S/S Cd", "Supersession cause"};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(rows->headerData(c, Qt::Horizontal).toString(), headers[c]);
  EXPECT_EQ(rows->Cell(0, 0).text, "BK00-40-0101 ");
  EXPECT_EQ(rows->Cell(0, 1).text, "A");
  EXPECT_EQ(rows->Cell(0, 2).text, "REPLACED");
  EXPECT_EQ(rows->Cell(1, 0).text, "99280-10612XY");
  EXPECT_EQ(rows->Cell(1, 2).text, "ALTERNATIVE");
  EXPECT_EQ(rows->Cell(2, 1).text, "") << "the last number has no step of its own";
  EXPECT_EQ(window.List()->SelectedRow(), 0) << "the first item is selected when shown";
  EXPECT_TRUE(window.TransferButton()->isDefault());
  // Closing the window empties the grid model, so the count is read from the same model pointer
  // afterwards.
  window.reject();
  EXPECT_EQ(rows->Rows(), 0) << "the list is emptied on close";
}

TEST(TransferHistory, TransferTakesTheSelectedNumberCloseTakesNone) {
  enum class Action { TransferSecond, EnterOnFirst, Close };
  struct Case {
    Action action;
    std::optional<std::string> chosen;
    std::string key;  // the line's number afterwards
  };
  // Each case gives what the user does, the number Chosen() must then hold, and the line's key
  // afterwards. Close chooses nothing and leaves the key at the chain's newest number.
  const Case cases[] = {
      {Action::TransferSecond, "9928010612XY", "9928010612XY"},
      {Action::EnterOnFirst, "BK00400101", "BK00400101"},
      {Action::Close, std::nullopt, "BK00400191LG"},
  };
  // A fresh Chain per case, because the transfer callback rewrites row 1's key.
  for (const Case& c : cases) {
    Chain chain;
    ASSERT_EQ(chain.it->Rows().size(), 2u);
    ASSERT_EQ(chain.it->Rows()[1].Key, "BK00400191LG");
    TFormTransferHistory window;
    window.Fill(chain.it->FillSupersessionList(1));
    window.SetTransfer([&](const TSupersessionItem& item) { chain.it->ApplySupersessionChoice(1, item); });
    // The zero-delay timer fires only once exec() below is running its modal loop, so the clicks
    // and keys reach the shown dialog instead of running before it opens.
    QTimer::singleShot(0, &window, [&] {
      switch (c.action) {
        case Action::TransferSecond:
          window.List()->SelectRow(1);
          QTest::mouseClick(window.TransferButton(), Qt::LeftButton);
          break;
        case Action::EnterOnFirst:
          // No row is selected first: Enter relies on the first row being selected when shown and
          // on Transfer being the default button, so it takes BK00400101.
          QTest::keyClick(window.List(), Qt::Key_Return);
          break;
        case Action::Close:
          QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
          break;
      }
    });
    window.exec();
    EXPECT_EQ(window.result(), c.chosen ? QDialog::Accepted : QDialog::Rejected);
    ASSERT_EQ(window.Chosen().has_value(), c.chosen.has_value());
    if (c.chosen) EXPECT_EQ(window.Chosen()->Number, *c.chosen);
    EXPECT_EQ(chain.it->Rows()[1].Key, c.key);
  }
}

}  // namespace
}  // namespace tarvo::test
