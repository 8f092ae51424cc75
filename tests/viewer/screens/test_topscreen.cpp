// The rest of the top screen: the part-number search over every catalogue (its "Processing"
// window, Cancel, the catalogue pick list and the search in the chosen catalogue), the buttons of
// the screens that join later and when they show, the submenu, and the programs the screen hands
// over to (Other Brands and its TARVOINI.INI value, UOE menu, Menu Pricing, waiting for the
// maintenance program's local-data import).
#include "screenfixture.h"

#include "common/appenv.h"
#include "platform/profile.h"
#include "support/env.h"
#include "viewer/search/tformhitlist2.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/history.h"
#include "viewer/startup/hitlists.h"
#include "viewer/startup/resolver.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::testing;
namespace fs = std::filesystem;
using Feature = TScreenRouter::TFeature;

// Message expected when a button that needs an identified vehicle is clicked without one; the
// JobBtn and PicListBtn cases with Veh::None expect it as the only message.
constexpr const char* kNoVehicle = "Please input the specific vehicle identification information";
// The single message expected when a part number is found in no catalogue at all; only the "listed
// nowhere" case expects it, after folder errors are filtered out.
constexpr const char* kNowhere =
    "No corresponding part numbers exist on the CD or the hard disk, which is currently selected";

// The fastener of the demo CDs: its 10-character number is listed in every catalogue.
std::string FastenerNumber(const Installation& inst) {
  // The first manifest search of kind "allCatalogues" whose text is exactly 10 characters wins;
  // later matches are ignored.
  for (const auto& s : inst.manifest.searches)
    if (s.kind == "allCatalogues" && s.text.size() == 10) return s.text;
  // A non-fatal failure, so the calling test goes on, now searching with an empty number and
  // failing on its own expectations.
  ADD_FAILURE() << "no fastener in the manifest";
  return {};
}

// Reads the whole file in binary mode so "\r\n" line ends stay intact for the TARVOINI.INI checks;
// a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A program that records its arguments ("a|b|") in `record`, then sleeps `seconds`.
void WriteProgram(const fs::path& file, const fs::path& record, double seconds = 0) {
  // The parent folder is created first because callers place programs in folders that do not exist
  // yet, such as "bin" under the temporary folder.
  fs::create_directories(file.parent_path());
  // The script writes each argument followed by '|' into "<record>.part" and then renames it to
  // `record`, so the record appears only once complete. "-D" gives "-D|", and no arguments give an
  // empty file. The sleep runs after the rename, so the record exists while the program is still
  // running.
  std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" << record.string()
                      << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n"
                      << (seconds > 0 ? "sleep " + std::to_string(seconds) + "\n" : "");
  // Setting owner_all makes the script executable; without it the start fails and the screen
  // reports "Startup error" instead of running it.
  fs::permissions(file, fs::perms::owner_all);
}

// The arguments a started (detached) program recorded; nullopt when it did not start in time.
std::optional<std::string> Recorded(const fs::path& record) {
  // Polls up to 250 times at 20 ms, about five seconds, with qWait so the event loop keeps running
  // while the detached program starts.
  for (int i = 0; i < 250 && !fs::exists(record); ++i) QTest::qWait(20);
  // nullopt keeps "never started" apart from "started without arguments"; the latter is an empty
  // string, which the tests compare with "".
  if (!fs::exists(record)) return std::nullopt;
  return ReadAll(record);
}

// The progress window of the search, while it runs.
QProgressDialog* ProgressWindow() {
  // Only a visible top-level widget named "ProgressWindow" counts, so after the search has closed
  // its window this returns nullptr, as the checks after the search expect.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("ProgressWindow") && w->isVisible()) return qobject_cast<QProgressDialog*>(w);
  return nullptr;
}

// ---- the search over every catalogue --------------------------------------------------------

TEST(TopScreenEveryCatalogue, ProgressCancelPickListAndTheSearchInTheChosenCatalogue) {
  // Watch only observes the progress window, and Cancel clicks its button. For Pick, None means no
  // pick list should appear, Choose takes the last row, and Close returns without choosing.
  enum class During { Watch, Cancel };
  enum class Pick { None, Choose, Close };
  struct Case {
    const char* name;
    std::string number;
    During during;
    Pick pick;
    std::vector<std::string> messages;
    bool opened;  // the chosen catalogue open and searched afterwards
  };
  Installation& inst = HomeInstallation();
  const std::string fastener = FastenerNumber(inst);
  const Case cases[] = {
      {"found, catalogue chosen", fastener, During::Watch, Pick::Choose, {}, true},
      {"found, pick list closed", fastener, During::Watch, Pick::Close, {}, false},
      {"cancelled in the progress window", fastener, During::Cancel, Pick::None, {}, false},
      {"listed nowhere", "ZZ99999999", During::Watch, Pick::None, {kNowhere}, false},
  };
  // Each case builds its own Screens, so messages, router calls and the remembered catalogue never
  // carry over from one case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screens s(inst);
    // removeWhere with no condition empties BTCEPRV before each case, so the history size checked
    // after an opened catalogue starts from the same state every time.
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    // Setup messages are dropped so that only the messages produced by the search itself are
    // compared.
    s.ClearMessages();
    // While the search runs: the screen disabled, the progress window up with "Processing".
    bool seen = false, screenEnabled = true;
    QString label;
    // A zero-delay timer fires on the first event-loop pass, which happens inside the search while
    // its progress window is up. If no window is found, `seen` stays false and the check after the
    // search fails.
    QTimer::singleShot(0, [&] {
      QProgressDialog* p = ProgressWindow();
      if (!p) return;
      seen = true;
      screenEnabled = s.form->isEnabled();
      label = p->labelText();
      // The dialog's only push button is its Cancel button; clicking it here stops the search
      // before any pick list appears.
      if (c.during == During::Cancel) QTest::mouseClick(p->findChild<QPushButton*>(), Qt::LeftButton);
    });
    ModalScript script;
    std::string chosenCatalogue;
    if (c.pick != Pick::None) {
      // The script step runs when the search opens its modal pick list; `script.shown` counts how
      // many modals appeared and `script.unexpected` counts any modal without a step.
      script.steps.push_back([&](QDialog* d) {
        auto* pick = qobject_cast<TFormHitList2*>(d);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->windowTitle().toStdString(), "Model Name Selection");
        EXPECT_EQ(pick->findChild<QLabel*>("LabelHitKey")->text().toStdString(), "Browse CD #");
        EXPECT_EQ(Headers(pick->HitList()),
                  (QStringList{"Model Name", "MY", "Prod", "CarLine", "Catalog #", "CD #", ""}));
        // every CD of the installation named above the list, the searched ones on aqua: all but
        // the supersession CD, which holds no catalogues
        const auto& paths = s.top().Env().DataPaths;
        // There is one label per data path, index for index, so label i must show the Id of
        // paths[i].
        ASSERT_EQ(pick->CdTexts().size(), paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
          QLabel* cd = pick->CdTexts()[i];
          const bool searched = paths[i].Id != "H1";
          EXPECT_EQ(cd->text().toStdString(), paths[i].Id);
          // Labels sit 50 pixels apart from x = 220, so CD 0 is at 220 and CD 2 at 320, each 40 by
          // 21 pixels.
          EXPECT_EQ(cd->geometry(), QRect(220 + 50 * static_cast<int>(i), 8, 40, 21));
          // Only searched CDs fill their background, and that fill must be aqua; the unsearched
          // supersession CD keeps the default background.
          EXPECT_EQ(cd->autoFillBackground(), searched) << paths[i].Id;
          if (searched) EXPECT_EQ(cd->palette().color(QPalette::Window), QColor(0, 255, 255));
        }
        // car names ascending; the same car name with the later production first
        const std::vector<std::string> names = Column(pick->HitList(), 0), periods = Column(pick->HitList(), 2);
        // At least two rows are needed, or the ordering loop below would check nothing.
        ASSERT_GT(names.size(), 1u);
        bool tie = false;
        for (std::size_t r = 1; r < names.size(); ++r) {
          EXPECT_LE(names[r - 1], names[r]) << r;
          if (names[r - 1] != names[r]) continue;
          tie = true;
          // A case-insensitive compare of at least 0 means the earlier row's production period
          // sorts at or after the later row's, so for a shared car name a period such as "2005"
          // comes before "2003".
          EXPECT_GE(QString::compare(QString::fromStdString(periods[r - 1]), QString::fromStdString(periods[r]),
                                     Qt::CaseInsensitive),
                    0)
              << names[r] << " " << periods[r - 1] << " " << periods[r];
        }
        // `tie` proves that the tie-break branch ran at least once; without a shared car name the
        // period ordering would go untested.
        EXPECT_TRUE(tie) << "the demo CDs share a car name between catalogues";
        // OK stays disabled until a row is clicked, so the Choose path must click a row before
        // clicking OK.
        EXPECT_FALSE(pick->OkButton()->isEnabled());
        // Returning leaves `chosenCatalogue` empty and the dialog open for the script to close, so
        // no catalogue opens afterwards.
        if (c.pick == Pick::Close) return;  // the script closes it
        // The last row is chosen, and column 4 is "Catalog #" in the header list checked above, so
        // `chosenCatalogue` holds the catalogue number the screen should open.
        const int row = static_cast<int>(names.size()) - 1;
        chosenCatalogue = Column(pick->HitList(), 4)[row];
        ClickRow(pick->HitList(), row);
        QTest::mouseClick(pick->OkButton(), Qt::LeftButton);
      });
    }
    // Only the part-number field is filled. The call returns after the progress window and any
    // pick list are done, so every check below sees the final state.
    s.SearchFor("", "", "", c.number.c_str());
    EXPECT_TRUE(seen);
    EXPECT_FALSE(screenEnabled);
    EXPECT_EQ(label.toStdString(), "Processing");
    // After a normal finish, a cancel or an empty result alike, the screen must be enabled again
    // and the progress window gone.
    EXPECT_TRUE(s.form->isEnabled());
    EXPECT_EQ(ProgressWindow(), nullptr);
    // The pick list appears exactly once in the Choose and Close cases, and never after a cancel
    // or when nothing is found.
    EXPECT_EQ(script.shown, c.pick == Pick::None ? 0 : 1);
    EXPECT_EQ(script.unexpected, 0);
    // (the folders of the supersession-history CD, which hold no catalogue, are reported by the
    // search itself as folder errors: left out here)
    std::vector<std::string> messages;
    // Messages that begin with '/' are folder errors naming a path, here from the supersession CD,
    // and are left out of the comparison.
    for (const std::string& m : s.Messages())
      if (m.rfind('/', 0) != 0) messages.push_back(m);
    EXPECT_EQ(messages, c.messages);
    // In every case the search leaves no model hits behind in the shared hit lists.
    EXPECT_TRUE(s.top().HitLists().ModelHits().empty());
    if (c.opened) {
      EXPECT_EQ(s.top().Vehicle().Job().CatalogNo, chosenCatalogue);
      EXPECT_EQ(s.form->RememberedCatalogue(), chosenCatalogue);
      EXPECT_EQ(Ui(*s.form).wCarName->text().toStdString(), s.top().Vehicle().Job().DisplayName);
      EXPECT_FALSE(Ui(*s.form).wCarName->text().isEmpty());
      EXPECT_EQ(s.top().Vehicle().Job().SearchKind, TSearchKind::PartNumber);
      ASSERT_EQ(s.router.calls.size(), 1u);
      // Either route counts as opening the chosen catalogue; the test requires exactly one router
      // call, whichever it is.
      EXPECT_TRUE(s.router.calls[0] == "OpenVisit" || s.router.calls[0] == "ShowHitList") << s.router.calls[0];
      EXPECT_EQ(s.top().History().Read().size(), 1u);
    } else {
      EXPECT_TRUE(s.router.calls.empty());
      EXPECT_TRUE(s.top().Vehicle().Job().CatalogNo.empty());
    }
  }
}

// ---- the buttons of the screens that join later ---------------------------------------------

TEST(TopScreenButtons, ShowOnlyWhenTheRouterOffersTheirScreen) {
  // `offered` is what the router claims to support; `visible` is the exact set of widget names
  // expected to show.
  struct Case {
    std::set<Feature> offered;
    std::set<std::string> visible;
  };
  // Offering Jobs shows the whole job group: its id and remark fields plus both job buttons.
  const std::set<std::string> job = {"JobGroup", "wJID", "wRemark", "JobSrchBtn", "JobBtn"};
  const Case cases[] = {
      {{}, {}},
      {{Feature::History}, {"JobGroup", "PrevSrchBtn"}},
      {{Feature::Bookmarks}, {"JobGroup", "BookmarkBtn"}},
      {{Feature::Jobs}, job},
      {{Feature::PictorialIndex}, {"PicListBtn"}},
      {{Feature::DCodeSearch}, {"DCodeSearchBtn"}},
      {{Feature::History, Feature::Bookmarks, Feature::PictorialIndex, Feature::DCodeSearch, Feature::Jobs,
        Feature::Estimates},
       {"JobGroup", "wJID", "wRemark", "JobSrchBtn", "JobBtn", "PrevSrchBtn", "BookmarkBtn", "PicListBtn",
        "DCodeSearchBtn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visible.size());
    Screens s(HomeInstallation());
    TFormTop& f = s.form.operator*();
    // the screens come after the top screen: visibility is checked again when it shows
    s.router.offered = c.offered;
    f.hide();
    f.show();
    QApplication::processEvents();
    std::set<std::string> visible;
    // BltnBtn is checked but appears in no expected set, so it must stay hidden under every offer,
    // including Estimates in the last case.
    for (QWidget* w : std::initializer_list<QWidget*>{Ui(f).JobGroup, Ui(f).wJID, Ui(f).wRemark, Ui(f).JobSrchBtn,
                                                      Ui(f).PrevSrchBtn, Ui(f).BookmarkBtn, Ui(f).PicListBtn,
                                                      Ui(f).DCodeSearchBtn, Ui(f).JobBtn, Ui(f).BltnBtn})
      if (w->isVisible()) visible.insert(w->objectName().toStdString());
    EXPECT_EQ(visible, c.visible);
    // and when the router is set
    s.router.offered.clear();
    // With an empty offer, SetRouter alone must hide the group and buttons again, so visibility is
    // recomputed on SetRouter and not only when the form shows.
    f.SetRouter(&s.router);
    EXPECT_FALSE(Ui(f).JobGroup->isVisible());
    EXPECT_FALSE(Ui(f).PicListBtn->isVisible());
  }
}

TEST(TopScreenButtons, LayoutCentresTheGroupsAndFlanksAllSectionsIndex) {
  Screens s(HomeInstallation());
  TFormTop& f = *s.form;
  s.router.offered = {Feature::History, Feature::Bookmarks, Feature::PictorialIndex, Feature::DCodeSearch,
                      Feature::Jobs};
  f.SetRouter(&s.router);
  // Two widths make sure the centring follows a resize rather than a fixed layout.
  for (int width : {1000, 1280}) {
    f.resize(width, 760);
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{Ui(f).VehicleGroup, Ui(f).SearchGroup, Ui(f).JobGroup,
                                                      Ui(f).PanelAIC, Ui(f).AllSectionBtn})
      EXPECT_NEAR(w->geometry().center().x(), f.width() / 2, 1) << w->objectName().toStdString();
    // geometry().right() is left plus width minus 1, so adding 1 gives the true right edge and 10
    // is the gap; AllSectionBtn sits 10 pixels from each neighbour.
    EXPECT_EQ(Ui(f).PicListBtn->geometry().right() + 1 + 10, Ui(f).AllSectionBtn->geometry().left());
    EXPECT_EQ(Ui(f).AllSectionBtn->geometry().right() + 1 + 10, Ui(f).DCodeSearchBtn->geometry().left());
    EXPECT_EQ(Ui(f).PicListBtn->y(), Ui(f).AllSectionBtn->y());
    // The row of buttons must lie below the job group, not beside it.
    EXPECT_GT(Ui(f).AllSectionBtn->y(), Ui(f).JobGroup->geometry().bottom());
  }
}

TEST(TopScreenButtons, EachPreparesAndAsksTheRouter) {
  enum class Veh { None, Identified };
  struct Case {
    const char* button;
    Veh vehicle;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::size_t history;  // vehicles recorded
  };
  const Case cases[] = {
      {"PrevSrchBtn", Veh::None, {"ShowHistory"}, {}, 0},
      {"BookmarkBtn", Veh::None, {"ShowBookmarks"}, {}, 0},
      {"BookmarkBtn", Veh::Identified, {"ShowBookmarks"}, {}, 0},
      {"JobSrchBtn", Veh::None, {"ShowJobList J0001|BRAKES"}, {}, 0},
      {"JobBtn", Veh::None, {}, {kNoVehicle}, 0},
      {"JobBtn", Veh::Identified, {"ShowSaveJob"}, {}, 0},
      {"PicListBtn", Veh::None, {}, {kNoVehicle}, 0},
      {"PicListBtn", Veh::Identified, {"ShowPictorialIndexList"}, {}, 1},
      {"DCodeSearchBtn", Veh::Identified, {"ShowDCodeEntry"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Screens s(HomeInstallation());
    s.router.offered = {Feature::History, Feature::Bookmarks, Feature::PictorialIndex, Feature::DCodeSearch,
                        Feature::Jobs};
    s.form->SetRouter(&s.router);
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    if (c.vehicle == Veh::Identified) s.Vehicle("BK3P", "101110");
    // Spaces are padded around the job fields; the expected "ShowJobList J0001|BRAKES" shows they
    // are trimmed before the router is asked.
    Ui(*s.form).wJID->setText(" J0001 ");
    Ui(*s.form).wRemark->setText("BRAKES  ");
    // An empty hit entry stands for an earlier search, so the check at the end can see whether the
    // button cleared the hit lists.
    s.top().Searches().Lists().Hits.push_back({});  // a search before: the hit lists are cleared
    s.ClearMessages();
    QTest::mouseClick(Find<QPushButton>(s.form.get(), c.button), Qt::LeftButton);
    EXPECT_EQ(s.router.calls, c.calls);
    EXPECT_EQ(s.Messages(), c.messages);
    // Only the pictorial index with an identified vehicle records that vehicle in the history.
    EXPECT_EQ(s.top().History().Read().size(), c.history);
    // JobSrchBtn, PrevSrchBtn and JobBtn are exempt. Every other button, including PicListBtn when
    // it refuses for lack of a vehicle, must clear the hit lists.
    if (std::string(c.button) != "JobSrchBtn" && std::string(c.button) != "PrevSrchBtn" &&
        std::string(c.button) != "JobBtn")
      EXPECT_TRUE(s.top().Searches().Lists().Hits.empty());
  }
}

TEST(TopScreenButtons, ClearScreenEmptiesTheJobFields) {
  Screens s(HomeInstallation());
  Ui(*s.form).wJID->setText("J0001");
  Ui(*s.form).wRemark->setText("BRAKES");
  s.form->ClearScreen();
  EXPECT_TRUE(Ui(*s.form).wJID->text().isEmpty());
  EXPECT_TRUE(Ui(*s.form).wRemark->text().isEmpty());
}

// ---- submenu and the programs the screen hands over to ----------------------------------------

TEST(TopScreenPrograms, SubmenuItemsByMarket) {
  // The home installation hides "Import local data"; the other installation shows it.
  for (bool home : {true, false}) {
    Screen s(home ? HomeInstallation() : OtherInstallation());
    std::vector<std::string> visible;
    for (QAction* a : Ui(*s.form).SubMenu->actions())
      if (a->isVisible()) visible.push_back(a->text().toStdString());
    const std::vector<std::string> expected = home ? std::vector<std::string>{"CD information"}
                                                   : std::vector<std::string>{"Import local data", "CD information"};
    EXPECT_EQ(visible, expected) << home;
    // The menu always holds five actions and only their visibility varies. Index 0 is Import CD, 1
    // Import local data, 2 Backup & Reload, 3 Setup and 4 CD information, as the tests below rely
    // on.
    EXPECT_EQ(Ui(*s.form).SubMenu->actions().size(), 5);
  }
}

TEST(TopScreenPrograms, SetupAndBackupShowWhenOfferedAndAskTheRouter) {
  Screens s(OtherInstallation());
  s.router.offered = {Feature::Settings, Feature::BackupReload};
  s.form->SetRouter(&s.router);
  std::vector<std::string> visible;
  for (QAction* a : Ui(*s.form).SubMenu->actions())
    if (a->isVisible()) visible.push_back(a->text().toStdString());
  // "&&" is how a literal ampersand is written in action text.
  EXPECT_EQ(visible, (std::vector<std::string>{"Import local data", "Backup && Reload", "Setup", "CD information"}));
  // Item 2 is Backup & Reload and item 3 is Setup, so the router must receive the calls in that
  // order.
  s.form->SubMenuItem(2)->trigger();
  s.form->SubMenuItem(3)->trigger();
  EXPECT_EQ(s.router.calls, (std::vector<std::string>{"ShowBackupReload", "ShowSettings"}));
}

TEST(TopScreenPrograms, ImportCdShowsWhenOfferedAndAsksTheRouter) {
  Screens s(OtherInstallation());
  s.form->SetRouter(&s.router);
  // Without ImportCd in the offer, item 0 stays hidden even with a router set; the second
  // SetRouter shows it once the offer includes ImportCd.
  EXPECT_FALSE(s.form->SubMenuItem(0)->isVisible());
  s.router.offered = {Feature::ImportCd};
  s.form->SetRouter(&s.router);
  EXPECT_TRUE(s.form->SubMenuItem(0)->isVisible());
  EXPECT_EQ(s.form->SubMenuItem(0)->text(), "Import CD");
  s.form->SubMenuItem(0)->trigger();
  EXPECT_EQ(s.router.calls, (std::vector<std::string>{"ShowImportCd"}));
}

// Other Brands: the vehicle of the command line written to TARVOINI.INI (section and key in
// Shift-JIS) before OBCT00.EXE of APLBIN starts; then the viewer closes.
TEST(TopScreenPrograms, OtherBrandsWritesTheVehicleThenStartsTheProgram) {
  // `args` is the command line, `programThere` says whether OBCT00 exists, and `written` is the
  // exact value expected under the key afterwards.
  struct Case {
    std::vector<std::string> args;
    bool programThere;
    std::string written;
  };
  // Only a vehicle command line writes a vehicle: "2 bk3p 101110" gives "1 BK3P  101110" with the
  // letters upper-cased, while "2" alone and no arguments write an empty value.
  const Case cases[] = {
      {{"2"}, true, ""},  {{"1"}, true, "1"}, {{}, true, ""}, {{"2", "bk3p", "101110"}, true, "1 BK3P  101110"},
      {{"2"}, false, ""},
  };
  // "連携システム" and "車台番号" in Shift-JIS
  const std::string section = "\x98\x41\x8c\x67\x83\x56\x83\x58\x83\x65\x83\x80";
  const std::string key = "\x8e\xd4\x91\xe4\x94\xd4\x8d\x86";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 0 ? c.args[0] + " " + std::to_string(c.args.size()) : "no arguments");
    test::TempWinDir win;
    // The program folder name contains a space, so the start must cope with a space in its path.
    const fs::path apl = win / "apl bin";
    fs::create_directories(apl);
    // CRLF line ends, with APLBIN pointing at the folder where OBCT00 is expected.
    std::ofstream(win / "TARVOINI.INI") << "[TARVO]\r\nAPLBIN=" << apl.string() << "\r\n";
    // The program file is written in lower case, so it has to be found under that name.
    if (c.programThere) WriteProgram(apl / "obct00.exe", win / "started");
    Installation& inst = HomeInstallation();
    // A non-negative result means the start mode accepted the arguments; a rejected case would
    // make the later checks meaningless.
    ASSERT_EQ(inst.top->StartMode(c.args) >= 0, true);
    {
      // The inner scope destroys the screen before the start mode is reset below.
      Screen s(inst);
      ASSERT_TRUE(Ui(*s.form).OtherBtn->isVisible());
      EXPECT_EQ(Ui(*s.form).OtherBtn->text().toStdString(), "&Other Brands");
      QSignalSpy exit(s.form.get(), &TFormTop::ExitRequested);
      QTest::mouseClick(Ui(*s.form).OtherBtn, Qt::LeftButton);
      const std::string ini = ReadAll(win / "TARVOINI.INI");
      EXPECT_NE(ini.find("[" + section + "]"), std::string::npos) << ini;
      // The key line must end in "\r\n" with exactly `c.written` after '=', matching the file's
      // CRLF style.
      EXPECT_NE(ini.find(key + "=" + c.written + "\r\n"), std::string::npos) << ini;
      // The "(none)" default would come back if the key were missing, so an empty `written` proves
      // the key exists with an empty value.
      EXPECT_EQ(platform::GetProfileString(win / "TARVOINI.INI", section, key, "(none)"), c.written);
      // The viewer asks to exit only after the program has started; without the program it reports
      // "Startup error" and stays open.
      EXPECT_EQ(exit.count(), c.programThere ? 1 : 0);
      EXPECT_EQ(s.Messages(), c.programThere ? std::vector<std::string>{} : std::vector<std::string>{"Startup error"});
      // The program starts with no arguments, so its record is empty rather than nullopt.
      if (c.programThere) EXPECT_EQ(Recorded(win / "started"), "");
    }
    // Resetting the start mode keeps later tests from inheriting this case's command line.
    inst.top->StartMode({});
  }
}

TEST(TopScreenPrograms, UoeMenuFromTheDealerSystemsFolder) {
  Installation& inst = HomeInstallation();
  for (bool there : {true, false}) {
    SCOPED_TRACE(there);
    test::TempWinDir win;
    // Here APLBIN points at the temporary folder itself, where UOESTRT.EXE is placed.
    std::ofstream(win / "TARVOINI.INI") << "[TARVO]\nAPLBIN=" << win.path().string() << "\n";
    if (there) WriteProgram(win / "UOESTRT.EXE", win / "started");
    // Renkei is set only while the screen is built, because the button is decided at construction.
    // Clearing it right after lets the `without` screen at the end show no button.
    inst.top->Env().Renkei = "UOE";
    Screen s(inst);
    inst.top->Env().Renkei.clear();
    ASSERT_TRUE(Ui(*s.form).LinkBtn->isVisible());
    EXPECT_EQ(Ui(*s.form).LinkBtn->text().toStdString(), "&UOE Menu");
    QSignalSpy exit(s.form.get(), &TFormTop::ExitRequested);
    QTest::mouseClick(Ui(*s.form).LinkBtn, Qt::LeftButton);
    EXPECT_EQ(exit.count(), there ? 1 : 0);
    EXPECT_EQ(s.Messages(), there ? std::vector<std::string>{} : std::vector<std::string>{"Startup error"});
    if (there) EXPECT_EQ(Recorded(win / "started"), "");
  }
  Screen without(inst);
  EXPECT_FALSE(Ui(*without.form).LinkBtn->isVisible());
}

TEST(TopScreenPrograms, MenuPricingItemsStartTheirProgramsWithTheVehicle) {
  struct Case {
    int item;
    std::string program;  // as it lies in the folder (found without regard to case)
    bool withVehicle;     // "-V", the key, the catalogue
    bool quick;
  };
  Installation& inst = OtherInstallation();
  // The vehicle key as it must reach the program after "-V", padded with spaces exactly as typed
  // in the expected string.
  const std::string key = "   BK5P    151378";
  const Case cases[] = {
      {0, "MenuPricing.EXE", true, false}, {1, "menupricing.exe", true, true}, {2, "QuoteHistory.EXE", false, false},
      {3, "DATMAINT.EXE", false, false},   {4, "PRSETUP.EXE", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    test::TempWinDir win;
    // InstallPath points at the temporary folder; each program is placed in its "bin" subfolder.
    std::ofstream(win / "MenuPricing.ini") << "[Path]\nInstallPath=" << win.path().string() << "\n";
    WriteProgram(win / "bin" / c.program, win / "started");
    Screen s(inst);
    ASSERT_TRUE(Ui(*s.form).LinkBtn->isVisible());
    EXPECT_TRUE(Ui(*s.form).LinkBtn->isEnabled());
    EXPECT_EQ(Ui(*s.form).LinkBtn->text().toStdString(), "&Menu Pricing");
    Type(Ui(*s.form).wVDS, "BK5P");
    Type(Ui(*s.form).wVIS3, "151378");
    QSignalSpy exit(s.form.get(), &TFormTop::ExitRequested);
    // Items 0 to 4 map to the program of each case; each successful start makes the viewer ask to
    // exit.
    s.form->LinkMenuItem(c.item)->trigger();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});
    EXPECT_EQ(exit.count(), 1);
    std::string expected;
    if (c.withVehicle) {
      ASSERT_FALSE(s.top().Vehicle().Job().CatalogNo.empty());
      // For item 0 the expected record is "-V|   BK5P    151378|<catalogue>|", with the catalogue
      // the typed vehicle resolved to; item 1 then adds "-QUICK|".
      expected = "-V|" + key + "|" + s.top().Vehicle().Job().CatalogNo + "|";
    }
    if (c.quick) expected += "-QUICK|";
    EXPECT_EQ(Recorded(win / "started"), expected);
  }
  {
    // no program: "Startup error", the viewer stays
    test::TempWinDir win;
    std::ofstream(win / "MenuPricing.ini") << "[Path]\nInstallPath=" << win.path().string() << "\n";
    Screen s(inst);
    QSignalSpy exit(s.form.get(), &TFormTop::ExitRequested);
    // Item 2 is the QuoteHistory program, which is not in "bin" here.
    s.form->LinkMenuItem(2)->trigger();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"Startup error"});
    EXPECT_EQ(exit.count(), 0);
  }
  {
    // without MenuPricing.ini there is no button
    test::TempWinDir win;
    Screen s(inst);
    EXPECT_FALSE(Ui(*s.form).LinkBtn->isVisible());
    // Without MenuPricing.ini in this installation, neither the link button nor the Other Brands
    // button shows.
    EXPECT_FALSE(Ui(*s.form).OtherBtn->isVisible());
  }
}

// In start modes 11 and 12 the Menu Pricing button stays visible but cannot be clicked.
TEST(TopScreenPrograms, MenuPricingDisabledInStartModes11And12) {
  EnsureApp();
  Installation& inst = OtherInstallation();
  for (const std::vector<std::string>& args : {std::vector<std::string>{"11", "1", "A1", "XX0000", "0110", "EA1001"},
                                               std::vector<std::string>{"12", "1", "A1", "XX0000"}}) {
    test::TempWinDir win;
    std::ofstream(win / "MenuPricing.ini") << "[Path]\nInstallPath=" << win.path().string() << "\n";
    ASSERT_GE(inst.top->StartMode(args), 0);
    // The form is built directly on the installation's top object, after the start mode is set, so
    // it sees that mode at construction.
    auto form = std::make_unique<TFormTop>(*inst.top);
    EXPECT_FALSE(Ui(*form).LinkBtn->isEnabled()) << args[0];
    EXPECT_FALSE(Ui(*form).LinkBtn->isHidden()) << args[0];
    // The form is destroyed before the chooser is restored and the start mode reset for later
    // tests.
    form.reset();
    inst.top->Resolver().SetChooser(&inst.chooser);
    inst.top->StartMode({});
  }
}

// "Import local data": the maintenance program with "-D", waited for while the window keeps
// working and the screen takes no input; "Startup error" without the program.
TEST(TopScreenPrograms, ImportLocalDataWaitsForTheMaintenanceProgram) {
  Installation& inst = OtherInstallation();
  // The maintenance program is a script at BIN/catmaint, and it records its arguments in
  // catmaint.args.
  const fs::path program = inst.install / "BIN" / "catmaint";
  const fs::path record = inst.root / "catmaint.args";
  // Removing an old record means ReadAll below can only see this run's arguments.
  fs::remove(record);
  // The 0.6 s sleep keeps the program running across several 50 ms timer ticks, which the tick
  // count below relies on.
  WriteProgram(program, record, 0.6);
  {
    // No licence plates before the import (the plate field is disabled); the import brings them.
    db::Table plates = inst.top->Connections().LocalDB().table("BTCENLI");
    // The plate records are copied so they can be put back, standing in for what the import
    // brings.
    std::vector<db::FieldValues> imported;
    plates.forEach({}, [&](const db::Record& r) {
      imported.push_back(Values(r));
      return true;
    });
    ASSERT_FALSE(imported.empty());
    plates.removeWhere({});
    // The customer tables are checked again after emptying, so the new screen sees no plates and
    // disables the plate field.
    inst.top->Connections().CheckCustomerTables();
    // Records are appended back only while the table is still empty, so calling `restore` on every
    // tick and once more afterwards adds the copies a single time.
    const auto restore = [&] {
      if (!inst.top->Connections().LocalDB().table("BTCENLI").count())
        for (const db::FieldValues& v : imported) plates.append(v);
    };
    Screen s(inst);
    EXPECT_FALSE(Ui(*s.form).wCategory->isEnabled());
    QAction* import = s.form->SubMenuItem(1);
    ASSERT_TRUE(import->isVisible());
    int ticks = 0;
    bool enabledWhileWaiting = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++ticks;
      // This stays true only if every tick saw the form enabled, so the expected false means the
      // form was disabled during at least one tick of the wait.
      enabledWhileWaiting = enabledWhileWaiting && s.form->isEnabled();
      restore();
    });
    timer.start(50);
    import->trigger();
    timer.stop();
    restore();
    EXPECT_GE(ticks, 3);  // events went on while the program ran
    EXPECT_FALSE(enabledWhileWaiting);
    EXPECT_TRUE(s.form->isEnabled());
    // "-D|" is a single argument, "-D".
    EXPECT_EQ(ReadAll(record), "-D|");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});
    // the tables are read again and the screen activated: the plate field takes input now
    EXPECT_TRUE(Ui(*s.form).wCategory->isEnabled());
  }
  // Without the program the same item must report "Startup error" and leave the screen enabled.
  fs::remove(program);
  {
    Screen s(inst);
    s.form->SubMenuItem(1)->trigger();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"Startup error"});
    EXPECT_TRUE(s.form->isEnabled());
  }
}

// ---- pictures --------------------------------------------------------------------------------

TEST(TopScreenEveryCatalogue, Screenshots) {
  // Pictures are made only when TARVO_SCREEN_SHOTS names a folder; otherwise the test is skipped.
  const char* dir = std::getenv("TARVO_SCREEN_SHOTS");
  if (!dir) GTEST_SKIP() << "TARVO_SCREEN_SHOTS not set";
  EnsureApp();
  fs::create_directories(dir);
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  // The "_translated" suffix applies only when a QM path is given and loads. The translator is
  // installed before any screen is built, so every picture shows translated text.
  const std::string suffix = qm && translator.load(QString::fromLocal8Bit(qm)) ? "_translated" : "";
  if (!suffix.empty()) QCoreApplication::installTranslator(&translator);
  // Each picture is saved as "<name><suffix>.png" in the folder, for example
  // "top_full_home_translated.png".
  const auto save = [&](QWidget* w, const std::string& name) {
    EXPECT_TRUE(w->grab().save(QString::fromStdString((fs::path(dir) / (name + suffix + ".png")).string())));
  };
  for (bool home : {true, false}) {
    test::TempWinDir win;
    // The other installation needs MenuPricing.ini so its Menu Pricing button appears in the
    // picture.
    if (!home) std::ofstream(win / "MenuPricing.ini") << "[Path]\nInstallPath=" << win.path().string() << "\n";
    Installation& inst = home ? HomeInstallation() : OtherInstallation();
    Screens s(inst);
    s.router.offered = {Feature::History, Feature::Bookmarks, Feature::PictorialIndex, Feature::DCodeSearch,
                        Feature::Jobs};
    s.form->SetRouter(&s.router);
    s.form->resize(1100, 760);
    QApplication::processEvents();
    save(s.form.get(), home ? "top_full_home" : "top_full_other");
    // Only the home installation runs the all-catalogue search for the progress and pick-list
    // pictures.
    if (!home) continue;
    ModalScript script;
    // The progress window is captured on the first event-loop pass inside the search, while it
    // shows "Processing".
    QTimer::singleShot(0, [&] {
      if (QProgressDialog* p = ProgressWindow()) save(p, "processing");
    });
    script.steps.push_back([&](QDialog* d) {
      auto* pick = qobject_cast<TFormHitList2*>(d);
      ASSERT_NE(pick, nullptr);
      pick->HitList()->SelectRow(1);
      QApplication::processEvents();
      save(d, "hitlist2_catalogues");
      // Rejecting closes the pick list without a choice, so no catalogue opens after the picture.
      d->reject();
    });
    s.SearchFor("", "", "", FastenerNumber(inst).c_str());
  }
  // The translator is a local object, so it is removed before it goes out of scope.
  if (!suffix.empty()) QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace tarvo
