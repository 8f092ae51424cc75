// Pictures of the bulletin and memo windows on a demo installation, for looking at them: the
// illustration screen of the engine mounting with its bulletin and memo buttons, a memo added on
// a part line (the registration and the grid's mark), the section's memo window, the bulletin hit
// list and a bulletin page, which is also printed to PDF.
//
//   tarvo-demo --dir DEMO --force [--market TJB]
//   TARVO_DEMO_DIR=DEMO TARVO_SCREEN_SHOTS=OUT test_viewer_bulletin_shots
// (with TARVO_SCREEN_SHOTS_QM=build/src/viewer/partview.JPN in Japanese).
// Skipped when the two folders are not given.
#include "support/demoshots.h"

#include "viewer/browse/tdataimagetext.h"
#include "viewer/browse/tformimagetext.h"
#include "viewer/bulletins/memoedit.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/bulletins/tformbulletinhit.h"
#include "viewer/bulletins/tformbulletinview.h"
#include "viewer/bulletins/tformeditmemo.h"
#include "viewer/bulletins/tformmemoview.h"
#include "viewer/controls.h"
#include "viewer/partslist/tdatapartslist.h"

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

class OfferingRouter : public QuietRouter {
public:
  bool Offers(TFeature f) const override {
    return f == TFeature::PartsBulletins || f == TFeature::ServiceBulletins || f == TFeature::Memos;
  }
};

// The viewer with its print dialog answered: the page goes to a PDF file.
class PdfBulletinView : public TFormBulletinView {
public:
  using TFormBulletinView::TFormBulletinView;
  QString pdf;

protected:
  bool RunPrintDialog(QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setCopyCount(2);
    return true;
  }
};

TEST(BulletinScreens, Screenshots) {
  if (!DemoShots::Requested()) GTEST_SKIP() << DemoShots::kSkipReason;
  DemoShots shots;
  TDataTop& top = shots.Top();
  ASSERT_EQ(shots.OpenDemoVehicle(), "");

  TDataImageText data(top);
  TDataPartsList list(top);
  OfferingRouter router;
  TFormImageText form(top, data, list, router);
  form.resize(1280, 800);
  form.show();
  form.PrepareVisit();
  data.FillFromSection("015010", "", "");
  form.ShowEntry(0);
  form.ExpandAllGroups();
  shots.Save(&form, "bulletins_imagetext");

  // A memo on the first part line without a current memo: registration, then the grid's mark.
  int row = -1;
  std::optional<TMemoPosition> pos;
  for (int r = 0; r < static_cast<int>(data.Rows().size()) && row < 0; ++r) {
    pos = RowMemoPosition(data, r, form.CurrentSection());
    if (pos && !RefreshMemoMark(data, *pos)) row = r;
  }
  ASSERT_GE(row, 0);
  {
    TFormEditMemo dialog(data, &form);
    QObject::connect(&dialog, &TFormEditMemo::MarkChanged, &form, [&](bool) { form.DrawInfoMarks(row); });
    dialog.OpenForPosition(*pos);
    dialog.show();
    Control<QLineEdit>(dialog, "wMemo")
        ->setText(shots.Translated()
                      ? QStringLiteral("\u30DC\u30EB\u30C8\u306E\u7DE0\u3081\u4ED8\u3051\u3092\u78BA\u8A8D")
                      : QStringLiteral("CHECK THE BOLT TORQUE"));
    Control<QPushButton>(dialog, "AddBtn")->click();
    EXPECT_TRUE(data.Rows()[static_cast<std::size_t>(row)].Memo);
    shots.Save(&dialog, "memo_registration");
    shots.Save(&form, "memo_marked");
    // And away again: the mark goes with it.
    auto* items = Control<QTreeWidget>(dialog, "wList");
    items->setCurrentItem(items->topLevelItem(items->topLevelItemCount() - 1));
    Control<QPushButton>(dialog, "DelBtn")->click();
    EXPECT_EQ(items->topLevelItemCount(), 0) << pos->DCode << " " << pos->PartNo << " " << pos->QtyKey << " " << pos->Qty;
    EXPECT_FALSE(data.Rows()[static_cast<std::size_t>(row)].Memo);
  }
  {
    TFormMemoView view(data, &form);
    view.ShowMemos(form.CurrentSection(), "ALL", false, 0, "", "ALL");
    view.show();
    shots.Save(&view, "memo_view");
    view.hide();
    view.ShowNames(QStringLiteral("ENGINE MOUNTING"), QStringLiteral("00010  ENGINE MOUNTING & INSULATORS"));
    view.show();
    shots.Save(&view, "memo_names");
  }

  TDataBulletin bulletins(top);
  bulletins.SetOpener([](const fs::path&) { return true; });
  ASSERT_GT(bulletins.SearchBulletins("", ""), 1);
  {
    TFormBulletinHit hit(bulletins, router);
    hit.resize(1000, 600);
    hit.show();
    auto* items = Control<QTreeWidget>(hit, "wList");
    items->topLevelItem(0)->setCheckState(0, Qt::Checked);
    shots.Save(&hit, "bulletin_hits");
  }
  std::vector<TBulletinEntry> pages;
  for (const TBulletinEntry& e : bulletins.Bulletins())
    if (!e.IsPdf()) pages.push_back(e);
  bulletins.SetBulletins(pages);
  PdfBulletinView view(top, bulletins, router);
  view.resize(1000, 800);
  QString error;
  ASSERT_TRUE(view.Open(&error)) << error.toStdString();
  view.show();
  shots.Save(&view, "bulletin_view");
  view.pdf = QString::fromStdString(shots.File("bulletin_print").toStdString() + ".pdf");
  view.Print();
  EXPECT_GT(fs::file_size(view.pdf.toStdString()), 1000u);
  for (const auto& m : shots.Prompts()->Texts()) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace tarvo::test
