// The parts list's "Link" and second button as the clerk uses them: the button by the linkage
// kind, a missing dealer program (the list and the viewer stay), the CSV file that ends the
// viewer, the web pages that clear the list only once opened, the package comment.
#include "common/grid/gridmodel.h"
#include "linkfmt/tdatadms.h"
#include "platform/codepage.h"
#include "support/app.h"
#include "support/env.h"
#include "support/files.h"
#include "support/prompts.h"
#include "viewer/controls.h"
#include "viewer/core/screenrouter.h"
#include "viewer/linkage/handoverfiles.h"
#include "viewer/partslist/fixture.h"
#include "viewer/partslist/tformpartslist.h"

#include <QMenu>
#include <QPushButton>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Stands in for the screen router and records, in order, only the calls that change the screen:
// "top", "navigation top", "clear top" and "exit". The other calls do nothing, so an empty `calls`
// means the form stayed where it was.
class RecordingRouter : public TScreenRouter {
public:
  std::vector<std::string> calls;
  void ShowTop() override { calls.push_back("top"); }
  void ShowScreen(TScreenKind) override {}
  void ShowNavigationTop() override { calls.push_back("navigation top"); }
  void OpenVisit(bool) override {}
  void ShowHitList(bool) override {}
  void ShowPartNameHits(const QString&) override {}
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return true; }
  bool HasPartsListScreen() const override { return true; }
  bool ClearTopScreen() override {
    calls.push_back("clear top");
    return true;
  }
  void ExitViewer() override { calls.push_back("exit"); }
  bool offersDms = false;
  // `Offers` is true only for `DmsTransfer`, and only once a test sets `offersDms`. Every other
  // feature reads as not offered.
  bool Offers(TFeature f) const override { return f == TFeature::DmsTransfer && offersDms; }
};

// The parts list screen with its package comment dialog answered by the test.
class PartsListScreen : public TFormPartsList {
public:
  using TFormPartsList::TFormPartsList;
  std::optional<std::string> comment;  // nullopt: Cancel

protected:
  // Answers the package comment dialog from `comment` without showing anything. Returning false is
  // how the form sees a Cancel, and then `c` is left untouched.
  bool AskPackageComment(std::string& c) override {
    if (!comment) return false;
    c = *comment;
    return true;
  }
};

// Each test gets fresh save and work folders, an ini in the temporary Windows folder, and one
// picked line (KS0001, quantity 3). The handover files are then searched for that line.
class HandoverScreen : public ::testing::Test {
protected:
  // The default `Settings` give the ordinary market. `HandoverScreenHome` passes its own, which
  // changes the second button.
  explicit HandoverScreen(const Settings& s = {}) : inst_(s) {
    fs::create_directories(dir_ / "save");
    fs::create_directories(dir_ / "work");
    inst_.Env().SavePath = (dir_ / "save").string();
    inst_.Env().WEBUOE_ROOT = "https://epc.example.com";
    // `WORK1` is where the link file `TARVLNK.FIL` appears. `APLBIN` names `dir_/bin`, which is
    // never created here.
    WriteFile(win_ / "TARVOINI.INI",
              "[TARVO]\r\nWORK1=" + (dir_ / "work").string() + "\r\nAPLBIN=" + (dir_ / "bin").string() + "\r\n");
    list_.AppendLine(Picked("KS0001", 3));
  }

  // The linkage kind has to be in the environment before the form is built, because the tests read
  // the buttons right after. Each call builds a new form in place of the last one.
  PartsListScreen& Form(const std::string& renkei) {
    inst_.Env().Renkei = renkei;
    form_ = std::make_unique<PartsListScreen>(inst_.Top(), list_, router_);
    form_->Refresh();
    return *form_;
  }
  // Finds the button by object name in the current form, so `Form` must have been called first.
  QPushButton* Button(const char* name) { return Control<QPushButton>(*form_, name); }

  // Members are initialised in declaration order. `dir_` must come before `temp_` and `path_`,
  // whose values are built from it.
  QApplication* app_ = EnsureApp();
  TempWinDir win_;
  ScratchDir dir_{"handover-screen"};
  // The temporary folder exists before anything asks for it.
  ScopedEnv temp_{"TEMP", [this] {
                    fs::create_directories(dir_ / "temp");
                    return (dir_ / "temp").string();
                  }()};
  ScopedEnv path_{"PATH", (dir_ / "bin").string()};  // no dealer program, no opener
  Installation inst_;
  TDataPartsList list_{inst_.Top()};
  RecordingRouter router_;
  ScopedScript prompts_;
  // Declared last, so it is destroyed first, before the router and list it was built with.
  std::unique_ptr<PartsListScreen> form_;
};

// Each kind is checked on a freshly built form. SGL shows a disabled button, and HIT stays hidden
// unless the dealer program started the viewer (see the job file test). DMS stays hidden while the
// router does not offer the transfer.
TEST_F(HandoverScreen, TheLinkButtonFollowsTheLinkageKind) {
  struct Case {
    const char* renkei;
    bool visible, enabled;
    const char* caption;
  };
  for (const Case c :
       {Case{"UOE", true, true, "Link"}, Case{"MBS", true, true, "JOIN"}, Case{"SGL", true, false, "Link"},
        Case{"HIT", false, false, "Link"}, Case{"DMS", false, false, "DMS"}, Case{"", false, false, "Link"}}) {
    Form(c.renkei);
    EXPECT_EQ(!Button("RenkeiBtn")->isHidden(), c.visible) << c.renkei;
    EXPECT_EQ(Button("RenkeiBtn")->isEnabled(), c.enabled) << c.renkei;
    EXPECT_EQ(Button("RenkeiBtn")->text().toStdString(), c.caption) << c.renkei;
  }
  Form("MBS");
  // MBS, whose caption is "JOIN", offers four menu entries.
  EXPECT_EQ(Control<QMenu>(*form_, "RenkeiMenu")->actions().size(), 4);
}

// The first entry on UOE cannot start anything because PATH holds no program. The result is one
// "Startup error" prompt, no router call, the line kept and the button enabled again.
TEST_F(HandoverScreen, AMissingDealerProgramIsAStartupErrorAndTheListStays) {
  Form("UOE");
  Control<QMenu>(*form_, "RenkeiMenu")->actions().at(0)->trigger();
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Startup error"));
  EXPECT_THAT(router_.calls, IsEmpty());
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_TRUE(Button("RenkeiBtn")->isEnabled());
  // The link file is still there, so it is written before the start is attempted.
  EXPECT_TRUE(fs::exists(dir_ / "work" / "TARVLNK.FIL"));
}

// On SGL the second button writes the CSV into SavePath and asks the router to exit, without any
// prompt.
TEST_F(HandoverScreen, TheMenuPricingFileEndsTheViewer) {
  Form("SGL");
  EXPECT_EQ(Button("Renkei2Btn")->text().toStdString(), "Menu Pricing");
  Button("Renkei2Btn")->click();
  EXPECT_THAT(prompts_->Texts(), IsEmpty());
  EXPECT_THAT(router_.calls, ElementsAre("exit"));
  EXPECT_THAT(ReadFile(dir_ / "save" / "VantraTP.CSV"), HasSubstr("KS0001"));
}

// The page file is written to TEMP first. Opening it then fails, and the list keeps its one line.
TEST_F(HandoverScreen, WebPagesKeepTheListWhenTheyCannotBeOpened) {
  Form("WEB");
  Button("RenkeiBtn")->click();
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Startup error"));
  EXPECT_THAT(router_.calls, IsEmpty());
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "TARVOUOE.html"));
}

TEST_F(HandoverScreen, AFileErrorShowsItsTextAndKeepsTheViewer) {
  // Points SavePath at a folder that was never created, so writing the CSV fails.
  inst_.Env().SavePath = (dir_ / "missing").string();
  Form("SGL");
  Button("Renkei2Btn")->click();
  // Exactly one prompt, of kind Error. There is no exit and the button comes back enabled.
  ASSERT_EQ(prompts_->shown.size(), 1u);
  EXPECT_EQ(prompts_->shown[0].kind, MsgKind::Error);
  EXPECT_THAT(router_.calls, IsEmpty());
  EXPECT_TRUE(Button("Renkei2Btn")->isEnabled());
}

TEST_F(HandoverScreen, StartedByTheDealerProgramTheJobFilesEndTheViewer) {
  // "TARVOINI.INI" in its code page, with the control folder under its Japanese section name.
  const std::string ini =
      "[TARVO]\r\nHOZOND=" + (dir_ / "work").string() + "\r\n[管理パス]\r\nCTLDIR=" + (dir_ / "save").string() + "\r\n";
  // The ini is stored as CP932 bytes, the code page its Japanese section name is read in.
  WriteFile(win_ / "TARVOINI.INI", platform::FromUtf8(ini, "CP932"));
  // Start mode "1" must be set before the form is built. Without it a HIT form hides the button,
  // as the first test shows.
  ASSERT_EQ(inst_.Top().StartMode({"1"}), 1);
  Form("HIT");
  ASSERT_FALSE(Button("RenkeiBtn")->isHidden());
  Button("RenkeiBtn")->click();
  EXPECT_THAT(prompts_->Texts(), IsEmpty());
  EXPECT_THAT(router_.calls, ElementsAre("exit"));
  // `HOZOND` decides where the job list goes, and `CTLDIR` decides where the control file goes.
  EXPECT_THAT(ReadFile(dir_ / "work" / "JOBLST.MT1"), HasSubstr("KS0001"));
  EXPECT_THAT(ReadFile(dir_ / "save" / "JOBCTL.MST"), HasSubstr("0001\r\n"));
}

// "DMS": the enabled formats of the parts-list family, the ticked lines.
TEST_F(HandoverScreen, DmsTransfersTheTickedLinesByTheChosenFormat) {
  list_.AppendLine(Picked("KS0002", 4));
  inst_.Env().LocalPath = inst_.Local().string();
  TDataDMS dms(inst_.Local());
  // `AddFormat` gives the new format's index, or nullopt with the reason in `LastError`.
  const std::optional<int> csv = dms.AddFormat("CSV", "0", true);
  ASSERT_TRUE(csv) << dms.LastError();
  TDmsFormat f = *dms.Format(*csv);
  f.Layout = "0";
  ASSERT_TRUE(dms.SaveSetup(f, {{"B", 1, "dms.csv", ""}})) << dms.LastError();
  ASSERT_TRUE(dms.SaveItems(*csv, {{.Kind = "B", .Code = "20"}, {.Kind = "B", .Code = "23"}})) << dms.LastError();

  // Built first without the router offering the transfer, then rebuilt once it does.
  Form("DMS");
  EXPECT_TRUE(Button("RenkeiBtn")->isHidden()) << "not offered";
  router_.offersDms = true;
  Form("DMS");
  ASSERT_FALSE(Button("RenkeiBtn")->isHidden());
  EXPECT_EQ(Button("RenkeiBtn")->text().toStdString(), "DMS");
  // With nothing ticked the click only prompts and writes no file.
  Button("RenkeiBtn")->click();
  EXPECT_THAT(prompts_->Texts(), ElementsAre("Please select part"));
  EXPECT_FALSE(fs::exists(dir_ / "save" / "dms.csv"));

  // One format: run at once with the ticked line.
  ASSERT_TRUE(form_->Grid()->SetTicked(1, true));
  // Row 1 is KS0002. With one enabled format the click runs that format at once, and only the
  // ticked line is written.
  Button("RenkeiBtn")->click();
  EXPECT_EQ(ReadFile(dir_ / "save" / "dms.csv"), "KS0002,4\r\n");
  EXPECT_TRUE(Button("RenkeiBtn")->isEnabled());

  // Two formats: the menu holds both by name; a disabled one is not offered.
  ASSERT_TRUE(dms.AddFormat("CLIP", "2", true));
  ASSERT_TRUE(dms.AddFormat("OFF", "2", false));
  Button("RenkeiBtn")->click();
  QMenu* menu = Control<QMenu>(*form_, "RenkeiMenu");
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text().toStdString(), "CLIP");
  // The menu is closed and its first entry triggered directly, which is the one-format path again.
  menu->close();
  // A character the code page cannot hold: its message, the previous file stays.
  list_.Lines()[1].PartsNo = "KS😀";
  menu->actions()[0]->trigger();
  ASSERT_EQ(prompts_->shown.size(), 2u);
  EXPECT_EQ(prompts_->shown[1].kind, MsgKind::Error);
  EXPECT_THAT(prompts_->shown[1].text, HasSubstr("😀"));
  EXPECT_EQ(ReadFile(dir_ / "save" / "dms.csv"), "KS0002,4\r\n");
}

// Market TJB in JP turns the second button into the package file for "Parts Jobber Software".
class HandoverScreenHome : public HandoverScreen {
protected:
  HandoverScreenHome() : HandoverScreen(Settings{.market = "TJB", .country = "JP"}) {}
};

TEST_F(HandoverScreenHome, ThePackageFileTakesTheCommentAndTheViewerStays) {
  Form("SGL");
  EXPECT_EQ(Button("Renkei2Btn")->text().toStdString(), "Parts Jobber Software");
  // `comment` is still nullopt here, so the dialog reads as cancelled and no file is written.
  Button("Renkei2Btn")->click();  // cancelled
  EXPECT_FALSE(fs::exists(dir_ / "work" / "BUPKG.FIL"));
  form_->comment = "NOTE";
  Button("Renkei2Btn")->click();
  EXPECT_THAT(router_.calls, IsEmpty());
  const std::string file = ReadFile(dir_ / "work" / "BUPKG.FIL");
  // The file holds two records of `kPackageRecordLength` each. The comment is padded to ten
  // characters at offset 4. At offset 502, KS0001 is padded to fifteen characters, followed by
  // quantity 3 as "00003".
  ASSERT_EQ(file.size(), 2 * kPackageRecordLength);
  EXPECT_EQ(file.substr(4, 10), "NOTE      ");
  EXPECT_EQ(file.substr(502, 20), "KS0001         00003");
}

}  // namespace
}  // namespace tarvo::test
