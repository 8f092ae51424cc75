// The bulletin hit list, the memo window and the memo registration, offscreen: ticks and OK,
// narrowing after OK, the memo boxes per market and rights, the registration's buttons, checks
// and marks.
#include "support/app.h"
#include "support/files.h"
#include "support/prompts.h"
#include "viewer/browse/fixture.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/bulletins/tformbulletinhit.h"
#include "viewer/bulletins/tformeditmemo.h"
#include "viewer/bulletins/tformmemoview.h"
#include "viewer/controls.h"
#include "viewer/core/screenrouter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Each override does nothing or returns true, except ShowNavigationTop, which is recorded so the
// test can check that Close leads to the navigation top and to nothing else.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  void ShowTop() override {}
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
};

// Lists the numbers of the entries the viewer will show, in their order, so ElementsAre can check
// which ticked hits became viewer entries.
std::vector<std::string> Numbers(const TDataBulletin& b) {
  std::vector<std::string> out;
  for (const TBulletinEntry& e : b.Bulletins()) out.push_back(e.Number);
  return out;
}

// Sets the check state in column 0 only; the OK button being enabled afterwards shows the hit list
// follows these checks.
void Tick(QTreeWidget* list, int item) { list->topLevelItem(item)->setCheckState(0, Qt::Checked); }

TEST(BulletinHitList, ThreeTickedThenSearchAgainAndOk) {
  EnsureApp();
  Installation inst;
  ScopedScript prompts;
  TDataBulletin data(inst.Top());
  std::vector<std::string> opened;
  // The opener notes each file name and answers true, so every PDF it receives counts as opened.
  data.SetOpener([&](const fs::path& f) {
    opened.push_back(f.filename().string());
    return true;
  });
  // Only PB02's PDF is written to the bulletin folder; the TIF files are never created, and the
  // test still expects them to become viewer entries.
  WriteFile(data.BulletinFolder() / "PB02.PDF", "%PDF");
  data.SetBulletins({{"PB01", "011010", "ENGINE MOUNT", "PB01.TIF"},
                     {"PB02", "011010", "BRAKE PADS", "PB02.PDF"},
                     {"PB03", "ALL", "Brake hose", "PB03.TIF"},
                     {"PB04", "ALL", "WHEEL", "PB04.TIF"}});
  RecordingRouter router;
  TFormBulletinHit hit(data, router);
  int views = 0;
  QObject::connect(&hit, &TFormBulletinHit::ViewRequested, [&] { ++views; });
  auto* list = Control<QTreeWidget>(hit, "wList");
  auto* ok = Control<QPushButton>(hit, "OKBtn");
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_FALSE(ok->isEnabled());

  // Clicking a disabled button emits nothing, so the single prompt expected below comes only from
  // calling Ok directly with no ticks.
  ok->click();  // disabled: nothing
  hit.Ok();
  EXPECT_THAT(prompts->Texts(), ElementsAre("Please select bulletin"));

  Tick(list, 0);
  Tick(list, 1);
  Tick(list, 2);
  EXPECT_TRUE(ok->isEnabled());
  // Ticks on PB01, PB02 and PB03 split the entries: the PDF PB02 goes to the opener, the TIFs PB01
  // and PB03 become viewer entries, and one ViewRequested is emitted for them.
  ok->click();
  EXPECT_EQ(views, 1);
  EXPECT_THAT(opened, ElementsAre("PB02.PDF"));
  EXPECT_THAT(Numbers(data), ElementsAre("PB01", "PB03"));
  EXPECT_EQ(list->topLevelItemCount(), 4);  // the list keeps its items

  // Narrowing now reads the items' own bulletins, not the viewer's entries.
  Control<QLineEdit>(hit, "wNumber")->setText("PB04");
  Control<QLineEdit>(hit, "wTitle")->setText(" BRAKE ");
  // With "PB04" as the number and " BRAKE " as the title, PB04 stays by its number and PB02
  // ("BRAKE PADS") by its title, so the title's outer blanks do not prevent the match.
  Control<QPushButton>(hit, "SrchBtn")->click();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "PB02");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "PB04");  // "Brake hose" does not contain "BRAKE"
  // Only PB04 is ticked here, yet the opener gets PB02 again, so the tick PB02 had before the
  // narrowing is kept in the narrowed list.
  Tick(list, 1);
  ok->click();
  EXPECT_EQ(views, 2);
  EXPECT_THAT(Numbers(data), ElementsAre("PB04"));  // PB02 went to the opener again
  EXPECT_THAT(opened, ElementsAre("PB02.PDF", "PB02.PDF"));

  Control<QPushButton>(hit, "CloseBtn")->click();
  EXPECT_THAT(router.calls, ElementsAre("navigation top"));
}

// The rights flag says whether the rights file is written. The booleans give the expected
// visibility of the top and middle boxes, and the numbers give the box heights in pixels.
struct PanelCase {
  const char* name;
  std::string market;
  bool rights;
  bool top, middle;
  int topHeight, bottomHeight;  // -1: not checked
};

class MemoViewPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(MemoViewPanels, BoxesPerMarketAndRights) {
  EnsureApp();
  const PanelCase& c = GetParam();
  Installation inst({.market = c.market});
  // In the rights cases this file is written to the installation's local folder. Without it, the
  // other-market case hides the top box.
  if (c.rights) WriteFile(inst.Local() / "USUFRUCT.EPF", std::string(20, '0') + "0\r\n");
  TDataImageText data(inst.Top());
  TFormMemoView view(data);
  view.ShowMemos("011010", "ALL", false, 0, "", "ALL");
  view.show();
  // Lets the shown window lay out its boxes before their visibility and heights are read.
  QApplication::processEvents();
  EXPECT_EQ(Control<QWidget>(view, "TopPanel")->isVisible(), c.top);
  EXPECT_EQ(Control<QWidget>(view, "MidPanel")->isVisible(), c.middle);
  EXPECT_EQ(Control<QWidget>(view, "BottomPanel")->height(), c.bottomHeight);
  if (c.topHeight >= 0) EXPECT_EQ(Control<QWidget>(view, "TopPanel")->height(), c.topHeight);
  EXPECT_TRUE(Control<QPushButton>(view, "EditBtn")->isVisible());
  EXPECT_EQ(view.windowTitle(), "Memo");
  view.hide();
  // The memos of one part: no registration from here.
  view.ShowMemos("011010", "EA1001", false, 1, "1", "P1");
  view.show();
  EXPECT_FALSE(Control<QPushButton>(view, "EditBtn")->isVisible());
}

// These heights are the ones the MemoViewPanels cases compute from a client area of 473 and a
// button panel of 33, so the offscreen window is expected to use that split.
INSTANTIATE_TEST_SUITE_P(Markets, MemoViewPanels,
                         ::testing::Values(PanelCase{"Home", "TJB", false, true, false, 220, 253},
                                           PanelCase{"OtherWithRights", "EUR", true, true, true, 146, 179},
                                           PanelCase{"OtherWithoutRights", "EUR", false, false, true, -1, 253}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoRegistration, AddEditDeleteOnASectionWithTheMark) {
  EnsureApp();
  Installation inst;
  ScopedScript prompts;
  TDataImageText data(inst.Top());
  TFormEditMemo dialog(data);
  std::vector<bool> marks;
  // Records every MarkChanged value in order, so the test can check that the section mark is set
  // by the add and cleared by the delete.
  QObject::connect(&dialog, &TFormEditMemo::MarkChanged, [&](bool m) { marks.push_back(m); });
  dialog.OpenForPosition(SectionMemoPosition("011010"));
  auto* list = Control<QTreeWidget>(dialog, "wList");
  auto* memo = Control<QLineEdit>(dialog, "wMemo");
  auto* month = Control<QLineEdit>(dialog, "wYearMon");
  // With no memo chosen in the list, update and delete start disabled.
  EXPECT_FALSE(Control<QPushButton>(dialog, "UpdBtn")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(dialog, "DelBtn")->isEnabled());

  QTest::keyClicks(month, "20a- 9");  // only digits reach the box
  EXPECT_EQ(month->text(), "209");
  month->clear();
  // Add with an empty memo box is refused with "Please input Memo description", the first expected
  // prompt, and nothing is added.
  Control<QPushButton>(dialog, "AddBtn")->click();
  memo->setText("  SECTION NOTE ");
  Control<QPushButton>(dialog, "AddBtn")->click();
  // The added memo is listed with its outer blanks trimmed. The empty end month becomes "999999"
  // in the box and is listed as "9999.99".
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "SECTION NOTE");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "9999.99");
  EXPECT_EQ(month->text(), "999999");
  EXPECT_THAT(marks, ElementsAre(true));

  // This gives the second expected prompt, "Please select relevant Memo".
  dialog.UpdateMemo();  // nothing chosen
  // Choosing the listed memo loads its text and end month back into the boxes and enables Delete.
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_EQ(memo->text(), "SECTION NOTE");
  EXPECT_EQ(month->text(), "999999");
  EXPECT_TRUE(Control<QPushButton>(dialog, "DelBtn")->isEnabled());
  // Deleting the only memo empties the list, emits MarkChanged(false) and leaves Delete disabled
  // again.
  Control<QPushButton>(dialog, "DelBtn")->click();
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_THAT(marks, ElementsAre(true, false));
  EXPECT_FALSE(Control<QPushButton>(dialog, "DelBtn")->isEnabled());
  EXPECT_THAT(prompts->Texts(), ElementsAre("Please input Memo description", "Please select relevant Memo"));
}

}  // namespace
}  // namespace tarvo::test
