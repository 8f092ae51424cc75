// The way from the top screen to a figure: the search procedure and its messages, the keys of
// the search fields, "All Sections Index", start mode 11, the hit lists (listing, ticks, marks,
// "Match On", OK, Back and return mode, the part-name screen's second key) and the text window,
// on the demo installation with a router that records where the screens lead.
#include "screenfixture.h"

#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/search/hitrows.h"
#include "viewer/search/tformdesc.h"
#include "viewer/search/tformhitlist.h"
#include "viewer/search/tformpartnamehit.h"
#include "viewer/startup/catalogues.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/history.h"
#include "viewer/startup/tdlgselcatalog.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>

#include <cstdlib>

namespace tarvo {
namespace {

using namespace tarvo::testing;

constexpr const char* kNoVehicle = "Please input the specific vehicle identification information";

// ---- the search procedure -------------------------------------------------------------------

// Vehicle BK3P-101110 of KS2101 (engine ZY, no sunroof), none, or the catalogue chosen by name.
enum class Veh { Identified, None, ByName };

TEST(TopScreenSearch, FirstFilledFieldDecidesAndTheCountOfApplicableHitsLeadsOn) {
  struct Case {
    Veh vehicle;
    const char *section, *partName, *dcode, *partNumber;
    std::vector<std::string> messages;
    std::vector<std::string> calls;
    TSearchKind kind = TSearchKind::Cleared;  // recorded with the vehicle (Cleared: no search ran)
  };
  const char* none = "";
  const Case cases[] = {
      // sections: many, one (the roof rack's page), none, one that does not apply
      {Veh::Identified, "0110", none, none, none, {}, {"ShowHitList"}, TSearchKind::Section},
      {Veh::Identified, "071510", none, none, none, {}, {"OpenVisit"}, TSearchKind::Section},
      {Veh::Identified, "99", none, none, none, {"No corresponding section exists"}, {}, TSearchKind::Section},
      {Veh::Identified, "071010", none, none, none, {"No corresponding section exists"}, {}, TSearchKind::Section},
      // part names (full-width text brought to half-width in this market)
      {Veh::Identified, none, "CYLINDER", none, none, {}, {"ShowPartNameHits CYLINDER"}, TSearchKind::PartName},
      {Veh::Identified,
       none,
       "ＣＹＬＩＮＤＥＲ　ＨＥＡＤ",
       none,
       none,
       {},
       {"ShowPartNameHits CYLINDER HEAD"},
       TSearchKind::PartName},
      {Veh::Identified, none, "SPARK", none, none, {}, {"OpenVisit"}, TSearchKind::PartName},
      {Veh::Identified,
       none,
       "NO SUCH PART",
       none,
       none,
       {"No corresponding part name exists"},
       {},
       TSearchKind::PartName},
      // D-codes
      {Veh::Identified, none, none, "EA10", none, {}, {"ShowHitList"}, TSearchKind::DCode},
      {Veh::Identified, none, none, "EA1001", none, {}, {"OpenVisit"}, TSearchKind::DCode},
      {Veh::Identified, none, none, "ZZ", none, {"No corresponding D-Code exists"}, {}, TSearchKind::DCode},
      // part numbers; 8 characters with a vehicle are searched in its catalogue
      {Veh::Identified, none, none, none, "BK0000", {}, {"ShowHitList"}, TSearchKind::PartNumber},
      {Veh::Identified, none, none, none, "BK00000001", {}, {"OpenVisit"}, TSearchKind::PartNumber},
      {Veh::Identified, none, none, none, "BK000000", {}, {"OpenVisit"}, TSearchKind::PartNumber},
      {Veh::Identified, none, none, none, "ZZ", {"No corresponding part numbers exist"}, {}, TSearchKind::PartNumber},
      // section and D-code both filled: only the section is searched
      {Veh::Identified, "0110", none, "EA1001", none, {}, {"ShowHitList"}, TSearchKind::Section},
      // blanks only count as empty
      {Veh::Identified, "  ", " ", "EA1001", none, {}, {"OpenVisit"}, TSearchKind::DCode},
      {Veh::Identified, none, none, none, none, {"Please input search condition"}, {}},
      // without a vehicle only a part number goes on, and it needs 9 characters
      {Veh::None, none, none, none, none, {kNoVehicle}, {}},
      {Veh::None, "0110", none, none, none, {kNoVehicle}, {}},
      {Veh::None, none, none, none, "BK000000", {"The part number must be 9 digits or more"}, {}},
      // (9 characters and more: the search over every catalogue, TopScreenEveryCatalogue)
      // a catalogue chosen by name: no applicability, the sunroof and the roof rack both listed
      {Veh::ByName, "07", none, none, none, {}, {"ShowHitList"}, TSearchKind::Section},
      {Veh::Identified, "07", none, none, none, {}, {"OpenVisit"}, TSearchKind::Section},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "|" + c.partName + "|" + c.dcode + "|" + c.partNumber);
    Screens s(HomeInstallation());
    if (c.vehicle == Veh::Identified) s.Vehicle("BK3P", "101110");
    if (c.vehicle == Veh::ByName) s.ChooseByName("ORVA", "KS2101");
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    s.ClearMessages();
    s.SearchFor(c.section, c.partName, c.dcode, c.partNumber);
    EXPECT_EQ(s.Messages(), c.messages);
    EXPECT_EQ(s.router.calls, c.calls);
    EXPECT_EQ(s.top().Vehicle().Job().SearchKind, c.kind);
    // the history records the vehicle of every search that found something
    EXPECT_EQ(s.top().History().Read().size(), c.calls.empty() ? 0u : 1u);
    if (c.calls == std::vector<std::string>{"OpenVisit"}) {
      EXPECT_EQ(s.router.visited, std::vector<int>{kHitChosen});
    }
  }
}

// "Model Name" and a section search list every figure of the catalogue: nothing is filtered.
TEST(TopScreenSearch, CatalogueByNameListsEveryFigure) {
  Screens s(HomeInstallation());
  s.ChooseByName("ORVA", "KS2101");
  EXPECT_EQ(s.form->focusWidget(), Ui(*s.form).wSection);
  s.SearchFor("07", "", "", "");
  EXPECT_EQ(Screens::Listed(s.hitList), (std::vector<std::string>{"071010", "071510"}));
  EXPECT_FALSE(s.hitList.MatchOn()->isEnabled());
  EXPECT_FALSE(s.hitList.MatchOn()->isChecked());
  EXPECT_EQ(Headers(s.hitList.HitList()), (QStringList{"Section No", "Div.", "Section Name"}));
  EXPECT_EQ(Screens::Listed(s.hitList, 2)[0], "SUNROOF  SUNROOF");
  EXPECT_EQ(Screens::Listed(s.hitList, 2)[1], "ROOF RACK  ");  // a page without figure
  EXPECT_TRUE(s.hitList.windowTitle().startsWith("Section Hit List "));
}

// A catalogue opened by another screen without a vehicle (a bookmark from the top screen) is the
// one the next search runs in: the screen adopts it as if chosen by name.
TEST(TopScreenSearch, CatalogueRestoredElsewhereIsSearched) {
  Screens s(HomeInstallation());
  TVehicleInput in;
  ASSERT_TRUE(
      s.top().ReopenVehicle(in, std::string(), std::string(), s.top().Catalogues().SteeringSide("KS2101"), "KS2101"));
  s.form->AdoptCurrentVehicle();
  EXPECT_EQ(Ui(*s.form).wCarName->text().toStdString(), s.top().Vehicle().Job().DisplayName);
  s.SearchFor("07", "", "", "");
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(Screens::Listed(s.hitList), (std::vector<std::string>{"071010", "071510"}));
}

TEST(TopScreenSearch, EnterInAnEmptySearchFieldMovesOnAndInAFilledOneSearches) {
  Screens s(HomeInstallation());
  TFormTop& f = *s.form;
  s.Vehicle("BK3P", "101110");
  Enter(Ui(f).wVIS3);
  EXPECT_EQ(s.Focused(), Ui(f).wSection);  // a resolved vehicle leads to the search fields
  const std::pair<QLineEdit*, QLineEdit*> cycle[] = {{Ui(f).wSection, Ui(f).wDCode},
                                                     {Ui(f).wDCode, Ui(f).wPName},
                                                     {Ui(f).wPName, Ui(f).wPNo},
                                                     {Ui(f).wPNo, Ui(f).wSection}};
  for (const auto& [from, to] : cycle) {
    from->setFocus();
    Enter(from);
    EXPECT_EQ(s.Focused(), to) << from->objectName().toStdString();
  }
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(s.router.calls, std::vector<std::string>{});

  Type(Ui(f).wDCode, "ea1001");  // typed in upper case
  EXPECT_EQ(Ui(f).wDCode->text(), "EA1001");
  Enter(Ui(f).wDCode);
  EXPECT_EQ(s.router.calls, std::vector<std::string>{"OpenVisit"});
  EXPECT_EQ(FieldMaxLength(Ui(f).wSection), 6);
  EXPECT_EQ(FieldMaxLength(Ui(f).wDCode), 6);
  EXPECT_EQ(FieldMaxLength(Ui(f).wPNo), 10);
}

TEST(TopScreenSearch, AllSectionsIndex) {
  {
    Screens s(HomeInstallation());
    QTest::mouseClick(Ui(*s.form).AllSectionBtn, Qt::LeftButton);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kNoVehicle});
    EXPECT_EQ(s.router.calls, std::vector<std::string>{});
  }
  Screens s(HomeInstallation());
  s.Vehicle("BK3P", "101110");
  QTest::mouseClick(Ui(*s.form).AllSectionBtn, Qt::LeftButton);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(s.router.calls, std::vector<std::string>{"ShowHitList"});
  EXPECT_EQ(s.top().Vehicle().Job().SearchKind, TSearchKind::AllSections);
  EXPECT_EQ(Rows(s.hitList.HitList()), s.top().Searches().CountApplicable());
  EXPECT_GT(Rows(s.hitList.HitList()), 10);
  EXPECT_EQ(s.top().NavStack().Items(), std::vector<TScreenKind>{TScreenKind::HitList});
}

// Start mode 11 runs the D-code of the command line in the sections that start with its section.
TEST(TopScreenSearch, StartMode11OpensItsDCodeSearch) {
  Installation& inst = HomeInstallation();
  struct Case {
    const char* section;
    const char* dcode;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"01", "EA1001", {"OpenVisit"}, {}},
      {"0110", "EA10", {"ShowHitList"}, {}},
      {"02", "EA10", {}, {"No corresponding D-Code exists"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(inst.top->StartMode({"11", "1", "A1", "KS2101", c.section, c.dcode, "BK3P", "101110"}), 11);
    Screens s(inst);
    s.ClearMessages();
    s.form->OpenFromCommandLine();
    EXPECT_EQ(s.router.calls, c.calls) << c.dcode;
    EXPECT_EQ(s.Messages(), c.messages) << c.dcode;
    if (c.calls == std::vector<std::string>{"ShowHitList"}) {
      EXPECT_EQ(Headers(s.hitList.HitList()).first(), "D-Code");
      for (const std::string& section : Screens::Listed(s.hitList, 2)) EXPECT_EQ(section.substr(0, 4), "0110");
    }
  }
  inst.top->StartMode({});
}

// ---- hit lists ------------------------------------------------------------------------------

// Which hits a list shows, which it ticks, and what the chosen-hit list holds afterwards.
TEST(HitRows, ListingRulesAndTicks) {
  struct Hit {
    bool applicable;
    std::uint8_t mark;
  };
  const std::vector<Hit> hits = {{true, 0}, {false, 0}, {false, 1}, {true, 2}, {false, 2}};
  struct Case {
    bool modelListEmpty, narrowing;
    std::vector<int> listed;  // positions
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {true, false, {0, 3}, {3}},  // no model list: only what applies, whatever the marks
      {true, true, {0, 3}, {3}},
      {false, false, {0, 1, 2, 3, 4}, {2, 3, 4}},  // narrowing off: everything
      {false, true, {0, 2, 3, 4}, {2, 3, 4}},      // narrowing on: what applies or carries a mark
  };
  for (const Case& c : cases) {
    TSearchLists lists;
    for (const Hit& h : hits) lists.Hits.push_back({.Applicable = h.applicable, .Selected = h.mark});
    lists.Chosen = {1};  // of an earlier showing
    THitRows rows(lists);
    rows.List(c.modelListEmpty, c.narrowing);
    std::vector<int> listed;
    for (int r = 0; r < rows.RowCount(); ++r) {
      listed.push_back(rows.Position(r));
      EXPECT_EQ(rows.Ticked(r), lists.Hits[rows.Position(r)].Selected != 0);
      EXPECT_EQ(rows.Cell(r, 0).tick, std::optional<bool>(rows.Ticked(r)));
    }
    EXPECT_EQ(listed, c.listed) << c.modelListEmpty << c.narrowing;
    EXPECT_EQ(lists.Chosen, c.chosen) << c.modelListEmpty << c.narrowing;
  }

  // Ticks into marks: an opened hit keeps 2 and cannot be unticked; the others follow the ticks.
  TSearchLists lists;
  for (const Hit& h : hits) lists.Hits.push_back({.Applicable = h.applicable, .Selected = h.mark});
  THitRows rows(lists);
  rows.List(false, false);
  EXPECT_FALSE(rows.SetTicked(3, false));
  EXPECT_TRUE(rows.SetTicked(2, false));
  EXPECT_TRUE(rows.SetTicked(0, true));
  EXPECT_TRUE(rows.SetTicked(0, true));  // once in the chosen list
  EXPECT_EQ(lists.Chosen, (std::vector<int>{3, 4, 0}));
  rows.SaveTicks();
  std::vector<int> marks;
  for (const THitListRec& h : lists.Hits) marks.push_back(h.Selected);
  EXPECT_EQ(marks, (std::vector<int>{1, 0, 0, 2, 2}));
  rows.MarkOpened();
  EXPECT_EQ(lists.Hits[0].Selected, kHitOpened);
  // a later search replaced the hits under a standing list: its rows show nothing and take no tick
  lists.Hits.resize(1);
  EXPECT_EQ(rows.Cell(4, 0).text, QString());
  EXPECT_FALSE(rows.SetTicked(4, false));
}

// Part numbers starting BK0000 for BK3P-101110: five of the nine hits apply.
TEST(HitList, TicksMarksAndMatchOn) {
  Screens s(HomeInstallation());
  s.Vehicle("BK3P", "101110");
  s.SearchFor("", "", "", "BK0000");
  TFormHitList& list = s.hitList;
  ASSERT_EQ(Rows(list.HitList()), 5);
  EXPECT_EQ(Headers(list.HitList()).first(), "Part Number");
  EXPECT_EQ(Screens::Listed(list)[0], "BK00-00-0001 ");  // the display form: 5 characters after the second "-"
  EXPECT_TRUE(list.windowTitle().startsWith("Part Number Hit List VIN:BK3P-101110"));
  EXPECT_TRUE(list.MatchOn()->isEnabled());
  EXPECT_TRUE(list.MatchOn()->isChecked());
  EXPECT_FALSE(list.OkButton()->isEnabled());
  EXPECT_EQ(list.BackButton()->text(), "Ba&ck");

  // a click beside the tick box toggles it
  Screens::ClickCell(list, 1, 2);
  EXPECT_TRUE(Screens::Ticked(list, 1));
  EXPECT_TRUE(list.OkButton()->isEnabled());
  Screens::ClickCell(list, 1, 2);
  EXPECT_FALSE(Screens::Ticked(list, 1));
  EXPECT_FALSE(list.OkButton()->isEnabled());
  // a double click on a tick box only toggles it
  Screens::ClickTick(list, 2, true);
  EXPECT_TRUE(Screens::Ticked(list, 2));
  EXPECT_EQ(s.router.calls, std::vector<std::string>{"ShowHitList"});
  const std::string ticked = QString::fromStdString(Screens::Listed(list)[2]).trimmed().toStdString();

  // "Match On" off lists every hit and keeps the tick; on again, the tick stays
  QTest::mouseClick(list.MatchOn(), Qt::LeftButton);
  EXPECT_FALSE(s.top().Vehicle().Job().Identified);
  ASSERT_EQ(Rows(list.HitList()), 9);
  const int row = Screens::RowOf(list, ticked);
  EXPECT_TRUE(Screens::Ticked(list, row));
  // a hit that does not apply, ticked while everything is listed, stays listed when narrowing again
  const int other = Screens::RowOf(list, "BK00-00-0102");
  Screens::ClickCell(list, other, 1);
  QTest::mouseClick(list.MatchOn(), Qt::LeftButton);
  EXPECT_TRUE(s.top().Vehicle().Job().Identified);
  EXPECT_EQ(Rows(list.HitList()), 6);
  EXPECT_TRUE(Screens::Ticked(list, Screens::RowOf(list, ticked)));
  EXPECT_TRUE(Screens::Ticked(list, Screens::RowOf(list, "BK00-00-0102")));

  // OK opens the ticked hits; they stay ticked for good
  QTest::mouseClick(list.OkButton(), Qt::LeftButton);
  EXPECT_EQ(s.router.calls.back(), "OpenVisit");
  EXPECT_EQ(s.router.visited, (std::vector<int>{kHitChosen, kHitChosen}));
  EXPECT_EQ(s.router.visitKind, TSearchKind::PartNumber);
  const int opened = Screens::RowOf(list, ticked);
  Screens::ClickCell(list, opened, 2);
  Screens::ClickTick(list, opened);
  list.HitList()->SelectRow(opened);
  QTest::keyClick(list.HitList(), Qt::Key_Space);
  EXPECT_TRUE(Screens::Ticked(list, opened));
  QTest::mouseClick(list.MatchOn(), Qt::LeftButton);
  EXPECT_TRUE(Screens::Ticked(list, Screens::RowOf(list, ticked)));

  // a double click beside the tick box ticks the hit and opens it with the others
  const int fresh = Screens::RowOf(list, "BK00-00-3007");
  Screens::ClickCell(list, fresh, 3, true);
  EXPECT_TRUE(Screens::Ticked(list, fresh));
  EXPECT_EQ(s.router.calls.back(), "OpenVisit");
  EXPECT_EQ(s.router.visited, (std::vector<int>{kHitOpened, kHitOpened, kHitChosen}));

  // Back: to the top screen with an empty navigation stack
  QTest::mouseClick(list.BackButton(), Qt::LeftButton);
  EXPECT_EQ(s.router.calls.back(), "ShowTop");
  EXPECT_TRUE(s.top().NavStack().Empty());
}

// OK with nothing ticked names what to choose; nothing opens.
TEST(HitList, OkWithNothingTickedShowsTheMessageOfTheKind) {
  struct Case {
    const char *section, *partName, *dcode, *partNumber;
    bool partNames;
    const char* message;
  };
  const Case cases[] = {
      {"0110", "", "", "", false, "Please select section No"},
      {"", "", "EA10", "", false, "Please select part"},
      {"", "", "", "BK0000", false, "Please select part"},
      {"", "CYLINDER", "", "", true, "Please select part name"},
  };
  for (const Case& c : cases) {
    Screens s(HomeInstallation());
    s.Vehicle("BK3P", "101110");
    s.SearchFor(c.section, c.partName, c.dcode, c.partNumber);
    THitListScreen& list = c.partNames ? static_cast<THitListScreen&>(s.partNameHit) : s.hitList;
    ASSERT_GT(Rows(list.HitList()), 1) << c.message;
    EXPECT_FALSE(list.OkButton()->isEnabled());
    s.ClearMessages();
    list.OpenTicked();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.router.calls.size(), 1u) << c.message;  // only the showing of the list
  }
}

// Return mode: reached from the illustration screen, Cancel leads back there and Back on the
// illustration screen returns to this list.
TEST(HitList, ReturnMode) {
  Screens s(HomeInstallation());
  s.Vehicle("BK3P", "101110");
  s.SearchFor("", "CYLINDER", "", "");
  TDataTop& top = s.top();
  Screens::ClickCell(s.partNameHit, 0, 1, true);
  ASSERT_EQ(top.NavStack().Items(), (std::vector<TScreenKind>{TScreenKind::PartNameHit, TScreenKind::ImageText}));
  EXPECT_EQ(s.router.visitKind, TSearchKind::PartName);

  top.Searches().SearchSections("");  // the illustration screen's "All Sections Index"
  s.router.ShowHitList(true);
  EXPECT_EQ(top.NavStack().Items(), (std::vector<TScreenKind>{TScreenKind::HitList, TScreenKind::ImageText}));
  EXPECT_EQ(s.hitList.BackButton()->text(), "&Cancel");
  QTest::mouseClick(s.hitList.BackButton(), Qt::LeftButton);
  EXPECT_EQ(s.router.calls.back(), "ShowScreen ImageText");
  EXPECT_EQ(s.hitList.BackButton()->text(), "Ba&ck");
  EXPECT_EQ(top.NavStack().Size(), 2u);

  // OK ends return mode too
  s.router.ShowHitList(true);
  Screens::ClickCell(s.hitList, 0, 0, true);
  EXPECT_EQ(s.router.calls.back(), "OpenVisit");
  EXPECT_FALSE(s.hitList.ReturnMode());
  EXPECT_EQ(s.hitList.BackButton()->text(), "Ba&ck");
}

// The part-name list: the searched text as primary key, a second key that narrows the search.
TEST(PartNameHit, SecondaryKeyNarrowsTheSearch) {
  Screens s(HomeInstallation());
  s.Vehicle("BK3P", "101110");
  s.SearchFor("", "CYLINDER", "", "");
  TFormPartNameHit& list = s.partNameHit;
  EXPECT_EQ(list.PrimaryKey()->text(), "CYLINDER");
  EXPECT_TRUE(list.windowTitle().startsWith("Part Name Hit List VIN:BK3P-101110"));
  EXPECT_EQ(Headers(list.HitList()), (QStringList{"D-Code", "Part Name", "Section No", "Div.", "Section Name"}));
  EXPECT_EQ(Screens::Listed(list, 1), (std::vector<std::string>{"CYLINDER HEAD", "GASKET,CYLINDER HEAD",
                                                                "COVER,CYLINDER HEAD", "BLOCK,CYLINDER"}));
  EXPECT_EQ(s.top().NavStack().Items(), std::vector<TScreenKind>{TScreenKind::PartNameHit});
  Screens::ClickCell(list, 3, 1);
  ASSERT_FALSE(s.top().Searches().Lists().Chosen.empty());

  // full-width in this market, Enter in the box searches
  list.SecondaryKey()->setText(QStringLiteral("ＨＥＡＤ"));
  Enter(list.SecondaryKey());
  EXPECT_EQ(Screens::Listed(list, 1),
            (std::vector<std::string>{"CYLINDER HEAD", "GASKET,CYLINDER HEAD", "COVER,CYLINDER HEAD"}));
  EXPECT_TRUE(s.top().Searches().Lists().Chosen.empty());  // a new search: nothing ticked
  EXPECT_FALSE(list.OkButton()->isEnabled());
  list.SecondaryKey()->setText("NOTHING");
  QTest::mouseClick(list.SearchButton(), Qt::LeftButton);
  EXPECT_EQ(Rows(list.HitList()), 0);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});

  QTest::mouseClick(list.BackButton(), Qt::LeftButton);
  EXPECT_EQ(s.router.calls.back(), "ShowTop");
  EXPECT_TRUE(s.top().NavStack().Empty());
}

TEST(TextWindow, ShowsTheTextModallyUntilClosed) {
  EnsureApp();
  TFormDesc desc;
  ModalScript script;
  script.steps.push_back([&](QDialog* d) {
    EXPECT_EQ(d, &desc);
    EXPECT_EQ(d->windowTitle(), "Application Description");
    EXPECT_EQ(desc.Memo()->toPlainText(), "FOR MODELS WITH SUNROOF\nAND ROOF RACK");
    EXPECT_TRUE(desc.Memo()->isReadOnly());
    EXPECT_EQ(desc.Memo()->size(), QSize(577, 127));
    EXPECT_TRUE(desc.CloseButton()->isDefault());
    QTest::keyClick(d, Qt::Key_Return);
  });
  desc.ShowText("Application Description", "FOR MODELS WITH SUNROOF\nAND ROOF RACK");
  EXPECT_EQ(script.shown, 1);
  EXPECT_FALSE(desc.isVisible());
}

// Renders the top screen with a search and the hit lists to PNG files when TARVO_SCREEN_SHOTS
// names a folder (TARVO_SCREEN_SHOTS_QM: a resource module for another language).
TEST(SearchScreens, Screenshots) {
  const char* dir = std::getenv("TARVO_SCREEN_SHOTS");
  if (!dir) GTEST_SKIP() << "TARVO_SCREEN_SHOTS not set";
  EnsureApp();
  fs::create_directories(dir);
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  const std::string suffix = qm && translator.load(QString::fromLocal8Bit(qm)) ? "_translated" : "";
  if (!suffix.empty()) QCoreApplication::installTranslator(&translator);
  const auto save = [&](QWidget* w, const std::string& name) {
    QApplication::processEvents();
    const fs::path file = fs::path(dir) / (name + suffix + ".png");
    EXPECT_TRUE(w->grab().save(QString::fromStdString(file.string())));
  };
  for (bool home : {true, false}) {
    const std::string market = home ? "_home" : "_other";
    Screens s(home ? HomeInstallation() : OtherInstallation());
    s.form->resize(1024, 700);
    s.hitList.resize(1024, 600);
    s.partNameHit.resize(1024, 600);
    s.Vehicle("BK5P", home ? "105336" : "151378");
    s.SearchFor("", "", "", "BK0000");
    Screens::ClickCell(s.hitList, 1, 1);
    save(s.form.get(), "search_top" + market);
    save(&s.hitList, "hitlist_partnumber" + market);
    s.SearchFor("", "", "EA10", "");
    save(&s.hitList, "hitlist_dcode" + market);
    s.SearchFor("01", "", "", "");
    save(&s.hitList, "hitlist_section" + market);
    s.SearchFor("", "GASKET", "", "");
    s.partNameHit.SecondaryKey()->setText("CYLINDER");
    save(&s.partNameHit, "hitlist_partname" + market);
    if (home) {
      TFormDesc desc;
      ModalScript script;
      script.steps.push_back([&](QDialog* d) {
        save(d, "textwindow");
        d->accept();
      });
      desc.ShowText("Application Description",
                    "FOR MODELS WITH SUNROOF, EXCEPT WAGON; FROM 2003.04 "
                    "PRODUCTION. USE WITH THE SEALANT OF THE KIT.");
    }
  }
  if (!suffix.empty()) QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace tarvo
