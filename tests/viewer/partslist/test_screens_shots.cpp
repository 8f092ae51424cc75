// Pictures of the parts list screens on a demo installation, for looking at them: parts picked on
// two figures of the demo's first catalogue of the market and one typed-in part, the list, the
// typed-in part dialog, the supersession history and the parts information window.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_partslist_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"
#include "viewer/controls.h"

#include "cli/vehicleoptions.h"
#include "common/appenv.h"
#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/partslist/partslistrows.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/tformpartsadd.h"
#include "viewer/partslist/tformpartsinfo.h"
#include "viewer/partslist/tformpartslist.h"
#include "viewer/partslist/tformsshistory.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Parts picked on a figure as the illustration screen hands them over: the lines with marks or a
// supersession type that offers the tree, then the first ones, at most `most`.
void PickParts(TDataTop& top, TDataPartsList& list, const char* section, const char* figure, std::size_t most) {
  TDataImageText it(top);
  it.OpenCatalogTables();
  const int shown = it.FillFromSection(section, figure, "");
  ASSERT_GE(shown, 0) << section;
  const TImgTxtListItem e = it.Entries()[static_cast<std::size_t>(shown)];
  it.BuildPartsText(e.Applicable, e.SectionNo, e.IllustNo, e.DcodeFilter, e.FileName);
  it.LoadAllDetails(e.SectionNo);
  std::vector<TPartsRec> interesting, plain;
  std::string dcode, name;
  for (const TPartsRowRec& r : it.Rows()) {
    if (r.Kind == TPartsRowKind::Header) {
      dcode = r.Key;
      name = r.Cells[ColText];
    }
    if (!r.IsPartLine() || !r.Applicable) continue;
    TPartsRec l;
    l.SecNo = e.SectionNo;
    l.IllustNo = e.IllustNo;
    l.Dcode = dcode;
    l.PartsName = name;
    l.PartsNo = r.Key;
    l.CatPartsNo = r.Kind == TPartsRowKind::SuperPart && r.ListedNo != r.Key ? r.ListedNo : "";
    l.QtyKey = r.QtyKey;
    l.Qty = r.Qty;
    l.Num = static_cast<std::int16_t>(std::max(1, ShownQuantity(r.Qty, r.Ratio)));
    l.QtyRate = r.Ratio;
    l.Price = r.ListPrice;
    l.ACSF = r.ACSF;
    l.ACHF = r.ACHF;
    l.PartsKind = r.PartKind;
    l.SSType = r.SSTypeRead;
    l.NoSS = r.StopFlag;
    l.PartsBltn = r.PartsBulletin;
    l.SvcBltn = r.ServiceBulletin;
    l.MemoFlag = r.Memo;
    const bool offersTree = TDataPartsList::IsActiveType(l.SSType, l.NoSS);
    (offersTree || l.PartsBltn || l.SvcBltn || l.MemoFlag ? interesting : plain).push_back(l);
  }
  it.CloseCatalogTables();
  interesting.insert(interesting.end(), plain.begin(), plain.end());
  for (std::size_t i = 0; i < interesting.size() && i < most; ++i) list.AppendLine(interesting[i]);
}

TEST(PartsListScreens, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  const bool home = shots.Home();
  const QLocale before;
  QLocale::setDefault(shots.Home() ? QLocale(QLocale::Japanese, QLocale::Japan)
                                   : QLocale(QLocale::English, QLocale::UnitedKingdom));
  const auto save = [&](QWidget* w, const std::string& name) { shots.Save(w, name); };

  // The vehicle of the demo's first home-market VIN, or the first catalogue of the other market.
  ASSERT_EQ(shots.OpenDemoVehicle(), "");

  TDataPartsList list(top);
  PickParts(top, list, "015010", "00010", 6);
  PickParts(top, list, "011010", "00020", 3);
  list.AddManualLine("D00155225A", "CLIP", "", "", Money::parse("12.5").value(), 2);

  QuietRouter router;
  top.NavStack().Push(TScreenKind::ImageText);
  TFormPartsList form(top, list, router);
  form.resize(1280, 640);
  form.Refresh();
  form.show();
  form.Grid()->SetTicked(1, true);
  save(&form, "partslist");

  TFormPartsAdd add(list, home, &form);
  QTest::keyClicks(Control<QLineEdit>(add, "wPartsNo"), "d001-55-225a");
  QTest::keyClicks(Control<QLineEdit>(add, "wNum"), "2");
  QTest::keyClicks(Control<QLineEdit>(add, "wPrice"), home ? "1500" : "12.50");
  add.show();
  save(&add, "partsadd");
  add.hide();

  // The first line that offers the supersession tree.
  int withTree = -1;
  for (int p = 0; p < list.Count() && withTree < 0; ++p)
    if (TDataPartsList::IsActiveType(list.Lines()[p].SSType, list.Lines()[p].NoSS)) withTree = p;
  if (withTree >= 0) {
    TFormSSHistory history(list, &form);
    history.SetLine(withTree);
    history.show();
    save(&history, "sshistory");
    for (QTreeWidgetItem* item = Control<QTreeWidget>(history, "ViewSS")->topLevelItem(0); item;
         item = Control<QTreeWidget>(history, "ViewSS")->itemBelow(item))
      if (TFormSSHistory::ShowsMemoImage(item)) {
        history.NodeClicked(item);
        break;
      }
    history.Transfer();
    save(&form, "partslist_transferred");
  }
  form.OpenPartsInfo(0);
  if (TFormPartsInfo* info = TFormPartsInfo::Current()) save(info, "partsinfo");
  TFormPartsInfo::CloseCurrent();
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace tarvo::test
