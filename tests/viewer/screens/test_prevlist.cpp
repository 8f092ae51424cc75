// The history and bookmark list on the demo installations, through the form: the rows of both
// modes in both markets, "&Open" of a history entry (the vehicle back on the top screen, the
// licence plate or customer restored outside the home market, the parts list kept when the
// reopen fails), "&Open" of a bookmark (into the illustration screen's list or as a search from
// the top screen; a figure that does not apply), and "Delete" with its question and numbering.
#include "screenfixture.h"

#include "viewer/browse/tdataimagetext.h"
#include "viewer/core/navigation.h"
#include "viewer/core/screenrouter.h"
#include "viewer/search/tformprevlist.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/history.h"
#include "viewer/startup/topsearches.h"
#include "viewer/startup/vehicle.h"

#include <QPushButton>
#include <QTranslator>

#include <cstdlib>
#include <optional>

namespace tarvo {
namespace {

using namespace tarvo::testing;

// Records where the list leads.
class RecordingRouter : public TScreenRouter {
public:
  // Each navigation call only appends a label to calls, and the tests compare that whole sequence,
  // so any extra or missing call fails them.
  void ShowTop() override { calls.push_back("ShowTop"); }
  void ShowScreen(TScreenKind screen) override {
    // Every screen kind other than ImageText is recorded under the single label "ShowScreen
    // other".
    calls.push_back(screen == TScreenKind::ImageText ? "ShowScreen ImageText" : "ShowScreen other");
  }
  void ShowNavigationTop() override { calls.push_back("ShowNavigationTop"); }
  void OpenVisit(bool fromHits) override { calls.push_back(fromHits ? "OpenVisit" : "OpenVisit index"); }
  void ShowHitList(bool returnMode) override { calls.push_back(returnMode ? "ShowHitList return" : "ShowHitList"); }
  void ShowPartNameHits(const QString&) override { calls.push_back("ShowPartNameHits"); }
  void ShowDescription(const QString&, const QString&) override {}
  bool ShowPartsList() override { return false; }
  bool HasPartsListScreen() const override { return false; }
  std::vector<std::string> calls;

  // The top screen, the parts list and the illustration screen's list, as the test plugs them in.
  std::function<bool()> partsListHasLines;
  // The hooks are empty until ListScreen fills them; each override below falls back to a neutral
  // answer when its hook is empty.
  std::function<void()> clearTopScreen;
  std::function<void(const TVehicleInput&)> putTopFields;
  std::function<void()> refreshTopVehicle;
  std::function<int(const std::string& section, const std::string& figure)> findImageEntry;
  std::function<int(const THitListRec& hit)> addImageEntry;
  std::function<void(int index)> showImageEntry;
  // With no hook the parts list counts as having no lines.
  bool PartsListHasLines() const override { return partsListHasLines && partsListHasLines(); }
  // Returns true only when a hook did the clearing, so the list knows whether the top screen was
  // cleared.
  bool ClearTopScreen() override {
    if (!clearTopScreen) return false;
    clearTopScreen();
    return true;
  }
  void PutTopVehicle(const TVehicleInput& in) override {
    if (putTopFields) putTopFields(in);
  }
  void AdoptTopVehicle() override {
    if (refreshTopVehicle) refreshTopVehicle();
  }
  int FindImageEntry(const std::string& section, const std::string& figure) override {
    // -1 stands for "no such entry in the illustration screen's list".
    return findImageEntry ? findImageEntry(section, figure) : -1;
  }
  int AddImageEntry(const THitListRec& hit) override { return addImageEntry ? addImageEntry(hit) : -1; }
  void ShowImageEntry(int index) override {
    if (showImageEntry) showImageEntry(index);
  }
};

// Stored form of an identifier: the model part starts at offset 3 (4 characters) and the serial at
// offset 11, as Identify's callers cut them, e.g. kHomeVin gives "BK3P" and "101110"; kUnknownVin
// is expected to resolve to no vehicle.
const char* const kHomeVin = "   BK3P    101110";
const char* const kOtherVin = "   BK5P    151378";
const char* const kUnknownVin = "   ZZ9P    999999";

// Another vehicle of the home vehicle's catalogue, found in that catalogue only.
std::string AnotherVehicle(const Installation& inst) {
  // Picks a manifest vehicle other than kHomeVin with exactly one record and KS2101 as its only
  // catalogue.
  for (const auto& v : inst.manifest.vins)
    if (v.key != kHomeVin && v.records == 1 && v.catalogues == std::vector<std::string>{"KS2101"}) return v.key;
  // The test is marked failed but goes on with an empty identifier.
  ADD_FAILURE() << "no second vehicle in KS2101";
  return {};
}

// The list over an installation, its hooks filled as the viewer's screen set fills them, with
// a parts list that holds lines or not and the illustration screen's list of TDataImageText.
class ListScreen {
public:
  // Members are built in declaration order: router, then images, then form, so form is given a
  // router that already exists.
  explicit ListScreen(Installation& inst) : images(*inst.top), inst_(inst) {
    EnsureApp();
    // A fresh prompt script for each screen, so Messages holds only this case's prompts.
    inst.prompts = InstallScript();
    top().ClearVehicle();
    // An empty navigation stack means the top screen is in use; tests push ImageText to put the
    // illustration screen in use.
    top().NavStack().Clear();
    form = std::make_unique<TFormPrevList>(top(), router);
    router.partsListHasLines = [this] { return partsLines; };
    // Records the identifier at the moment of clearing, then clears the vehicle and the parts
    // list's lines, so tests can tell whether clearing came before or after the stored vehicle was
    // loaded.
    router.clearTopScreen = [this] {
      vinWhenCleared.push_back(top().Vehicle().Job().Vin);
      top().ClearVehicle();
      partsLines = false;
    };
    // Keeps only the last values put into the top screen's fields.
    router.putTopFields = [this](const TVehicleInput& in) { fields = in; };
    router.refreshTopVehicle = [this] { ++refreshed; };
    router.findImageEntry = [this](const std::string& s, const std::string& f) { return images.FindEntry(s, f); };
    // The hit's figure is added to the illustration screen's list; the returned index is what the
    // list then shows.
    router.addImageEntry = [this](const THitListRec& h) {
      return images.AddListEntry(h.Applicable, h.Section, h.Figure, h.SectionName, h.FigureName, h.File, "");
    };
    // Only records which entry would be shown.
    router.showImageEntry = [this](int index) { shownEntry = index; };
    form->resize(1000, 500);
    form->show();
    form->activateWindow();
    // Clicks, key presses and focus checks need the window to be active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  TDataTop& top() { return *inst_.top; }
  std::vector<std::string> Messages() const { return inst_.prompts->Texts(); }
  void Answer(MsgResult r) { inst_.prompts->answers.push_back(r); }
  TGridView* grid() const { return form->PrevList(); }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Selects the row with a real click, then presses "&Open".
  void OpenRow(int row) {
    ClickRow(grid(), row);
    Click(form->OpenButton());
  }
  // Resolves an identifier as the top screen does.
  void Identify(const char* model, const char* serial) {
    TVehicleInput in;
    in.Vds = model;
    in.Serial = serial;
    // Both flags set so the input counts as freshly typed; the assert stops the test when no
    // vehicle matches.
    in.VdsModified = in.SerialModified = true;
    ASSERT_TRUE(top().ResolveVehicle(in, true));
  }

  RecordingRouter router;
  TDataImageText images;
  std::unique_ptr<TFormPrevList> form;
  bool partsLines = false;
  std::vector<std::string> vinWhenCleared;
  std::optional<TVehicleInput> fields;
  int refreshed = 0;
  int shownEntry = -1;

private:
  Installation& inst_;
};

// History records with times one second apart: record i is the i-th oldest.
void StoreHistory(TDataTop& top, int count, const std::string& catalogNo) {
  // The empty filter removes every history record before the new ones go in.
  db::Table prv = top.Connections().LocalDB().table("BTCEPRV");
  prv.removeWhere({});
  for (int i = 0; i < count; ++i) {
    char t[32];
    // Record i is stamped i seconds after midnight, e.g. i = 149 gives 00:02:29, so a higher i is
    // newer.
    std::snprintf(t, sizeof t, "2001-01-01 %02d:%02d:%02d.000", i / 3600, i / 60 % 60, i % 60);
    // The identifier ends in 100000 + i, so record 149 reads "   XX1P    100149".
    prv.append({{"XC26MKTM", t}, {"VIN", "   XX1P    " + std::to_string(100000 + i)}, {"XC26GPCG", catalogNo}});
  }
}

void StoreBookmarks(TDataTop& top, const std::vector<db::FieldValues>& marks) {
  db::Table bmk = top.Connections().LocalDB().table("BTCEBMK");
  // Removes all bookmarks, then stores the given ones in order.
  bmk.removeWhere({});
  for (const auto& m : marks) bmk.append(m);
}

// The minute sets the update time, so a mark with a higher minute is newer and is listed earlier.
db::FieldValues Mark(const char* section, const char* figure, const char* note, int minute,
                     const char* cat = "KS2101") {
  char t[32];
  std::snprintf(t, sizeof t, "2004-06-10 09:%02d:00.000", minute);
  return {{"XC26GPCG", cat}, {"XC26PSNO", section}, {"PCGIDINO", figure}, {"XC26KJ20", note}, {"XC26UPTM", t}};
}

// A column counts as hidden whether it is hidden or only squeezed to zero width.
int HiddenColumns(const TGridView* grid) {
  int n = 0;
  for (int c = 0; c < grid->GridModel()->columnCount(); ++c) n += grid->columnWidth(c) == 0 || grid->isColumnHidden(c);
  return n;
}

// ---------------------------------------------------------------------------------------------
// History

TEST(HistoryList, ShowsTheNewest99InTheColumnsOfTheMarket) {
  struct Case {
    bool home;
    QStringList headers;
    int hidden;
  };
  // Home market: six headers, one hidden; other market: eight headers with plate and customer, two
  // hidden.
  const Case cases[] = {
      {true, {"No", "VIN", "Model Category", "Model Name", "Creation Date", ""}, 1},
      {false, {"No", "VIN", "License Plate #", "Customer", "Model Name", "Creation Date", "", ""}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home ? "home market" : "other market");
    ListScreen s(c.home ? HomeInstallation() : OtherInstallation());
    // Of 150 records only the 99 newest are listed, 100149 down to 100051 (149 − 98 = 51), and the
    // table is cut to those 99.
    StoreHistory(s.top(), 150, "KS2101");
    s.form->SetUpHistory();
    EXPECT_EQ(s.form->FillHistory(), 99);
    EXPECT_EQ(s.form->windowTitle(), "History");
    EXPECT_EQ(Headers(s.grid()), c.headers);
    EXPECT_EQ(HiddenColumns(s.grid()), c.hidden);
    EXPECT_TRUE(s.form->DeleteButton()->isHidden());
    ASSERT_EQ(Rows(s.grid()), 99);
    const std::vector<std::string> no = Column(s.grid(), 0), vin = Column(s.grid(), 1);
    // Numbers are right-aligned to three characters.
    EXPECT_EQ(no.front(), "  1");
    EXPECT_EQ(no.back(), " 99");
    EXPECT_EQ(vin.front(), "   XX1P    100149");  // newest first
    EXPECT_EQ(vin.back(), "   XX1P    100051");
    EXPECT_EQ(s.top().Connections().LocalDB().table("BTCEPRV").count(), 99);
    EXPECT_TRUE(s.form->OpenButton()->isEnabled());
    EXPECT_TRUE(s.form->OpenButton()->hasFocus());

    // Without records: one empty row, nothing to open.
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    // With no records the grid still keeps one blank row; Open is disabled and focus moves to
    // Close.
    EXPECT_EQ(s.form->FillHistory(), 0);
    EXPECT_EQ(Rows(s.grid()), 1);
    EXPECT_EQ(Column(s.grid(), 1), std::vector<std::string>{""});
    EXPECT_FALSE(s.form->OpenButton()->isEnabled());
    EXPECT_TRUE(s.form->CloseButton()->hasFocus());
  }
}

TEST(HistoryList, OpenRestoresTheVehicleAndItsPlateOrCustomer) {
  // Outside the home market the history holds the plate or the customer the vehicle was found by.
  struct Case {
    const char* name;
    bool home;
    const char* vin;
    const char* plate;
    const char* customerNo;
    const char* lastName;
    const char* how;  // "Open", "double click" or "Enter"
  };
  const Case cases[] = {
      {"home market, by identifier", true, kHomeVin, "", "", "", "Open"},
      {"other market, by licence plate", false, kOtherVin, "TRV 1001", "", "", "double click"},
      {"other market, by customer", false, kOtherVin, "", "00001004", "BAKER", "Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen s(c.home ? HomeInstallation() : OtherInstallation());
    const std::string vin = c.vin;
    // Resolves the vehicle first to learn its catalogue, then clears it so that opening the
    // history row has to restore it.
    s.Identify(vin.substr(3, 4).c_str(), vin.substr(11).c_str());
    const std::string catalogNo = s.top().Vehicle().Job().CatalogNo;
    s.top().ClearVehicle();
    StoreHistory(s.top(), 3, catalogNo);
    // Stamped 2009, later than the 2001 records, so it is row 0.
    s.top().Connections().LocalDB().table("BTCEPRV").append({{"XC26MKTM", "2009-01-01 10:00:00.000"},
                                                             {"VIN", vin},
                                                             {"XC26KAR", ""},
                                                             {"XC26GPCG", catalogNo},
                                                             {"XC26LCNO", c.plate},
                                                             {"XC26CTNO", c.customerNo}});
    s.form->SetUpHistory();
    ASSERT_EQ(s.form->FillHistory(), 4);
    ASSERT_EQ(Column(s.grid(), 1)[0], vin);
    const std::string how = c.how;
    // The three cases open the row by double click, by Return on the grid, or by the Open button.
    if (how == "double click")
      QTest::mouseDClick(s.grid()->viewport(), Qt::LeftButton, {}, s.grid()->CellRect(0, 1).center());
    else if (how == "Enter")
      Enter(s.grid());
    else
      s.OpenRow(0);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});
    EXPECT_EQ(s.router.calls, std::vector<std::string>{"ShowTop"});
    EXPECT_FALSE(s.form->isVisible());
    // The one clearing happened while no vehicle was loaded, i.e. before the stored vehicle came
    // back.
    EXPECT_EQ(s.vinWhenCleared, std::vector<std::string>{""});  // the top screen was cleared first
    const TJobRec& job = s.top().Vehicle().Job();
    EXPECT_EQ(job.Vin, vin);
    EXPECT_EQ(job.CatalogNo, catalogNo);
    EXPECT_TRUE(job.Identified);
    EXPECT_EQ(job.LicensePlate, c.plate);
    EXPECT_EQ(job.CustomerNo, c.customerNo);
    EXPECT_EQ(job.LastName, c.lastName);
    ASSERT_TRUE(s.fields.has_value());
    // The fields get the identifier in display form, split at the dash into model and serial.
    EXPECT_EQ(s.fields->Vds + "-" + s.fields->Serial, VinDisplay(vin, false));
    EXPECT_EQ(s.fields->Customer, c.lastName);
    // The third field holds the category in the home market and the licence plate elsewhere.
    if (c.home)
      EXPECT_EQ(s.fields->Category, CategoryDisplay(job.Category));
    else
      EXPECT_EQ(s.fields->Category, c.plate);
  }
}

// The parts list's lines go only once the stored vehicle is back: a reopen that fails leaves the
// vehicle, the parts list and the list as they were. Without lines the top screen is cleared
// first, as the top screen's own "Clear Screen" would.
TEST(HistoryList, FailedReopenKeepsThePartsList) {
  // Looked up once, before the loop, on the shared home installation.
  const std::string another = AnotherVehicle(HomeInstallation());
  struct Case {
    const char* name;
    bool lines;
    std::string stored;  // the history row's identifier
    bool opens;
    std::vector<std::string> vinWhenCleared;
    std::string vinAfter;
    bool linesAfter;
  };
  // With lines, a failed reopen clears nothing and keeps kHomeVin; a working one clears only after
  // the new vehicle is in (vinWhenCleared holds it); without lines the top screen is cleared
  // first, so a failure leaves no vehicle.
  const Case cases[] = {
      {"lines, reopen fails", true, kUnknownVin, false, {}, kHomeVin, true},
      {"lines, reopen works", true, another, true, {another}, another, false},
      {"no lines, reopen fails", false, kUnknownVin, false, {kHomeVin}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen s(HomeInstallation());
    s.Identify("BK3P", "101110");
    // Kept to check that a failed reopen puts back all of the vehicle's model codes.
    const std::size_t modelCodes = s.top().Vehicle().ModelCodes().size();
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    s.top().Connections().LocalDB().table("BTCEPRV").append(
        {{"XC26MKTM", "2009-01-01 10:00:00.000"}, {"VIN", c.stored}, {"XC26GPCG", "KS2101"}});
    s.partsLines = c.lines;
    s.form->SetUpHistory();
    ASSERT_EQ(s.form->FillHistory(), 1);
    s.OpenRow(0);
    // The list stays open exactly when the reopen fails.
    EXPECT_EQ(s.form->isVisible(), !c.opens);
    EXPECT_EQ(s.router.calls, c.opens ? std::vector<std::string>{"ShowTop"} : std::vector<std::string>{});
    EXPECT_EQ(s.vinWhenCleared, c.vinWhenCleared);
    EXPECT_EQ(s.top().Vehicle().Job().Vin, c.vinAfter);
    EXPECT_EQ(s.partsLines, c.linesAfter);
    if (c.lines && !c.opens) {
      // The vehicle is whole again: catalogue, codes and identification.
      EXPECT_EQ(s.top().Vehicle().Job().CatalogNo, "KS2101");
      EXPECT_TRUE(s.top().Vehicle().Job().Identified);
      EXPECT_EQ(s.top().Vehicle().ModelCodes().size(), modelCodes);
      // The catalogue database is switched back to KS2101's folder as well.
      EXPECT_EQ(s.top().Connections().CatalogDB().folder().filename(), "KS2101");
      // The restored vehicle is handed back to the top screen once.
      EXPECT_EQ(s.refreshed, 1);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

TEST(BookmarkList, DeleteAsksThenRemovesAndNumbersAgain) {
  struct Case {
    const char* name;
    int marks;
    int row;
    MsgResult answer;
    std::vector<std::string> numbers, notes;
    bool openEnabled;
  };
  // Deleting SECOND leaves THIRD and FIRST, numbered again 1 and 2 (newest first); deleting the
  // only one leaves one blank row with Open and Delete disabled.
  const Case cases[] = {
      {"second of three", 3, 1, MsgResult::Yes, {"  1", "  2"}, {"THIRD", "FIRST"}, true},
      {"answered No", 3, 1, MsgResult::No, {"  1", "  2", "  3"}, {"THIRD", "SECOND", "FIRST"}, true},
      {"the only one", 1, 0, MsgResult::Yes, {""}, {""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen s(HomeInstallation());
    std::vector<db::FieldValues> marks{Mark("011010", "00010", "FIRST", 1), Mark("071510", "", "SECOND", 2),
                                       Mark("071010", "00010", "THIRD", 3)};
    // Keeps the first c.marks of the three marks.
    marks.resize(c.marks);
    StoreBookmarks(s.top(), marks);
    s.form->SetUpBookmarks();
    ASSERT_EQ(s.form->FillBookmarks(), c.marks);
    EXPECT_FALSE(s.form->DeleteButton()->isHidden());
    EXPECT_EQ(s.form->windowTitle(), "Bookmark");
    ClickRow(s.grid(), c.row);
    // The answer is queued before the click, because the question comes while Delete runs.
    s.Answer(c.answer);
    s.Click(s.form->DeleteButton());
    // The question is asked whatever the answer, so No also shows it.
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"Do you really want to delete the bookmark?"});
    EXPECT_EQ(Column(s.grid(), 0), c.numbers);
    EXPECT_EQ(Column(s.grid(), 4), c.notes);
    EXPECT_EQ(s.form->OpenButton()->isEnabled(), c.openEnabled);
    EXPECT_EQ(s.form->DeleteButton()->isEnabled(), c.openEnabled);
    // Only Yes removes a stored record.
    const int left = c.answer == MsgResult::Yes ? c.marks - 1 : c.marks;
    EXPECT_EQ(s.top().Connections().LocalDB().table("BTCEBMK").count(), left);
  }
}

// With the illustration screen in use the bookmark's figure joins its list, or the entry
// already there is shown again.
TEST(BookmarkList, OpenIntoTheIllustrationScreensList) {
  struct Case {
    const char* name;
    int row;
    std::size_t entriesAfter;
    int shown;
  };
  // Rows newest first: 071510 (section page), 011010/00010 (already listed as entry 1).
  const Case cases[] = {
      {"figure already listed", 1, 2, 1},
      {"new section page", 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen s(HomeInstallation());
    StoreBookmarks(s.top(), {Mark("011010", "00010", "HEAD GASKET", 1), Mark("071510", "", "ROOF RACK", 2)});
    s.form->SetUpBookmarks();
    ASSERT_EQ(s.form->FillBookmarks(), 2);
    // ImageText on the navigation stack puts the illustration screen in use.
    s.top().NavStack().Push(TScreenKind::ImageText);
    s.images.AddListEntry(true, "011010", "00020", "", "", "", "");
    // 011010/00020 is entry 0 and 011010/00010 is entry 1.
    s.images.AddListEntry(true, "011010", "00010", "", "", "", "");
    s.OpenRow(c.row);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{});
    EXPECT_EQ(s.top().Vehicle().Job().CatalogNo, "KS2101");  // the bookmark's catalogue was opened
    EXPECT_EQ(s.router.calls, std::vector<std::string>{"ShowScreen ImageText"});
    // A figure already listed keeps two entries and shows entry 1; the section page is appended
    // and shown as entry 2.
    EXPECT_EQ(s.images.Entries().size(), c.entriesAfter);
    EXPECT_EQ(s.shownEntry, c.shown);
    // Opening into the illustration screen's list leaves no section hits behind.
    EXPECT_TRUE(s.top().Searches().Lists().SectionHits.empty());
    EXPECT_FALSE(s.form->isVisible());
  }
}

// From the top screen a bookmark opens as a search in the open catalogue would.
TEST(BookmarkList, OpenFromTheTopScreenRecordsTheVehicle) {
  ListScreen s(HomeInstallation());
  s.Identify("BK3P", "101110");
  // History emptied so that the single record checked below can only come from this open.
  s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
  StoreBookmarks(s.top(), {Mark("011010", "00010", "HEAD GASKET", 1)});
  s.form->SetUpBookmarks();
  ASSERT_EQ(s.form->FillBookmarks(), 1);
  s.OpenRow(0);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  // The bookmark is opened as a visit from hits, not from the index.
  EXPECT_EQ(s.router.calls, std::vector<std::string>{"OpenVisit"});
  EXPECT_EQ(s.top().Searches().Lists().Chosen.size(), 1u);
  EXPECT_EQ(s.top().History().Read().size(), 1u);
  EXPECT_EQ(s.top().Vehicle().Job().Vin, kHomeVin);  // the open catalogue and vehicle stay
  EXPECT_FALSE(s.form->isVisible());
}

TEST(BookmarkList, FigureThatDoesNotApplyKeepsTheListOpen) {
  struct Case {
    const char* name;
    const char* section;
    const char* figure;
    bool illustrationInUse;
  };
  // The sunroof figure does not apply to a vehicle without the sunroof; 099990 no longer exists.
  const Case cases[] = {
      {"not applicable, from the top screen", "071010", "00010", false},
      {"not applicable, illustration screen in use", "071010", "00010", true},
      {"gone, from the top screen", "099990", "00010", false},
      {"gone, illustration screen in use", "099990", "00010", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen s(HomeInstallation());
    StoreBookmarks(s.top(), {Mark(c.section, c.figure, "NOTE", 1)});
    s.form->SetUpBookmarks();
    // Listed while no vehicle is identified; applicability is checked only when the row is opened,
    // after Identify.
    ASSERT_EQ(s.form->FillBookmarks(), 1);  // listed: no vehicle yet
    s.Identify("BK3P", "101110");
    if (c.illustrationInUse) s.top().NavStack().Push(TScreenKind::ImageText);
    s.OpenRow(0);
    // A figure that does not apply and a section that is gone give the same message, no navigation
    // and no new list entry.
    EXPECT_EQ(s.Messages(), std::vector<std::string>{"No corresponding section exists"});
    EXPECT_EQ(s.router.calls, std::vector<std::string>{});
    EXPECT_TRUE(s.images.Entries().empty());
    EXPECT_TRUE(s.form->isVisible());
  }
}

TEST(PrevList, CloseLeadsBackToTheScreenInUse) {
  // Close goes back to the top screen, or to the illustration screen when ImageText is on the
  // navigation stack.
  for (bool inUse : {false, true}) {
    ListScreen s(HomeInstallation());
    if (inUse) s.top().NavStack().Push(TScreenKind::ImageText);
    s.form->SetUpBookmarks();
    s.form->FillBookmarks();
    s.Click(s.form->CloseButton());
    EXPECT_EQ(s.router.calls, std::vector<std::string>{inUse ? "ShowScreen ImageText" : "ShowTop"});
    EXPECT_FALSE(s.form->isVisible());
  }
}

// Pictures of both modes in both markets (TARVO_SCREEN_SHOTS: the folder; TARVO_SCREEN_SHOTS_QM:
// a resource module for another language).
TEST(PrevList, Screenshots) {
  const char* dir = std::getenv("TARVO_SCREEN_SHOTS");
  // Pictures are made only on request.
  if (!dir) GTEST_SKIP() << "TARVO_SCREEN_SHOTS not set";
  EnsureApp();
  fs::create_directories(dir);
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  // The suffix and the translator are used only when the module loads; the translator is removed
  // again at the end.
  const std::string suffix = qm && translator.load(QString::fromLocal8Bit(qm)) ? "_translated" : "";
  if (!suffix.empty()) QCoreApplication::installTranslator(&translator);
  for (bool home : {true, false}) {
    ListScreen s(home ? HomeInstallation() : OtherInstallation());
    const std::string vin = home ? kHomeVin : kOtherVin;
    s.Identify(vin.substr(3, 4).c_str(), vin.substr(11).c_str());
    s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
    // The current job is recorded so the home-market history has one row.
    s.top().History().Record(s.top().Vehicle().Job());
    // Outside the home market two more rows show the plate and the customer columns filled.
    if (!home) {
      s.top().Connections().LocalDB().table("BTCEPRV").append({{"XC26MKTM", "2004-06-01 09:00:00.000"},
                                                               {"VIN", vin},
                                                               {"XC26GPCG", s.top().Vehicle().Job().CatalogNo},
                                                               {"XC26LCNO", "TRV 1001"}});
      s.top().Connections().LocalDB().table("BTCEPRV").append({{"XC26MKTM", "2004-05-01 09:00:00.000"},
                                                               {"VIN", "   BK5P    238448"},
                                                               {"XC26GPCG", s.top().Vehicle().Job().CatalogNo},
                                                               {"XC26CTNO", "00001004"}});
    }
    const std::string market = home ? "home" : "other";
    s.form->SetUpHistory();
    s.form->FillHistory();
    // Lets pending layout and painting finish before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(s.form->grab().save(
        QString::fromStdString((fs::path(dir) / ("prevlist_history_" + market + suffix + ".png")).string())));
    // With no vehicle every bookmark is listed.
    s.top().ClearVehicle();
    s.form->SetUpBookmarks();
    s.form->FillBookmarks();
    QApplication::processEvents();
    EXPECT_TRUE(s.form->grab().save(
        QString::fromStdString((fs::path(dir) / ("prevlist_bookmarks_" + market + suffix + ".png")).string())));
  }
  // Removed while the translator object still exists.
  if (!suffix.empty()) QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace tarvo
