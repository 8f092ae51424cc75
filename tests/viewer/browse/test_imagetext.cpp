// The illustration list fills, row details, callout lists, section marks, bookmarks and the
// switches taken at creation.
#include "common/appenv.h"
#include "support/files.h"
#include "viewer/browse/fixture.h"
#include "viewer/core/namevaluefile.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Entries(const TDataImageText& it) {
  std::vector<std::string> out;
  for (const TImgTxtListItem& e : it.Entries())
    out.push_back(e.DisplayText() + " [" + e.FileName + (e.Applicable ? "" : " x") +
                  (e.DcodeFilter.empty() ? "" : " " + e.DcodeFilter) + "]");
  return out;
}

// Two sections: 011010 with two figures (the second for a sunroof only), 011020 without figures.
void Sections(Installation& inst) {
  inst.AddSection("011010", "K010001");
  inst.AddSectionName("011010", "CYLINDER HEAD");
  inst.AddFigure("011010", "00010", "K010001", "HEAD");
  inst.AddFigure("011010", "00020", "K010002", "COVER", {.options = {"SUNRF1"}});
  inst.AddSection("011020", "K020001");
  inst.AddSectionName("011020", "CYLINDER BLOCK");
  inst.AddSection("021010", "K030001", {.options = {"SUNRF1"}});
  inst.AddSectionName("021010", "SUNROOF");
}

TEST(IllustrationList, FillFromSection) {
  Installation inst;
  Sections(inst);
  TDataImageText it(inst.Top());
  it.SingleEntryMode = true;
  EXPECT_EQ(it.FillFromSection("011010", "", "EA1001"), 0);
  EXPECT_FALSE(it.SingleEntryMode);
  EXPECT_EQ(it.FillFromSection("011020", "", ""), 2);       // no figures: the section page
  EXPECT_EQ(it.FillFromSection("011010", "00020", ""), 1);  // already listed: not added twice
  EXPECT_EQ(it.FillFromSection("099999", "", ""), -1);
  EXPECT_THAT(Entries(it),
              ElementsAre("011010 00010 CYLINDER HEAD HEAD [K010001 EA1001]",
                          "011010 00020 CYLINDER HEAD COVER [K010002 EA1001]", "011020  CYLINDER BLOCK  [K020001]"));

  // With a vehicle without sunroof: the sunroof figure and section are not listed.
  inst.Vehicle("20040301", {{"", "PWRWN1"}});
  it.ClearEntries();
  EXPECT_EQ(it.FillFromSection("011010", "", ""), 0);
  EXPECT_EQ(it.FillFromSection("021010", "", ""), -1);
  EXPECT_THAT(Entries(it), ElementsAre("011010 00010 CYLINDER HEAD HEAD [K010001]"));
  // Without narrowing they are, marked.
  inst.Top().Vehicle().Job().Identified = false;
  EXPECT_EQ(it.FillFromSection("021010", "", ""), 1);
  EXPECT_THAT(Entries(it)[1], "021010  SUNROOF  [K030001 x]");
}

TEST(IllustrationList, FillFromSectionPrefix) {
  Installation inst;
  Sections(inst);
  TDataImageText it(inst.Top());
  EXPECT_EQ(it.FillFromSectionPrefix("0110"), 2);  // the first entry of the last section
  EXPECT_EQ(it.Entries().size(), 3u);
  EXPECT_EQ(it.FillFromSectionPrefix("011"), -1);  // such an entry is listed already
  EXPECT_EQ(it.Entries().size(), 3u);
}

TEST(IllustrationList, FillFromPictorialIndex) {
  Installation inst;
  Sections(inst);
  inst.Vehicle("20040301", {{"", "PWRWN1"}});
  TDataImageText it(inst.Top());
  const std::vector<TPicIdxSelection> items = {
      {"011010", "00010", 0, true, ""},   // handled already
      {"011010", "00020", 1, false, ""},  // does not apply: not added
      {"011020", "", 1, false, ""},       // section page
      {"011010", "00010", 0, false, ""},  // the entry's applicability comes from the item too
  };
  EXPECT_EQ(it.FillFromPictorialIndex(items), 0);
  EXPECT_THAT(Entries(it),
              ElementsAre("011020  CYLINDER BLOCK  [K020001]", "011010 00010 CYLINDER HEAD HEAD [K010001 x]"));
}

// A figure with two D-codes, prices, bulletins, a note and callouts of every kind.
struct Figure : ::testing::Test {
  Installation inst;
  Figure() {
    inst.AddName("EA1001", "CYLINDER HEAD");
    inst.AddName("EA1002", "GASKET");
    inst.AddSectionName("011010", "CYLINDER HEAD");
    inst.AddSectionName("012010", "FUEL TANK");
    inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101", .qty = 2, .note = "N00101"});
    inst.AddLine("011010", {.dcode = "EA1002", .part = "BK00100201", .kind = "1"});
    inst.AddLine("011010", {.dcode = "EA1002", .part = "9928010612"});
    inst.AddCallout("K010001", "1", "EA1001", 10);
    inst.AddCallout("K010001", "2", "BK00100201", 70);
    inst.AddCallout("K010001", "2", "9928010612", 130);
    inst.AddCallout("K010001", "3", "0120", 190);  // a link: the nearest section name
    inst.AddCallout("K010001", "1", "EA1002", 250);
    inst.AddCallout("K010001", "9", "EA1001", 310);  // unknown kind: ignored
    inst.AddNote("N00101", 1, "REPLACE WITH GASKET");
    inst.AddNote("N00101", 2, "APPLY SEALANT");
    inst.AddLocalPrice("BK00100101", "12345.5");
    inst.AddLocalPrice("BK00100201", "0");
    inst.AddRelation("ALL", "011010", "BK00100101");
    inst.AddRelation(kCatalogue, "SVCBLT", "BK00100201");
    inst.AddRelation("OTHER1", "011010", "9928010612");  // another catalogue's bulletin
    inst.AddRelation(kCatalogue, "ALL", "ALL");
    inst.AddMemo(kCatalogue, "A", "00001", "011010", "EA1002", "BK00100201", "1", 1, "0", "999999", "MEMO");
  }
};

TEST_F(Figure, CalloutListsAndSectionMarks) {
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "00010", {}, "K010001");
  std::vector<std::string> parts, sections;
  for (const TCalloutItem& c : it.PartCallouts()) parts.push_back(c.Text());
  for (const TCalloutItem& c : it.SectionCallouts()) sections.push_back(c.Text());
  // In the order of the callout index: by kind, then text.
  EXPECT_THAT(parts, ElementsAre("EA1001=EA-1001:CYLINDER HEAD", "EA1002=EA-1002:GASKET",
                                 "9928010612=99280-10612:GASKET", "BK00100201=BK00-10-0201 :GASKET"));
  EXPECT_THAT(sections, ElementsAre("0120=0120:FUEL TANK"));
  EXPECT_EQ(it.PartCallouts()[3].Rect.StartX, 70);
  EXPECT_EQ(it.PartCallouts()[3].Rect.EndX, 120);
  EXPECT_TRUE(it.SectionMarks().PartsBulletin);  // (ALL section, ALL) of this catalogue
  EXPECT_FALSE(it.SectionMarks().ServiceBulletin);
  EXPECT_FALSE(it.SectionMarks().Memo);
}

TEST_F(Figure, DetailsOfEveryRow) {
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "00010", {}, "K010001");
  ASSERT_THAT(Describe(it.Rows()), ElementsAre("H EA-1001 CYLINDER HEAD (1)", "P BK00100101 2", "N N00101",
                                               "H EA-1002 GASKET (2)", "P BK00100201 1", "P 9928010612 1"));
  it.LoadAllDetails("011010");
  const auto& rows = it.Rows();
  EXPECT_EQ(rows[1].ListPrice, Money::parse("12345.5").value());
  EXPECT_FALSE(rows[1].Cells[ColPrice].empty());
  EXPECT_EQ(rows[1].InfoMarks(), "P");
  EXPECT_EQ(rows[2].Cells[ColText], "REPLACE WITH GASKET");
  EXPECT_TRUE(rows[2].MoreNoteLines);
  EXPECT_EQ(it.GetNoteText(2), "REPLACE WITH GASKET\r\nAPPLY SEALANT\r\n");
  EXPECT_EQ(rows[4].Cells[ColPrice], "");  // a price of 0 is not shown
  EXPECT_EQ(rows[4].InfoMarks(), "S/M");
  EXPECT_EQ(rows[5].InfoMarks(), "");
  EXPECT_EQ(rows[5].NetPrice, Money::fromRaw(-Money::kScale));
  for (const TPartsRowRec& r : rows)
    if (r.Kind != TPartsRowKind::Header) EXPECT_TRUE(r.DetailsLoaded);
}

// A loaded note line keeps every line of its note, in order, for printing; the grid shows the
// first, whether the group is expanded or everything is loaded for printing.
TEST_F(Figure, NoteLineKeepsEveryLineOfTheNote) {
  inst.AddNote("N00101", 3, "TORQUE 25 NM");
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  for (const bool all : {false, true}) {
    it.BuildPartsText(true, "011010", "00010", {}, "K010001");
    ASSERT_EQ(it.Rows()[2].Kind, TPartsRowKind::Note);
    if (all)
      it.LoadAllDetails("011010");
    else
      it.LoadNoteLine(2);
    const TPartsRowRec& note = it.Rows()[2];
    EXPECT_THAT(note.NoteLines, ElementsAre("REPLACE WITH GASKET", "APPLY SEALANT", "TORQUE 25 NM"));
    EXPECT_EQ(note.Cells[ColText], "REPLACE WITH GASKET");
    EXPECT_TRUE(note.MoreNoteLines);
  }
}

// A note code without note rows in the language shows no text once loaded (until then the row
// holds the code).
TEST_F(Figure, NoteCodeWithoutNoteRowsShowsNoText) {
  inst.AddLine("011010", {.dcode = "EA1002", .part = "9928010613", .note = "N00999"});
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "00010", {}, "K010001");
  ASSERT_EQ(Describe(it.Rows()).back(), "N N00999");
  const int row = static_cast<int>(it.Rows().size()) - 1;
  it.LoadNoteLine(row);
  const TPartsRowRec& note = it.Rows().back();
  EXPECT_EQ(note.Cells[ColText], "");
  EXPECT_TRUE(note.NoteLines.empty());
  EXPECT_FALSE(note.MoreNoteLines);
  EXPECT_TRUE(note.DetailsLoaded);
  EXPECT_EQ(it.GetNoteText(row), "");
}

TEST(RowDetails, OtherMarketsTakeDealerAndNetPrices) {
  Installation inst({.market = "EUR"});
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101"});
  inst.LocalTable(tbl::BTCEPPC)
      .append({{fld::XC26PN12, "BK00100101"},
               {fld::XC26HNKK, Money::fromUnits(100)},
               {fld::XC26DLPR, Money::fromUnits(85)},
               {fld::XC26DNPR, Money::fromUnits(70)}});
  TDataImageText it(inst.Top());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "", {}, "K010001");
  it.LoadPartDetails(1, "EA1001");
  EXPECT_EQ(it.Rows()[1].ListPrice, Money::fromUnits(85));
  EXPECT_EQ(it.Rows()[1].NetPrice, Money::fromUnits(70));
}

// With a server at hand (scripts/run-tests.sh starts a private one and names its service in
// TARVO_TEST_PG_SERVICE), the external queries take the place of the price and supersession tables.
TEST(RowDetails, ExternalPriceAndSupersession) {
  const char* service = std::getenv("TARVO_TEST_PG_SERVICE");
  if (!service || !*service) GTEST_SKIP() << "no PostgreSQL test server (TARVO_TEST_PG_SERVICE)";
  Installation inst({.market = "EUR"});
  TAppEnv& env = inst.Top().Env();
  env.External = "1";
  env.Price = "1";
  env.SuperSession = "1";
  inst.Top().Connections().ExtDB().SetAlias(service);
  ASSERT_TRUE(inst.Top().Connections().ExtDB().Connect()) << inst.Top().Connections().ExtDB().LastError();
  std::vector<std::vector<std::string>> rows;
  for (const char* sql : {"CREATE TEMP TABLE PARFA400 (PART_NBR text, LIST_PRICE numeric, IS_REPLACED_BY text, "
                          "SUPERSESSION_TYPE text, PART_D_CODE text)",
                          "INSERT INTO PARFA400 VALUES ('BK00100191', 12.5, 'BK00100101', 'A', 'EA1001'), "
                          "('BK00100101', 10, NULL, NULL, 'EA1001')"})
    ASSERT_TRUE(inst.Top().Connections().ExtDB().Query(sql, {}, rows)) << inst.Top().Connections().ExtDB().LastError();
  inst.AddStep("BK00100101", "BK00100199", "A");  // the local table is not read
  inst.AddCallout("K010001", "1", "EA1001");
  inst.AddLine("011010", {.dcode = "EA1001", .part = "BK00100101"});
  TDataImageText it(inst.Top());
  ASSERT_TRUE(it.SupersessionOn());
  it.OpenCatalogTables();
  it.BuildPartsText(true, "011010", "", {}, "K010001");
  ASSERT_EQ(it.Rows().size(), 2u);
  EXPECT_EQ(it.Rows()[1].Key, "BK00100191");
  EXPECT_EQ(it.Rows()[1].SSTypeFollowed, "A");
  it.LoadPartDetails(1, "EA1001");
  EXPECT_EQ(it.Rows()[1].ListPrice, Money::parse("12.5").value());
}

TEST(Bookmarks, KeepsTheNewest100) {
  Installation inst;
  db::Table marks = inst.LocalTable(tbl::BTCEBMK);
  char section[8], time[32];
  for (int i = 0; i < 99; ++i) {  // older bookmarks, the first the oldest
    std::snprintf(section, sizeof section, "02%04d", i);
    std::snprintf(time, sizeof time, "2020-01-01 10:%02d:%02d.000", i / 60, i % 60);
    marks.append({{fld::XC26GPCG, kCatalogue},
                  {fld::XC26PSNO, section},
                  {fld::PCGIDINO, "00010"},
                  {fld::XC26KJ20, "OLD"},
                  {fld::XC26UPTM, time}});
  }
  TDataImageText it(inst.Top());
  int minute = 0;
  it.SetClock([&] { return QDateTime(QDate(2024, 5, 15), QTime(10, minute++)); });
  it.SaveBookmark("011010", "00010", "HEAD");  // the 100th
  EXPECT_EQ(marks.count(), 100);
  EXPECT_EQ(it.GetBookmarkNote("011010", "00010"), "HEAD");
  it.SaveBookmark("011010", "00020", "COVER");  // the 101st: the oldest goes
  EXPECT_EQ(marks.count(), 100);
  EXPECT_FALSE(marks.findKey("PK", {kCatalogue, "020000", "00010"}).has_value());
  EXPECT_TRUE(marks.findKey("PK", {kCatalogue, "020001", "00010"}).has_value());
  it.SaveBookmark("011010", "00010", "HEAD AGAIN");  // an existing one: changed, nothing removed
  EXPECT_EQ(marks.count(), 100);
  EXPECT_TRUE(marks.findKey("PK", {kCatalogue, "020001", "00010"}).has_value());
  EXPECT_EQ(it.GetBookmarkNote("011010", "00010"), "HEAD AGAIN");
  EXPECT_EQ(it.GetBookmarkNote("011010", "00099"), "");
}

TEST(Switches, SupersessionSpecialColourAndDataMonth) {
  Installation inst({.hiseibi = "N"});
  EXPECT_FALSE(TDataImageText(inst.Top()).SupersessionOn());
  inst.Top().Env().Hiseibi = "Y";
  EXPECT_TRUE(TDataImageText(inst.Top()).SupersessionOn());
  db::deleteTableFile(inst.Local(), tbl::BTCEHIS);
  EXPECT_FALSE(TDataImageText(inst.Top()).SupersessionOn());
  inst.Top().Env().External = "1";
  EXPECT_TRUE(TDataImageText(inst.Top()).SupersessionOn());

  inst.AddSpecialColour("F99");
  TDataImageText it(inst.Top());
  EXPECT_FALSE(it.IsSpecialColourVehicle());
  inst.Vehicle("20040301", {{""}}, {}, "F99");
  EXPECT_TRUE(it.IsSpecialColourVehicle());

  WriteFile(inst.Local() / "BTCEVER.DAT", "XC26GHKB=A\r\nXC26ECDV=1\r\nMKMONTH=200406\r\n");
  EXPECT_EQ(GetDataMonth(inst.Local()), "200406");
  EXPECT_EQ(GetDataMonth(inst.Local() / "missing"), "");
}

}  // namespace
}  // namespace tarvo::test
