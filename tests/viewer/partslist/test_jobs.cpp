// Jobs: numbering, saving new and existing jobs in one transaction, the job search, deleting and
// the two export files byte for byte in both code pages.
#include "fixture.h"

#include "platform/codepage.h"
#include "support/env.h"
#include "viewer/partslist/tdatajobs.h"
#include "viewer/startup/connections.h"
#include "viewer/startup/vehicle.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::path DataFile(const char* name) { return fs::path(TARVO_TEST_SOURCE_DIR) / "data" / name; }

class Jobs : public ::testing::Test {
protected:
  explicit Jobs(const Settings& s = {}) : inst_(s), list_(inst_.Top()), jobs_(inst_.Top(), list_) {
    jobs_.SetToday("2024-05-01");
    TJobRec& v = inst_.Top().Vehicle().Job();
    v.Vin = "JN1BK5P0X00238448";
    v.Category = "0BK3P0FA1";
    v.CdVersion = "07";
  }
  std::string Save(const std::string& no = "", const std::string& remark = "", const std::string& customer = "C001",
                   const std::string& person = "T01") {
    EXPECT_EQ(jobs_.SaveJob(no, customer, remark, person), TSaveJobResult::Saved) << jobs_.LastError();
    return list_.CurrentJob().JobNo;
  }
  std::int64_t Rows(const char* table) { return inst_.Top().Connections().LocalDB().table(table).count(); }
  std::vector<std::string> Found(const std::string& no, const std::string& remark) {
    std::vector<std::string> v;
    for (const TJobListRow& r : jobs_.SearchJobs(no, remark)) v.push_back(r.JobNo);
    return v;
  }

  Installation inst_;
  TDataPartsList list_;
  TDataJobs jobs_;
};

TEST_F(Jobs, FirstJobIsOneAndNumbersFollowTheHighest) {
  EXPECT_EQ(Save(), "00000001");
  const auto h = jobs_.ReadHeader("00000001");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Vin, "JN1BK5P0X00238448");
  EXPECT_EQ(h->CatalogNo, kCatalogue);
  EXPECT_EQ(h->CdVersion, "07");
  EXPECT_EQ(h->MadeDate, "2024-05-01");
  std::string joblst, jobctl;
  ASSERT_TRUE(jobs_.BuildExport(joblst, jobctl).ok);
  EXPECT_EQ(jobctl, "100011\r\n");  // a job without lines: counted, no records
  EXPECT_EQ(joblst, "");

  list_.CurrentJob() = {};
  EXPECT_EQ(Save(), "00000002");
  // The number of a deleted highest job is given again.
  ASSERT_TRUE(jobs_.DeleteJob("00000002"));
  list_.CurrentJob() = {};
  EXPECT_EQ(Save(), "00000002");
}

TEST_F(Jobs, SavingAnExistingJobReplacesItsLinesAndKeepsItsCreationDate) {
  list_.AppendLine(Picked("KS0001", 2));
  list_.AppendLine(Picked("KS0002", 1));
  const std::string no = Save("", "FIRST");
  jobs_.SetToday("2024-06-30");
  list_.RemoveLine(0);
  EXPECT_EQ(Save(no, "SECOND", "C002", "T02"), no);
  EXPECT_EQ(Rows(tbl::BTCEJB1), 1);
  const auto h = jobs_.ReadHeader(no);
  EXPECT_EQ(h->Remark, "SECOND");
  EXPECT_EQ(h->CustomerCode, "C002");
  EXPECT_EQ(h->UpdateDate, "2024-06-30");
  EXPECT_EQ(h->MadeDate, "2024-05-01");
  const auto lines = jobs_.ReadLines(no);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].PartsNo, "KS0002");
  EXPECT_EQ(lines[0].LineNo, 1);
  EXPECT_EQ(list_.CurrentJob().UpdateDate, "2024-06-30");
  EXPECT_EQ(list_.CurrentJob().PersonCode, "T02");

  // A job number that is not there: nothing written, the current job stays.
  EXPECT_EQ(jobs_.SaveJob("00000099", "X", "X", "X"), TSaveJobResult::NotFound);
  EXPECT_EQ(Rows(tbl::BTCEJB1), 1);
  EXPECT_EQ(list_.CurrentJob().JobNo, no);
}

TEST_F(Jobs, StoredQuantityIsTheScaledCatalogueQuantity) {
  TPartsRec l = Picked("KS0001", 4);
  l.Qty = 2;
  l.QtyRate = -3;  // 2 / 3 rounded up
  list_.AppendLine(l);
  l.QtyRate = 2;
  list_.AppendLine(l);
  const auto lines = jobs_.ReadLines(Save());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Qty, 1);
  EXPECT_EQ(lines[1].Qty, 4);
  EXPECT_EQ(lines[0].Num, 4);
}

TEST_F(Jobs, AFailedSaveLeavesTheTablesUnchanged) {
  list_.AppendLine(Picked("KS0001", 2));
  const std::string no = Save("", "KEEP");
  const auto before1 = inst_.Top().Connections().LocalDB().table(tbl::BTCEJB1).read();
  const auto before2 = inst_.Top().Connections().LocalDB().table(tbl::BTCEJB2).read();
  // The second line's part number is wider than its field: the write fails after the header and
  // the first line were written in the transaction.
  list_.AppendLine(Picked(std::string(31, '9'), 1));
  EXPECT_EQ(jobs_.SaveJob(no, "C9", "CHANGED", "T9"), TSaveJobResult::Failed);
  EXPECT_THAT(jobs_.LastError(), HasSubstr("XC26PN30"));
  EXPECT_EQ(jobs_.SaveJob("", "C9", "NEW", "T9"), TSaveJobResult::Failed);
  const auto after1 = inst_.Top().Connections().LocalDB().table(tbl::BTCEJB1).read();
  const auto after2 = inst_.Top().Connections().LocalDB().table(tbl::BTCEJB2).read();
  ASSERT_EQ(after1.size(), before1.size());
  ASSERT_EQ(after2.size(), before2.size());
  EXPECT_EQ(after1[0].text(fld::XC26KJ20), "KEEP");
  EXPECT_EQ(after2[0].text(fld::XC26PN30), "KS0001");
  EXPECT_EQ(list_.CurrentJob().Remark, "KEEP");
}

TEST_F(Jobs, DeleteRemovesTheHeaderAndItsLines) {
  list_.AppendLine(Picked("KS0001", 2));
  const std::string first = Save();
  list_.CurrentJob() = {};
  const std::string second = Save();
  ASSERT_TRUE(jobs_.DeleteJob(first));
  EXPECT_EQ(Rows(tbl::BTCEJB1), 1);
  EXPECT_EQ(Rows(tbl::BTCEJB2), 1);
  EXPECT_EQ(jobs_.ReadLines(second).size(), 1u);
  EXPECT_TRUE(jobs_.DeleteJob("00000077"));  // not there: nothing to do
  EXPECT_EQ(Rows(tbl::BTCEJB1), 1);
}

TEST_F(Jobs, SearchByNumberAndRemarkPrefixAsBoundValues) {
  for (int i = 1; i <= 12; ++i) {
    list_.CurrentJob() = {};
    const char* remarks[] = {"BRAKES", "BRA PADS", "brakes", "50% OFF", "500 UNITS", "O'HARA"};
    jobs_.SetToday(i == 3 ? "2024-07-01" : "2024-05-01");
    Save("", remarks[i % 6]);
  }
  list_.AppendLine(Picked("KS0001", 1));
  Save("00000012", "O'HARA");  // a job with lines

  struct Case {
    std::string no, remark;
    std::vector<std::string> jobs;
  } cases[] = {
      {"12", "", {"00000012"}},
      {"00000012", "", {"00000012"}},
      {"A1", "", {}},
      {"1 2", "", {}},
      {"13", "", {}},
      {"", "BRA", {"00000001", "00000006", "00000007"}},
      {"", "BRA ", {"00000001", "00000007"}},
      {"", "50%", {"00000003", "00000009"}},  // "%" is a character, not a wildcard
      {"", "O'H", {"00000005", "00000011", "00000012"}},
      {"", "br", {"00000002", "00000008"}},
      {"7", "BRA", {"00000007"}},
      {"7", "50", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = Found(c.no, c.remark);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.jobs) << "number \"" << c.no << "\", remark \"" << c.remark << "\"";
  }
  // Newest update first.
  const auto all = jobs_.SearchJobs("", "");
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.front().JobNo, "00000003");
  for (const TJobListRow& r : all) EXPECT_EQ(r.HasLines, r.JobNo == "00000012") << r.JobNo;
}

// The export of three jobs: one with two lines (a 15-character part number, a price with a half,
// a name and a remark outside ASCII), one without lines, one with one line, a short VIN, a price
// wider than its field and empty texts.
class JobExport : public Jobs {
protected:
  explicit JobExport(const Settings& s) : Jobs(s) {}
  void SaveThree(const std::string& name, const std::string& remark) {
    TPartsRec a = Picked("KS0001", 3, "011010", "EA1001");
    a.PartsName = name;
    a.Price = Money::parse("1234.5").value();
    a.ACSF = "1";
    a.Qty = 2;
    TPartsRec b = Picked("D00155225A12345", 12, "05-100", "");
    b.PartsName = "CLIP";
    b.Price = Money::parse("0.49").value();
    b.ACSF = "";
    list_.AppendLine(a);
    list_.AppendLine(b);
    Save("", remark, "CUST0001", "PIC01");
    list_.ClearLines();
    list_.CurrentJob() = {};
    Save("", "NO LINES");
    list_.CurrentJob() = {};
    jobs_.SetToday("2024-12-31");
    inst_.Top().Vehicle().Job().Vin = "ABC";  // shorter than a VIN
    TPartsRec c = Picked("9000012", 1, "ALL", "DC0001");
    c.Price = Money::parse("1000000").value();
    list_.AppendLine(c);
    Save("", "", "", "");
  }
};

struct OtherMarket : JobExport {
  OtherMarket() : JobExport({.market = "EUR"}) {}
};
struct HomeMarket : JobExport {
  HomeMarket() : JobExport({.market = "TJB", .country = "JP"}) {}
};

TEST_F(OtherMarket, ExportBytesInWindowsWestern) {
  SaveThree("BREMSSCHEIBE VORNE ÜBERGRÖßE", "BREMSEN ÄNDERN");
  ASSERT_TRUE(jobs_.ExportJobs(inst_.Dir()).ok);
  EXPECT_EQ(ReadBytes(inst_.Dir() / "JOBLST.MT1"), ReadBytes(DataFile("joblst_cp1252.mt1")));
  EXPECT_EQ(ReadBytes(inst_.Dir() / "JOBCTL.MST"), ReadBytes(DataFile("jobctl_cp1252.mst")));
}

TEST_F(HomeMarket, ExportBytesInShiftJis) {
  // A name of 33 bytes in Shift-JIS ("A" and 16 double-byte characters): cut after 29 bytes and
  // padded, never inside a character; a remark of 26 bytes cut to 20.
  SaveThree("Aブレーキパッドフロント左右セット", "ブレーキ交換と点検作業一式");
  ASSERT_TRUE(jobs_.ExportJobs(inst_.Dir()).ok);
  EXPECT_EQ(ReadBytes(inst_.Dir() / "JOBLST.MT1"), ReadBytes(DataFile("joblst_cp932.mt1")));
  EXPECT_EQ(ReadBytes(inst_.Dir() / "JOBCTL.MST"), ReadBytes(DataFile("jobctl_cp932.mst")));
}

TEST_F(OtherMarket, ACharacterOutsideTheCodePageFailsTheExportAndKeepsTheOldFiles) {
  SaveThree("DISC", "PLAIN");
  ASSERT_TRUE(jobs_.ExportJobs(inst_.Dir()).ok);
  const std::string old = ReadBytes(inst_.Dir() / "JOBCTL.MST");
  list_.CurrentJob() = {};
  Save("", "ブレ");  // Japanese in a Western code page
  const TJobExportResult r = jobs_.ExportJobs(inst_.Dir());
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, HasSubstr("00000004"));
  EXPECT_THAT(r.error, HasSubstr("\"ブ\""));
  EXPECT_THAT(r.error, HasSubstr("CP1252"));
  EXPECT_EQ(ReadBytes(inst_.Dir() / "JOBCTL.MST"), old);
  for (const auto& e : fs::directory_iterator(inst_.Dir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  // The environment chooses another code page: the same job can be written.
  ScopedEnv cp("TARVO_CODEPAGE", "CP932");
  EXPECT_TRUE(jobs_.ExportJobs(inst_.Dir()).ok);
  EXPECT_THAT(ReadBytes(inst_.Dir() / "JOBCTL.MST"), HasSubstr("\x83\x75\x83\x8C"));
}

// An export killed before it renamed its files leaves hidden temporary files in the export
// folder; the next export removes them (once they are clearly no export's at work).
TEST_F(OtherMarket, TheNextExportRemovesTheTemporaryFilesOfAKilledOne) {
  SaveThree("DISC", "PLAIN");
  for (const char* name : {".JOBLST.MT1.tmp.k1LLed", ".JOBCTL.MST.tmp.k1LLed"}) {
    std::ofstream(inst_.Dir() / name) << "half written";
    fs::last_write_time(inst_.Dir() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  ASSERT_TRUE(jobs_.ExportJobs(inst_.Dir()).ok);
  for (const auto& e : fs::directory_iterator(inst_.Dir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  EXPECT_TRUE(fs::exists(inst_.Dir() / "JOBLST.MT1"));
  EXPECT_TRUE(fs::exists(inst_.Dir() / "JOBCTL.MST"));
}

TEST_F(OtherMarket, ExportIntoAMissingFolderSaysWhy) {
  const TJobExportResult r = jobs_.ExportJobs(inst_.Dir() / "missing");
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, HasSubstr("No such file or directory"));
}

TEST(SystemCodePage, ByMarketUnlessTheEnvironmentSaysOtherwise) {
  ScopedEnv none("TARVO_CODEPAGE", std::nullopt);
  EXPECT_EQ(platform::SystemCodePage("TJB"), "CP932");
  EXPECT_EQ(platform::SystemCodePage("EUR"), "CP1252");
  ScopedEnv empty("TARVO_CODEPAGE", "");
  EXPECT_EQ(platform::SystemCodePage("EUR"), "CP1252");
  ScopedEnv set("TARVO_CODEPAGE", "1250");
  EXPECT_EQ(platform::SystemCodePage("TJB"), "1250");
}

}  // namespace
}  // namespace tarvo::test
