// The bulletin register's search per caller, what a search leads to, the document folder and the
// hit list's narrowing and OK.
#include "support/files.h"
#include "viewer/browse/fixture.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/startup/connections.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct Row {
  std::string catalogue, section, part, number, file, country = "JP";
};

// The register of the installation's market: on the CD in the home market, local elsewhere.
void AddBulletins(Installation& inst, const std::vector<Row>& rows) {
  const bool home = inst.Top().Env().SIMUKE == "TJB";
  db::Database w("W", db::Access::ReadWrite);
  w.setPath(home ? inst.Top().Connections().RootDB().folder() : inst.Local());
  for (const Row& r : rows)
    w.table(tbl::BTCEBRT)
        .append({{fld::XC26EDST, r.country},
                 {fld::XC26ALAA, "1"},
                 {fld::XC26GPCG, r.catalogue},
                 {fld::XC26PSNO, r.section},
                 {fld::XC26APRT, r.part},
                 {fld::PCGBLTNO, r.number},
                 {fld::XC26BTNM, "TITLE " + r.number},
                 {fld::XC26BTFL, r.file.empty() ? r.number + ".TIF" : r.file}});
}

std::vector<std::string> Numbers(const TDataBulletin& b) {
  std::vector<std::string> out;
  for (const TBulletinEntry& e : b.Bulletins()) out.push_back(e.Number);
  return out;
}

const std::vector<Row> kRegister = {
    {"ALL", "SVCBLT", "ALL", "SB01"},        {kCatalogue, "011010", "ALL", "PB02"}, {"ALL", "ALL", "P1", "PB03"},
    {"ALL", "011010", "P1", "PB04"},         {"OTHER1", "011010", "ALL", "PB05"},   {"ALL", "SVCBLT", "P1", "SB06"},
    {"ALL", "ALL", "ALL", "PB07"},           {"ALL", "011010", "O'1", "PB08"},      {"ALL", "011020", "ALL", "PB09"},
    {"ALL", "ALL", "ALL", "GB10", "", "GB"},
};

struct SearchCase {
  const char* caller;
  std::string section, part;
  std::vector<std::string> found;
};

class BulletinSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BulletinSearch, FindsTheRowsOfTheCaller) {
  for (const char* market : {"TJB", "EUR"}) {
    SCOPED_TRACE(market);
    Installation inst({.market = market});
    std::vector<Row> rows = kRegister;
    if (std::string(market) != "TJB")
      for (Row& r : rows) r.country = r.country == "JP" ? "GB" : "JP";
    AddBulletins(inst, rows);
    TDataBulletin b(inst.Top());
    const SearchCase& c = GetParam();
    EXPECT_EQ(b.SearchBulletins(c.section, c.part), static_cast<int>(c.found.size()));
    EXPECT_THAT(Numbers(b), ElementsAreArray(c.found));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Callers, BulletinSearch,
    ::testing::Values(
        // Every bulletin of the country, language and catalogue (or "ALL"), in the primary order.
        SearchCase{"top screen", "", "", {"PB08", "PB04", "PB09", "PB07", "PB03", "SB01", "SB06", "PB02"}},
        // The section's and every section's bulletins on the whole section.
        SearchCase{"P/B", "011010", "ALL", {"PB02", "PB07"}},
        // Service bulletins never take the rows of section "ALL".
        SearchCase{"S/B", "SVCBLT", "ALL", {"SB01"}}, SearchCase{"Parts Bulletin", "011010", "P1", {"PB04", "PB03"}},
        SearchCase{"Service Bulletin", "SVCBLT", "P1", {"SB06"}},
        // A quote in a part number is a value like any other.
        SearchCase{"quote", "011010", "O'1", {"PB08"}}, SearchCase{"quote only", "011010", "'", {}},
        // A number longer than the register's field (either edition) drops the part condition.
        SearchCase{"long number", "011010", std::string(31, 'P'), {"PB08", "PB04", "PB02", "PB07", "PB03"}}),
    [](const auto& info) {
      std::string n = info.param.caller;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Records what the opener was given.
struct Opened {
  std::vector<std::string> files;
  bool answer = true;
  void Attach(TDataBulletin& b) {
    b.SetOpener([this](const fs::path& f) {
      files.push_back(f.filename().string());
      return answer;
    });
  }
};

TEST(Bulletins, OnePdfOpensWithoutAWindow) {
  Installation inst;
  AddBulletins(inst, {{"ALL", "SVCBLT", "P1", "SB01", "sb01.pdf"}, {"ALL", "SVCBLT", "P2", "SB02", "SB02.PDF"}});
  TDataBulletin b(inst.Top());
  Opened opened;
  opened.Attach(b);
  WriteFile(b.BulletinFolder() / "sb01.pdf", "%PDF");

  EXPECT_EQ(b.SearchBulletins("SVCBLT", "P1"), 1);
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::Opened);
  EXPECT_THAT(b.Bulletins(), IsEmpty());
  EXPECT_THAT(opened.files, ElementsAre("sb01.pdf"));

  // A missing document, or an opener that cannot start, is a start-up error; the entry goes all
  // the same.
  EXPECT_EQ(b.SearchBulletins("SVCBLT", "P2"), 1);
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::OpenFailed);
  EXPECT_THAT(b.Bulletins(), IsEmpty());
  opened.answer = false;
  EXPECT_EQ(b.SearchBulletins("SVCBLT", "P1"), 1);
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::OpenFailed);
  EXPECT_THAT(opened.files, ElementsAre("sb01.pdf", "sb01.pdf"));
}

TEST(Bulletins, WhatASearchLeadsTo) {
  Installation inst;
  AddBulletins(inst,
               {{"ALL", "011010", "P1", "PB01"}, {"ALL", "011010", "P2", "PB02"}, {"ALL", "011010", "P2", "PB03"}});
  TDataBulletin b(inst.Top());
  Opened opened;
  opened.Attach(b);
  b.SearchBulletins("011010", "P1");
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::Viewer);
  EXPECT_THAT(Numbers(b), ElementsAre("PB01"));
  b.SearchBulletins("011010", "P2");
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::HitList);
  EXPECT_EQ(b.SearchBulletins("011010", "P3"), 0);
  EXPECT_EQ(b.AfterSearch(), TDataBulletin::TNext::HitList);  // an empty hit list
  EXPECT_THAT(opened.files, IsEmpty());
}

TEST(Bulletins, ADocumentNameThatIsNotAPlainNameIsRefused) {
  Installation inst;
  TDataBulletin b(inst.Top());
  Opened opened;
  opened.Attach(b);
  WriteFile(inst.Local() / "x.pdf", "%PDF");
  for (const std::string name : {"../local/x.pdf", "/etc/x.pdf", "", "sub/x.pdf"}) {
    SCOPED_TRACE(name);
    const TBulletinEntry e{"PB01", "011010", "T", name};
    EXPECT_FALSE(b.DocumentPath(e).has_value());
    EXPECT_FALSE(b.OpenDocument(e));
  }
  EXPECT_THAT(opened.files, IsEmpty());
}

TEST(Bulletins, TheFolderFollowsTheCurrentCdAndTheSettings) {
  Installation inst;
  TDataBulletin b(inst.Top());
  const fs::path first = inst.Top().Connections().RootDB().folder();
  EXPECT_EQ(b.BulletinFolder(), first / "bulletin");
  // A vehicle on another CD: its own documents, with the module made before.
  const fs::path other = inst.Local().parent_path() / "cd2";
  fs::create_directories(other / "bulletin");
  WriteFile(other / "bulletin" / "PB01.TIF", "x");
  db::SetDatabasePath(inst.Top().Connections().RootDB(), other);
  EXPECT_EQ(b.BulletinFolder(), other / "bulletin");
  EXPECT_EQ(b.DocumentPath({"PB01", "", "", "pb01.tif"}), other / "bulletin" / "PB01.TIF");  // case ignored

  inst.Top().Env().BulletinFlg = "Y";
  inst.Top().Env().BulletinDir = "/srv/bulletins";
  EXPECT_EQ(b.BulletinFolder(), fs::path("/srv/bulletins"));
  inst.Top().Env().BulletinDir = "D:\\BULLETIN";  // a drive letter counts as not set
  EXPECT_EQ(b.BulletinFolder(), other / "bulletin");
  inst.Top().Env().BulletinFlg = "N";
  inst.Top().Env().SIMUKE = "EUR";
  EXPECT_EQ(b.BulletinFolder(), fs::path(inst.Top().Env().LocalPath) / "bulletin");
}

TEST(Bulletins, TheHitListNarrowsByNumberAndTitle) {
  const TBulletinEntry exact{"12", "", "WHEEL", ""}, word{"7", "", "Front Brake pads", ""},
      neither{"123", "", "brake pads", ""};
  for (const TBulletinEntry* e : {&exact, &word}) EXPECT_TRUE(TDataBulletin::KeepsHit(*e, "12", "Brake"));
  EXPECT_FALSE(TDataBulletin::KeepsHit(neither, "12", "Brake"));
  EXPECT_TRUE(TDataBulletin::KeepsHit(neither, "", ""));
  EXPECT_TRUE(TDataBulletin::KeepsHit(neither, "123", ""));
  EXPECT_FALSE(TDataBulletin::KeepsHit(exact, "", "wheel"));  // case counts
}

TEST(Bulletins, OkOpensThePdfsAndViewsTheOthers) {
  Installation inst;
  TDataBulletin b(inst.Top());
  Opened opened;
  opened.Attach(b);
  WriteFile(b.BulletinFolder() / "A.PDF", "%PDF");
  WriteFile(b.BulletinFolder() / "B.pdf", "%PDF");
  const std::vector<TBulletinEntry> ticked = {
      {"PB01", "", "", "A.PDF"}, {"PB02", "", "", "P.TIF"}, {"PB03", "", "", "B.pdf"}};
  EXPECT_EQ(b.OpenTicked(ticked), 0);
  EXPECT_THAT(opened.files, ElementsAre("A.PDF", "B.pdf"));
  EXPECT_THAT(Numbers(b), ElementsAre("PB02"));
  // Again over the same hits (the hit list stays behind the viewer): the entries are rebuilt.
  EXPECT_EQ(b.OpenTicked({ticked[1], {"PB04", "", "", "GONE.PDF"}}), 1);
  EXPECT_THAT(Numbers(b), ElementsAre("PB02"));
}

}  // namespace
}  // namespace tarvo::test
