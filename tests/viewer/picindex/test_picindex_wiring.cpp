// The pictorial index inside the viewer's screen set: the page list from the top screen's router
// call, the screen as the PicIndex screen, OK into the illustration screen and its Back, the
// illustration screen's "Additional reference" → "Pictorial Index" in return mode, and a cleared
// vehicle emptying the screen.
#include "support/app.h"
#include "viewer/browse/fixture.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "common/imageview/imageview.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/imagetext/imagetextcontrols.h"
#include "viewer/browse/tformpicidxlist.h"
#include "viewer/browse/tformpicindex.h"
#include "viewer/core/navigation.h"
#include "viewer/startup/connections.h"
#include "viewer/app/screens.h"
#include "viewer/startup/topsearches.h"
#include "viewer/app/tpartviewmainform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

bool Shown(QWidget* screen) {
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  return sub && sub->isVisible();
}

void Picture(const fs::path& cd, const std::string& file) {
  const fs::path path = cd / "image" / file.substr(0, 3) / (file + ".TIF");
  fs::create_directories(path.parent_path());
  QImage image(600, 300, QImage::Format_Mono);
  image.fill(1);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "TIFF"));
}

// Answers the next page list dialog: ticks the page (when given) and presses OK, else Close.
void AnswerPageList(const std::string& page) {
  QTimer::singleShot(0, [page] {
    auto* d = qobject_cast<TFormPicIdxList*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << "no page list shown";
    if (page.empty()) {
      d->CloseButton()->click();
      return;
    }
    for (int row = 0; row < d->Lines().RowCount(); ++row)
      if (d->Lines().Line(row).Number == page) d->List()->GridModel()->SetTicked(row, true);
    d->OkButton()->click();
  });
}

TEST(PictorialIndexInTheViewer, FromTheTopScreenAndBackFromTheIllustrationScreen) {
  EnsureApp();
  Installation inst;
  ScopedScript prompts;
  inst.AddSection("011010", "K010000");
  inst.AddSectionName("011010", "CYLINDER HEAD");  // on page "11"
  inst.AddFigure("011010", "00010", "K010001", "HEAD");
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101"});
  inst.AddName("EA1001", "CYLINDER HEAD");
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddCallout("P110001", "3", "0110");
  const fs::path cd = inst.Top().Connections().RootDB().folder();
  {
    db::Database w("PicW", db::Access::ReadWrite);
    w.setPath(inst.Top().Connections().CatalogDB().folder());
    w.createTable(db::tableDef(db::tbl::BTCEPII, db::marketFromSetting("TJB")));
    w.table(db::tbl::BTCEPII)
        .append({{db::fld::PCGPCONO, "11"}, {db::fld::XC26EIBN, "01"}, {db::fld::XC26ILFL, "P110001"}});
  }
  Picture(cd, "K010001");
  Picture(cd, "P110001");
  inst.Top().Searches().Lists().PicList = {{true, kHitNotChosen, kPicEntry, -1, "11", "            ENGINE"}};

  TViewerScreens screens(inst.Top());
  TPartviewMainForm main;
  main.resize(1200, 800);
  main.show();
  screens.Create(main);
  prompts->shown.clear();
  EXPECT_TRUE(screens.Offers(TScreenRouter::TFeature::PictorialIndex));
  auto* index = main.findChild<TFormPicIndex*>();
  ASSERT_NE(index, nullptr);
  TFormImageText* image = screens.ImageText();
  EXPECT_TRUE(Ui(*image).PicIdxItem->isVisible());

  // The top screen's button: the page list, then the screen on the chosen page.
  AnswerPageList("11");
  screens.ShowPictorialIndexList();
  EXPECT_TRUE(Shown(index));
  EXPECT_EQ(index->PageSelector()->currentText(), "ENGINE");
  EXPECT_THAT(inst.Top().NavStack().Items(), ElementsAre(TScreenKind::PicIndex));

  // The callout ticks the section; OK opens it on the illustration screen; Back returns.
  ASSERT_EQ(index->Data().Callouts().size(), 1u);
  const TCalloutRec& c = index->Data().Callouts()[0].Rect;
  QTest::mouseClick(
      index->Picture()->viewport(), Qt::LeftButton, {},
      index->Picture()->MapFromPicture(QRect(QPoint(c.StartX, c.StartY), QPoint(c.EndX, c.EndY))).center().toPoint());
  QTest::mouseClick(index->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(Shown(image));
  ASSERT_EQ(screens.ImageTextData().Entries().size(), 1u);
  EXPECT_EQ(screens.ImageTextData().Entries()[0].DisplayText(), "011010 00010 CYLINDER HEAD HEAD");
  EXPECT_THAT(inst.Top().NavStack().Items(), ElementsAre(TScreenKind::PicIndex, TScreenKind::ImageText));
  QTest::mouseClick(Ui(*image).BackBtn, Qt::LeftButton);
  EXPECT_TRUE(Shown(index));

  // From the illustration screen: Close changes nothing; OK shows the screen in return mode,
  // with the list as it was (not built again) and the search hits emptied.
  QTest::mouseClick(index->OkButton(), Qt::LeftButton);
  inst.Top().Searches().Lists().Hits.push_back({});
  AnswerPageList("");
  Ui(*image).PicIdxItem->trigger();
  EXPECT_TRUE(Shown(image));
  EXPECT_EQ(inst.Top().Searches().Lists().Hits.size(), 1u);
  AnswerPageList("11");
  Ui(*image).PicIdxItem->trigger();
  EXPECT_TRUE(Shown(index));
  EXPECT_TRUE(inst.Top().Searches().Lists().Hits.empty());
  EXPECT_EQ(index->BackButton()->text(), "&Cancel");
  EXPECT_EQ(index->Selection()->size(), 1u) << "the selection of the visit stays";
  QTest::mouseClick(index->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(Shown(image));
  EXPECT_THAT(prompts->Texts(), ::testing::IsEmpty());

  // A cleared vehicle empties the pictorial index.
  inst.Top().ClearVehicle();
  EXPECT_EQ(index->PageSelector()->count(), 0);
  EXPECT_TRUE(index->Selection()->empty());
}

}  // namespace
}  // namespace tarvo::test
