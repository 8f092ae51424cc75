// The multiple D-code search inside the viewer's screen set: the entry screen from the top
// screen's router call, the selection screen as the DCodeSelect screen, an "Illust." button that
// opens the illustration screen in its D-code selection mode with the run's lines ticked, and
// its Back that hands the lines back and returns to the selection.
#include "support/app.h"
#include "viewer/controls.h"
#include "viewer/browse/fixture.h"

#include "common/grid/gridmodel.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/imagetext/imagetextcontrols.h"
#include "viewer/core/navigation.h"
#include "viewer/search/tformdcodeentry.h"
#include "viewer/search/tformdcodesel.h"
#include "viewer/startup/connections.h"
#include "viewer/app/screens.h"
#include "viewer/app/tpartviewmainform.h"

#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool Shown(QWidget* screen) {
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  return sub && sub->isVisible();
}

// "<key> <ticked> <order qty>" of the part lines of the illustration screen.
std::vector<std::string> PartLines(TViewerScreens& screens) {
  std::vector<std::string> out;
  const auto& rows = screens.ImageTextData().Rows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TPartsRowRec& row = rows[static_cast<std::size_t>(r)];
    if (!row.IsPartLine()) continue;
    out.push_back(row.Key + (row.Selected ? " x " : " - ") + screens.ImageText()->OrderQty(r).toStdString());
  }
  return out;
}

TEST(DCodeSearchInTheViewer, IllustrationRoundTripThroughTheScreenSet) {
  EnsureApp();
  Installation inst;
  ScopedScript prompts;
  inst.AddSection("011010", "K010000");
  inst.AddFigure("011010", "00010", "K010001", "HEAD");
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .qty = 2});
  inst.AddLine("011010", {.dcode = "EA1002", .part = "BK00100201", .qty = 3, .qtyKey = "1"});
  inst.AddLine("011010", {.dcode = "EA1002", .part = "BK00100202", .qty = 1, .qtyKey = "2"});
  for (const char* d : {"EA1001", "EA1002"}) inst.AddCallout("K010001", "1", d);
  {
    const fs::path picture = inst.Top().Connections().RootDB().folder() / "image" / "K01" / "K010001.TIF";
    fs::create_directories(picture.parent_path());
    QImage image(600, 300, QImage::Format_Mono);
    image.fill(1);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "TIFF"));
  }

  TViewerScreens screens(inst.Top());
  TPartviewMainForm main;
  main.resize(1200, 800);
  main.show();
  screens.Create(main);
  prompts->shown.clear();
  EXPECT_TRUE(screens.Offers(TScreenRouter::TFeature::DCodeSearch));

  auto* entry = main.findChild<TFormDCodeEntry*>();
  auto* sel = main.findChild<TFormDCodeSel*>();
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(sel, nullptr);
  screens.ShowDCodeEntry();
  EXPECT_TRUE(Shown(entry));
  entry->Box(1)->setText("EA1001");
  entry->Box(2)->setText("EA1002");
  QTest::mouseClick(Control<QPushButton>(*entry, "SearchBtn"), Qt::LeftButton);
  EXPECT_TRUE(Shown(sel));
  EXPECT_EQ(inst.Top().NavStack().Top(), TScreenKind::DCodeSelect);
  ASSERT_EQ(sel->Rows().RowCount(), 3);
  sel->GridModel()->SetTicked(1, true);
  sel->GridModel()->setData(sel->GridModel()->index(1, DCodeSelCol::OrderQty), "5");

  // "Illust." of the EA1002 run: its group only, expanded, the ticked line with its quantity.
  sel->OpenIllustration(2);
  TFormImageText* image = screens.ImageText();
  EXPECT_TRUE(Shown(image));
  EXPECT_EQ(image->CurrentMode(), TFormImageText::Mode::DCodeSelection);
  EXPECT_FALSE(Ui(*image).ListBtn->isVisible());
  EXPECT_THAT(PartLines(screens), ElementsAre("BK00100201 x 5", "BK00100202 - "));

  // Ticked there and Back: the selection takes both lines back and shows again.
  const auto& rows = screens.ImageTextData().Rows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    if (rows[static_cast<std::size_t>(r)].Key == "BK00100202") image->SetTick(r, true, false);
  QTest::mouseClick(Ui(*image).BackBtn, Qt::LeftButton);
  EXPECT_TRUE(Shown(sel));
  EXPECT_EQ(image->CurrentMode(), TFormImageText::Mode::Normal);
  EXPECT_TRUE(sel->Rows().IsTicked(1));
  EXPECT_EQ(sel->Rows().OrderQty(1), "5");
  EXPECT_TRUE(sel->Rows().IsTicked(2));
  EXPECT_FALSE(sel->Rows().OrderQty(2).isEmpty());

  // Back, Back: the entry, then the top screen; the search is gone and the stack empty.
  QTest::mouseClick(Control<QPushButton>(*sel, "BackBtn"), Qt::LeftButton);
  EXPECT_TRUE(Shown(entry));
  EXPECT_FALSE(Shown(sel));
  EXPECT_TRUE(inst.Top().NavStack().Empty());
  QTest::mouseClick(Control<QPushButton>(*entry, "BackBtn"), Qt::LeftButton);
  EXPECT_FALSE(Shown(entry));
  EXPECT_EQ(entry->SearchData(), nullptr);
  EXPECT_TRUE(screens.ImageTextData().Entries().empty());
  EXPECT_THAT(prompts->Texts(), IsEmpty());
}

}  // namespace
}  // namespace tarvo::test
